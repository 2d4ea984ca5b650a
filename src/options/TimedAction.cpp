#include "options/TimedAction.h"

#include <array>
#include <functional>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "platform/Dialogs.h"
#include "platform/PowerOff.h"
#include "toolkit/DateTime.h"

namespace zelk {

namespace {

// Items of Off, the radio group "Выполнить по таймеру".
enum TimedItem { kNothing = 0, kPlay, kStop, kClose, kPowerOff, kMessage, kItemCount };

using TimedActionFn = void (*)(TPlor&);

// What each item does once the clock label shows the alarm time.
constexpr std::array<TimedActionFn, kItemCount> kActions = {
    nullptr,
    [](TPlor& p) { p.BPlay.Click(); },
    // A stop disables BStop; starting a track enables it again.
    [](TPlor& p) {
        if (p.BStop.Enabled()) p.BStop.Click();
    },
    [](TPlor& p) { p.BExit.Click(); },
    [](TPlor& p) { p.PowerOffExecute(); },
    [](TPlor& p) {
        p.App().MessageBox(Options->TextMess.Text(), p.App().Title, platform::MsgButtons::OK,
                           platform::MsgIcon::Information);
    },
};

} // namespace

void TOptions::OffClick() {
    const int item = Off.ItemIndex();
    if (item <= kNothing) {
        // The indicator keeps its last hint; that is also what gets stored.
        Plor->Sleep.SetEnabled(false);
        Plor->Ring.SetVisible(false);
        return;
    }
    Plor->Sleep.SetEnabled(true);
    Plor->Ring.SetVisible(true);
    Plor->Ring.SetHint("Таймер включён (" + Off.Items()[static_cast<std::size_t>(item)] + ")");
}

// Every tick compares texts, so the check's resolution is what the clock label shows, and the
// action runs on each tick that finds the label at the alarm time, every day. Running it never
// disarms.
void TimedAction::SleepTick() {
    const int item = Options->Off.ItemIndex();
    if (item <= kNothing || item >= kItemCount) return;
    const std::string alarm = FormatLongTime(Options->Data.DateTime(), Options->ClockFormat);
    if (alarm != Options->Panel2.Caption()) return;
    kActions[static_cast<std::size_t>(item)](plor_);
}

void TimedAction::PowerOff() {
    // Asked before the request goes out: once asked, the system goes down whatever the answer.
    bool canClose = true;
    plor_.FormCloseQuery(canClose);
    if (!canClose) return;
    if (auto* power = plor_.App().Platform().power) power->powerOff();
    plor_.ExitAgreed();
}

} // namespace zelk
