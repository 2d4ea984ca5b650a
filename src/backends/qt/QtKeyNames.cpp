#include "backends/qt/QtKeyNames.h"

#include <QKeySequence>

#include <utility>

#include "backends/qt/VirtualKeys.h"

namespace zelk::qt {
namespace {

// Short names where Qt's own text would not fit a name box ("Toggle Media
// Play/Pause") or shows a symbol for lack of a name (the Windows keys).
constexpr std::pair<int, const char*> kShortNames[] = {
    {3, "Break"},   {12, "Clear"},   {16, "Shift"},   {17, "Ctrl"},   {18, "Alt"},
    {20, "Caps"},   {44, "PrtSc"},   {91, "Win"},     {92, "Win"},    {93, "Menu"},
    {106, "Num *"}, {107, "Num +"},  {109, "Num -"},  {110, "Num ."}, {111, "Num /"},
    {144, "NumLk"}, {145, "ScrLk"},  {166, "Back"},   {167, "Fwd"},   {168, "Refresh"},
    {169, "Halt"},  {170, "Search"}, {171, "Favor."}, {172, "WWW"},   {173, "Mute"},
    {174, "Vol -"}, {175, "Vol +"},  {176, "Next"},   {177, "Prev"},  {178, "Stop"},
    {179, "Play"},  {180, "Mail"},   {181, "Media"},  {182, "App 1"}, {183, "App 2"},
};

} // namespace

std::string QtKeyNames::keyName(int virtualKey) const {
    for (auto [vk, name] : kShortNames)
        if (vk == virtualKey) return name;
    const int qtKey = qtKeyFromVirtualKey(virtualKey);
    if (qtKey == 0) return {};
    return QKeySequence(qtKey).toString(QKeySequence::NativeText).toStdString();
}

} // namespace zelk::qt
