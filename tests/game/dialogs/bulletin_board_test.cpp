// The bulletin board's friend tournament results: a row per published leaderboard, latest end first, its lines best
// first with rank, name and score; a row kept across publications, one no longer published dropped; and a tap on a
// line opens the player's own profile or the friend's.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/core/data_provider.h"
#include "game/social/social_profile.h"
#include "game/timed/bulletin/bulletin_board.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "stub_dialog.h"

namespace Harrowdel::testing {
namespace {

// Plays both the data provider and the results service. Dispatch replaces the published list and
// tells the listeners, and Count follows that list, so the two cannot disagree.
struct PublishedResults : kestrel::util::DataProvider<FriendResultsList>, IFriendTournamentResults {
    int CountUnreadTournamentResults() const override { return 0; }
    int Count() const override { return static_cast<int>(Data().size()); }
};

// Records which profile was asked for.
struct ProfileOpened : StubDialog, IOtherPlayerProfileDialog, IPlayerProfileDialog {
    // Counts the opening and returns a promise that nothing here settles, so to the caller the
    // profile simply stays open.
    CloseActionPromise DirectOpen() override {
        ++opened;
        return plat::MakePromise<std::string>();
    }
    // Goes through DirectOpen, so either way of opening raises the same counter by one.
    CloseActionPromise OpenStandalone() override { return DirectOpen(); }
    void SetProfile(ProfileRef profile) override { shown = std::move(profile); }
    int opened = 0;
    ProfileRef shown;
};

// Builds one finished leaderboard that ends at 23:30 UTC on the given day. The day also serves as
// the constructor's number, so the weeks within a test use different days, such as 27, 3 and 10.
FriendsLeaderboardPtr Week(int year, int month, int day, std::vector<std::pair<ProfileRef, int>> players,
                           const ProfileRef& own) {
    auto board = std::make_shared<FriendsLeaderboardData>(
        "Weekly", day, plat::DateTime::FromCivil(year, month, day, 23, 30, 0, plat::DateTime::Kind::Utc));
    // Ownership is decided by comparing references, so `own` must be the very profile that stands
    // in the list; another profile with the same id would not be marked as the player's.
    for (auto& [profile, score] : players)
        board->AddEntry(
            RankProfilePair(std::make_shared<Rank>(profile->PlayerId(), score, 0), profile, profile == own));
    // The entries were added in the caller's order. With me at 4200 and Ana at 5000, sorting puts
    // Ana first.
    board->Sort();
    return board;
}

class BulletinBoardTest : public DialogFixture {
  protected:
    // The base constructor has already started the context, and the fields below are initialized
    // before this body runs, so both sides of each binding exist. The bindings have to be in place
    // before a test opens the board.
    BulletinBoardTest() {
        context->Injection().Bind<IFriendTournamentResults>().ToValue(plat::Ref<IFriendTournamentResults>(results));
        context->Injection().Bind<IOtherPlayerProfileDialog>().ToValue(plat::Ref<IOtherPlayerProfileDialog>(other));
        // The two dialogs get separate recorders, so a test can tell which of them a line opened.
        context->Injection().Bind<IPlayerProfileDialog>().ToValue(plat::Ref<IPlayerProfileDialog>(self));
        // Portraits as the avatar service leaves them on the profiles.
        me->SetAvatar(sprites->Find("avatars/avatar_fox"));
        ana->SetAvatar(sprites->Find("avatars/avatar_owl"));
        bo->SetAvatar(sprites->Find("avatars/avatar_dwarf"));
    }

    // Opens the board and lets four frames pass, so that rows and texts are in place before a test
    // reads them.
    plat::Ref<BulletinDialog> Open() {
        Get<IBulletinDialog>()->DirectOpen();
        Get<IBulletinDialog>()->RefreshLayout();
        Frames(4);
        return plat::Cast<BulletinDialogProxy>(Get<IBulletinDialog>())->Instance();
    }
    // The shown tournament rows in list order, each as its date and its lines' "rank name score".
    std::vector<std::vector<std::string>> Rows(BulletinDialog& dialog) {
        // Reads what is on the screen and not the model: the order comes from the children of the
        // list, so a board sorted only in its data would fail. Children without the row component
        // and inactive ones are passed over, and the same goes for the lines inside a row. A row
        // of one player reads {"1/3/2027", "1. Bo 15 250"}.
        std::vector<std::vector<std::string>> rows;
        plat::Transform* list = dialog.vLGroup.Get();
        for (int i = 0; i < list->ChildCount(); ++i) {
            plat::GameObject& child = list->Child(i).GameObject();
            auto row = child.GetComponent<BulletinFriendTournament>();
            if (!row || !child.ActiveSelf()) continue;
            std::vector<std::string> shown{row->date->Content()};
            plat::Transform& lines = child.Transform();
            for (int j = 0; j < lines.ChildCount(); ++j) {
                auto line = lines.Child(j).GameObject().GetComponent<BulletinFriendTournamentPlayer>();
                if (!line || !line->GameObject().ActiveSelf()) continue;
                shown.push_back(line->rank->Content() + " " + line->playerName->Content() + " " +
                                line->score->Content());
            }
            rows.push_back(shown);
        }
        return rows;
    }

    plat::Ref<PublishedResults> results = plat::New<PublishedResults>();
    plat::Ref<ProfileOpened> other = plat::New<ProfileOpened>();
    plat::Ref<ProfileOpened> self = plat::New<ProfileOpened>();
    ProfileRef me = plat::New<SocialProfile>("me", "Player 1234567", "");
    ProfileRef ana = plat::New<SocialProfile>("ana", "Ana", "");
    ProfileRef bo = plat::New<SocialProfile>("bo", "Bo", "");
};

TEST_F(BulletinBoardTest, ResultsAreRowsLatestEndFirstWithTheirPlayersBestFirst) {
    // The earlier week is published first and the players are not in score order, so both orders
    // seen below must be made by the code and cannot come from the input.
    results->Dispatch({Week(2026, 12, 27, {{me, 4200}, {ana, 5000}}, me),
                       Week(2027, 1, 3, {{me, 12000}, {ana, 800}, {bo, 15250}}, me)});
    plat::Ref<BulletinDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->emptyPage->ActiveSelf()) << "the board has rows";
    using Lines = std::vector<std::string>;
    // Thousands are set apart by a space: 15250 shows as "15 250", while 800 stays as it is.
    EXPECT_EQ(Rows(*dialog), (std::vector<Lines>{{"1/3/2027", "1. Bo 15 250", "2. Player 1234567 12 000", "3. Ana 800"},
                                                 {"12/27/2026", "1. Ana 5 000", "2. Player 1234567 4 200"}}));
    Screenshot(std::filesystem::temp_directory_path() / "harrowdel-bulletin-friend-results.png");

    // A newer week joins on top; the one kept is the same row, the one gone leaves.
    const FriendsLeaderboardPtr kept = results->Data()[1];
    // The week of January 3 was published second, hence index 1, but it is shown first. Its row is
    // therefore looked up by the date on it and not by its place.
    plat::Ref<BulletinFriendTournament> keptRow;
    for (int i = 0; i < dialog->vLGroup->ChildCount(); ++i)
        if (auto row = dialog->vLGroup->Child(i).GameObject().GetComponent<BulletinFriendTournament>())
            if (row->GameObject().ActiveSelf() && row->date->Content() == "1/3/2027") keptRow = row;
    ASSERT_TRUE(keptRow);
    // Publishes the same leaderboard object again, next to a new one. The December week is missing
    // from the list, which is what makes its row leave.
    results->Dispatch({kept, Week(2027, 1, 10, {{me, 300}, {ana, 900}}, me)});
    Frames(2);
    EXPECT_EQ(Rows(*dialog),
              (std::vector<Lines>{{"1/10/2027", "1. Ana 900", "2. Player 1234567 300"},
                                  {"1/3/2027", "1. Bo 15 250", "2. Player 1234567 12 000", "3. Ana 800"}}));
    // The texts compared above would also match a row that was thrown away and rebuilt, so this
    // looks at the row object found before the second publication.
    EXPECT_TRUE(keptRow && keptRow->GameObject().ActiveSelf()) << "a kept leaderboard keeps its row";

    // An empty publication has to clear the rows and bring up the empty page, which was hidden
    // while there were rows.
    results->Dispatch({});
    Frames(2);
    EXPECT_TRUE(Rows(*dialog).empty());
    EXPECT_TRUE(dialog->emptyPage->ActiveSelf()) << "with no row left the board says so";
}

TEST_F(BulletinBoardTest, ALineOpensThePlayersOwnProfileOrTheFriends) {
    results->Dispatch({Week(2027, 1, 3, {{me, 12000}, {ana, 800}}, me)});
    plat::Ref<BulletinDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    std::vector<plat::Ref<BulletinFriendTournamentPlayer>> lines;
    // Only lines that are active together with all their parents count, so a line under an
    // inactive object cannot shift the indices used below.
    for (auto& line : dialog->GameObject().GetComponentsInChildren<BulletinFriendTournamentPlayer>())
        if (line->GameObject().ActiveInHierarchy()) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    lines[1]->button->onClick.Dispatch();
    EXPECT_EQ(other->opened, 1);
    EXPECT_EQ(other->shown, ana);
    // Checked before the player's own line is clicked, so a friend's line that opened both dialogs
    // would be caught here.
    EXPECT_EQ(self->opened, 0);
    lines[0]->button->onClick.Dispatch();
    EXPECT_EQ(self->opened, 1) << "the player's own line opens the player's own profile";
    EXPECT_EQ(other->opened, 1);
}

TEST(BulletinDates, EachLanguageWritesTheShortDateItsOwnWay) {
    // Day and month are both single digits and differ, which brings out order and padding alike: 6
    // January is "1/6/2027" in English, "06/01/2027" in French and "6/01/2027" in Malay, where
    // only the month is padded. The late hour matters too: moved to a zone one hour ahead of UTC,
    // 23:30 would become 00:30 on the 7th.
    const plat::DateTime day = plat::DateTime::FromCivil(2027, 1, 6, 23, 30, 0, plat::DateTime::Kind::Utc);
    const std::pair<const char*, const char*> cases[] = {
        {"en", "1/6/2027"},   {"de", "06.01.2027"},   {"ru", "06.01.2027"},  {"fi", "6.1.2027"},
        {"fr", "06/01/2027"}, {"ptBR", "06/01/2027"}, {"ms", "6/01/2027"},   {"zh", "2027/1/6"},
        {"zhTW", "2027/1/6"}, {"ja", "2027/01/06"},   {"ko", "2027. 1. 6."},
    };
    for (auto [language, expected] : cases)
        EXPECT_EQ(BulletinFriendTournament::ShortDate(day, language), expected) << language;
}

}  // namespace
}  // namespace Harrowdel::testing
