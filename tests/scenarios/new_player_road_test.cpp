// A new player's whole road in the real game, by touches alone: from an empty data folder through the splash, the
// first-time flow and the five tutorial levels, the free Wyrdlot roll and its claim, the won die put into the team,
// the first map level won and a die levelled up, to the next level, where the die plays at its new level.
//
// The player does only what the screen shows: a hand's target is tapped where it shows, a text that waits for a
// tap is tapped, a turn that waits for a roll gets a swipe across the tray, and the screens that ask for a touch
// without a hand (the spin's "tap to stop", a haul's card, a bonus to claim) get it. Where nothing leads, the
// player picks the next level on the map, as anyone would. Along the way the player also checks what a stranger
// would notice: a text box said to be up that is not on screen, a hand that points at nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/context_view.h"
#include "game/app/app_resume_controller.h"
#include "game/data/board_records.h"
#include "game/dice/dice_view.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/phases/phase_switcher.h"
#include "game/meta/map/map_view.h"
#include "game/popdown/pop_down_text.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/drive/scene_lookup.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/support/assert_filled.h"
#include "tools/drive/tutorial_guide.h"

namespace Harrowdel {
namespace {

constexpr float kWidth = 540.0f;
constexpr float kHeight = 960.0f;

// What the road has reached, read from the player's record.
struct Reached {
    int tutorialLevels = 0;
    bool rolled = false;      // the free roll spent and the Wyrdlot's lesson done
    int mapLevels = 0;        // levels of the normal map won
    bool levelledUp = false;  // the level-up lesson done
};

class RoadGame : public ScenarioGame {
  protected:
    RoadGame(const std::string& tag, const std::string& language)
        : ScenarioGame(tag, language), zh_(language == "zh"), tag_(tag) {}

    Reached Now() {
        const Progression& progression = Record().progression;
        return {.tutorialLevels = progression.GetTotalProgress(ProgressionMode::Tutorial),
                .rolled = Record().IsTutorialCompleted("WyrdlotTutorial"),
                .mapLevels = progression.GetTotalProgress(ProgressionMode::Normal),
                .levelledUp = Record().IsTutorialCompleted("LevelUpTutorial")};
    }
    // The road's end: every tutorial level, the roll, the first map level and the level-up behind the player, and
    // the map in front, open for the next level.
    bool RoadDone() {
        Reached now = Now();
        return now.tutorialLevels >= 5 && now.rolled && now.mapLevels >= 1 && now.levelledUp && OnMap() &&
               !DialogOpen();
    }

    bool DialogOpen() {
        return Shows("DiceBox") || Shows("DiceInfoDialog") || Shows("GachaDialog") || Shows("PrelevelDialog") ||
               Shows("PromptDialog");
    }
    bool Shows(const std::string& path) { return driver_->Lookup().Find(path).has_value(); }
    bool InLevel() { return Shows("Hud/HealthBar"); }
    bool OnMap() { return Map() && Map()->GameObject().ActiveInHierarchy() && !Map()->IsAnimating(); }

    // Where a touch on the object lands: the object itself where it shows, else its first descendant that shows;
    // a thing of the world that takes no touch itself is touched through what holds it (a monster by its tile).
    std::optional<plat::FoundObject> Place(const plat::GameObject& object) {
        if (std::optional<plat::FoundObject> place = PlaceWithin(object)) return place;
        if (plat::Canvas::Of(object)) return std::nullopt;
        for (plat::Transform* up = object.Transform().Parent(); up; up = up->Parent())
            if (std::optional<plat::FoundObject> place = driver_->Lookup().Place(up->GameObject());
                place && OnScreen(place->screenRect))
                return place;
        return std::nullopt;
    }
    std::optional<plat::FoundObject> PlaceWithin(const plat::GameObject& object) {
        if (std::optional<plat::FoundObject> place = driver_->Lookup().Place(object);
            place && OnScreen(place->screenRect))
            return place;
        for (plat::Transform* child : object.Transform().Children())
            if (std::optional<plat::FoundObject> place = PlaceWithin(child->GameObject())) return place;
        return std::nullopt;
    }
    static bool OnScreen(const plat::Rect& rect) {
        return rect.width > 1.0f && rect.height > 1.0f && rect.x < kWidth && rect.y < kHeight &&
               rect.x + rect.width > 0.0f && rect.y + rect.height > 0.0f;
    }

    // The waving hands on screen, each with what it points at.
    std::vector<std::pair<plat::Ref<TutorialHand>, plat::GameObject*>> Hands(
        const std::vector<plat::FoundObject>& visible) {
        std::vector<std::pair<plat::Ref<TutorialHand>, plat::GameObject*>> hands;
        for (const plat::FoundObject& found : visible)
            if (found.object)
                if (auto hand = found.object->GetComponent<TutorialHand>(); hand && hand->Enabled() && hand->Origin())
                    hands.emplace_back(hand, hand->Origin());
        return hands;
    }

    // Looks for what a player would find wrong on the screen now: a text box that is up but shows nowhere, a hand
    // whose target shows nowhere. A moment of either is a transition; a second of it is a fault.
    void Inspect() {
        std::vector<plat::FoundObject> visible = driver_->Lookup().Visible();
        bool boxUp = false, boxSeen = false;
        if (plat::Ref<PopDownText> host = plat::Cast<PopDownText>(SceneService<IPopDownText>()); host && host->Open()) {
            boxUp = true;
            for (const plat::FoundObject& found : visible)
                if (found.object && found.object->GetComponent<PopDownTextContent>() && Place(*found.object))
                    boxSeen = true;
        }
        lostBox_ = boxUp && !boxSeen ? lostBox_ + 1 : 0;
        bool handLost = false;
        const auto hands = Hands(visible);
        for (const auto& [hand, origin] : hands)
            if (!Place(*origin)) handLost = true;
        lostHand_ = handLost ? lostHand_ + 1 : 0;
        // One thing to do at a time: never two hands, and none while the dice tumble.
        twoHands_ = hands.size() > 1 ? twoHands_ + 1 : 0;
        auto roller = SceneService<ISwipeRoller>();
        handWhileRolling_ = !hands.empty() && roller && roller->Rolling() ? handWhileRolling_ + 1 : 0;
        if (lostBox_ == 60) ADD_FAILURE() << "a text box is up but not on screen\n" << driver_->Lookup().Tree();
        if (lostHand_ == 60) ADD_FAILURE() << "a hand points at nothing on screen\n" << driver_->Lookup().Tree();
        if (twoHands_ == 60) ADD_FAILURE() << "two hands point at once\n" << driver_->Lookup().Tree();
        if (handWhileRolling_ == 60) ADD_FAILURE() << "a hand waves while the dice roll\n" << driver_->Lookup().Tree();
    }

    // A tap where the object shows.
    void TapOn(const plat::FoundObject& found, const std::string& why) {
        Note(fmt::format("tap {} at {:.0f},{:.0f} ({})", found.path, found.screenRect.Center().x,
                         found.screenRect.Center().y, why));
        driver_->TapAt(found.screenRect.Center());
        Frames(30);
    }
    bool TapIfShown(const std::string& path, const std::string& why) {
        std::optional<plat::FoundObject> found = driver_->Lookup().Find(path);
        if (!found || !found->hasRect) return false;
        TapOn(*found, why);
        return true;
    }

    // The roll a level's turn waits for: the roll phase, dice still, the roller free.
    bool RollAwaited() {
        auto switcher = plat::Cast<PhaseSwitcher>(SceneService<IPhaseSwitcher>());
        auto roller = SceneService<ISwipeRoller>();
        if (!switcher || !roller || !plat::Cast<IRollPhase>(switcher->CurrentPhase())) return false;
        return !roller->Rolling() && !roller->RollBlocked() && !roller->Rollables().empty();
    }

    // The path of a won treasure on the win's scroll that is still closed, if one shows.
    std::optional<std::string> ClosedTreasure() {
        for (int slot = 1; slot <= 3; ++slot) {
            const std::string path =
                "LevelWinDialog/Content/ScrollHolder/Scroll/Rows/Row1/Treasure" + std::to_string(slot);
            if (std::optional<plat::FoundObject> found = driver_->Lookup().Find(path))
                if (auto button = found->object->GetComponent<plat::Button>())
                    if (button->Interactable()) return found->path;
        }
        return std::nullopt;
    }

    // Plays the level in front to its end: its tutorial's texts and hands answered, rolls by swipes; then taps the
    // end's "tap to go on" and waits for the map.
    void PlayLevel(const std::function<bool()>& until = {}) {
        Drive::TutorialGuide guide(*host_, *driver_);
        int idle = 0;
        // A win with treasure goes on once its treasures are opened and a level-up claimed, with no "tap to go on".
        bool collected = false;
        for (int frame = 0; frame < 30000 && !Shows("TapToContinue"); ++frame) {
            if (until && until()) return;
            if (collected && OnMap()) return;
            auto context = kestrel::context::GameContextView::ActiveSceneContext();
            if (!context || !InLevel()) {
                driver_->Frame();
                continue;
            }
            Inspect();
            if (guide.Step(context->Injection())) {
                idle = 0;
            } else if (++idle > 30 && ClosedTreasure()) {
                // A won chest waits on the scroll to be opened before the win lets the player go on.
                Note("open " + *ClosedTreasure());
                collected = true;
                ASSERT_EQ(Play("tap \"" + *ClosedTreasure() + "\"\nframes 60\n"), 0) << out_.str();
                idle = 0;
            } else if (idle > 30 && Shows("Hud/Overlay/LevelUpDialog/Content/Frame/Bottom")) {
                // The treasure's experience raised the player: the level-up is claimed over the win.
                Note("claim the level-up");
                ASSERT_EQ(Play("tap \"Hud/Overlay/LevelUpDialog/Content/Frame/Bottom\"\nframes 60\n"), 0) << out_.str();
                idle = 0;
            } else if (idle > 30 && RollAwaited()) {
                auto roller = SceneService<ISwipeRoller>();
                for (const plat::Ref<IDiceView>& die : roller->Rollables())
                    if (die.IsReadable())
                        if (std::optional<plat::FoundObject> place = Place(die->GameObject())) {
                            Note("swipe " + place->path);
                            ASSERT_EQ(Play("swipe \"" + place->path + "\" right\n"), 0) << out_.str();
                            break;
                        }
                idle = 0;
            }
            driver_->Frame();
            if (frame % 2000 == 1999) Shot(Tag("level-" + std::to_string(frame)));
        }
        if (!Shows("TapToContinue")) {
            Shot(Tag("level-stuck"));
            auto context = kestrel::context::GameContextView::ActiveSceneContext();
            FAIL() << "the level does not end\n"
                   << (context ? guide.Report(context->Injection()) : "") << log_ << driver_->Lookup().Tree();
        }
        ASSERT_EQ(Play("frames 30\ntap TapToContinue\nframes 60\n"), 0) << out_.str();
        // A player level reached on the way shows its rewards first, to be claimed.
        if (Until([&] { return Shows("LevelUpDialog/Content/Frame/Bottom") || Shows("Map"); }, 2000) &&
            Shows("LevelUpDialog/Content/Frame/Bottom"))
            TapIfShown("LevelUpDialog/Content/Frame/Bottom", "claim the player level");
        if (Play("wait Map\n") != 0) {
            Shot(Tag("after-level"));
            FAIL() << "no map after the level\n" << log_ << driver_->Lookup().Tree();
        }
    }

    // One thing the screen asks for, done; false when it asks for nothing.
    bool Answer() {
        const std::string box = "PopDownText/PopDownText(Clone)";
        // The spin stops at a tap anywhere; a haul shows its card; the roll's bonus is claimed.
        if (Shows("GachaDialog/Content/TapToStop"))
            return TapIfShown("GachaDialog/Content/TapCatcher", "stop the spin");
        // A bonus that raises the player shows the level-up over the Wyrdlot, whose spent claim stays beneath it:
        // the level-up is claimed first, and the bonus panel closes after it.
        if (Shows("LevelUpDialog/Content/Frame/Bottom"))
            return TapIfShown("LevelUpDialog/Content/Frame/Bottom", "claim the player level");
        if (Shows("GachaDialog/Content/Bonus/Claim")) return TapIfShown("GachaDialog/Content/Bonus/Claim", "claim");
        // A haul shown again at the start: the claim's save waits for the next flush, so a game killed soon after
        // it shows the roll once more (nothing is granted twice).
        if (Shows("WyrdlotResultsDialog/Content/Claim"))
            return TapIfShown("WyrdlotResultsDialog/Content/Claim", "claim the haul");
        // A weak team is asked about once; the player goes on.
        if (Shows("PromptDialog/Content/Primary")) return TapIfShown("PromptDialog/Content/Primary", "go on");
        std::vector<plat::FoundObject> visible = driver_->Lookup().Visible();
        for (const auto& [hand, origin] : Hands(visible))
            if (std::optional<plat::FoundObject> place = Place(*origin)) {
                TapOn(*place, "the hand");
                return true;
            }
        if (plat::Ref<PopDownText> host = plat::Cast<PopDownText>(SceneService<IPopDownText>());
            host && host->Open() && host->OnClick())
            return TapIfShown(box, "the text");
        return false;
    }

    // What a player does once the screen has stood still a while with nothing pointed at.
    bool GoOnAlone() {
        const std::string box = "PopDownText/PopDownText(Clone)";
        // A die's card with nothing more to do on it is closed, and so is the box behind it and the Wyrdlot.
        if (Shows("DiceInfoDialog/Content/Frame/Close"))
            return TapIfShown("DiceInfoDialog/Content/Frame/Close", "close the card");
        if (Shows("DiceBox") && Now().levelledUp) {
            if (TapIfShown("DiceBox/Content/Frame/Close", "close the box")) return true;
            Note("key escape (the box)");
            return Play("key escape\nframes 60\n") == 0;
        }
        if (Shows("GachaDialog/Content/Frame/Close") && Now().rolled)
            return TapIfShown("GachaDialog/Content/Frame/Close", "close the Wyrdlot");
        // A team dialog without a lesson starts the level.
        if (Shows("PrelevelDialog/Content/Frame/Bottom"))
            return TapIfShown("PrelevelDialog/Content/Frame/Bottom", "start");
        // Nothing leads: the next level on the map.
        if (OnMap() && Map()->CanOpenLevel() && !Shows(box) && !DialogOpen()) {
            Reached now = Now();
            static const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI"};
            const std::string next =
                now.tutorialLevels < 5 ? kRoman[now.tutorialLevels] : std::to_string(now.mapLevels + 1);
            if (driver_->Lookup().Find(next)) return TapIfShown(next, "the next level");
        }
        return false;
    }

    // Follows the road until `until` holds, the road ends (unless `beyond` it) or nothing more is asked.
    void Follow(const std::function<bool()>& until = {}, bool beyond = false) {
        int idle = 0;
        for (int step = 0; step < 4000; ++step) {
            if (until && until()) return;
            if (!beyond && RoadDone()) return;
            if (InLevel()) {
                ASSERT_NO_FATAL_FAILURE(PlayLevel(until));
                if (until && until()) return;
                idle = 0;
                continue;
            }
            Inspect();
            if (Answer() || (idle > 90 && GoOnAlone())) {
                idle = 0;
                Shot(Tag("step-" + std::to_string(++shots_)));
                continue;
            }
            if (++idle > 900) {
                Shot(Tag("stuck"));
                FAIL() << "nothing to do on the road\n" << log_ << driver_->Lookup().Tree();
            }
            driver_->Frame();
        }
        FAIL() << "the road goes on too long\n" << log_;
    }

    // A returning player made from the new one: once the book of the first-time flow is up, the record is at hand;
    // the setup is written into it, saved, and the game starts again from it.
    void Returning(const std::function<void(Player&)>& setup) {
        const std::string start = zh_ ? "开始游戏" : "Login/Play";
        const std::string allow = "allow \"[PlayerLoader] Player state not found from server\"\n";
        ASSERT_EQ(Play(allow + "wait " + start + "\ntap " + start + "\nwait Cover/Open\n"), 0) << out_.str();
        setup(Record());
        ASSERT_NO_FATAL_FAILURE(Save());
        ASSERT_NO_FATAL_FAILURE(Restart());
    }

    // What the player did, for the test's output and a failure's report.
    void Note(const std::string& line) {
        log_ += line + "\n";
        std::cout << "  road: " << line << std::endl;
    }

    std::string Tag(const std::string& name) const { return tag_ + (zh_ ? "-zh-" : "-en-") + name; }

    bool zh_;
    std::string tag_;
    std::string log_;
    int lostBox_ = 0;
    int lostHand_ = 0;
    int twoHands_ = 0;
    int handWhileRolling_ = 0;
    int shots_ = 0;
};

class NewPlayerRoad : public RoadGame, public ::testing::WithParamInterface<const char*> {
  protected:
    NewPlayerRoad() : RoadGame("road", GetParam()) {}
};

// The road's roll gives a die by chance, so the team that the level-up lesson finds differs from run to run; the die
// it levels is always one of the team, and the next level shows it.
TEST_P(NewPlayerRoad, FromAnEmptyFolderToTheMapsFirstWinAndALevelledDie) {
    ASSERT_EQ(Play(FirstWinScript(GetParam())), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(SettleOnMap());
    ASSERT_NO_FATAL_FAILURE(Follow());
    Reached now = Now();
    EXPECT_EQ(now.tutorialLevels, 5);
    EXPECT_EQ(now.mapLevels, 1);
    EXPECT_TRUE(now.rolled);
    EXPECT_TRUE(now.levelledUp);

    // The levelled die, its new level and the gold it cost outlive a kill: the game saved them itself.
    std::string levelled;
    int level = 0;
    for (const auto& die : Record().dice)
        if (die && die->Unlocked() && die->Level() > level) levelled = die->Type(), level = die->Level();
    ASSERT_GT(level, 1) << "no die was levelled up";
    const int gold = Record().resources.Gold();
    plat::Ref<MapView> before = Map();
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    ASSERT_TRUE(Until([&] { return Map() && Map() != before && OnMap(); }, 6000)) << driver_->Lookup().Tree();
    ASSERT_TRUE(Record().FindDice(levelled, true));
    EXPECT_EQ(Record().FindDice(levelled, true)->Level(), level);
    EXPECT_EQ(Record().resources.Gold(), gold);

    // In the next level the die plays at that level.
    ASSERT_NO_FATAL_FAILURE(Follow([&] { return InLevel() && SceneService<ISwipeRoller>(); }, true));
    ASSERT_TRUE(Until([&] { return !SceneService<ISwipeRoller>()->Rollables().empty(); }, 600));
    Shot(Tag("next-level"));
    // The team's strength is what the level's battle reckons with: with the die one level lower it would be weaker.
    auto stats = SceneService<IStatCounter>();
    auto rules = SceneService<IBattleRules>();
    ASSERT_TRUE(stats && rules);
    bool found = false;
    int attack = 0, attackBefore = 0, health = 0, healthBefore = 0;
    for (const plat::Ref<IDiceView>& die : SceneService<ISwipeRoller>()->Rollables()) {
        if (!die.IsReadable()) continue;
        const int evolution = std::max(die->Evolution(), 1);
        const bool isLevelled = die->GameObject().Name() == levelled;
        const int was = isLevelled ? level - 1 : die->Level();
        attack += stats->GetAttackValue(die->Progression(), die->Level(), evolution, false);
        health += stats->GetHealthValue(die->Progression(), die->Level(), evolution, false);
        attackBefore += stats->GetAttackValue(die->Progression(), was, evolution, false);
        healthBefore += stats->GetHealthValue(die->Progression(), was, evolution, false);
        if (!isLevelled) continue;
        found = true;
        EXPECT_EQ(die->Level(), level) << levelled;
    }
    EXPECT_TRUE(found) << levelled << " is not in the team of the next level";
    EXPECT_EQ(rules->Attack(), attack);
    EXPECT_GT(attack + health, attackBefore + healthBefore) << "the level-up made " << levelled << " no stronger";
    EXPECT_GT(rules->Attack() + rules->StartHealth(), attackBefore + healthBefore);
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerRoad, ::testing::Values("en", "zh"));

// The free roll's bonus experience can raise the player: its level-up opens over the Wyrdlot once the bar has filled,
// and the bonus panel waits for it. The player claims it and the road goes on as before.
class BonusLevelUpRoad : public RoadGame {
  protected:
    BonusLevelUpRoad() : RoadGame("bonus", "en") {}
};

TEST_F(BonusLevelUpRoad, ALevelUpFromTheFreeRollsBonusIsClaimedAndTheRoadGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Returning([](Player& record) {
        Progression& progression = record.progression;
        progression.FirstTimeFlowCompleted = true;
        progression.SetProgress(ProgressionMode::Tutorial, 5);
        progression.SetMode(ProgressionMode::Normal, false);
        record.playerLevel = 2;
        // One short of the third level: any bonus experience brings it.
        record.experience = 119;
        record.freeGachaRolls += 1;
    }));
    ASSERT_NO_FATAL_FAILURE(Follow([&] { return Record().gachaRolledFree > 0 && Record().playerLevel >= 3; }));
    ASSERT_GE(Record().playerLevel, 3) << "the bonus brought no level\n" << log_;
    ASSERT_NO_FATAL_FAILURE(Follow());
    Reached now = Now();
    EXPECT_TRUE(now.rolled);
    EXPECT_GE(now.mapLevels, 1);
    EXPECT_TRUE(now.levelledUp);
    EXPECT_NE(log_.find("claim the player level"), std::string::npos) << log_;
}

// A moment on the road, and what happens there: the game is killed and started again (no clean quit: what was not
// saved is lost), or the player taps something the screen does not ask for.
enum class Moment {
    InTutorialLevel,  // the first lesson of the level is up
    BeforeRoll,       // the Wyrdlot's lesson points at its button
    AtRollButton,     // the Wyrdlot is open, its roll button pointed at
    DuringSpin,
    BeforeClaim,
    AfterRoll,     // the bonus claimed, the hand on the Wyrdlot's close
    AtLevelHand,   // back on the map after the roll, the text asks for the next level
    InTeamSlot,    // the team dialog asks for its first slot
    InTeamBox,     // the dice box asks for the won die
    AtLevelUp,     // the die's card asks for its level-up
    AfterLevelUp,  // the level-up done, the card still open
};

struct Stop {
    const char* name;
    // The road starts from a saved player who has won this many tutorial levels; 5 also means the five levels'
    // player level and its free roll.
    int tutorialLevels;
    Moment moment;
    // Empty: the game is killed there. Else the path tapped instead of what the screen asks (the dim lets touches
    // through, so a tap on it is a tap on the map beneath).
    const char* wrongTap = "";
};

void PrintTo(const Stop& stop, std::ostream* os) {
    *os << stop.name;
}

class QuitOnTheRoad : public RoadGame, public ::testing::WithParamInterface<Stop> {
  protected:
    QuitOnTheRoad() : RoadGame("quit", "en") {}

    // Follows the road to the stop, kills the game or taps the wrong thing there, and follows the road on to its
    // end.
    void StopAndGoOn(const Stop& stop);

    bool At(Moment moment) {
        const bool textUp = Shows("PopDownText/PopDownText(Clone)");
        switch (moment) {
            case Moment::InTutorialLevel:
                return InLevel() && Shows("Hud/PopDownText/PopDownText(Clone)");
            case Moment::BeforeRoll:
                // The hand on the Wyrdlot's button is taken as soon as it shows, which may be while the map still
                // draws its page and before the text has popped in: the map need only be up, the hand there.
                return Map() && Map()->GameObject().ActiveInHierarchy() && !Shows("GachaDialog") &&
                       Record().gachaRolledFree == 0 && !Hands(driver_->Lookup().Visible()).empty();
            case Moment::AtRollButton:
                return Shows("GachaDialog/Content/Roll") && Record().gachaRolledFree == 0;
            case Moment::DuringSpin:
                return Shows("GachaDialog/Content/TapToStop");
            case Moment::BeforeClaim:
                return Shows("GachaDialog/Content/Bonus/Claim");
            case Moment::AfterRoll:
                return Shows("GachaDialog/Content/Frame/Close") && Record().gachaRolledFree > 0;
            case Moment::AtLevelHand:
                return OnMap() && textUp && !DialogOpen() && Record().gachaRolledFree > 0 && Now().mapLevels == 0;
            case Moment::InTeamSlot:
                return Shows("PrelevelDialog/Content/Team/Slot1/Container") && !Shows("DiceBox") && textUp;
            case Moment::InTeamBox:
                // The team dialog is hidden under the box it opened; the Wyrdlot's lesson is still under way.
                return Shows("DiceBox/Content") && Record().gachaRolledFree > 0 && !Now().rolled &&
                       !Hands(driver_->Lookup().Visible()).empty();
            case Moment::AtLevelUp:
                return Shows("DiceInfoDialog/Content/Front/Buttons/LevelUp") && !Now().levelledUp &&
                       !Hands(driver_->Lookup().Visible()).empty();
            case Moment::AfterLevelUp:
                return Shows("DiceInfoDialog") && Now().levelledUp;
        }
        return false;
    }
};

// The rows played on the map, after the tutorial levels.
class QuitOnTheRoadOnTheMap : public QuitOnTheRoad {};

void QuitOnTheRoad::StopAndGoOn(const Stop& stop) {
    ASSERT_NO_FATAL_FAILURE(Returning([&stop](Player& record) {
        Progression& progression = record.progression;
        progression.FirstTimeFlowCompleted = true;
        progression.SetProgress(ProgressionMode::Tutorial, stop.tutorialLevels);
        if (stop.tutorialLevels >= 5) {
            progression.SetMode(ProgressionMode::Normal, false);
            record.playerLevel = 2;
            record.experience = 50;
            record.freeGachaRolls += 1;
        }
    }));
    ASSERT_NO_FATAL_FAILURE(Follow([&] { return At(stop.moment); }));
    ASSERT_TRUE(At(stop.moment)) << "the road passed by without the moment\n" << log_;
    Shot(Tag(std::string(stop.name) + "-at"));
    if (std::string(stop.wrongTap).empty()) {
        // Killed: the game starts again from what the server holds; the map of before goes first. The start may
        // show a haul first, which holds the map until it is claimed.
        plat::Ref<MapView> before = Map();
        Root().GetInstance<IAppResumeController>()->ForceRestart();
        ASSERT_TRUE(Until(
            [&] { return Map() && Map() != before && (OnMap() || Shows("WyrdlotResultsDialog/Content/Claim")); }, 6000))
            << driver_->Lookup().Tree();
    } else {
        // Off the middle of the thing, near its left edge, so that a tap through the dim on the map misses what
        // stands raised above the dim.
        std::optional<plat::FoundObject> wrong = driver_->Lookup().Find(stop.wrongTap);
        ASSERT_FILLED(wrong) << driver_->Lookup().Tree();
        ASSERT_TRUE(wrong->hasRect) << driver_->Lookup().Tree();
        const plat::Rect& rect = wrong->screenRect;
        Note(fmt::format("tap {} (the wrong thing)", wrong->path));
        driver_->TapAt({rect.x + rect.width * 0.15f, rect.y + rect.height * 0.5f});
        ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    }
    Shot(Tag(std::string(stop.name) + "-after"));
    ASSERT_NO_FATAL_FAILURE(Follow());
    Reached now = Now();
    EXPECT_EQ(now.tutorialLevels, 5);
    EXPECT_GE(now.mapLevels, 1);
    EXPECT_TRUE(now.rolled);
    EXPECT_TRUE(now.levelledUp);
    EXPECT_GE(Record().gachaRolledFree, 1);
}

TEST_P(QuitOnTheRoad, TheRestartedGameStillFinishesTheRoad) {
    StopAndGoOn(GetParam());
}

TEST_P(QuitOnTheRoadOnTheMap, TheRestartedGameStillFinishesTheRoad) {
    StopAndGoOn(GetParam());
}

std::string StopName(const ::testing::TestParamInfo<Stop>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(TutorialLevels, QuitOnTheRoad,
                         ::testing::Values(Stop{"KilledInTutorialLevel3", 2, Moment::InTutorialLevel},
                                           Stop{"KilledInTutorialLevel4", 3, Moment::InTutorialLevel},
                                           Stop{"KilledInTutorialLevel5", 4, Moment::InTutorialLevel}),
                         StopName);

INSTANTIATE_TEST_SUITE_P(
    Steps, QuitOnTheRoadOnTheMap,
    ::testing::Values(
        Stop{"KilledBeforeTheRoll", 5, Moment::BeforeRoll}, Stop{"KilledAtTheRollButton", 5, Moment::AtRollButton},
        Stop{"KilledDuringTheSpin", 5, Moment::DuringSpin}, Stop{"KilledBeforeTheClaim", 5, Moment::BeforeClaim},
        Stop{"KilledAfterTheRoll", 5, Moment::AfterRoll}, Stop{"KilledAtTheLevelHand", 5, Moment::AtLevelHand},
        Stop{"KilledInTheTeamSlot", 5, Moment::InTeamSlot}, Stop{"KilledInTheTeamBox", 5, Moment::InTeamBox},
        Stop{"KilledAtTheLevelUp", 5, Moment::AtLevelUp}, Stop{"KilledAfterTheLevelUp", 5, Moment::AfterLevelUp},
        Stop{"TappedTheDimBeforeTheRoll", 5, Moment::BeforeRoll, "Map/Pages/Mask"},
        Stop{"TappedTheLockedStart", 5, Moment::InTeamSlot, "PrelevelDialog/Content/Frame/Bottom"}),
    StopName);

}  // namespace
}  // namespace Harrowdel
