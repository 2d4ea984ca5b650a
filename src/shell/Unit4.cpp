/*
 * Builds a fixed-size window once, in the constructor, and afterwards only closes it on a click.
 * The label lies over the lower part of the picture, which is why both controls carry a handler
 * that closes the window.
 */
#include "shell/Unit4.h"

namespace zelk {

const char* const kAboutText = "Имя продукта: media player \"Zelk music\".  Версия 3.0\n"
                               "Производство: проект Zelk music\n"
                               "Свободная программа, все права у её авторов.\n"
                               "E-Mail: team@zelkmusic.example Web Site: zelkmusic.example";

TInfo::TInfo(Application& app)
    : TForm(app, "Info"), Fon(make<TImage>("Fon", this)), InfoText(make<TLabel>("InfoText", this)) {
    SetCaption("О программе");
    SetBounds(0, 0, 320, 240);
    SetFormStyle(TFormStyle::StayOnTop);
    CenterOnShow = true;

    Fon.SetPicture("Info/Fon");
    Fon.SetBounds(0, 0, 320, 240);
    InfoText.SetBounds(6, 184, 287, 52);
    InfoText.SetTransparent(true);
    InfoText.SetFont({clWhite, -12, false, "MS Sans Serif"});
    InfoText.SetCaption(kAboutText);

    // Capturing this is enough here: the form owns both controls, so they go when it does.
    Fon.OnClick = [this] { FonClick(); };
    InfoText.OnClick = [this] { InfoTextClick(); };
}

TInfo::~TInfo() = default;

void TInfo::FonClick() {
    Close();
}

void TInfo::InfoTextClick() {
    Close();
}

} // namespace zelk
