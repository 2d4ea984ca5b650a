/*
 * Exercises the Qt message boxes, the choice of the window that owns them, the name filter strings
 * and the desktop calls. messageBox() does not return until its box is closed, so a test first
 * queues a timer that fires while the box is open. That callback finds the box as the active modal
 * widget, notes what it needs and presses or closes it. The test checks the notes after
 * messageBox() has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "backends/qt/QtDesktop.h"
#include "backends/qt/QtDialogs.h"
#include "qt_app_fixture.h"

namespace {

using namespace zelk;

// Presses the button of that text in the box that is open, once it is.
void pressInBox(const QString& text, QStringList* seen) {
    // Call this before messageBox(), which blocks. The lambda copies the text and the pointer, so
    // the list behind seen must outlive the timer. While no box is up, the call queues itself
    // again, without a limit.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            pressInBox(text, seen);
            return;
        }
        // Every caption is noted before the first click, because a click may close the box.
        for (QAbstractButton* b : box->buttons())
            *seen << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) b->click();
    });
}

TEST(QtDialogs, MessageBoxHasTheRussianButtonsAndTellsWhichWasPressed) {
    test::qtApp();
    qt::QtDialogs dialogs;
    QStringList seen;
    pressInBox("Отмена", &seen);
    EXPECT_EQ(dialogs.messageBox("Выйти?", "Zelk music", platform::MsgButtons::OKCancel,
                                 platform::MsgIcon::Question),
              platform::MsgResult::Cancel);
    EXPECT_EQ(seen, (QStringList{"OK", "Отмена"}));

    // pressInBox() appends, so captions of the first box would otherwise still be in the list.
    seen.clear();
    pressInBox("OK", &seen);
    EXPECT_EQ(dialogs.messageBox("Готово", "Zelk music", platform::MsgButtons::OK,
                                 platform::MsgIcon::None),
              platform::MsgResult::OK);
    EXPECT_EQ(seen, (QStringList{"OK"}));
}

TEST(QtDialogs, TimersRunWhileABoxIsOpen) {
    test::qtApp();
    qt::QtDialogs dialogs;
    int ticks = 0;
    // Looks the box up on each call and captures nothing: the five-second shot may fire after this
    // test has returned, and it uses none of its locals.
    auto closeBox = [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    };
    // The box closes itself once the timer has ticked inside its loop; the
    // single shot only keeps a broken loop from hanging the test.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // With >= rather than ==, later ticks try again if the third finds no active box.
        if (++ticks >= 3) closeBox();
    });
    timer.start(5);
    QTimer::singleShot(5000, closeBox);
    dialogs.messageBox("…", "Zelk music", platform::MsgButtons::OK, platform::MsgIcon::None);
    EXPECT_GE(ticks, 3);
}

TEST(QtDialogs, ADialogBelongsOverTheWindowItWasRaisedFromAndAboveTheOnesOnTop) {
    test::qtApp();
    QWidget main;
    QWidget list(&main, Qt::Dialog);
    QWidget info(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget menu(&main, Qt::Popup);
    // The order matters: list stands before main, so picking the first visible window that is no
    // menu would give list where main is expected below.
    const QWidgetList all{&menu, &list, &main, &info};
    for (QWidget* w : all)
        w->show();
    EXPECT_EQ(qt::dialogOwner(&list, all), &list) << "the active window";
    EXPECT_EQ(qt::dialogOwner(nullptr, all), &info) << "none active: the one on top";
    EXPECT_TRUE(qt::dialogStaysOnTop(all));
    info.hide();
    EXPECT_EQ(qt::dialogOwner(&menu, all), &main) << "a menu owns no dialog: the main window";
    EXPECT_FALSE(qt::dialogStaysOnTop(all));
    main.hide();
    list.hide();
    // With info hidden earlier, at most the menu can still be showing, and that owns no dialog.
    EXPECT_EQ(qt::dialogOwner(nullptr, all), nullptr) << "the program hidden";

    // Raised beside a window on top, the box is on top too, over its owner.
    main.show();
    info.show();
    QWidget* boxParent = nullptr;
    bool boxOnTop = false;
    // A std::function, so that it can queue itself again by name. It captures locals by reference,
    // which works because messageBox() returns only after look has accepted the box.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(0, look);
            return;
        }
        // Parent and flags are read before accept(), while the box is certain to exist.
        boxParent = box->parentWidget();
        boxOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        box->accept();
    };
    QTimer::singleShot(0, look);
    qt::QtDialogs dialogs;
    dialogs.messageBox("Ошибка", "Zelk music", platform::MsgButtons::OK, platform::MsgIcon::Error);
    EXPECT_TRUE(boxOnTop);
    EXPECT_NE(boxParent, nullptr);
}

TEST(QtDialogs, NameFiltersListEachPatternOnce) {
    // The first caption already holds "(*.ZelkList)", yet the pattern comes out once, with *.txt
    // added inside the same brackets. Blanks around a semicolon are dropped, and an empty pattern
    // turns into *.
    const QStringList filters = qt::nameFilters({{"Плей-лист (*.ZelkList)", "*.ZelkList;*.txt"},
                                                 {"Аудио", "*.mp3; *.wav;*.wma"},
                                                 {"Все файлы", ""}});
    EXPECT_EQ(filters, (QStringList{"Плей-лист (*.ZelkList *.txt)", "Аудио (*.mp3 *.wav *.wma)",
                                    "Все файлы (*)"}));
}

TEST(QtDesktop, FilesGoToTheClipboardAsUrisAndText) {
    test::qtApp();
    qt::QtDesktop desktop;
    desktop.copyFilesToClipboard({"/music/a b.mp3", "/music/Песня.wav"});
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl::fromLocalFile("/music/a b.mp3"),
                                         QUrl::fromLocalFile("/music/Песня.wav")}));
    // Plain paths joined by a newline, with none after the last.
    EXPECT_EQ(mime->text(), "/music/a b.mp3\n/music/Песня.wav");
    EXPECT_TRUE(mime->hasFormat("x-special/gnome-copied-files"));

    EXPECT_FALSE(desktop.skipTaskbar());
    desktop.setSkipTaskbar(true); // offscreen: only remembered
    EXPECT_TRUE(desktop.skipTaskbar());
}

} // namespace
