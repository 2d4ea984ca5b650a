#include <gtest/gtest.h>

#include <QSet>
#include <QWindow>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "qt_windows_harness.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"

namespace {

using namespace zelk;
using qt::QtRenderer;

// The program has one taskbar entry, the main window's (the mini player's
// while it stands in): every other window is a dialog transient for the main
// window, with a title of its own.
TEST(QtWindowRoles, SecondaryWindowsAreTransientForTheMainWindowWithTitlesOfTheirOwn) {
    test::QtWindowsHarness w;
    Plor->Show();
    QWidget* main = QtRenderer::windowOf(*Plor);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowType(), Qt::Window);
    EXPECT_EQ(main->windowTitle(), "Zelk music");

    QSet<QString> titles{main->windowTitle()};
    for (TForm* f : std::initializer_list<TForm*>{PlayList, Options, Info, InfoTrack}) {
        f->Show();
        QWidget* window = QtRenderer::windowOf(*f);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowType(), Qt::Dialog) << f->Name();
        ASSERT_NE(window->windowHandle(), nullptr) << f->Name();
        EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle()) << f->Name();
        EXPECT_FALSE(titles.contains(window->windowTitle())) << f->Name();
        titles.insert(window->windowTitle());
        f->Hide();
    }

    // Mini mode: the main window hidden, the mini player has the entry and
    // what is shown meanwhile belongs to it.
    Plor->Hide();
    MiniPlayer->Show();
    QWidget* mini = QtRenderer::windowOf(*MiniPlayer);
    EXPECT_EQ(mini->windowType(), Qt::Window);
    EXPECT_EQ(mini->windowHandle()->transientParent(), nullptr);
    PlayList->Show();
    EXPECT_EQ(QtRenderer::windowOf(*PlayList)->windowHandle()->transientParent(),
              mini->windowHandle());
}

} // namespace
