// The Wyrdlot's dialog in the running game, through its mediator's order of steps: the dialog is ready only once its
// title has come in, a roll silences the music under the machine's hum and gives it back once the prize has been
// shown, the machine stands behind the prize's card and takes the prize's die back into its glass, a shard prize fills
// the dialog's own shard meter before the prize's card opens, the back key on the waiting bonus panel claims it as the
// claim button does, and a bonus that raises the player shows the level-up once the bar has filled.
#include <gtest/gtest.h>

#include <vector>

#include "framework/engine/audio_player.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class WyrdlotScenario : public ScenarioGame {
  protected:
    WyrdlotScenario() : ScenarioGame("wyrdlot", "en") {}

    // A returning player past the tutorials with one free roll and the diamonds for a second: a new player's record,
    // counted through the first-time flow and every lesson, saved and brought back to the map.
    void ReturnWithRolls() {
        ASSERT_EQ(
            Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
            << out_.str();
        ASSERT_TRUE(Until(
            [this] {
                return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
                       Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
            },
            3600))
            << "no player";
        CountThroughTutorials();
        Player& record = Record();
        record.progression.SetProgress(ProgressionMode::Normal, 1);
        record.playerLevel = 3;
        record.freeGachaRolls = 1;
        record.resources = GameResources(500, 200);
        Save();
        Restart();
    }
    // The dialog's registered mediator: the one that has prepared a roll.
    plat::Ref<GachaDialogMediator> Mediator() {
        plat::Ref<GachaDialog> dialog = Scenes().FindFirst<GachaDialog>();
        if (dialog)
            for (const auto& mediator : dialog->GameObject().GetComponents<GachaDialogMediator>())
                if (mediator->RollInfo()) return mediator;
        return {};
    }
    bool RollUsable() {
        plat::Ref<GachaDialog> dialog = wyrdlot;
        return dialog && dialog->buyButton && dialog->buyButton->button &&
               dialog->buyButton->button->GameObject().ActiveInHierarchy() && dialog->buyButton->button->Interactable();
    }
    float Music() { return Root().GetInstance<kestrel::audio::IAudioPlayer>()->GetCurrentVolume("Music"); }
    float NormalMusic() { return Root().GetInstance<kestrel::audio::IAudioPlayer>()->GetNormalVolume("Music"); }
    // Rolls, stops the strip once it can be stopped, and waits for the prize's card.
    void RollToThePrize(float& musicWhileSpinning) {
        ASSERT_EQ(Play("tap GachaDialog/Content/Roll\nwait GachaDialog/Content/TapCatcher\n"), 0) << out_.str();
        musicWhileSpinning = Music();
        ASSERT_EQ(Play("tap GachaDialog/Content/TapCatcher\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return static_cast<bool>(Open<DiceInfoDialog>()); }, 1200)) << "no prize's card";
    }

    plat::Ref<GachaDialog> wyrdlot;
};

TEST_F(WyrdlotScenario, ARollWaitsForTheTitleSilencesTheMusicAndAShardPrizeFillsTheMeterBeforeItsCard) {
    ASSERT_NO_FATAL_FAILURE(ReturnWithRolls());
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Gacha\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return static_cast<bool>(Mediator()); }, 600)) << "no Wyrdlot";
    ASSERT_TRUE(Mediator()->GachaDicePromise()->IsResolved()) << "the die is made as the dialog is";
    plat::Ref<GachaDialog> dialog = Scenes().FindFirst<GachaDialog>();
    plat::Ref<GachaDialogMediator> mediator = Mediator();
    wyrdlot = dialog;
    auto watcher = plat::GameObject::Create("WyrdlotWatcher");

    // Ready only once the title has come in: not on the frame the dialog opens, and the roll waits for it too.
    double openedAt = -1.0;
    double readyAt = -1.0;
    bool usableAtReady = true;
    dialog->OnReady().AddListener(watcher.Get(), [&] {
        readyAt = plat::Engine::Current().Time().UnscaledTime();
        usableAtReady = RollUsable();
    });
    ASSERT_TRUE(Until(
        [&] {
            if (openedAt < 0.0 && dialog->State() == DialogState::Open)
                openedAt = plat::Engine::Current().Time().UnscaledTime();
            return readyAt >= 0.0;
        },
        600))
        << "never ready";
    ASSERT_GE(openedAt, 0.0);
    const float titleIn = dialog->gachaTitle->Show()->GetDuration();
    ASSERT_GT(titleIn, 0.0f);
    EXPECT_GE(readyAt - openedAt, titleIn - 2.0 / 60.0) << "ready before the title had come in";
    EXPECT_FALSE(usableAtReady) << "the roll button is given only after the dialog is ready";
    Frames(2);
    EXPECT_TRUE(RollUsable());
    ASSERT_TRUE(mediator->GachaDice()) << "the die in the glass";
    EXPECT_EQ(mediator->DiceTint(), mediator->DisabledDiceColor()) << "the waiting die keeps its dim tint";

    // The free roll: the music is silent while the die spins, and comes back once the prize has been shown.
    const float music = Music();
    const int dieLayer = mediator->GachaDice()->GameObject().Layer();
    float spinning = 0.0f;
    ASSERT_NO_FATAL_FAILURE(RollToThePrize(spinning));
    EXPECT_LE(spinning, -79.9f) << "the music is tweened down under the machine's hum";
    EXPECT_NE(mediator->DiceTint(), mediator->DisabledDiceColor()) << "the rolling die is lit";
    // The prize's card stacks on the machine, which stands behind it as it was rather than hiding.
    EXPECT_EQ(dialog->State(), DialogState::Open) << "the Wyrdlot hid under the card";
    EXPECT_EQ(mediator->GachaDice()->GameObject().Layer(), dieLayer) << "going under the card moved the die's layer";
    ASSERT_TRUE(dialog->Content());
    EXPECT_EQ(dialog->Content()->LocalScale(), glm::vec3(1.0f));
    ASSERT_EQ(Play("tap DiceInfoDialog/Content/Frame/Close\nwait Claim\nframes 40\n"), 0) << out_.str();
    // The card hands the prize's die back into the glass, on the layer of the machine's die: the Wyrdlot's own
    // layer changes, as it went under the card and came back on top, leave its dice where they are.
    plat::Ref<IDiceView> prize = mediator->RewardDice();
    ASSERT_TRUE(prize) << "the prize's die stands in the glass until the next roll";
    ASSERT_TRUE(mediator->GachaDice());
    plat::Transform& machine = mediator->GachaDice()->GameObject().Transform();
    plat::Transform& shown = prize->GameObject().Transform();
    EXPECT_EQ(prize->GameObject().Layer(), mediator->GachaDice()->GameObject().Layer());
    EXPECT_EQ(shown.Parent(), machine.Parent());
    EXPECT_EQ(shown.LocalScale(), machine.LocalScale()) << "the die came back at the card's size";
    EXPECT_EQ(shown.LocalPosition(), glm::vec3(0.0f)) << "the die came back off the glass";
    EXPECT_NEAR(Music(), NormalMusic(), 0.01f) << "the music comes back after the prize";
    EXPECT_NEAR(music, NormalMusic(), 0.01f);
    // The back key on the waiting panel claims the bonus: the stored roll is no longer pending.
    ASSERT_TRUE(Record().lastGachaOutput.isPending);
    ASSERT_EQ(Play("key Escape\n"), 0) << out_.str();
    EXPECT_FALSE(Record().lastGachaOutput.isPending) << "the back key claims as the claim button does";
    ASSERT_TRUE(Until([this] { return RollUsable(); }, 900)) << "no next roll";
    EXPECT_TRUE(Open<GachaDialog>()) << "the back key claimed; it did not close the Wyrdlot";

    // A paid roll of shards only: the dialog's meter starts to fill before the prize's card opens.
    std::shared_ptr<GachaRollInfo> roll = mediator->RollInfo();
    ASSERT_TRUE(roll);
    roll->Scripted.clear();
    std::erase_if(roll->Choices, [](const auto& item) { return !item->HasShards(); });
    ASSERT_FALSE(roll->Choices.empty());
    std::vector<std::string> steps;
    plat::Ref<ShardMeterCollectSignal> collects = SceneService<ShardMeterCollectSignal>();
    ASSERT_TRUE(collects);
    collects->AddListener(watcher.Get(), [&](plat::Ref<ITutorialShardMeter> meter) {
        auto* shown = dynamic_cast<ShardMeter*>(meter.Get());
        steps.push_back(shown == dialog->shardMeter.Peek() ? "the Wyrdlot's meter" : "another meter");
        if (Open<DiceInfoDialog>()) steps.push_back("card");
    });
    // ...and its bonus experience is just enough for the next level, which the filled bar then shows.
    ASSERT_TRUE(roll->Bonus);
    const int bonusXp = roll->Bonus->Xp();
    ASSERT_GT(bonusXp, 0);
    plat::Ref<IExperience> experience = SceneService<IExperience>();
    ASSERT_TRUE(experience);
    Record().experience = experience->GetXpRequiredForLevel(Record().playerLevel + 1) - bonusXp;
    const int levelBefore = Record().playerLevel;
    float ignored = 0.0f;
    ASSERT_NO_FATAL_FAILURE(RollToThePrize(ignored));
    steps.push_back("card");

    EXPECT_EQ(steps, (std::vector<std::string>{"the Wyrdlot's meter", "card"}));
    ASSERT_EQ(Record().playerLevel, levelBefore + 1) << "the roll's bonus raises the player";
    ASSERT_EQ(Play("tap DiceInfoDialog/Content/Frame/Close\nwait Claim\nframes 40\ntap Claim\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return static_cast<bool>(Open<LevelUpDialog>()); }, 900))
        << "the bar filled without the level-up it brought";
    watcher->Destroy();
}

}  // namespace
