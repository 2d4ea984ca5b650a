/*
 * Drives toolkit forms through the Qt backend and checks both directions: a change made in code
 * must show on the Qt widget, and a mouse, key, wheel, drop or window event sent to a widget must
 * reach the toolkit control and its handlers. The harness's application creates the form first,
 * and QtRenderer then finds the widgets that belong to it. Events are sent synchronously, so many
 * results can be read on the next line, while key releases, exposure and scrolling need the event
 * loop to run. The marquee tests swap in their own clock and text metric to get exact offsets. The
 * last tests do the same for the controls of a settings dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

#include "backends/qt/FormWidget.h"
#include "backends/qt/GaugeWidget.h"
#include "backends/qt/ListViewWidget.h"
#include "backends/qt/MarqueeWidget.h"
#include "backends/qt/MenuPeer.h"
#include "backends/qt/PictureWidgets.h"
#include "backends/qt/TextWidgets.h"
#include "qt_test_platform.h"
#include "qt_text_metric.h"
#include "toolkit/Choices.h"
#include "toolkit/Edits.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/Pages.h"

namespace {

using namespace zelk;
using qt::QtRenderer;
using test::click;
using test::processEventsUntil;
using test::sendMouse;

// A window with one control of each kind the player's windows lean on most.
class TestForm : public TForm {
public:
    // The parent passed to make decides the widget nesting and the origin of the coordinates: the
    // marquee at 0,0 in the panel lies at 4,20 in the window. The tests below take their expected
    // numbers from these bounds, captions and row counts, so a change here has to be carried over
    // to them.
    explicit TestForm(Application& app) : TForm(app, "TestForm") {
        SetBounds(100, 120, 290, 222);
        SetRoundRegion(11);
        SetColor(RGB(96, 83, 76));
        strip = &make<TImage>("Image5", this);
        strip->SetBounds(16, 0, 249, 18);
        strip->SetPicture("PlayList/Image5");
        play = &make<TPictureButton>("BPlay", this);
        play->SetBounds(32, 63, 29, 31);
        play->SetPicture("Plor/BPlay");
        gauge = &make<TGauge>("TrackPos", this);
        gauge->SetBounds(4, 48, 213, 8);
        // The gauge is 213 pixels wide with one pixel of frame at either side, so 211 pixels stand
        // for 1000 units and one pixel for a little under 5.
        gauge->SetMaxValue(1000);
        panel = &make<TPanel>("Panel1", this);
        panel->SetBounds(4, 20, 282, 20);
        marquee = &make<TMarquee>("TrackName", panel);
        marquee->SetBounds(0, 0, 120, 20);
        marquee->SetCaption("short");
        // The text moves one pixel every 5 ms; the clock tests turn time into offsets with this
        // number.
        marquee->SetScrollDelay(5);
        loadd = &make<TCheckBox>("Loadd", this);
        loadd->SetBounds(200, 60, 80, 17);
        loadd->SetCaption("Loadd");
        list = &make<TListView>("ListView1", this);
        list->SetBounds(6, 100, 278, 90);
        list->SetColor(RGB(242, 242, 245));
        list->SetColumnWidth(278);
        // Four rows are what the tests count on: row 3 is the last, and the space under it belongs
        // to no row.
        for (const char* name : {"01. a.mp3", "02. b.mp3", "03. c.mp3", "04. d.mp3"})
            list->Items.Add(name).SubItems.push_back(std::string("/music/") + name);
        search = &make<TEdit>("SearchEdit", this);
        search->SetBounds(214, 200, 60, 16);
        search->SetFlat(true);
        combo = &make<TComboBox>("Combo", this);
        combo->SetBounds(10, 200, 100, 20);
        combo->SetItems({"one", "two", "three"});

        // The menu has no parent control. SetPopupMenu at the end ties it to the form, which is
        // how a right press on a control without a menu of its own finds it.
        menu = &make<TPopupMenu>("PopupMenu1");
        pause = &menu->Add("AA1", "Пауза", 7);
        // A caption of a single dash makes a separator.
        menu->Add("A100", "-");
        player = &menu->Add("A1", "Плеер", 58);
        // The last argument is the parent item, so this entry goes into the submenu of player and
        // not to the top level.
        next = &menu->Add("AA2", "Следующий трек", 12, player);
        // A hidden item and a disabled one are both here because the menu treats them differently:
        // the first gets no action at all, the second gets one that is disabled.
        hidden = &menu->Add("Hidden", "Скрытый");
        hidden->SetVisible(false);
        off = &menu->Add("Off", "Выключен");
        off->SetEnabled(false);
        // The default item is drawn bold, and its shortcut is shown behind the caption.
        exit = &menu->Add("A8", "Выход", 14);
        exit->SetDefault(true);
        exit->SetShortCut("Ctrl+Q");
        SetPopupMenu(menu);
    }
    TImage* strip;
    TPictureButton* play;
    TGauge* gauge;
    TPanel* panel;
    TMarquee* marquee;
    TCheckBox* loadd;
    TListView* list;
    TEdit* search;
    TComboBox* combo;
    TPopupMenu* menu;
    TMenuItem *pause, *player, *next, *hidden, *off, *exit;
};

// GoogleTest builds a new fixture for each test, so no test sees another's form or recorded
// dialogs. The form is created here but not shown: a test that needs a visible or exposed window
// calls Show itself.
class QtRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateForm fills in the form pointer, so the window can be looked up only after it.
        h.app.CreateForm(form);
        window = QtRenderer::windowOf(*form);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a null window.
        ASSERT_NE(window, nullptr);
    }
    // Gives null when the control's widget is not a W, so naming a type also checks which kind of
    // widget the backend made. With the default W any widget passes.
    template <class W = QWidget> W* widget(TControl& c) {
        return dynamic_cast<W*>(QtRenderer::widgetOf(c));
    }
    QTreeView* listWidget() { return widget<QTreeView>(*form->list); }
    int listRows() { return listWidget()->model()->rowCount(); }
    QString listCaption(int row) { return listWidget()->model()->index(row, 0).data().toString(); }
    // The centre of a row, in the list's viewport.
    QPoint rowCentre(int row) {
        // visualRect answers in viewport coordinates, so mouse events with this point go to the
        // viewport. ItemAt and the drop handler use coordinates of the list widget, which needs a
        // mapTo first.
        return listWidget()->visualRect(listWidget()->model()->index(row, 0)).center();
    }
    // The event is delivered before the call returns. It carries no time and no auto-repeat mark;
    // the tests on repeats and chords need the time and build their own events.
    void sendKey(QWidget* to, QEvent::Type type, int key, const QString& text = {}) {
        QKeyEvent e(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &e);
    }

    test::QtHarness h;
    TestForm* form = nullptr;
    QWidget* window = nullptr;
};

TEST_F(QtRendererTest, ControlsGetWidgetsAtTheirPlaces) {
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->pos(), QPoint(100, 120));
    EXPECT_EQ(window->size(), QSize(290, 222));
    // Equal limits fix the size of the window, so it cannot be resized by the user.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // Rounded corners: the corner pixel is cut off, the edge's middle is not.
    EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
    // Coordinates start at 0, so 289,221 is the last pixel of a window of 290 by 222; 145 and 111
    // below are the middles of its sides.
    EXPECT_FALSE(window->mask().contains(QPoint(289, 221)));
    EXPECT_TRUE(window->mask().contains(QPoint(145, 0)));
    EXPECT_TRUE(window->mask().contains(QPoint(0, 111)));

    ASSERT_NE(widget<qt::PictureButtonWidget>(*form->play), nullptr);
    EXPECT_EQ(widget(*form->play)->geometry(), QRect(32, 63, 29, 31));
    EXPECT_EQ(widget(*form->play)->parentWidget(), window);
    ASSERT_NE(widget<qt::GaugeWidget>(*form->gauge), nullptr);
    EXPECT_EQ(widget(*form->gauge)->geometry(), QRect(4, 48, 213, 8));
    ASSERT_NE(listWidget(), nullptr);
    EXPECT_EQ(listWidget()->geometry(), QRect(6, 100, 278, 90));
    EXPECT_EQ(listRows(), 4);
    EXPECT_EQ(listCaption(2), "03. c.mp3");
    EXPECT_TRUE(listWidget()->isHeaderHidden());
    EXPECT_EQ(listWidget()->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_NE(widget<QCheckBox>(*form->loadd), nullptr);
    EXPECT_EQ(widget<QCheckBox>(*form->loadd)->text(), "Loadd");
    // A child of a panel sits inside the panel's widget.
    EXPECT_EQ(widget(*form->marquee)->parentWidget(), widget(*form->panel));
    EXPECT_FALSE(widget<QLineEdit>(*form->search)->hasFrame());

    // Creating a form does not show it. Show and Hide take effect on the window at once, without a
    // turn of the event loop.
    EXPECT_FALSE(window->isVisible());
    form->Show();
    EXPECT_TRUE(window->isVisible());
    form->Hide();
    EXPECT_FALSE(window->isVisible());
}

// The widgets are read right after each setter, with no event loop run in between, so the backend
// has to pass a change on as it is made. List changes inside an update are the exception and wait
// for its end.
TEST_F(QtRendererTest, ChangesFromCodeReachTheWidgets) {
    form->loadd->SetChecked(true);
    EXPECT_TRUE(widget<QCheckBox>(*form->loadd)->isChecked());

    form->gauge->SetProgress(500);
    // The width of 213 less the frame leaves 211 pixels, and 211 * 500 / 1000 is 105 in whole
    // numbers.
    EXPECT_EQ(widget<qt::GaugeWidget>(*form->gauge)->fillWidth(), 211 * 500 / 1000);

    form->play->SetEnabled(false);
    EXPECT_FALSE(widget(*form->play)->isEnabled());
    EXPECT_EQ(widget<qt::PictureButtonWidget>(*form->play)->face(),
              qt::PictureButtonWidget::Face::Disabled);

    form->gauge->SetBounds(10, 50, 100, 8);
    EXPECT_EQ(widget(*form->gauge)->geometry(), QRect(10, 50, 100, 8));

    // The hint is kept while it is not shown: turning ShowHint on later brings it up without
    // setting it again.
    form->play->SetHint("Играть");
    EXPECT_TRUE(widget(*form->play)->toolTip().isEmpty()); // ShowHint is off
    form->play->SetShowHint(true);
    EXPECT_EQ(widget(*form->play)->toolTip(), "Играть");

    form->play->SetCursor(TCursor::HandPoint);
    EXPECT_EQ(widget(*form->play)->cursor().shape(), Qt::PointingHandCursor);

    form->SetFormStyle(TFormStyle::StayOnTop);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    form->search->SetText("abc");
    EXPECT_EQ(widget<QLineEdit>(*form->search)->text(), "abc");

    // A combo's index from code runs no handler.
    int changes = 0;
    form->combo->OnChange = [&] { ++changes; };
    form->combo->SetItemIndex(2);
    EXPECT_EQ(widget<QComboBox>(*form->combo)->currentIndex(), 2);
    EXPECT_EQ(changes, 0);
    // Emitting activated stands in for the user's pick. The signal does not move the box, which
    // still stands at 2, so the control has to take index 1 from the argument.
    emit widget<QComboBox>(*form->combo)->activated(1);
    EXPECT_EQ(form->combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);

    // Four rows, one added, the first deleted and one more added make five: 02, 03, 04, 05, 06. So
    // 02 comes to index 0 and 06 to index 4.
    form->list->Items.BeginUpdate();
    form->list->Items.Add("05. e.mp3");
    form->list->Items.Delete(0);
    form->list->Items.Add("06. f.mp3");
    EXPECT_EQ(listRows(), 4); // not before the update ends
    form->list->Items.EndUpdate();
    EXPECT_EQ(listRows(), 5);
    EXPECT_EQ(listCaption(0), "02. b.mp3");
    EXPECT_EQ(listCaption(4), "06. f.mp3");
}

// Qt keeps the selected row apart from the current one, which carries the focus mark. An index set
// from code may change only the selection: the current index stays invalid and OnClick does not
// run. An index of -1 clears the selection again.
TEST_F(QtRendererTest, ListSelectionFromCodeNeitherClicksNorMovesTheFocusMark) {
    int clicks = 0;
    form->list->OnClick = [&] { ++clicks; };
    form->list->SetItemIndex(2);
    auto rows = listWidget()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().row(), 2);
    EXPECT_FALSE(listWidget()->currentIndex().isValid());
    EXPECT_EQ(clicks, 0);
    form->list->SetItemIndex(-1);
    EXPECT_TRUE(listWidget()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(QtRendererTest, ClickOnAPictureButtonRunsItsHandler) {
    int clicks = 0;
    std::vector<std::pair<int, int>> presses;
    form->play->OnClick = [&] { ++clicks; };
    form->play->OnMouseDown = [&](TMouseButton, TShiftState, int x, int y) {
        presses.push_back({x, y});
    };
    auto* button = widget<qt::PictureButtonWidget>(*form->play);
    // The press alone changes the face and runs OnMouseDown with the point inside the control; the
    // click comes with the release.
    sendMouse(button, QEvent::MouseButtonPress, QPoint(5, 6));
    EXPECT_EQ(button->face(), qt::PictureButtonWidget::Face::Down);
    EXPECT_EQ(clicks, 0);
    sendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 6));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->face(), qt::PictureButtonWidget::Face::Up);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], std::make_pair(5, 6));

    // Let go outside: no click.
    sendMouse(button, QEvent::MouseButtonPress, QPoint(5, 6));
    // The button is 29 pixels wide, so x = 50 lies outside it although the button still receives
    // the release.
    sendMouse(button, QEvent::MouseButtonRelease, QPoint(50, 6));
    EXPECT_EQ(clicks, 1);
}

// The same click is sent disabled and enabled, so the count of 0 comes from the state of the
// button and not from a point that misses it.
TEST_F(QtRendererTest, DisabledPictureButtonIgnoresClicks) {
    int clicks = 0;
    form->play->OnClick = [&] { ++clicks; };
    form->play->SetEnabled(false);
    click(widget(*form->play), QPoint(5, 6));
    EXPECT_EQ(clicks, 0);
    form->play->SetEnabled(true);
    click(widget(*form->play), QPoint(5, 6));
    EXPECT_EQ(clicks, 1);
}

// Qt does not support exceptions that pass through its event delivery, so an error in a handler
// has to be caught before it gets there. Its message goes to the dialogs object, which the harness
// uses to record texts and captions.
TEST_F(QtRendererTest, AnErrorInAHandlerGoesToTheErrorBox) {
    int calls = 0;
    form->play->OnClick = [&] {
        ++calls;
        throw std::runtime_error("Не удалось открыть файл");
    };
    click(widget(*form->play), QPoint(5, 6));
    ASSERT_EQ(h.dialogs.texts.size(), 1u);
    EXPECT_EQ(h.dialogs.texts[0], "Не удалось открыть файл");
    EXPECT_EQ(h.dialogs.captions[0], "Zelk music");
    // The button still works.
    click(widget(*form->play), QPoint(5, 6));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(h.dialogs.texts.size(), 2u);
}

TEST_F(QtRendererTest, CheckBoxClickTogglesTheControlOnce) {
    int clicks = 0;
    form->loadd->OnClick = [&] { ++clicks; };
    widget<QCheckBox>(*form->loadd)->click();
    // The Qt box toggles itself on a click and the control follows. If the control's answer came
    // back as a second toggle, it would end unchecked and the count would be 2.
    EXPECT_TRUE(form->loadd->Checked());
    EXPECT_EQ(clicks, 1);
    // A refused click leaves the box showing the control's state.
    form->loadd->SetEnabled(false);
    // The signal is emitted by hand, because a disabled box would not send it. Its false claims an
    // unchecked box, which the disabled control must not take over.
    emit widget<QCheckBox>(*form->loadd)->clicked(false);
    EXPECT_TRUE(form->loadd->Checked());
    EXPECT_TRUE(widget<QCheckBox>(*form->loadd)->isChecked());
    EXPECT_EQ(clicks, 1);
}

// Follows one list through mouse and keyboard in order. Each step starts from the row the step
// before it selected, so the steps cannot be moved about freely.
TEST_F(QtRendererTest, ListPressesSelectThroughTheToolkitAndKeysGoFormFirst) {
    std::vector<TMouseButton> presses;
    int clicks = 0, dblClicks = 0;
    form->list->OnMouseDown = [&](TMouseButton b, TShiftState, int, int) { presses.push_back(b); };
    form->list->OnClick = [&] { ++clicks; };
    form->list->OnDblClick = [&] { ++dblClicks; };
    QWidget* viewport = listWidget()->viewport();

    click(viewport, rowCentre(1));
    EXPECT_EQ(form->list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // The toolkit asks the widget which row is where.
    const QPoint inControl = viewport->mapTo(listWidget(), rowCentre(3));
    EXPECT_EQ(form->list->ItemAt(inControl.x(), inControl.y()), 3);
    EXPECT_EQ(form->list->ItemAt(5, 89), -1); // below the last row

    // A right press selects as well, and opens the window's menu.
    sendMouse(viewport, QEvent::MouseButtonPress, rowCentre(2), Qt::RightButton);
    EXPECT_EQ(form->list->ItemIndex(), 2);
    auto* menuPeer = dynamic_cast<qt::MenuPeer*>(form->menu->Root().peer.get());
    ASSERT_NE(menuPeer, nullptr);
    ASSERT_NE(menuPeer->menu(), nullptr);
    EXPECT_TRUE(menuPeer->menu()->isVisible());
    // An open popup takes mouse and keyboard for itself in Qt, so it is closed before the steps
    // below.
    menuPeer->menu()->hide();
    sendMouse(viewport, QEvent::MouseButtonRelease, rowCentre(2), Qt::RightButton);

    // Qt sends a double click event in place of a second press. The list must treat it as a press
    // too: it selects the row and adds the second Left to the presses compared below.
    sendMouse(viewport, QEvent::MouseButtonDblClick, rowCentre(0));
    sendMouse(viewport, QEvent::MouseButtonRelease, rowCentre(0));
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(form->list->ItemIndex(), 0);
    EXPECT_EQ(presses, (std::vector<TMouseButton>{TMouseButton::Left, TMouseButton::Right,
                                                  TMouseButton::Left}));

    // Key preview: the form sees every key first and may swallow it.
    form->KeyPreview = true;
    std::vector<int> formKeys, listKeys;
    // Setting the key to 0 swallows it. Home therefore appears in formKeys but not in listKeys,
    // and Qt's own jump to the first row does not happen.
    form->OnKeyDown = [&](int& key, TShiftState) {
        formKeys.push_back(key);
        if (key == vk::Home) key = 0;
    };
    form->list->OnKeyDown = [&](int& key, TShiftState) {
        listKeys.push_back(key);
        if (key == vk::Left || key == vk::Right) key = 0;
    };
    // Neither handler clears Down, so Qt's own navigation runs: the double click left row 0
    // selected, and one step leads to row 1.
    sendKey(listWidget(), QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(form->list->ItemIndex(), 1); // Qt moved on from the row pressed
    sendKey(listWidget(), QEvent::KeyPress, Qt::Key_Home);
    EXPECT_EQ(form->list->ItemIndex(), 1); // swallowed by the form
    const int scroll = listWidget()->horizontalScrollBar()->value();
    // Right passes the form, but the list's handler clears it, so the Qt view must neither scroll
    // sideways nor change the row.
    sendKey(listWidget(), QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(form->list->ItemIndex(), 1);
    EXPECT_EQ(listWidget()->horizontalScrollBar()->value(), scroll);
    EXPECT_EQ(formKeys, (std::vector<int>{vk::Down, vk::Home, vk::Right}));
    EXPECT_EQ(listKeys, (std::vector<int>{vk::Down, vk::Right}));

    // Key up reaches the list's handler, also for the keys its key down discards.
    std::vector<int> ups;
    form->list->OnKeyUp = [&](int& key, TShiftState) { ups.push_back(key); };
    // A key up may be held back for a moment in case a press of the same key shows it to be a
    // repeat, so the test waits for it instead of checking at once.
    sendKey(listWidget(), QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_TRUE(processEventsUntil([&] { return !ups.empty(); }, 1000));
    EXPECT_EQ(ups, (std::vector<int>{vk::Right}));
}

// A release is held back until it is clear that no press of the same key belongs to it. The press
// at 100 and the repeats at 700 and 740 give three downs, the release at 900 gives the only up,
// and Down adds its own pair: six entries in all.
TEST_F(QtRendererTest, AHeldKeyRepeatsItsKeyDownOnly) {
    form->KeyPreview = true;
    std::vector<std::string> seen;
    form->OnKeyDown = [&](int& key, TShiftState) { seen.push_back("down " + std::to_string(key)); };
    form->OnKeyUp = [&](int& key, TShiftState) { seen.push_back("up " + std::to_string(key)); };
    auto send = [&](QEvent::Type type, int key, unsigned long time, bool autoRepeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, {}, autoRepeat);
        // The pair at 700 carries no repeat mark, so only the equal times tell it from a real
        // release and a new press.
        e.setTimestamp(time);
        QCoreApplication::sendEvent(window, &e);
    };
    // The server's repeats: a release and a press with the same time, marked
    // by Qt or not.
    send(QEvent::KeyPress, Qt::Key_Up, 100);
    send(QEvent::KeyRelease, Qt::Key_Up, 700);
    send(QEvent::KeyPress, Qt::Key_Up, 700);
    send(QEvent::KeyRelease, Qt::Key_Up, 740, true);
    send(QEvent::KeyPress, Qt::Key_Up, 740, true);
    send(QEvent::KeyRelease, Qt::Key_Up, 900);
    // Another key's press lets a waiting release through first.
    send(QEvent::KeyPress, Qt::Key_Down, 905);
    send(QEvent::KeyRelease, Qt::Key_Down, 950);
    // The last release may still be held back when send returns, so the loop runs until the sixth
    // entry is there.
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 6; }, 1000));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 38", "down 38", "down 38", "up 38", "down 40",
                                              "up 40"}));
}

// The release at 100 has no press before it in this window and must be dropped; the press at 300
// and the release at 350 belong together and give the single key up.
TEST_F(QtRendererTest, AKeyUpWhosePressWentElsewhereRunsNoBinding) {
    form->KeyPreview = true;
    std::vector<int> ups;
    form->OnKeyUp = [&](int& key, TShiftState) { ups.push_back(key); };
    auto send = [&](QEvent::Type type, int key, unsigned long time) {
        QKeyEvent e(type, key, Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(window, &e);
    };
    // Esc closed a menu with its press; only the release comes to the window.
    send(QEvent::KeyRelease, Qt::Key_Escape, 100);
    send(QEvent::KeyPress, Qt::Key_Escape, 300);
    send(QEvent::KeyRelease, Qt::Key_Escape, 350);
    ASSERT_TRUE(processEventsUntil([&] { return !ups.empty(); }, 1000));
    // Waits 200 ms for a second key up that must not come; false means the time ran out without
    // one.
    EXPECT_FALSE(processEventsUntil([&] { return ups.size() > 1; }, 200));
    EXPECT_EQ(ups, (std::vector<int>{vk::Escape}));
}

// Letting the modifier go first must not cost the key its key up, nor make it come twice. Each
// chord is played in both orders, and each time both keys must report exactly two ups together.
TEST_F(QtRendererTest, AChordActsWhateverTheOrderOfItsReleases) {
    form->KeyPreview = true;
    std::vector<int> ups;
    form->OnKeyUp = [&](int& key, TShiftState) { ups.push_back(key); };
    // Qt builds each key event in the same place, as this one does.
    auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods, unsigned long time) {
        QKeyEvent e(type, key, mods);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(window, &e);
    };
    // modifier and key are Qt's key codes, vk is the code the toolkit's handler gets for the same
    // key, and held is the flag the events carry while the modifier is down.
    struct Chord {
        int modifier, key, vk;
        Qt::KeyboardModifier held;
    };
    // The time runs on by 1000 ms a round, so no press shares its time with an earlier release and
    // passes for a repeat.
    unsigned long t = 1000;
    for (const Chord& c : {Chord{Qt::Key_Control, Qt::Key_N, 'N', Qt::ControlModifier},
                           Chord{Qt::Key_Shift, Qt::Key_B, 'B', Qt::ShiftModifier},
                           Chord{Qt::Key_Control, Qt::Key_Right, vk::Right, Qt::ControlModifier}}) {
        // The modifier let go 2 ms before the key (as xdotool sends a chord),
        // then the key first.
        for (bool modifierFirst : {true, false}) {
            SCOPED_TRACE(c.vk);
            ups.clear();
            send(QEvent::KeyPress, c.modifier, c.held, t);
            send(QEvent::KeyPress, c.key, c.held, t + 10);
            if (modifierFirst) {
                send(QEvent::KeyRelease, c.modifier, Qt::NoModifier, t + 50);
                send(QEvent::KeyRelease, c.key, Qt::NoModifier, t + 52);
            } else {
                send(QEvent::KeyRelease, c.key, c.held, t + 50);
                send(QEvent::KeyRelease, c.modifier, Qt::NoModifier, t + 52);
            }
            t += 1000;
            // The modifier reports a key up of its own, hence two. Their order is left open; only
            // the count of the chord's key is checked.
            ASSERT_TRUE(processEventsUntil([&] { return ups.size() == 2; }, 1000));
            EXPECT_EQ(std::count(ups.begin(), ups.end(), c.vk), 1);
        }
    }
}

TEST_F(QtRendererTest, DraggingARowDropsItOnTheRowBelowThePointer) {
    std::vector<std::pair<int, int>> drops;
    // The handler accepts any point, so whether a drop happens depends only on where the button is
    // let go.
    form->list->OnDragOver = [](int, int, bool& accept) { accept = true; };
    form->list->OnDragDrop = [&](int x, int y) { drops.push_back({x, y}); };
    int clicks = 0;
    form->list->OnClick = [&] { ++clicks; };
    QWidget* viewport = listWidget()->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, rowCentre(0));
    // Moving to another row with the press still held turns it into a drag, and the drop target
    // follows the row under the pointer.
    sendMouse(viewport, QEvent::MouseMove, rowCentre(1));
    auto* list = dynamic_cast<qt::ListViewWidget*>(listWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->dragging());
    EXPECT_EQ(form->list->DropTarget(), 1);
    sendMouse(viewport, QEvent::MouseMove, rowCentre(2));
    sendMouse(viewport, QEvent::MouseButtonRelease, rowCentre(2));
    EXPECT_FALSE(list->dragging());
    ASSERT_EQ(drops.size(), 1u);
    // The target stays readable after the drag has ended and names the row of the drop.
    EXPECT_EQ(form->list->DropTarget(), 2);
    const QPoint at = viewport->mapTo(listWidget(), rowCentre(2));
    // The handler gets coordinates of the list widget, while the events were sent in those of its
    // viewport.
    EXPECT_EQ(drops[0], std::make_pair(at.x(), at.y()));
    // A press that became a drag must not count as a click when the button goes up.
    EXPECT_EQ(clicks, 0);

    // Let go outside the list: nothing is dropped.
    sendMouse(viewport, QEvent::MouseButtonPress, rowCentre(0));
    sendMouse(viewport, QEvent::MouseMove, rowCentre(2));
    // The list is only 90 pixels high, so y = 500 is far outside; the count stays at the one drop
    // from before.
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(10, 500));
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(QtRendererTest, FilesDroppedFromOutsideReachTheList) {
    std::vector<std::string> got;
    form->list->OnDropFiles = [&](const std::vector<std::string>& paths) { got = paths; };
    QMimeData mime;
    // Only URLs of local files are handed on, in their order, and the web address between them is
    // left out. The space and the Cyrillic letters arrive as plain path text, not percent-encoded.
    mime.setUrls({QUrl::fromLocalFile("/music/a b.mp3"), QUrl("https://example.org/x.mp3"),
                  QUrl::fromLocalFile("/music/Песня.wav")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(listWidget()->viewport(), &enter);
    // In a real drag Qt delivers the drop only where the enter was accepted, so this is checked
    // before the drop is sent.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(listWidget()->viewport(), &drop);
    EXPECT_EQ(got, (std::vector<std::string>{"/music/a b.mp3", "/music/Песня.wav"}));
}

TEST_F(QtRendererTest, FilesDroppedOnTheWindowReachTheFormOnlyWhenItTakesThem) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/music/a.mp3"), QUrl("https://example.org/x.mp3")});
    // Builds a new event for each try, since acceptance is kept in the event. The answer depends
    // on whether OnDropFiles is set at that moment: refused before the assignment below, accepted
    // after it.
    auto enter = [&] {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(enter()) << "no handler: no drop";
    std::vector<std::string> got;
    form->OnDropFiles = [&](const std::vector<std::string>& paths) { got = paths; };
    EXPECT_TRUE(enter());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_EQ(got, std::vector<std::string>{"/music/a.mp3"});
}

TEST_F(QtRendererTest, ContextMenuShowsTheItemTree) {
    int pauses = 0, exits = 0;
    form->pause->OnClick = [&] { ++pauses; };
    form->exit->OnClick = [&] { ++exits; };
    // A right press on a control without a menu opens its window's.
    sendMouse(widget(*form->play), QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton);
    auto* menuPeer = dynamic_cast<qt::MenuPeer*>(form->menu->Root().peer.get());
    ASSERT_NE(menuPeer, nullptr);
    QMenu* menu = menuPeer->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const auto actions = menu->actions();
    // Six items stand at the top level and next sits in the submenu of player; without the hidden
    // one five remain, at indexes 0 to 4.
    ASSERT_EQ(actions.size(), 5); // the hidden item is left out
    EXPECT_EQ(actions[0]->text(), "Пауза");
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_EQ(actions[2]->menu()->actions().size(), 1);
    EXPECT_EQ(actions[2]->menu()->actions()[0]->text(), "Следующий трек");
    EXPECT_EQ(actions[3]->text(), "Выключен");
    EXPECT_FALSE(actions[3]->isEnabled());
    // Qt draws what follows the tab in the shortcut column of the menu. The live key is looked for
    // further down, among the window's own actions.
    EXPECT_EQ(actions[4]->text(), "Выход\tCtrl+Q");
    EXPECT_TRUE(actions[4]->font().bold());
    EXPECT_FALSE(actions[0]->font().bold());
    actions[0]->trigger();
    EXPECT_EQ(pauses, 1);
    menu->hide();

    // The shortcut is live on the window that owns the menu.
    QAction* shortcut = nullptr;
    for (QAction* a : window->actions())
        if (a->shortcut() == QKeySequence("Ctrl+Q")) shortcut = a;
    ASSERT_NE(shortcut, nullptr);
    // With this context the key works whenever the window is active, without the menu being open.
    EXPECT_EQ(shortcut->shortcutContext(), Qt::WindowShortcut);
    shortcut->trigger();
    EXPECT_EQ(exits, 1);
    // A disabled item's shortcut does nothing; a changed one follows.
    form->exit->SetEnabled(false);
    form->exit->SetShortCut("Ctrl+W");
    // The menu is closed during these changes, so the window's action has to follow by itself. The
    // loop checks that the old key is gone and that the new one exists once and is disabled, as
    // its item is.
    int found = 0;
    for (QAction* a : window->actions()) {
        EXPECT_NE(a->shortcut(), QKeySequence("Ctrl+Q"));
        if (a->shortcut() == QKeySequence("Ctrl+W")) {
            ++found;
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(QtRendererTest, KeysTheFormSwallowsAreNotTyped) {
    form->KeyPreview = true;
    // The form clears X before the edit sees it, so the text x that the event carries must not be
    // inserted. A passes and has to arrive in the widget as well as in the control's Text.
    form->OnKeyDown = [](int& key, TShiftState) {
        if (key == 'X') key = 0;
    };
    auto* edit = widget<QLineEdit>(*form->search);
    sendKey(edit, QEvent::KeyPress, Qt::Key_X, "x");
    sendKey(edit, QEvent::KeyPress, Qt::Key_A, "a");
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(form->search->Text(), "a");
}

TEST_F(QtRendererTest, WheelNotchesAndCloseBoxGoToTheForm) {
    int ups = 0, downs = 0, queries = 0;
    form->OnMouseWheelUp = [&](TShiftState, bool&) { ++ups; };
    form->OnMouseWheelDown = [&](TShiftState, bool&) { ++downs; };
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), QPointF(window->mapToGlobal(QPoint(10, 10))), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Qt hands a spontaneous wheel event on to the window; a sent one is not.
        QCoreApplication::sendEvent(window, &e);
    };
    // One notch is 120 units in Qt. 240 makes two notches up, the two halves of 60 add up to a
    // third, and -120 is one down: 3 ups and 1 down.
    wheel(240);
    wheel(60);
    wheel(60);
    wheel(-120);
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(downs, 1);

    // A refused close has to leave the control and the widget in agreement: both stay visible, and
    // the question is asked once.
    form->OnCloseQuery = [&](bool& canClose) {
        ++queries;
        canClose = false;
    };
    form->Show();
    window->close();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(QtRendererTest, WindowSystemMovesGoBackToTheForm) {
    form->Show();
    // Once it is on the screen: what a manager reports while it maps the window is not taken.
    ASSERT_TRUE(processEventsUntil([&] { return window->windowHandle()->isExposed(); }));
    // The new place comes back to the form by way of the window system, so the test waits for it.
    // The other direction, SetBounds below, is read from the window at once.
    window->move(300, 310);
    EXPECT_TRUE(processEventsUntil([&] { return form->Left() == 300 && form->Top() == 310; }));
    form->SetBounds(50, 60, 290, 222);
    EXPECT_EQ(window->pos(), QPoint(50, 60));
}

TEST_F(QtRendererTest, AHiddenWindowComesBackAtItsFormsPlace) {
    // A window manager that lets a withdrawn window go puts it at its frame's
    // corner (weston's Xwayland: 32 pixels up and left): not the form's place.
    form->SetBounds(200, 110, 290, 222);
    form->Show();
    ASSERT_TRUE(processEventsUntil([&] { return window->windowHandle()->isExposed(); }));
    // Several rounds are run because a wrong place taken over by the form would add up: 200,110
    // would become 168,78 after the first and 136,46 after the second.
    for (int round = 0; round < 3; ++round) {
        form->Hide();
        // The window is moved while hidden, which must not count as a move of the form. Show then
        // has to put the window back at the form's place.
        window->move(form->Left() - 32, form->Top() - 32);
        QCoreApplication::processEvents();
        form->Show();
        QCoreApplication::processEvents();
        EXPECT_EQ(QPoint(form->Left(), form->Top()), QPoint(200, 110)) << round;
        EXPECT_EQ(window->pos(), QPoint(200, 110)) << round;
    }
}

TEST_F(QtRendererTest, CentredFormsAreCentredAtEveryShow) {
    form->CenterOnShow = true;
    const QRect screen = window->screen()->geometry();
    // On a screen of 800 by 600 at 0,0 this gives x = 255 and y = 189. The screen's own origin is
    // added because a screen need not start at 0.
    const QPoint centre(screen.x() + (screen.width() - 290) / 2,
                        screen.y() + (screen.height() - 222) / 2);
    form->Show();
    EXPECT_EQ(window->pos(), centre);
    EXPECT_EQ(form->Left(), centre.x());
    EXPECT_EQ(form->Top(), centre.y());
    // The form is moved away while hidden, so the second Show has to centre it afresh and cannot
    // pass by leaving it where it was.
    form->Hide();
    form->SetBounds(0, 0, 290, 222);
    form->Show();
    EXPECT_EQ(window->pos(), centre);
}

TEST_F(QtRendererTest, DraggingTheStripMovesTheWindowUntilTheButtonIsUp) {
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "a window manager would move the window itself";
    form->Show();
    int moves = 0;
    form->strip->OnMouseDown = [&](TMouseButton b, TShiftState, int, int) {
        if (b != TMouseButton::Left) return;
        form->StartSystemMove();
        ++moves; // the move is over when the call returns
        // The form moves by the distance from the press to the last point, 25 and 15. Adding up
        // both moves would give 35 and 20.
        EXPECT_EQ(form->Left(), 100 + 25);
        EXPECT_EQ(form->Top(), 120 + 15);
    };
    int clicks = 0;
    form->strip->OnClick = [&] { ++clicks; };
    QWidget* strip = widget(*form->strip);
    // The press point is taken in screen coordinates before anything moves. The later points are
    // distances from it and stay right while the window travels.
    const QPoint pressed = strip->mapToGlobal(QPoint(10, 5));
    auto sendAt = [&](QEvent::Type type, QPoint global) {
        // The local point is worked out anew for each event, since the window may have moved since
        // the one before.
        QMouseEvent e(type, QPointF(window->mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    };
    // No window manager offscreen: the window follows the mouse itself.
    QTimer::singleShot(0, [&] {
        sendAt(QEvent::MouseMove, pressed + QPoint(10, 5));
        sendAt(QEvent::MouseMove, pressed + QPoint(25, 15));
        sendAt(QEvent::MouseButtonRelease, pressed + QPoint(25, 15));
    });
    // StartSystemMove, called from this press, runs until the button is up. The timer above was
    // queued first, so its moves and release arrive inside that call and let it return.
    sendMouse(strip, QEvent::MouseButtonPress, QPoint(10, 5));
    EXPECT_EQ(moves, 1);
    // The release ended the move, so the strip must not take it for a click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(QtRendererTest, MarqueeRunsItsTextThroughTheDisplayAndRestartsOnANewText) {
    form->Show();
    auto* marquee = widget<qt::MarqueeWidget>(*form->marquee);
    ASSERT_NE(marquee, nullptr);
    // It runs once the window is on screen.
    EXPECT_TRUE(processEventsUntil([&] { return marquee->scrolling(); }));
    form->marquee->SetCaption("A much longer track name than the display can hold at once.mp3");
    // Waits until the text has really moved, so that the 0 after the next caption shows a restart
    // and not a text that stood still. The offset is then read at once, before a tick can change
    // it.
    EXPECT_TRUE(processEventsUntil([&] { return marquee->offset() >= 3; }));
    form->marquee->SetCaption("short");
    EXPECT_EQ(marquee->offset(), 0);
    // An empty caption has nothing to run, so the scrolling stops.
    form->marquee->SetCaption("");
    EXPECT_FALSE(marquee->scrolling());
}

// The paint events a window's widgets get: the rectangles of one, how many
// the others get.
struct PaintLog : QObject {
    // With no target given, each paint event counts among the others.
    explicit PaintLog(QWidget* watched = nullptr) : target(watched) {}
    // Filters go on the widgets that exist at this moment; one made later would not be counted.
    void watch(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
        window->installEventFilter(this);
    }
    // Returning false lets each event go on to its widget, so painting happens as usual and is
    // only recorded. The rectangle kept is the one Qt asks the target to repaint.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            if (o == target)
                painted.push_back(static_cast<QPaintEvent*>(e)->rect());
            else
                ++others;
        }
        return false;
    }
    QWidget* target;
    std::vector<QRect> painted;
    int others = 0;
};

// Shown, exposed and painted once, so that what comes after is the test's.
void settle(QWidget* window) {
    // windowHandle() is null until the native window exists, so it is tested before isExposed().
    ASSERT_TRUE(processEventsUntil(
        [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    // A few turns of the loop let the first paints go out, so that a PaintLog which starts
    // watching afterwards does not count them.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST_F(QtRendererTest, PositionBarRepaintsOnlyWhenItsFillMovesAPixel) {
    form->marquee->SetCaption(""); // its ticks would paint too
    form->Show();
    form->gauge->SetEnabled(true);
    settle(window);
    PaintLog paints(widget(*form->gauge));
    paints.watch(window);
    // 1000 over 211 inner pixels: a step of 4 stays on the first pixel.
    form->gauge->SetProgress(4);
    // A hint and a cursor change nothing that is drawn, so they must not cause a paint either.
    form->gauge->SetHint("Искать");
    form->gauge->SetCursor(TCursor::HandPoint);
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.empty());
    form->gauge->SetProgress(10);
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.painted.size(), 1u);
    // A progress of 4 fills 211 * 4 / 1000 = 0 pixels, one of 10 fills 2. So only the two new
    // columns are painted, starting inside the frame at 1,1 and 6 pixels high, the height of 8
    // less the frame.
    EXPECT_EQ(paints.painted[0], QRect(1, 1, 2, 6));
    EXPECT_EQ(paints.others, 0);
}

// A marquee on exact widths and a hand-driven clock: 60 characters of ten
// pixels (a whole text one less), so the text repeats every 599 + 40 pixels.
class MarqueeClockTest : public QtRendererTest {
protected:
    // The base SetUp comes first, because it creates the form that everything here uses.
    void SetUp() override {
        QtRendererTest::SetUp();
        form->Show();
        marquee = widget<qt::MarqueeWidget>(*form->marquee);
        ASSERT_NE(marquee, nullptr);
        // The metric and the clock go in before the caption is set, so that the text is measured
        // with the exact widths and starts its run at time 0.
        run(*marquee);
        // On its own background, as the track name is.
        form->marquee->SetColor(clBlack);
        form->marquee->SetCaption(std::string(60, 'x'));
        ASSERT_EQ(marquee->period(), 639);
    }
    // The clock reads now through this fixture, so a test moves time for every marquee passed here
    // by changing one field. The marquees also share the log, which then counts the measuring of
    // them all.
    void run(qt::MarqueeWidget& m) {
        m.setTextMetric(test::countingMetric(log));
        m.setClock([this] { return now; });
    }
    test::MetricLog log;
    // In milliseconds; it moves only when a test changes it.
    std::int64_t now = 0;
    qt::MarqueeWidget* marquee = nullptr;
};

TEST_F(MarqueeClockTest, AfterAWhileHiddenTheTextStandsWhereItWouldHaveRun) {
    // A second display that is never hidden, started at the same moment.
    TestForm* other = nullptr;
    h.app.CreateForm(other);
    other->Show();
    auto* shown = widget<qt::MarqueeWidget>(*other->marquee);
    ASSERT_NE(shown, nullptr);
    run(*shown);
    other->marquee->SetCaption(std::string(60, 'x'));

    now = 1000; // 200 steps of 5 ms
    marquee->tick();
    EXPECT_EQ(marquee->offset(), 200);
    form->Hide();
    // No ticks come while the window is hidden, so the place at the next Show has to be worked out
    // from the clock and not from counted steps.
    EXPECT_FALSE(marquee->scrolling());
    now = 7003;
    // The visible marquee has to tick through the whole time. The first swap puts the loop's time
    // into now for one tick, the second puts 7003 back, so that the condition compares with the
    // end again. The last tick is at 7000.
    for (std::int64_t t = 1000; t <= now; t += 5) {
        std::swap(t, now);
        shown->tick();
        std::swap(t, now);
    }
    form->Show();
    EXPECT_TRUE(processEventsUntil([&] { return marquee->scrolling(); }));
    // 7003 ms hold 1400 whole steps of 5 ms. Two periods of 639 are taken off, which leaves an
    // offset of 122.
    EXPECT_EQ(marquee->offset(), 1400 % 639);
    EXPECT_EQ(marquee->offset(), shown->offset());
}

TEST_F(MarqueeClockTest, MeasuresOnlyWhenItsTextOrFontChanges) {
    const int measured = log.texts;
    // Fifty ticks, each 5 ms and one pixel, give the offset of 50 expected below.
    for (int i = 0; i < 50; ++i) {
        now += 5;
        marquee->tick();
    }
    form->Hide();
    form->Show();
    form->marquee->SetFontColor(clWhite);
    // The same text set again is no change: it is neither measured nor started from 0.
    form->marquee->SetCaption(std::string(60, 'x'));
    EXPECT_EQ(log.texts, measured);
    EXPECT_EQ(marquee->offset(), 50); // a colour keeps it running

    form->marquee->SetCaption("another name.mp3");
    EXPECT_EQ(log.texts, measured + 1);
    EXPECT_EQ(marquee->offset(), 0);
    TFontStyle bigger = form->marquee->Font();
    bigger.height = -20;
    // A new font changes the widths, so the text in use is measured once more, although the
    // caption stays the same.
    form->marquee->SetFont(bigger);
    EXPECT_EQ(log.texts, measured + 2);
    // The font's own metrics are taken once for each of the two fonts; a new text in the same font
    // does not need them again.
    EXPECT_EQ(log.metrics, 2);
}

// A tick moves what is on screen and paints only the column that comes in;
// nothing else of the window is painted.
TEST_F(MarqueeClockTest, ATickPaintsOnlyTheIncomingStrip) {
    PaintLog paints(marquee);
    ASSERT_TRUE(processEventsUntil([&] { return marquee->scrolling(); }));
    settle(window);
    // Watching starts only after the window has settled, so the first full paint is not in the
    // log.
    paints.watch(window);
    for (int i = 1; i <= 3; ++i) {
        // The events are processed after each step, because Qt merges pending updates of a widget
        // into one paint and three ticks in a row could show up as fewer than three.
        now += 5;
        marquee->tick();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(paints.painted.size(), 3u);
    for (const QRect& r : paints.painted) {
        EXPECT_EQ(r.width(), 1);
        // QRect::right() is the last column that belongs to the rectangle, so the strip at the
        // right edge ends at width() - 1.
        EXPECT_EQ(r.right(), marquee->width() - 1);
    }
    EXPECT_EQ(paints.others, 0);
}

} // namespace

namespace {

// The controls of a settings dialog.
class OptionsForm : public TForm {
public:
    // The controls hang on two tab sheets, and their bounds count from their sheet. The second
    // sheet holds one check box, which is enough to see that a control lands on the right page.
    explicit OptionsForm(Application& app) : TForm(app, "Options") {
        SetBounds(50, 50, 400, 300);
        // A form has no frame unless told otherwise, as the test on TestForm shows; the dialog
        // asks for one and for a title.
        SetFrameless(false);
        SetCaption("Настройки");
        pages = &make<TPageControl>("PageControl1", this);
        pages->SetBounds(4, 4, 392, 260);
        first = &make<TTabSheet>("TabSheet1", pages);
        first->SetCaption("Основные");
        second = &make<TTabSheet>("TabSheet2", pages);
        second->SetCaption("Клавиши");
        radio = &make<TRadioGroup>("Radio", first);
        radio->SetBounds(8, 8, 180, 90);
        radio->SetCaption("В конце списка");
        radio->SetItems({"Ничего не делать", "Начать сначала", "Повторять список"});
        radio->SetItemIndex(2);
        rewind = &make<TSpinEdit>("Rewind", first);
        rewind->SetBounds(200, 8, 60, 22);
        rewind->SetRange(1, 100);
        rewind->SetValue(10);
        time = &make<TDateTimePicker>("SleepTime", first);
        time->SetBounds(200, 40, 100, 22);
        // The whole part is the day and the fraction the time of day, so .5 is 12:00:00.
        time->SetDateTime(45000.5);
        colors = &make<TColorComboBox>("TrackNameColor", first);
        colors->SetBounds(8, 110, 180, 22);
        colors->SetEntries({{"Серебряный", clSilver}, {"Белый", clWhite}, {"Другой...", clBlack}});
        // Entry 2 is the one that asks OnCustom for a colour when it is picked.
        colors->SetCustomIndex(2);
        colors->SetItemIndex(0);
        global = &make<TCheckBox>("globalUse", second);
        global->SetBounds(8, 8, 200, 17);
        global->SetCaption("Глобальные клавиши");
    }
    TPageControl* pages;
    TTabSheet *first, *second;
    TRadioGroup* radio;
    TSpinEdit* rewind;
    TDateTimePicker* time;
    TColorComboBox* colors;
    TCheckBox* global;
};

// For each control the widget is first compared with the state set in the form, then changed from
// the Qt side, and the control is read again. Counters on the handlers show that a user's choice
// runs them once.
TEST(QtRendererDialogControls, ShowTheControlsStateAndHandTheUsersChoiceBack) {
    test::QtHarness h;
    OptionsForm* form = nullptr;
    h.app.CreateForm(form);
    QWidget* window = QtRenderer::windowOf(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), "Настройки");

    auto* tabs = dynamic_cast<QTabWidget*>(QtRenderer::widgetOf(*form->pages));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Клавиши");
    // The check box was made with the second sheet as its parent, so its widget has to sit in the
    // second page.
    EXPECT_EQ(QtRenderer::widgetOf(*form->global)->parentWidget(), tabs->widget(1));
    int pageChanges = 0;
    form->pages->OnChange = [&] { ++pageChanges; };
    tabs->setCurrentIndex(1); // as a click on the tab
    EXPECT_EQ(form->pages->ActivePageIndex(), 1);
    EXPECT_EQ(pageChanges, 1);
    // A page set from code moves the tab but must not come back as a user's change, so the count
    // stays at 1.
    form->pages->SetActivePageIndex(0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(pageChanges, 1);

    auto* radio = QtRenderer::widgetOf(*form->radio);
    auto buttons = radio->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[2]->isChecked());
    int radioClicks = 0;
    form->radio->OnClick = [&] { ++radioClicks; };
    buttons[0]->click();
    EXPECT_EQ(form->radio->ItemIndex(), 0);
    EXPECT_EQ(radioClicks, 1);
    // -1 means no choice. Qt does not let the checked button of an exclusive group be unchecked on
    // its own, so the backend has to handle this case separately.
    form->radio->SetItemIndex(-1);
    for (auto* b : buttons)
        EXPECT_FALSE(b->isChecked());

    auto* spin = dynamic_cast<QSpinBox*>(QtRenderer::widgetOf(*form->rewind));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 10);
    EXPECT_EQ(spin->maximum(), 100);
    // A value set on the Qt side counts as the user's edit and has to reach the control.
    spin->setValue(25);
    EXPECT_EQ(form->rewind->Value(), 25);

    auto* time = dynamic_cast<QTimeEdit*>(QtRenderer::widgetOf(*form->time));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->time(), QTime(12, 0, 0));
    time->setTime(QTime(6, 0, 0));
    // Six o'clock is a quarter of a day, hence .25. The time box shows only the time, so the day
    // 45000 has to be kept from the control's old value.
    EXPECT_DOUBLE_EQ(form->time->DateTime(), 45000.25);

    // The custom entry asks for a colour; cancelled, the choice stays.
    auto* colors = dynamic_cast<QComboBox*>(QtRenderer::widgetOf(*form->colors));
    ASSERT_NE(colors, nullptr);
    int asked = 0;
    form->colors->OnCustom = [&](TColor&) {
        ++asked;
        return false;
    };
    // A pick moves the box first and sends activated after it. OnCustom returns false here, so the
    // backend has to move the box back from 2 to 0.
    colors->setCurrentIndex(2);
    emit colors->activated(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->colors->ItemIndex(), 0);
    EXPECT_EQ(colors->currentIndex(), 0);
    form->colors->OnCustom = [&](TColor& c) {
        c = RGB(1, 2, 3);
        return true;
    };
    // The box stands at 0 again when this is emitted, so the backend itself has to move it to 2
    // once a colour has been chosen.
    emit colors->activated(2);
    EXPECT_EQ(form->colors->SelectedColor(), RGB(1, 2, 3));
    EXPECT_EQ(colors->currentIndex(), 2);
}

// Digits typed into a field of the time box replace that field wherever the
// cursor stands in it, as its arrow keys change it.
TEST(QtRendererDialogControls, TypedDigitsReplaceTheFieldOfTheTimeAtTheCursor) {
    test::QtHarness h;
    OptionsForm* form = nullptr;
    h.app.CreateForm(form);
    auto* time = dynamic_cast<QTimeEdit*>(QtRenderer::widgetOf(*form->time));
    ASSERT_NE(time, nullptr);
    // The time box keeps its text and cursor in a line edit of its own. The cursor is set there,
    // while the keys are sent to the time box.
    auto* text = time->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // A widget gets the focus only once it is visible, so the window is shown first.
    time->window()->show();
    time->setFocus();
    auto type = [&](const char* keys) {
        for (const char* c = keys; *c; ++c)
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Qt's digit keys are numbered in a row from Key_0, so '7' gives Key_7. The typed
                // text goes along with the code, as it does for a real key.
                QKeyEvent e(t, Qt::Key_0 + (*c - '0'), Qt::NoModifier, QString(QChar(*c)));
                QCoreApplication::sendEvent(time, &e);
            }
    };
    const double day = 45000;
    const QTime before(12, 34, 56); // "12:34:56": the fields start at 0, 3 and 6
    // A cursor next to a colon or at the end belongs to the field on its left: 17 typed at 2
    // changes the hours, 45 at 5 the minutes and 30 at 8 the seconds. Both digits must go into the
    // same field, and the other two fields keep their values.
    struct Case {
        int cursor;
        const char* typed;
        QTime after;
    };
    for (const Case& c : {Case{0, "09", QTime(9, 34, 56)}, Case{1, "15", QTime(15, 34, 56)},
                          Case{2, "17", QTime(17, 34, 56)}, Case{0, "23", QTime(23, 34, 56)},
                          Case{2, "10", QTime(10, 34, 56)}, Case{3, "07", QTime(12, 7, 56)},
                          Case{5, "45", QTime(12, 45, 56)}, Case{6, "08", QTime(12, 34, 8)},
                          Case{8, "30", QTime(12, 34, 30)}}) {
        SCOPED_TRACE(std::to_string(c.cursor) + " " + c.typed);
        // Each case starts from the same time, so none builds on the one before. A day has
        // 86400000 ms; 12:34:56 is 45296000 of them, a fraction of about 0.5243.
        form->time->SetDateTime(day + before.msecsSinceStartOfDay() / 86400000.0);
        text->setCursorPosition(c.cursor);
        type(c.typed);
        EXPECT_EQ(time->time(), c.after) << time->text().toStdString();
        // The tolerance is less than a tenth of a millisecond, which allows for rounding in the
        // fraction but not for a time that is off by a second.
        EXPECT_NEAR(form->time->DateTime(), day + c.after.msecsSinceStartOfDay() / 86400000.0,
                    1e-9);
    }

    // A click at the left edge lands in the hours, whatever the font.
    form->time->SetDateTime(day + before.msecsSinceStartOfDay() / 86400000.0);
    text->setCursorPosition(2);
    test::click(time, QPoint(3, time->height() / 2));
    // A single digit is enough to replace the whole field: 12 becomes 9, and the minutes and
    // seconds stay.
    type("9");
    EXPECT_EQ(time->time(), QTime(9, 34, 56)) << time->text().toStdString();
}
} // namespace
