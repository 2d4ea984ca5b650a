// The key names in hints and menu captions, written once at the deferred
// start-up from the name boxes: a capture shows there only at the next start.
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
    TControl* (*control)();
    const char* text;
    const char* nameBox;
};

struct KeyCaption {
    TMenuItem* (*item)();
    const char* text;
    const char* nameBox;
};

// A hint is the text, the key name and ")".
const KeyHint kHints[] = {
    {[]() -> TControl* { return &Plor->BPlay; }, "Воспроизведение (", "Edit1"},
    {[]() -> TControl* { return &Plor->BPause; }, "Пауза (", "Edit1"},
    {[]() -> TControl* { return &Plor->BStop; }, "Остановить (", "Edit2"},
    {[]() -> TControl* { return &Plor->BNext; }, "Следующий трек (", "Edit3"},
    {[]() -> TControl* { return &Plor->BBack; }, "Предыдущий трек (", "Edit4"},
    {[]() -> TControl* { return &Plor->BPlayList; }, "Показать список (", "Edit7"},
    {[]() -> TControl* { return &Plor->BHide; }, "Свернуть в трее (", "Edit12"},
    {[]() -> TControl* { return &Plor->BOptions; }, "Настройки (", "Edit13"},
    {[]() -> TControl* { return &TrackList().CloseButton(); }, "Закрыть список (", "Edit20"},
};

// A caption is the text (ending in two spaces) and the key name.
const KeyCaption kCaptions[] = {
    // The last letter of "треe" is a Latin e, as it always was.
    {[] { return Plor->A3; }, "Свернуть в треe  ", "Edit12"},
    {[] { return Plor->A6; }, "Настройки  ", "Edit13"},
    {[] { return Plor->AA14; }, "Показать список  ", "Edit7"},
    {[] { return Plor->AA15; }, "Повторять список  ", "Edit11"},
    {[] { return Plor->AA12; }, "Открыть список  ", "Edit5"},
    {[] { return Plor->AA13; }, "Сохранить список  ", "Edit6"},
    {[] { return ListItem(ListCommand::OpenList); }, "Открыть список  ", "Edit5"},
    {[] { return Plor->A5; }, "Свойства  ", "Edit21"},
    {[] { return ListItem(ListCommand::TrackInfo); }, "Свойства  ", "Edit21"},
    {[] { return ListItem(ListCommand::SaveList); }, "Сохранить список  ", "Edit6"},
    {[] { return ListItem(ListCommand::AddTracks); }, "Добавить трек(и)  ", "Edit8"},
    {[] { return ListItem(ListCommand::CopyTrack); }, "Копировать трек  ", "Edit9"},
    {[] { return ListItem(ListCommand::DeleteTrack); }, "Удалить из списка  ", "Edit10"},
    {[] { return ListItem(ListCommand::RepeatList); }, "Повторять список  ", "Edit11"},
    {[] { return ListItem(ListCommand::ShowOptions); }, "Настройки  ", "Edit13"},
    {[] { return Plor->AA5; }, "Начать трек заново  ", "Edit18"},
    {[] { return Plor->AA6; }, "Начать список заново  ", "Edit19"},
    {[] { return Plor->AA4; }, "Остановить  ", "Edit2"},
    {[] { return Plor->AA2; }, "Следующий трек  ", "Edit3"},
    {[] { return Plor->AA3; }, "Предыдущий трек  ", "Edit4"},
    {[] { return ListItem(ListCommand::CloseList); }, "Закрыть список  ", "Edit20"},
};

} // namespace

void TPlor::ShowKeyNames() {
    for (const KeyHint& h : kHints)
        h.control()->SetHint(h.text + Options->KeyField(h.nameBox).Text() + ")");
    for (const KeyCaption& c : kCaptions)
        c.item()->SetCaption(c.text + Options->KeyField(c.nameBox).Text());
}

} // namespace zelk
