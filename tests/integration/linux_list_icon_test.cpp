/*
 * Registers the list type with a temporary folder as the user's data home, then checks that the
 * built-in icon lands byte for byte in the hicolor theme and that the desktop entry refers to it
 * by bare name.
 */
#include "backends/linux/XdgShellIntegration.h"
#include "backends/qt/Resources.h"
#include "qt_app_fixture.h"
#include "scoped_env.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using zelk::test::readBytes;

// The resources are initialised before the lookup. A failed open gives an empty string, which the
// caller asserts against.
std::string builtInIcon() {
    zelk::qt::initResources();
    QFile icon(":/icons/app.svg");
    return icon.open(QIODevice::ReadOnly) ? icon.readAll().toStdString() : std::string();
}

// A bare icon name: the desktop entry names it and the icon file is there to be found.
TEST(ListTypeIcon, ABareNameInstallsTheBuiltInIconIntoTheUserTheme) {
    zelk::test::qtApp();
    const std::string icon = builtInIcon();
    ASSERT_FALSE(icon.empty()) << "the built-in icon is linked in";
    zelk::test::TempFolder temp;
    const std::string data = temp.file("data");
    const zelk::test::ScopedEnv dataEnv("XDG_DATA_HOME", data);
    zelk::linux_backend::XdgShellIntegration shell([](const QString&, const QStringList&) {});

    shell.registerListType("/opt/zelk/zelkmusic", "zelkmusic");

    EXPECT_EQ(readBytes(data + "/icons/hicolor/scalable/apps/zelkmusic.svg"), icon);
    const std::string entry = readBytes(data + "/applications/ZelkMusic.desktop");
    // The newlines on both sides pin the whole line, so a path or "zelkmusic.svg" would not match.
    EXPECT_NE(entry.find("\nIcon=zelkmusic\n"), std::string::npos) << entry;
}

} // namespace
