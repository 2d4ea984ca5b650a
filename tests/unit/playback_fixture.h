#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "support/PlayerFixture.h"

namespace zelk::test {

// The player after its deferred start-up, with helpers to fill the list.
class PlaybackFixture : public PlayerFixture {
protected:
    void SetUp() override { startAndLoad(); }

    // Appends an existing track of that length.
    std::string row(const std::string& name, std::int64_t lengthMs = 200000) {
        std::string path = track(name, lengthMs);
        addItem(path);
        return path;
    }
    void select(int i) { PlayList->ListView1.SetItemIndex(i); }
    int selected() const { return PlayList->ListView1.ItemIndex(); }
    // Runs an operation as the loop does: an escaping error goes to the error box.
    template <class Fn> void dispatch(Fn&& fn) { app->Dispatch(std::forward<Fn>(fn)); }
    std::vector<std::string> messages() const { return fake.dialogs.texts(); }

    // The playing set (true) or the stopped set (false).
    void expectPlayingSet(bool on) const {
        for (TPictureButton* b : {&Plor->BBack, &Plor->BNext, &Plor->BPause, &Plor->BStop})
            EXPECT_EQ(b->Enabled(), on) << b->Name();
        for (TMenuItem* m : {Plor->AA1, Plor->AA4, Plor->BB4, Plor->BB15})
            EXPECT_EQ(m->Enabled(), on) << m->Name();
        for (TTimer* t : {&Plor->Timer1, &Plor->TrackPosT, &Plor->TrackTimePos})
            EXPECT_EQ(t->Enabled(), on) << t->Name();
        EXPECT_EQ(Plor->TrackPos.Enabled(), on);
        EXPECT_TRUE(Plor->BPlay.Enabled());
    }
    void expectPauseItems(const std::string& caption, int aa1Image, int bb15Image) const {
        EXPECT_EQ(Plor->AA1->Caption(), caption);
        EXPECT_EQ(Plor->BB15->Caption(), caption);
        EXPECT_EQ(Plor->AA1->ImageIndex(), aa1Image);
        EXPECT_EQ(Plor->BB15->ImageIndex(), bb15Image);
    }
};

} // namespace zelk::test
