// The key names in hints and menu captions, written once at the deferred
// start-up from the name boxes: a capture shows there only at the next start.
#include "options/KeyHints.h"

#include <string>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/Unit1.h"
#include "options/Unit3.h"

namespace zelk {

namespace {

TMenuItem* ListItem(ListCommand command) {
    return &TrackList().CommandItem(command);
}

struct KeyHint {
    TControl* (*control)(TPlor&);
    const char* text;
    const char* nameBox;
};

struct KeyCaption {
    TMenuItem* (*item)(TPlor&);
    const char* text;
    const char* nameBox;
};

// A hint is the text, the key name and ")".
const KeyHint kHints[] = {
    {[](TPlor& p) -> TControl* { return &p.BPlay; }, "Воспроизведение (", "Edit1"},
    {[](TPlor& p) -> TControl* { return &p.BPause; }, "Пауза (", "Edit1"},
    {[](TPlor& p) -> TControl* { return &p.BStop; }, "Остановить (", "Edit2"},
    {[](TPlor& p) -> TControl* { return &p.BNext; }, "Следующий трек (", "Edit3"},
    {[](TPlor& p) -> TControl* { return &p.BBack; }, "Предыдущий трек (", "Edit4"},
    {[](TPlor& p) -> TControl* { return &p.BPlayList; }, "Показать список (", "Edit7"},
    {[](TPlor& p) -> TControl* { return &p.BHide; }, "Свернуть в трее (", "Edit12"},
    {[](TPlor& p) -> TControl* { return &p.BOptions; }, "Настройки (", "Edit13"},
    {[](TPlor&) -> TControl* { return &TrackList().CloseButton(); }, "Закрыть список (", "Edit20"},
};

// A caption is the text (ending in two spaces) and the key name.
const KeyCaption kCaptions[] = {
    // The last letter of "треe" is a Latin e, as it always was.
    {[](TPlor& p) { return p.A3; }, "Свернуть в треe  ", "Edit12"},
    {[](TPlor& p) { return p.A6; }, "Настройки  ", "Edit13"},
    {[](TPlor& p) { return p.AA14; }, "Показать список  ", "Edit7"},
    {[](TPlor& p) { return p.AA15; }, "Повторять список  ", "Edit11"},
    {[](TPlor& p) { return p.AA12; }, "Открыть список  ", "Edit5"},
    {[](TPlor& p) { return p.AA13; }, "Сохранить список  ", "Edit6"},
    {[](TPlor&) { return ListItem(ListCommand::OpenList); }, "Открыть список  ", "Edit5"},
    {[](TPlor& p) { return p.A5; }, "Свойства  ", "Edit21"},
    {[](TPlor&) { return ListItem(ListCommand::TrackInfo); }, "Свойства  ", "Edit21"},
    {[](TPlor&) { return ListItem(ListCommand::SaveList); }, "Сохранить список  ", "Edit6"},
    {[](TPlor&) { return ListItem(ListCommand::AddTracks); }, "Добавить трек(и)  ", "Edit8"},
    {[](TPlor&) { return ListItem(ListCommand::CopyTrack); }, "Копировать трек  ", "Edit9"},
    {[](TPlor&) { return ListItem(ListCommand::DeleteTrack); }, "Удалить из списка  ", "Edit10"},
    {[](TPlor&) { return ListItem(ListCommand::RepeatList); }, "Повторять список  ", "Edit11"},
    {[](TPlor&) { return ListItem(ListCommand::ShowOptions); }, "Настройки  ", "Edit13"},
    {[](TPlor& p) { return p.AA5; }, "Начать трек заново  ", "Edit18"},
    {[](TPlor& p) { return p.AA6; }, "Начать список заново  ", "Edit19"},
    {[](TPlor& p) { return p.AA4; }, "Остановить  ", "Edit2"},
    {[](TPlor& p) { return p.AA2; }, "Следующий трек  ", "Edit3"},
    {[](TPlor& p) { return p.AA3; }, "Предыдущий трек  ", "Edit4"},
    {[](TPlor&) { return ListItem(ListCommand::CloseList); }, "Закрыть список  ", "Edit20"},
};

} // namespace

void KeyHints::ShowKeyNames() {
    for (const KeyHint& h : kHints)
        h.control(plor_)->SetHint(h.text + Options->KeyField(h.nameBox).Text() + ")");
    for (const KeyCaption& c : kCaptions)
        c.item(plor_)->SetCaption(c.text + Options->KeyField(c.nameBox).Text());
}

} // namespace zelk
