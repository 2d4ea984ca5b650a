#pragma once

namespace zelk::error_texts {

// The toolkit's own errors, as the error box shows them.
inline constexpr const char* ListIndexOutOfBounds = "Индекс списка вне границ";
inline constexpr const char* InvalidKeyName = "Недопустимое имя ключа";
inline constexpr const char* SectionName = "Имя раздела";
inline constexpr const char* KeyName = "Имя ключа";
inline constexpr const char* Value = "Значение";
inline constexpr const char* HoldsLineBreakOrNul = "содержит перевод строки или нулевой символ";
inline constexpr const char* InvalidDateTime = "Недопустимое значение даты и времени";
inline constexpr const char* InvalidTime = "Недопустимое время";
inline constexpr const char* UnknownError = "Неизвестная ошибка";
inline constexpr const char* OutOfMemory = "Недостаточно памяти";

} // namespace zelk::error_texts
