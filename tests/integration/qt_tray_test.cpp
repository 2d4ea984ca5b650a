// Hiding the whole program and the read-only text fields, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "backends/qt/TrayPeer.h"
#include "qt_test_platform.h"
#include "toolkit/Memo.h"
#include "toolkit/Menu.h"
#include "toolkit/TrayIcon.h"

namespace {

using namespace zelk;
using qt::QtRenderer;
using test::processEventsUntil;

// The memo gets its text and style before any window is shown; the text test relies on this style
// giving a read-only edit that wraps at the widget's width.
class PlainForm : public TForm {
public:
    explicit PlainForm(Application& app) : TForm(app, "PlainForm") {
        SetBounds(50, 60, 200, 100);
        memo = &make<TMemo>("Memo1", this);
        memo->SetBounds(4, 4, 120, 33);
        memo->SetStyle(true, true, true);
    }
    TMemo* memo;
};

// Keeps the first menu item at hand, because the menu test hooks its OnClick and then looks for
// its text as the first offered action.
class TrayForm : public TForm {
public:
    explicit TrayForm(Application& app) : TForm(app, "TrayForm") {
        SetBounds(50, 60, 200, 100);
        menu = &make<TPopupMenu>("PopupMenu1");
        restore = &menu->Add("AA4", "Развернуть", 3);
        menu->Add("A8", "Выход", 14);
        tray = &make<TTrayIcon>("TrayIcon1");
        tray->PopupMenu = menu;
    }
    TPopupMenu* menu;
    TMenuItem* restore;
    TTrayIcon* tray;
};

// Hidden menus count too, since allWidgets also lists widgets that are not visible. That is needed
// here, as an offered menu need not have been opened.
QList<QMenu*> menusOnScreen() {
    QList<QMenu*> menus;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<QMenu*>(w)) menus.append(m);
    return menus;
}

// The menu a tray icon offers over D-Bus (the one new since `before`).
QMenu* offeredMenu(const QList<QMenu*>& before) {
    // The snapshot must be taken before the peer is made. Without a new menu the result is null,
    // so callers assert on it before use.
    for (QMenu* m : menusOnScreen())
        if (!before.contains(m)) return m;
    return nullptr;
}

// Each test gets a fresh harness and three identical forms, created but not yet shown by the
// fixture.
class QtTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reference to the pointer lets CreateForm fill the array slot itself; a plain copy
        // would leave forms[] null.
        for (auto*& f : forms)
            h.app.CreateForm(f);
    }
    QWidget* window(int i) { return QtRenderer::windowOf(*forms[i]); }

    test::QtHarness h;
    PlainForm* forms[3] = {};
};

// Each form plays one part: 0 is shown throughout, 1 is hidden while the program is minimized, and
// 2 is first shown during that time. Restore must therefore follow what the forms ask for by then
// (0 and 2), not a list taken at the moment of minimizing (0 and 1).
TEST_F(QtTrayTest, MinimizedProgramWithdrawsItsWindowsAndRestoresExactlyTheShownOnes) {
    forms[0]->Show();
    forms[1]->Show();
    ASSERT_TRUE(window(0)->isVisible());
    h.app.Minimize();
    EXPECT_FALSE(window(0)->isVisible());
    EXPECT_FALSE(window(1)->isVisible());
    forms[2]->Show(); // waits for the restore
    EXPECT_FALSE(window(2)->isVisible());
    forms[1]->Hide();
    forms[0]->BringToFront(); // stays hidden with the program
    EXPECT_FALSE(window(0)->isVisible());

    h.app.Restore();
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_FALSE(window(1)->isVisible());
    EXPECT_TRUE(window(2)->isVisible());
}

TEST_F(QtTrayTest, WindowSystemMinimizeHidesTheWholeProgramThroughTheHandler) {
    int handled = 0;
    h.app.OnMinimize = [&] {
        ++handled;
        h.app.Minimize();
    };
    forms[0]->Show();
    forms[1]->Show();
    window(1)->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(processEventsUntil([&] { return h.app.Minimized(); }));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(window(0)->isVisible());
    EXPECT_FALSE(window(1)->isVisible());

    // A window manager drops the iconic state of the window the program withdrew: that
    // is no restore. The check runs at the loop's next turn, before this timer.
    window(1)->setWindowState(Qt::WindowNoState);
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(processEventsUntil([&] { return turned; }));
    EXPECT_TRUE(h.app.Minimized());
    EXPECT_FALSE(window(0)->isVisible());
    EXPECT_FALSE(window(1)->isVisible());

    h.app.Restore();
    // Back as a normal window, not as an icon.
    EXPECT_TRUE(window(1)->isVisible());
    EXPECT_FALSE(window(1)->isMinimized());
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_EQ(handled, 1);
}

TEST_F(QtTrayTest, ReadOnlyTextFollowsTheControlAndCanBeSelectedAndCopied) {
    forms[0]->Show();
    // The cast gives null if the memo is shown by another kind of widget, and the assertion then
    // stops the test before the pointer is used.
    auto* edit = dynamic_cast<QPlainTextEdit*>(QtRenderer::widgetOf(*forms[0]->memo));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(edit->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The widget already exists here, so this checks that a later change of the control reaches
    // it.
    forms[0]->memo->SetText("/music/a rather long folder name/that wraps/");
    EXPECT_EQ(edit->toPlainText(), "/music/a rather long folder name/that wraps/");
    edit->selectAll();
    edit->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "/music/a rather long folder name/that wraps/");
    forms[0]->memo->Clear();
    EXPECT_EQ(edit->toPlainText(), "");
}

// Makes two peers for the same tray icon, one after the other, to cover both ways the menu can get
// filled: by itself after a while, or on demand when a host opens it.
TEST(QtTrayMenuTest, OfferedMenuIsFilledOnceAndKeepsTheItemsAHostHasRead) {
    test::QtHarness h;
    TrayForm* form = nullptr;
    h.app.CreateForm(form);
    int restored = 0;
    form->restore->OnClick = [&] { ++restored; };

    // Nobody asks: it fills itself once the windows are up.
    QList<QMenu*> before = menusOnScreen();
    auto unasked = std::make_unique<qt::TrayPeer>(*form->tray, h.app);
    QMenu* quiet = offeredMenu(before);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return !quiet->isEmpty(); }));
    unasked.reset();

    // A host asks at once and reads the items; the delayed fill must not
    // replace them, or the click it sends would name an item that is gone.
    before = menusOnScreen();
    // The snapshot above was taken after the first peer went, so a menu left from it cannot pass
    // for this one's.
    qt::TrayPeer peer(*form->tray, h.app);
    QMenu* offered = offeredMenu(before);
    ASSERT_NE(offered, nullptr);
    // Emitted by hand in place of a host opening the menu. No events are pumped before the next
    // check, so the fill has to happen within the signal.
    emit offered->aboutToShow();
    ASSERT_FALSE(offered->actions().isEmpty());
    // A QPointer turns null when its action is destroyed, which is how the test notices a refill
    // that replaced the items.
    QPointer<QAction> read = offered->actions().first();
    EXPECT_EQ(read->text(), "Развернуть");
    // The condition never holds, so events keep running until the limit and a delayed fill gets
    // its chance.
    processEventsUntil([] { return false; }, 800);
    ASSERT_FALSE(read.isNull());
    read->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return restored == 1; }));
}

} // namespace
