// The journal in the real game: a returning player's button counts the story pages found on the map and marks what
// is unread; the diary opens on the first unread page with those after it locked; a page read for the first time is
// written in as long as its sound, the notes count to nine, and the story's last page plays the end of the story,
// the credits and the way back to the map. The story's length is the journal's record's: the counts and the level
// of its last page are read from it, so the story may grow with the map.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/meta/credits/credits_dialog.h"
#include "game/quests/journal/campfire_dialog.h"
#include "game/quests/journal/journal_dialog.h"
#include "game/quests/journal/journal_service.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class Journal : public ScenarioGame, public ::testing::WithParamInterface<const char*> {
  protected:
    Journal() : ScenarioGame(std::string("journal-") + GetParam(), GetParam()) {}

    // A returning player with that many normal levels won and the story read up to that page; a negative count of
    // levels stops one short of the level that carries the story's last page, a negative page one short of it.
    void Return(int progress, int lastRead) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        auto service = SceneService<IJournalService>();
        ASSERT_TRUE(service);
        pages_ = service->StoryPageCount();
        for (int level = 1; level < 1000 && endLevel_ == 0; ++level)
            if (service->GetStoryPageIndexForLevel(level) == pages_ - 1) endLevel_ = level;
        ASSERT_GT(endLevel_, 0) << "no level carries the story's last page";
        if (progress < 0) progress = endLevel_ - 1;
        if (lastRead < 0) lastRead = pages_ - 2;
        Player& record = Record();
        record.progression.SetProgress(ProgressionMode::Normal, progress);
        record.lastReadStoryPage = lastRead;
        Save();
        Restart();
    }
    plat::Ref<JournalButton> Button() { return Scenes().FindFirst<JournalButton>(); }
    std::string Count() { return Button() && Button()->collectedText ? Button()->collectedText->Content() : ""; }
    std::string Count(int found) { return fmt::format("{} / {}", found, pages_); }
    void OpenJournal() {
        // The journal's entry lies past the strip's right edge, beyond the events' week and the adventures: three
        // swipes bring it into view.
        for (int swipe = 0; swipe < 3; ++swipe)
            ASSERT_EQ(Play("swipe Menu/Viewport left\nframes 60\n"), 0) << out_.str();
        ASSERT_EQ(Play("tap Menu/Viewport/Content/Journal\n"), 0) << out_.str();
        ASSERT_EQ(Play("wait JournalDialog\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Shown<JournalDialog>() != nullptr; }, 180));
    }
    // The dialog of this class while it is shown, opening or open.
    template <class D>
    plat::Ref<D> Shown() {
        auto found = Scenes().FindFirst<D>();
        return found && found->GameObject().ActiveInHierarchy() ? found : plat::Ref<D>();
    }
    int pages_ = 0;     // the story's pages, from the journal's record
    int endLevel_ = 0;  // the normal level that carries the last of them
};

TEST_P(Journal, TheDiaryOpensOnTheFirstUnreadPageAndTheRevealWaitsForItsSound) {
    // Fifteen levels won: the map's pages up to the one on level 15 (the fifth) are found; two of them are read.
    Return(15, 1);
    ASSERT_TRUE(Button());
    EXPECT_EQ(Count(), Count(5));
    EXPECT_TRUE(Button()->BadgeShown());
    Shot("journal-map-" + language_);

    OpenJournal();
    plat::Ref<JournalDialog> journal = Shown<JournalDialog>();
    EXPECT_EQ(journal->CurrentTab(), 0) << "unread pages open the diary";
    const auto& pages = journal->diaryTab->instances;
    ASSERT_EQ(pages.size(), 5u);
    const bool read[] = {true, true, false, false, false};
    const bool locked[] = {false, false, false, true, true};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->IsRead, read[i]) << "page " << i;
        EXPECT_EQ(pages[i]->IsLocked, locked[i]) << "page " << i;
        EXPECT_EQ(pages[i]->button->Interactable(), !locked[i]) << "page " << i;
    }
    EXPECT_TRUE(pages[2]->ShowsUnread()) << "the page to read next waits with its mark";
    Frames(60);
    Shot("journal-diary-" + language_);

    // The third page, read for the first time: no input until its reveal, as long as its sound, has ended.
    ASSERT_EQ(Play("tap \"" + pages[2]->titleLabel->Content() + "\"\nwait CampfireDialog\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Shown<CampfireDialog>() != nullptr; }, 180));
    plat::Ref<CampfireDialog> campfire = Shown<CampfireDialog>();
    EXPECT_EQ(campfire->PageNumberText(), "3/5");
    ASSERT_TRUE(campfire->animations);
    const float sound = campfire->animations->FirstRevealTime();
    EXPECT_NEAR(sound, 2.5f, 0.05f) << "the reveal is timed by its sound";
    ASSERT_TRUE(Until([&] { return !campfire->InputEnabled(); }, 60));
    int frames = 0;
    while (!campfire->InputEnabled() && frames < 600) {
        Frames(1);
        ++frames;
    }
    // The content fades in first (0.35 s), then the page is written in over the sound's length.
    EXPECT_NEAR(frames / 60.0f, 0.35f + sound, 0.15f);
    EXPECT_EQ(Record().lastReadStoryPage, 2);
    Shot("journal-campfire-" + language_);

    // The notes bookmark opens the first note; the third reads 3 of 9.
    ASSERT_EQ(Play("tap Bookmarks/Notes\nframes 240\n"), 0) << out_.str();
    EXPECT_EQ(campfire->PageNumberText(), "1/9");
    ASSERT_EQ(Play("tap Page/Next\nframes 240\ntap Page/Next\nframes 240\n"), 0) << out_.str();
    EXPECT_EQ(campfire->PageNumberText(), "3/9");
    EXPECT_TRUE(campfire->previousButton->Interactable());
    EXPECT_TRUE(campfire->nextButton->Interactable());
    Shot("journal-note-" + language_);

    // Closing the reader on a note shows the notes.
    ASSERT_EQ(Play("tap Page/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return !Shown<CampfireDialog>() && Shown<JournalDialog>(); }, 240));
    EXPECT_EQ(journal->CurrentTab(), 1);
    EXPECT_EQ(journal->notesTab->instances.size(), 9u);
    ASSERT_EQ(Play("key escape\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return !Shown<JournalDialog>(); }, 240));
    EXPECT_EQ(Count(), Count(5));
    EXPECT_TRUE(Button()->BadgeShown()) << "pages 3 and 4 and most notes are still unread";
}

TEST_P(Journal, TheLastStoryPageOpensTheEndOfTheStory) {
    // Every normal level won up to the one that carries the story's last page: that page is found, the rest are
    // read.
    Return(-1, -1);
    EXPECT_GE(endLevel_, 100) << "the story ends before the Lord of the Dunes";
    EXPECT_EQ(Count(), Count(pages_));
    OpenJournal();
    plat::Ref<JournalDialog> journal = Shown<JournalDialog>();
    const auto& pages = journal->diaryTab->instances;
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(pages_));
    const std::size_t last = pages.size() - 1;
    ASSERT_FALSE(pages[last]->IsLocked);
    // The player drags the list up to the story's last page, six entries at a time.
    Frames(60);
    for (std::size_t top = 6; top < last; top += 6)
        ASSERT_EQ(Play("drag \"" + pages[top]->titleLabel->Content() + "\" \"" + pages[top - 6]->titleLabel->Content() +
                       "\" 0.3\nframes 90\n"),
                  0)
            << out_.str();
    Shot("journal-diary-last-" + language_);
    ASSERT_EQ(Play("tap \"" + pages[last]->titleLabel->Content() + "\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("EndFlow"); }, 300)) << "the end of the story does not load";
    EXPECT_FALSE(Scenes().IsLoaded("Meta"));

    const bool zh = language_ == "zh";
    const std::string open = zh ? "\"翻开这本书\"" : "\"Open the book\"";
    const std::string close = zh ? "\"合上这本书\"" : "\"Close the book\"";
    ASSERT_EQ(Play("wait " + open + "\ntap " + open + "\nframes 90\n"), 0) << out_.str();
    Shot("journal-end-" + language_);
    ASSERT_EQ(Play("swipe Swiper left\nframes 60\nswipe Swiper left\nframes 60\nwait " + close + "\n"), 0)
        << out_.str();
    Shot("journal-end-last-" + language_);
    EXPECT_EQ(Record().lastReadStoryPage, pages_ - 2) << "the last page is read only once the book has closed";

    // The last page's button closes the book; the last story page is read and the credits roll.
    ASSERT_EQ(Play("tap " + close + "\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Shown<CreditsDialog>() != nullptr; }, 600)) << "the credits do not roll";
    EXPECT_EQ(Record().lastReadStoryPage, pages_ - 1);
    ASSERT_TRUE(Until([this] { return Shown<CreditsDialog>()->State() == DialogState::Open; }, 120));
    Frames(120);
    Shot("journal-end-credits-" + language_);
    // Back closes the credits, and the loading screen leads to the map.
    ASSERT_EQ(Play("key escape\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("LoadingScreen"); }, 300)) << "no way back to the map";
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && !Scenes().IsLoaded("EndFlow"); }, 1800))
        << "the loading screen does not lead to the map";
    SettleOnMap();
    EXPECT_EQ(Count(), Count(pages_));
    EXPECT_EQ(Record().lastReadStoryPage, pages_ - 1);
    Frames(300);  // the map's art decoded again after the end of the story
    Shot("journal-end-map-" + language_);
}

INSTANTIATE_TEST_SUITE_P(Languages, Journal, ::testing::Values("en", "zh"));

}  // namespace
