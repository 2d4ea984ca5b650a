#include <string>

#include "core/KeyBindingFields.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"

namespace zelk {

// Any key down in a name box binds it, modifiers and all: with Ctrl+S the S
// goes down last and stays. The key still reaches the box.
void TOptions::EditKeyDown(TEdit& codeField, TEdit& nameBox, int key) {
    codeField.SetText(std::to_string(key));
    nameBox.SetText(KeyName(BindingCode(codeField.Text()).value_or(0), App().Platform().keyNames));
}

void TOptions::wireKeyCapture() {
    auto capture = [this](const KeyBindingField& f) {
        TEdit& code = KeyField(f.codeField);
        TEdit& name = KeyField(f.nameBox);
        name.OnKeyDown = [this, &code, &name](int& key, TShiftState) {
            EditKeyDown(code, name, key);
        };
    };
    for (const KeyBindingField& f : WindowKeyFields) {
        // "Закрытие списка" is changed in the settings file only.
        if (std::string_view(f.nameBox) == "Edit20") continue;
        capture(f);
    }
    for (const KeyBindingField& f : GlobalKeyFields)
        capture(f);
}

} // namespace zelk
