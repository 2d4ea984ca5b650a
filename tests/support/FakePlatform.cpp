/*
 * Wires the fakes into the Platform member, which is declared last so that they are constructed
 * before it.
 */
#include "support/FakePlatform.h"

namespace zelk::test {

FakePlatform::FakePlatform(std::string exePath)
    : platform{loop,   dialogs, desktop,  renderer, media,
               output, nullptr, &session, &power,   std::move(exePath)} {
    platform.infoMedia = &infoMedia;
    platform.hotKeys = &hotKeys;
    platform.keyNames = &keyNames;
    platform.files = &hostFiles;
}

} // namespace zelk::test
