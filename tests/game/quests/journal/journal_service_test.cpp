// The journal's pages and notes in the player record: found and read marks, the refresh from the map's progress and
// the quests, and the texts of each page.
#include <gtest/gtest.h>

#include "game/localization/lang.h"
#include "game/player/sync/syncable.h"
#include "game/quests/journal/journal_service.h"

namespace Harrowdel {
namespace {

class JournalServiceTest : public ::testing::Test {
  protected:
    // The service is built on promises that are still pending and gets the record and the feature
    // afterwards. The listeners are added last, so events raised during this start are not
    // counted.
    JournalServiceTest() {
        auto feature = plat::New<JournalFeature>();
        // Pages at levels 3, 12 and 20: the last one closes the story.
        feature->storyPages = {{3, 0}, {12, 1}, {20, 2}};
        // No sync service stands behind this record, so a save stays pending and Saves can see it.
        record = plat::New<kestrel::sync::Syncable<Player>>();
        player = std::make_shared<Player>();
        record->Initialize(player);
        auto players = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto features = plat::MakePromise<plat::Ref<IJournalFeature>>();
        service = plat::New<JournalService>(lang, players, features);
        players->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
        features->Resolve(plat::Ref<IJournalFeature>(feature));
        service->OnStoriesChanged().AddListener(service.Get(), [this] { ++storyEvents; });
        service->OnNotesChanged().AddListener(service.Get(), [this] { ++noteEvents; });
    }
    // Writes the marks past the service, so no save is asked for and no event is raised. A mark is
    // the index of the last page, and -1 means none.
    void Found(int found, int read) {
        player->lastFoundStoryPage = found;
        player->lastReadStoryPage = read;
    }
    std::pair<int, int> Marks() const { return {player->lastFoundStoryPage, player->lastReadStoryPage}; }
    // Tells whether a save is pending, as 0 or 1. It does not count: two changes in a row still
    // give 1.
    int Saves() const { return record->SavePending() ? 1 : 0; }

    plat::Ref<Lang> lang = plat::New<Lang>();
    plat::Ref<kestrel::sync::Syncable<Player>> record;
    // The same object that the record holds, so the tests read the service's changes here
    // directly.
    std::shared_ptr<Player> player;
    plat::Ref<JournalService> service;
    int storyEvents = 0;
    int noteEvents = 0;
};

TEST_F(JournalServiceTest, ANewPlayerHasFoundNothingAndReadNoNote) {
    EXPECT_FALSE(service->HasUnreadStoryPages());
    EXPECT_TRUE(service->HasUnreadNotes());
    EXPECT_EQ(service->LastFoundStoryPage(), -1);
    EXPECT_EQ(service->StoryPageCount(), 3);
    EXPECT_EQ(service->GetStoryPageState(0), JournalEntryState::NotFound);
    // An index below the first page gets an answer like any page that was not found.
    EXPECT_EQ(service->GetStoryPageState(-1), JournalEntryState::NotFound);
}

TEST_F(JournalServiceTest, PageStatesFollowTheFoundAndReadMarks) {
    // Indexes 0 and 1 are at or below the read mark, 2 to 4 lie between the marks, and 5 is past
    // both. The feature has three pages, yet 3 and 4 count as found: the state comes from the
    // marks alone.
    Found(4, 1);
    const JournalEntryState expected[] = {JournalEntryState::Read,  JournalEntryState::Read,
                                          JournalEntryState::Found, JournalEntryState::Found,
                                          JournalEntryState::Found, JournalEntryState::NotFound};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(service->GetStoryPageState(i), expected[i]) << "page " << i;
    EXPECT_TRUE(service->HasUnreadStoryPages());
}

TEST_F(JournalServiceTest, SettingAPageStateMovesBothMarks) {
    struct Case {
        const char* what;
        int found, read, index;
        JournalEntryState state;
        std::pair<int, int> after;
    };
    // The read mark may not pass the found one. Finding page 1 from {2, 2} lowers both to 1, and
    // losing page 1 sets both to 0. Index 99 is cut to the page count 3, one past the last index,
    // and -5 to 0. Reading page 0 from {2, 1} moves the read mark back but leaves page 2 found.
    const Case cases[] = {
        {"read beyond the found page finds it too", 1, 0, 2, JournalEntryState::Read, {2, 2}},
        {"finding an earlier page lowers both", 2, 2, 1, JournalEntryState::Found, {1, 1}},
        {"finding a later page keeps the read one", 0, 0, 2, JournalEntryState::Found, {2, 0}},
        {"losing a page drops the found one before it", 2, 2, 1, JournalEntryState::NotFound, {0, 0}},
        {"an index past every page acts on the count", -1, -1, 99, JournalEntryState::Found, {3, -1}},
        {"a negative index acts on the first page", 2, 1, -5, JournalEntryState::Read, {2, 0}},
    };
    for (const Case& c : cases) {
        Found(c.found, c.read);
        service->SetStoryPageState(c.index, c.state);
        EXPECT_EQ(Marks(), c.after) << c.what;
    }
    // One event for each call, six in all.
    EXPECT_EQ(storyEvents, 6);
}

TEST_F(JournalServiceTest, AnUnchangedStateSavesNothingButStillTells) {
    Found(2, 1);
    // Page 1 is already read and page 2 stays found, so nothing is saved, though the event still
    // goes out. Reading page 2 below moves the read mark from 1 to 2 and asks for a save.
    service->SetStoryPageState(1, JournalEntryState::Read);
    EXPECT_EQ(Saves(), 0);
    EXPECT_EQ(storyEvents, 1);
    service->SetStoryPageState(2, JournalEntryState::Read);
    EXPECT_EQ(Saves(), 1);
}

TEST_F(JournalServiceTest, NotesAreReadOnceAndUnreadAgain) {
    service->SetNoteState(JournalNoteType::Pipcraft, true);
    // The repeat adds no second entry to the list, but listeners are told again, hence two events.
    service->SetNoteState(JournalNoteType::Pipcraft, true);
    EXPECT_EQ(player->readNotes, std::vector<JournalNoteType>{JournalNoteType::Pipcraft});
    EXPECT_TRUE(service->IsNoteRead(JournalNoteType::Pipcraft));
    EXPECT_FALSE(service->IsNoteRead(JournalNoteType::Titan));
    EXPECT_EQ(noteEvents, 2);
    service->SetNoteState(JournalNoteType::Pipcraft, false);
    EXPECT_TRUE(player->readNotes.empty());

    // Relies on the note types being numbered from 0 without gaps up to JournalNoteCount.
    for (int i = 0; i < JournalNoteCount; ++i) service->SetNoteState(static_cast<JournalNoteType>(i), true);
    EXPECT_FALSE(service->HasUnreadNotes());
}

TEST_F(JournalServiceTest, RefreshTakesThePageAtOrJustPastTheProgress) {
    struct Case {
        int progress;
        int found;
    };
    // Progress p has won up to level p: the open level p + 1 counts, later ones do not.
    for (Case c : {Case{1, -1}, Case{2, 0}, Case{10, 0}, Case{11, 1}, Case{25, 2}}) {
        player->progression.SetProgress(ProgressionMode::Normal, c.progress);
        // Resets the marks, so that a case does not start from the page the one before it found.
        Found(-1, -1);
        service->Refresh({}, 0);
        // The page of level 12 needs progress 11, as 11 + 1 reaches it; at 10 the page of level 3
        // is still the last. At 25 all three pages are found, which gives index 2.
        EXPECT_EQ(service->LastFoundStoryPage(), c.found) << "progress " << c.progress;
    }
}

TEST_F(JournalServiceTest, RefreshCountsQuestPagesBehindTheMapsAndClampsTheReadMark) {
    player->progression.SetProgress(ProgressionMode::Normal, 11);
    // Both marks start too high, so the refresh has to lower them: it sets the found mark anew and
    // pulls the read mark down to it.
    Found(3, 3);
    // Quest pages follow the three of the map. One is given, which makes 3 + 1 = 4 available, and
    // the total of 2 makes 3 + 2 = 5 pages. The found mark is the map's index 1 plus the one quest
    // page, so 2.
    service->Refresh({7}, 2);
    EXPECT_EQ(Marks(), std::make_pair(2, 2)) << "the map's page 1 and one quest page";
    EXPECT_EQ(service->AvailableStoryPageCount(), 4);
    EXPECT_EQ(service->StoryPageCount(), 5);
    EXPECT_TRUE(service->IsLastStoryPage(2)) << "the map's last page, whatever quests give";
    EXPECT_FALSE(service->IsLastStoryPage(4));
    EXPECT_EQ(storyEvents, 1);
}

TEST_F(JournalServiceTest, TextKeysCarryTwoDigitIds) {
    EXPECT_EQ(JournalTextKey(JournalFeature::STORY_PAGE_TITLE_FORMAT, 7), "Journal_Story_Title_07");
    EXPECT_EQ(JournalTextKey(JournalFeature::NOTE_BODY_FORMAT, 12), "Journal_Note_Text_12");
    // Puts a quest page with id 9 at index 3, right behind the map's three. Page 0 then asks for
    // the key ending in 01, while the quest page is looked up under its own 09.
    service->Refresh({9}, 1);
    // Without the live texts the lookup names the key it missed.
    EXPECT_NE(service->GetStoryPageTitle(0).find("Journal_Story_Title_01"), std::string::npos);
    EXPECT_NE(service->GetStoryPageBody(3).find("Journal_Story_Text_09"), std::string::npos) << "a quest page's id";
    EXPECT_NE(service->GetNoteTitle(JournalNoteType::GodsOfFortune).find("Journal_Note_Title_01"), std::string::npos);
}

}  // namespace
}  // namespace Harrowdel
