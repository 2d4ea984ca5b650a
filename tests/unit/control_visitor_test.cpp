/*
 * Checks how the toolkit's controls dispatch to a visitor and how a focused control handles keys.
 * The first test walks a table: each row creates a control on one form, accept is called through
 * the base type, and the name the recorder took down is compared with the row's. The second test
 * calls UserFocusKey directly and watches the control's own handlers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FakePlatform.h"
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/ControlVisitor.h"
#include "toolkit/Edits.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListView.h"
#include "toolkit/Memo.h"
#include "toolkit/Pages.h"
#include "toolkit/StdControls.h"

namespace zelk::test {

namespace {

// The plainest form that can own controls; the tests add what they need to it.
struct TestForm : TForm {
    explicit TestForm(Application& app) : TForm(app, "TestForm") {}
};

// Names the visit each control chose.
struct KindRecorder final : ControlVisitor {
    // Starts empty, so an accept that called no visit at all would fail the comparison as well.
    std::string kind;
    void visit(TControl&) override { kind = "TControl"; }
    void visit(TLabel&) override { kind = "TLabel"; }
    void visit(TPanel&) override { kind = "TPanel"; }
    void visit(TGroupBox&) override { kind = "TGroupBox"; }
    void visit(TImage&) override { kind = "TImage"; }
    void visit(TMarquee&) override { kind = "TMarquee"; }
    void visit(TButton&) override { kind = "TButton"; }
    void visit(TPictureButton&) override { kind = "TPictureButton"; }
    void visit(TCheckBox&) override { kind = "TCheckBox"; }
    void visit(TRadioGroup&) override { kind = "TRadioGroup"; }
    void visit(TComboBox&) override { kind = "TComboBox"; }
    void visit(TColorComboBox&) override { kind = "TColorComboBox"; }
    void visit(TGauge&) override { kind = "TGauge"; }
    void visit(TEdit&) override { kind = "TEdit"; }
    void visit(TSpinEdit&) override { kind = "TSpinEdit"; }
    void visit(TDateTimePicker&) override { kind = "TDateTimePicker"; }
    void visit(TMemo&) override { kind = "TMemo"; }
    void visit(TListBox&) override { kind = "TListBox"; }
    void visit(TListView&) override { kind = "TListView"; }
    void visit(TTabSheet&) override { kind = "TTabSheet"; }
    void visit(TPageControl&) override { kind = "TPageControl"; }
};

// The factory hands back a TControl reference, so the loop no longer knows the concrete type and
// has to depend on virtual dispatch.
struct KindCase {
    std::string kind;
    std::function<TControl&(TForm&)> make;
    // False by default, so only the rows for controls that read keys have to say so.
    bool readsKeys = false;
};

template <class Kind> KindCase kindCase(std::string name, bool readsKeys = false) {
    // The return type is spelt out because a deduced one would drop the reference and return the
    // control by value.
    return {std::move(name), [](TForm& f) -> TControl& { return f.make<Kind>("C", &f); },
            readsKeys};
}

} // namespace

// A kind that missed its own `accept` would be taken for its base class: a
// check box drawn as a label, a panel as plain text.
TEST(ControlVisitorTest, EveryKindReachesItsOwnVisitAndOnlyEditsAndListsReadKeys) {
    FakePlatform fake;
    Application app{fake.platform};
    TestForm* form = nullptr;
    app.CreateForm(form);
    // Names are written by hand next to the types, so a wrong dispatch cannot supply its own
    // expected answer. A new control kind needs a row here and a visit in KindRecorder. TSpinEdit
    // and TMemo are expected not to read keys, although TEdit does.
    const std::vector<KindCase> cases = {
        kindCase<TControl>("TControl"),
        kindCase<TLabel>("TLabel"),
        kindCase<TPanel>("TPanel"),
        kindCase<TGroupBox>("TGroupBox"),
        kindCase<TImage>("TImage"),
        kindCase<TMarquee>("TMarquee"),
        kindCase<TButton>("TButton"),
        kindCase<TPictureButton>("TPictureButton"),
        kindCase<TCheckBox>("TCheckBox"),
        kindCase<TRadioGroup>("TRadioGroup"),
        kindCase<TComboBox>("TComboBox"),
        kindCase<TColorComboBox>("TColorComboBox"),
        kindCase<TGauge>("TGauge"),
        kindCase<TEdit>("TEdit", true),
        kindCase<TSpinEdit>("TSpinEdit"),
        kindCase<TDateTimePicker>("TDateTimePicker"),
        kindCase<TMemo>("TMemo"),
        kindCase<TListBox>("TListBox"),
        kindCase<TListView>("TListView", true),
        kindCase<TTabSheet>("TTabSheet"),
        kindCase<TPageControl>("TPageControl"),
    };
    for (const KindCase& c : cases) {
        TControl& control = c.make(*form);
        // A fresh recorder for each row, so a name left by the previous control cannot make this
        // one pass.
        KindRecorder recorder;
        control.accept(recorder);
        EXPECT_EQ(recorder.kind, c.kind);
        EXPECT_EQ(control.ReadsKeys(), c.readsKeys) << c.kind;
    }
    KindRecorder recorder;
    form->accept(recorder);
    EXPECT_EQ(recorder.kind, "TControl") << "a form is no control kind of its own";
}

// The key a focused control swallows stops; a key-up always goes on.
TEST(ControlVisitorTest, AFocusKeyReachesTheControlsOwnHandlers) {
    FakePlatform fake;
    Application app{fake.platform};
    TestForm* form = nullptr;
    app.CreateForm(form);
    auto& edit = form->make<TEdit>("E", form);
    int ups = 0;
    // The handler receives the key by reference and swallows it by setting it to 0. Only Q is
    // swallowed, so W shows the normal path.
    edit.OnKeyDown = [](int& key, TShiftState) {
        if (key == 'Q') key = 0;
    };
    edit.OnKeyUp = [&](int&, TShiftState) { ++ups; };
    // Called through the base class, as code that knows only the focused control would do.
    TControl& control = edit;
    // The result tells whether the key goes on. Q going down is zeroed by the handler, giving
    // false; W is left alone, giving true; Q coming up gives true although its key-down was
    // swallowed.
    EXPECT_FALSE(control.UserFocusKey('Q', 0, true));
    EXPECT_TRUE(control.UserFocusKey('W', 0, true));
    EXPECT_TRUE(control.UserFocusKey('Q', 0, false));
    // One key-up was sent, and the two key-downs must not have reached this handler.
    EXPECT_EQ(ups, 1);
}

} // namespace zelk::test
