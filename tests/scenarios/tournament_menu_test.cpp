// The menu's tournament entry in the real game, against the stand-in server in this process: reaching the map
// joins the day's and the week's boards once each, named after the tournament and its period, and reads both
// boards with seven rows; a later start joins nothing again. In the day's last half hour the entry counts down to
// the next day's tournament and joins nothing. The entry's lesson comes once, at the progress tournaments open at,
// while the day's tournament takes players; its press shows the rules before the lobby.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/dialogs/prompt_dialog.h"
#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

// Wednesday 6 January 2027, noon UTC, and a quarter to midnight: the day's tournament closes at half past eleven.
constexpr std::int64_t kWednesdayNoon = 1799236800000;
constexpr std::int64_t kWednesdayLate = kWednesdayNoon + (11 * 60 + 45) * 60 * 1000;

class TournamentMenu : public InProcessServer, public ScenarioGame {
  protected:
    explicit TournamentMenu(std::int64_t now = kWednesdayNoon)
        : InProcessServer([now](server::BackendServer& backend) { backend.Faults().SetNow(now); }),
          ScenarioGame("tournament-menu", "en", Url(), glm::ivec2(540, 1260)) {}

    int Count(const std::string& prefix) const {
        const std::vector<std::string> seen = backend->Tournaments().Seen();
        return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    // A returning player at the progress tournaments open at, who has not had the entry's lesson.
    void ReturnUntaught() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 12);
        std::erase(Record().completedTutorials, std::string(kLesson));
        Save();
        Restart();
    }
    bool TextShown() {
        plat::Ref<plat::GameObject> text = Scenes().Find("PopDownText/PopDownText(Clone)");
        return text && text->ActiveInHierarchy();
    }

    static constexpr const char* kLesson = "TournamentTutorial";
};

TEST_F(TournamentMenu, TheEntrysLessonComesOnceAndItsPressShowsTheRulesBeforeTheLobby) {
    ASSERT_NO_FATAL_FAILURE(ReturnUntaught());
    ASSERT_TRUE(Until([this] { return TextShown(); }, 900)) << "the lesson comes at the entry's unlock";
    Frames(120);  // the box drops in, the hand comes, and only then the entry listens
    Shot("TournamentTutorial-en");
    EXPECT_FALSE(Record().IsTutorialCompleted(kLesson));
    plat::Ref<TournamentMenuUI> entry = Scenes().FindFirst<TournamentMenuUI>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(Until([&] { return entry->button->Interactable(); }, 300)) << "the taught entry takes its tap";
    ASSERT_EQ(Play("tap \"" + entry->button->GameObject().Path() + "\"\nframes 60\n"), 0) << out_.str();
    EXPECT_TRUE(Record().IsTutorialCompleted(kLesson));
    EXPECT_FALSE(TextShown());
    EXPECT_FALSE(entry->Rules()) << "only the taught press shows the rules";
    plat::Ref<RulesDialog> rules;
    ASSERT_TRUE(Until([&] { return rules = Open<RulesDialog>(); }, 600)) << "the rules come first";
    Shot("TournamentTutorial-rules-en");
    rules->CloseImmediately("close");
    ASSERT_TRUE(Until([&] { return static_cast<bool>(Open<TournamentPrelevelDialog>()); }, 900))
        << "then the lobby" << out_.str();

    Save();
    Restart();
    Frames(300);
    EXPECT_FALSE(TextShown()) << "a learnt lesson does not come back";
}

TEST_F(TournamentMenu, ReachingTheMapJoinsTheDayAndTheWeekOnceAndReadsBothBoards) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    ASSERT_TRUE(Until([this] { return Count("read ") >= 2; }, 600)) << out_.str();
    auto service = Root().GetInstance<ITournamentService>();
    InstancePtr today = service->Tournament();
    ASSERT_TRUE(today);
    const std::vector<std::string> seen = backend->Tournaments().Seen();
    const std::string daily = "join " + *today->Single()->Name() + "-" + std::to_string(today->Single()->Period());
    const std::string weekly = "join " + *today->Spanning()->Name() + "-" + std::to_string(today->Spanning()->Period());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), daily), 1) << daily;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), weekly), 1) << weekly;
    EXPECT_EQ(Count("join "), 2);
    EXPECT_EQ(Count("read "), 2);
    for (const std::string& line : seen)
        if (line.rfind("read ", 0) == 0) EXPECT_NE(line.find("amount=7"), std::string::npos) << line;

    const Player& player = Record();
    EXPECT_TRUE(player.tournamentProgress.Joined());
    EXPECT_TRUE(today->Matches(player.tournamentProgress));
    EXPECT_TRUE(player.spanningTournament.Joined());
    EXPECT_TRUE(today->Matches(player.spanningTournament));
    EXPECT_EQ(player.spanningTournament.SingleName, today->Single()->Name());

    // Joined and saved: the next start keeps the boards it has.
    Save();
    Restart();
    Frames(60);
    EXPECT_EQ(Count("join "), 2);
}

class ClosingTournamentMenu : public TournamentMenu {
  protected:
    ClosingTournamentMenu() : TournamentMenu(kWednesdayLate) {}
};

TEST_F(ClosingTournamentMenu, TheEntryCountsDownToTheNextDayAndJoinsNothing) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    // A player far enough on the map for the entry to open; a locked entry's foot tells its level instead.
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    // Nor is the entry's lesson given for a closing day: it ends unseen.
    std::erase(Record().completedTutorials, std::string(kLesson));
    Save();
    Restart();
    auto service = Root().GetInstance<ITournamentService>();
    ASSERT_TRUE(Until([&] { return service->Available(); }, 600));
    ASSERT_EQ(service->Tournament()->State(), TournamentState::Closing);
    EXPECT_TRUE(Until([&] { return Record().IsTutorialCompleted(kLesson); }, 600));
    EXPECT_FALSE(TextShown());
    plat::Ref<TournamentMenuUI> entry = Scenes().FindFirst<TournamentMenuUI>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(Until([&] { return entry->timerContainer->ActiveSelf(); }, 300)) << "the countdown shows";
    // Minutes and seconds, the units drawn 10 points smaller than the digits.
    EXPECT_NE(entry->timer->Content().find("<size=22>min</size>"), std::string::npos) << entry->timer->Content();
    EXPECT_FALSE(entry->button->Interactable());
    Frames(60);
    EXPECT_EQ(Count("join "), 0) << "a closing tournament takes no players";
}

}  // namespace
