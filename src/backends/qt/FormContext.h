#pragma once
#include <QPoint>

#include <utility>

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace zelk::qt {

class FontFamilies;
class KeyRouter;
class QtDesktop;

// What every widget of one form shares. Owned by the form's peer; the
// widgets never outlive it.
class FormContext {
public:
    FormContext(TForm& owner, KeyRouter& router, FontFamilies& families)
        : form(owner), keys(router), fonts(families) {}

    TForm& form;
    KeyRouter& keys;
    // The renderer's, shared by all forms.
    FontFamilies& fonts;

    // User input goes to the toolkit through the application's error box, so
    // that nothing unwinds through Qt. Nothing goes once the form is torn down.
    template <class Fn> void dispatch(Fn&& fn) {
        if (alive) form.App().Dispatch(std::forward<Fn>(fn));
    }

    bool alive = true;
    // Counts window moves, so that the press that started one forgets its button.
    int moveLoops = 0;
    // Where the last button press happened, in screen pixels.
    QPoint lastPressGlobal;
    bool hasLastPress = false;
};

} // namespace zelk::qt
