// The tournament's piece of a leg's HUD in the real game, against the stand-in server in this process: kills, hits
// and empty turns go into the leg's evidence, and the piece's score and multiplier are what that evidence prices; the
// day's close counts its last seconds over the board and ends the leg as a loss, after which the map opens no lobby
// and the menu's entry waits with a timer.
#include <gtest/gtest.h>

#include "framework/backend/identity/server_time.h"
#include "game/dialogs/pause_menu.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/targeting.h"
#include "game/tournaments/screens/tournament_challenge.h"
#include "game/tournaments/screens/tournament_level_end.h"
#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "game/tournaments/widgets/tournament_widgets.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/tournament_scenario.h"
#if HARROWDEL_CHEATS
#include "game/cheats/tournament_cheats.h"
#endif

namespace {

using namespace Harrowdel;

// Five minutes before the day's tournament closes at 23:30.
constexpr std::int64_t kBeforeClosing = kWednesdayNoon + (11 * 3600 + 25 * 60) * 1000LL;

struct Screen {
    const char* language;
    glm::ivec2 window;
    std::int64_t now;
};

class TournamentChallengeScenario : public TournamentScenario, public ::testing::WithParamInterface<Screen> {
  protected:
    TournamentChallengeScenario()
        : TournamentScenario(std::string("tournament-challenge-") + GetParam().language, GetParam().language,
                             GetParam().window, GetParam().now) {}

    // In the second leg of a run with a score from its first leg and a better one from an earlier run today.
    void IntoSecondLeg() {
        ASSERT_NO_FATAL_FAILURE(TournamentScenario::IntoSecondLeg([](TournamentProgress& run) {
            run.CurrentScore = 1500;
            run.Highscore = 4000;
        }));
        ASSERT_TRUE(Until([&] { return challenge_ = Scenes().FindFirst<TournamentChallenge>(); }, 300))
            << "the leg's HUD carries the tournament's piece";
        Frames(30);
    }

    std::string Name(const char* what) const {
        const Screen& screen = GetParam();
        return std::string(what) + "-" + screen.language + "-" + std::to_string(screen.window.x) + "x" +
               std::to_string(screen.window.y);
    }

    const ScoreEvidence& Evidence() { return Record().tournamentProgress.Scores().back(); }

    int Count(ScoreEventType type) { return static_cast<int>(Evidence().GetEvents(type).size()); }

    // The texts of the countdown's copies over the board.
    std::vector<std::string> Countdowns() {
        std::vector<std::string> shown;
        plat::Ref<EffectOverlay> overlay = Scenes().FindFirst<EffectOverlay>();
        if (!overlay) return shown;
        plat::Transform& root = overlay->GameObject().Transform();
        for (int index = 0; index < root.ChildCount(); ++index) {
            plat::GameObject& child = root.Child(index).GameObject();
            if (child.Name().rfind(challenge_->countdown->GameObject().Name(), 0) != 0 || !child.ActiveSelf()) continue;
            if (plat::Ref<plat::Text> text = child.GetComponent<plat::Text>()) shown.push_back(text->VisibleText());
        }
        return shown;
    }

    plat::Ref<TournamentChallenge> challenge_;
};

using TournamentChallengeScore = TournamentChallengeScenario;
using TournamentChallengeClosing = TournamentChallengeScenario;

TEST_P(TournamentChallengeScore, KillsHitsAndEmptyTurnsAreTheEvidenceThePieceShowsPriced) {
    ASSERT_NO_FATAL_FAILURE(IntoSecondLeg());
    TournamentChallenge& piece = *challenge_;
    // The run's score so far, and the personal best still ahead of it.
    EXPECT_EQ(piece.Score(), 1500);
    EXPECT_EQ(piece.scoreText->Content(), "1 500");
    EXPECT_TRUE(piece.highscoreText->GameObject().ActiveSelf());
    EXPECT_EQ(piece.highscoreText->Content(), "4 000");
    EXPECT_EQ(piece.scoreMultiplierText->Content(), "") << "no multiplier before the first kill";
    ASSERT_EQ(piece.ScoresToBeat().size(), 1u);
    Shot(Name("tournament-challenge-start"));

    auto feature = plat::Cast<ITournamentFeature>(SceneService<ILevelChallenge>());
    auto counter = SceneService<ITournamentScoreCounter>();
    auto parameters = SceneService<TournamentLevelParameters>();
    ASSERT_TRUE(feature && counter && parameters);
    const ITournament& tournament = *parameters->Tournament()->Tournament();
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    ASSERT_TRUE(Until([&] { return Count(ScoreEventType::Kill) + Count(ScoreEventType::Item) >= 2; }, 3600))
        << out_.str();
    roller->SetAutoPlayEnabled(false);
    ASSERT_TRUE(Until([&] { return !SceneService<IHealthBar>()->Block(); }, 600));
    Frames(10);

    // The piece counts exactly what the evidence prices, kill by kill.
    ScoreEvidence priced(Evidence().LevelNum());
    priced.SetStartMultiplier(Evidence().StartMultiplier());
    int expected = 1500;
    for (const ScoreEvent& event : Evidence().ScoreEvents()) {
        if (ScoreEventTypeExtension::IsKillScore(event.EventType())) {
            const std::string occupant =
                static_cast<TournamentScoreCounter&>(*counter).FindOccupant(event.Identifier(), tournament);
            const int kill = counter->GetKillScore(occupant == "=O" ? "" : occupant, priced, tournament);
            const int multiplier = counter->GetKillMultiplier(priced, tournament);
            expected += multiplier >= 2 ? static_cast<int>(static_cast<float>(kill) * multiplier) : kill;
        }
        priced.Add(event.EventType(), event.Identifier());
    }
    EXPECT_EQ(piece.Score(), expected);
    EXPECT_EQ(piece.scoreText->Content(), TournamentUtil::FormatScore(expected));
    // The multiplier shown is the evidence's: raised by each kill in a row, back to 1 on a hit or an empty turn.
    const int multiplier = counter->GetKillMultiplier(Evidence(), tournament);
    EXPECT_EQ(piece.ScoreMultiplier(), multiplier);
    EXPECT_EQ(piece.scoreMultiplierText->Content(), multiplier > 1 ? "x" + std::to_string(multiplier) : "");
    Shot(Name("tournament-challenge-scored"));

    // A hit the shields take whole is no evidence; one that reaches the health is, and takes the multiplier away.
    IHealthBar& health = *SceneService<IHealthBar>();
    const int events = static_cast<int>(Evidence().ScoreEvents().size());
    health.AddShields(5 - health.NumShields(), false);
    health.Modify(5);
    EXPECT_EQ(static_cast<int>(Evidence().ScoreEvents().size()), events) << "the shields took it all";
    EXPECT_EQ(piece.ScoreMultiplier(), multiplier);
    health.Modify(7);
    ASSERT_EQ(static_cast<int>(Evidence().ScoreEvents().size()), events + 1);
    EXPECT_EQ(Evidence().ScoreEvents().back().ToString(), "D7");
    EXPECT_EQ(piece.ScoreMultiplier(), 1);
    EXPECT_EQ(piece.scoreMultiplierText->Content(), "");
    health.Modify(-3);
    EXPECT_EQ(static_cast<int>(Evidence().ScoreEvents().size()), events + 1) << "a heal is no hit";

    // At the leg's end the score gives way to the end score, which the end lines count up.
    SceneService<ILevelEnder>()->ForceEnd(true);
    EXPECT_TRUE(piece.Ended());
    EXPECT_FALSE(piece.scoreText->GameObject().ActiveSelf());
    EXPECT_TRUE(piece.endScore->GameObject().ActiveSelf());
    EXPECT_EQ(piece.endScore->Content(), TournamentUtil::FormatScore(expected));
    plat::Ref<TournamentLevelEndDialog> dialog;
    ASSERT_TRUE(Until([&] { return dialog = Open<TournamentLevelEndDialog>(); }, 600)) << out_.str();
    const int legScore = dialog->levelClearScore->Score() + dialog->healthScore->Score() +
                         (Evidence().Unscathed() ? dialog->unscathedScore->Score() : 0);
    // Each line's score counts up on the end score while the line grows in.
    ASSERT_TRUE(Until(
        [&] {
            return piece.Score() == expected + legScore &&
                   piece.endScore->Content() == TournamentUtil::FormatScore(expected + legScore);
        },
        900))
        << piece.Score() << " for " << expected + legScore;
    Shot(Name("tournament-challenge-end"));
}

TEST_P(TournamentChallengeClosing, TheLastSecondsCountOverTheBoardAndTheCloseEndsTheLegAsALoss) {
    ASSERT_NO_FATAL_FAILURE(IntoSecondLeg());
    EXPECT_TRUE(Countdowns().empty()) << "no countdown minutes before the close";
#if HARROWDEL_CHEATS
    // A development build's score menu moves either figure, never below none.
    auto cheat = challenge_->GameObject().GetComponent<Cheat::TournamentChallengeCheatMediator>();
    ASSERT_TRUE(cheat) << "the piece's menu is bound in a development build";
    cheat->ChangeScore(-1000);
    cheat->ChangeScore(-1000);
    EXPECT_EQ(challenge_->Score(), 0);
    EXPECT_EQ(challenge_->scoreText->Content(), "0");
    cheat->ChangeHighscore(100);
    EXPECT_EQ(challenge_->highscoreText->Content(), "4 100");
#endif
    const int attempts = Record().tournamentProgress.Attempts;
    // Nine seconds before the close.
    auto parameters = SceneService<TournamentLevelParameters>();
    ASSERT_TRUE(parameters);
    const std::int64_t closesAt =
        kestrel::util::TimeUtil::DateTimeToUnixTimestamp(parameters->Tournament()->Single()->ChangesAt());
    const std::int64_t now = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    ASSERT_GT(closesAt - now, 8000) << "the leg starts before the close";
    // The game comes back from the background with the pause menu open: no second shows over it.
    // The server's clock moves with the game's.
    const std::int64_t away = closesAt - now - 9000;
    Faults().Advance(std::chrono::milliseconds(away));
    ASSERT_EQ(Play("suspend " + std::to_string(away / 1000.0) + "\n"), 0);
    plat::Ref<PauseMenu> pause;
    ASSERT_TRUE(Until([&] { return pause = Open<PauseMenu>(); }, 120));
    Frames(70);
    EXPECT_TRUE(Countdowns().empty()) << "no countdown over the pause menu";
    pause->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return !Countdowns().empty(); }, 120)) << "the last seconds show over the board";
    Frames(12);
    Shot(Name("tournament-challenge-countdown"));

    // The close comes with the pause menu open again: it closes the menu and ends the leg.
    Faults().Advance(std::chrono::seconds(10));
    ASSERT_EQ(Play("suspend 10\n"), 0);
    plat::Ref<TournamentLevelEndDialog> dialog;
    ASSERT_TRUE(Until([&] { return dialog = Open<TournamentLevelEndDialog>(); }, 600)) << out_.str();
    EXPECT_FALSE(dialog->Win()) << "the close loses the leg";
    EXPECT_FALSE(SceneService<ILevelEnder>()->SupportRevive());
    EXPECT_EQ(Record().tournamentProgress.Attempts, attempts + 1);
    Shot(Name("tournament-challenge-closed"));

    // Back on the map no lobby opens, and the entry counts down to the next day.
    ASSERT_TRUE(Until([&] { return Map() && Scenes().FindFirst<TournamentMenuUI>(); }, 2400))
        << (Map() ? "map" : "no map") << (Scenes().FindFirst<TournamentMenuUI>() ? " entry" : " no entry");
    auto entry = Scenes().FindFirst<TournamentMenuUI>();
    ASSERT_TRUE(Until([&] { return entry->GameObject().ActiveInHierarchy(); }, 600));
    Frames(120);
    EXPECT_FALSE(Open<TournamentPrelevelDialog>()) << "a closed tournament has no lobby";
    EXPECT_FALSE(entry->button->Interactable());
    Shot(Name("tournament-challenge-closed-entry"));
}

INSTANTIATE_TEST_SUITE_P(Screens, TournamentChallengeScore,
                         ::testing::Values(Screen{"en", {540, 960}, kWednesdayNoon},
                                           Screen{"zh", {768, 1024}, kWednesdayNoon}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.window.x);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, TournamentChallengeClosing,
                         ::testing::Values(Screen{"en", {540, 960}, kBeforeClosing},
                                           Screen{"zh", {768, 1024}, kBeforeClosing}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.window.x);
                         });

}  // namespace
