#pragma once
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/StdControls.h"

namespace zelk {

// The about box: a picture with the product's name, version and maker; a
// click anywhere hides it. Created hidden at start-up and kept until the end.
class TInfo : public TForm {
public:
    explicit TInfo(Application& app);
    ~TInfo() override;

    TImage& Fon;      // the whole picture
    TLabel& InfoText; // product, maker, rights, addresses on the picture's dark band

    void FonClick();
    void InfoTextClick();
};

// The four lines of the about text.
extern const char* const kAboutText;

} // namespace zelk
