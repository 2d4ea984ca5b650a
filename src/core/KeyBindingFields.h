#pragma once
#include <array>

namespace zelk {

// One key binding of the "Клавиатура" page: its row label, the name box and
// the code field (both also the settings sections they are stored under), and
// their contents before any settings are read.
struct KeyBindingField {
    const char* label;
    const char* nameBox;
    const char* codeField;
    const char* defaultCode;
    const char* defaultName;
};

// Window keys, in the order the rows are shown.
inline constexpr std::array<KeyBindingField, 21> WindowKeyFields{{
    {"Воспроизведение/Пауза", "Edit1", "KeyPlay", "32", "Space"},
    {"Остановить", "Edit2", "KeyStop", "83", "S"},
    {"Следующий трек", "Edit3", "KeyNext", "78", "N"},
    {"Предыдущий трек", "Edit4", "KeyBack", "66", "B"},
    {"Открыть PlayList", "Edit5", "KeyOpenList", "118", "F7"},
    {"Сохранить PlayList", "Edit6", "KeySaveList", "119", "F8"},
    {"Показать список треков", "Edit7", "KeyShowList", "115", "F4"},
    {"Добавить трек(и)", "Edit8", "KeyAddTrack", "117", "F6"},
    {"Копировать трек", "Edit9", "KeyCopyTrack", "67", "C"},
    {"Удалить трек", "Edit10", "KeyDelTrack", "46", "Del"},
    {"Повторять список", "Edit11", "KeyRepiat", "82", "R"},
    {"Свернуть в трее", "Edit12", "KeyHideProg", "113", "F2"},
    {"Настройки", "Edit13", "KeyOptions", "120", "F9"},
    {"Перемотка вперёд", "Edit14", "KeyRight", "39", "Right"},
    {"Перемотка назад", "Edit15", "KeyLeft", "37", "Left"},
    {"Увеличить громкость", "Edit16", "KeyUp", "38", "Up"},
    {"Уменьшить громкость", "Edit17", "KeyDown", "40", "Down"},
    {"Начать трек заново", "Edit18", "KeyTrackStart", "8", "BkSp"},
    {"Начать список заново", "Edit19", "KeyListStart", "36", "Home"},
    {"Закрытие списка", "Edit20", "KeyExitList", "27", "Esc"},
    {"Информация о треке", "Edit21", "KeyTrackInfo", "73", "I"},
}};

// Global keys, in the order the rows are shown.
inline constexpr std::array<KeyBindingField, 9> GlobalKeyFields{{
    {"Воспроизведение/Пауза", "Edit22", "globalPlay", "101", "5"},
    {"Остановить", "Edit23", "globalStop", "98", "2"},
    {"Следующий трек", "Edit24", "globalNext", "99", "3"},
    {"Предыдущий трек", "Edit25", "globalBack", "97", "1"},
    {"Перемотка вперёд", "Edit35", "globalTrackPlus", "102", "6"},
    {"Перемотка назад", "Edit36", "globalTrackMinus", "100", "4"},
    {"Увеличить громкость", "Edit37", "globalSoundPlus", "107", "Num +"},
    {"Уменьшить громкость", "Edit38", "globalSoundMinus", "109", "Num -"},
    {"Развернуть", "Edit26", "globalHide", "106", "Num *"},
}};

} // namespace zelk
