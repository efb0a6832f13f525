// The dialog before a level in the real game against the stand-in server: a returning player presses the open
// level, sees the team, swaps two dice by a drag, pays the energy once however fast Play is tapped, and the level
// starts with that team; a restart keeps the team and the energy. Escape leaves the dialog without paying.
#include <gtest/gtest.h>

#include "game/data/available_dice.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/data/meta_settings.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/meta/prelevel/prelevel_view.h"
#include "platform/text/text_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace {

using namespace Harrowdel;

class Prelevel : public ScenarioGame {
  protected:
    Prelevel() : ScenarioGame("prelevel") {}
    plat::Ref<PrelevelDialog> Dialog() { return Scenes().FindFirst<PrelevelDialog>(); }
    // A returning player on the normal map with the three dice of the first-time flow (knight, wizard, orc) and
    // full energy.
    void ReturnWithTeam(bool orcLeftOut = false) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        SettleOnMap();
        Player& record = Record();
        CountThroughTutorials();
        record.progression.SetProgress(ProgressionMode::Normal, 0);
        const char* team[] = {"Knight", "Wizard", "Orc"};
        for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(PositionOf(team[slot]), slot);
        if (orcLeftOut) record.FindDice("Orc", true)->SetPosition(-1);
        record.energy = 20;
        Save();
        Restart();
    }
    int PositionOf(const std::string& die) {
        auto found = Record().FindDice(die, true);
        return found ? found->Position() : -99;
    }
    void OpenFirstLevel() { ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\n"), 0) << out_.str(); }
};

TEST_F(Prelevel, TheTeamIsEditedPaidForOnceAndKept) {
    ReturnWithTeam();
    OpenFirstLevel();
    Shot("prelevel-open");
    plat::Ref<PrelevelDialog> dialog = Dialog();
    ASSERT_TRUE(dialog && dialog->IsOpen()) << out_.str();
    auto slots = dialog->Slots();
    ASSERT_EQ(slots.size(), 6u);
    ASSERT_TRUE(slots[0]->Dice());
    EXPECT_EQ(slots[0]->Dice()->Name(), "Knight");
    EXPECT_EQ(slots[1]->Dice()->Name(), "Wizard");
    EXPECT_FALSE(slots[0]->Locked());
    EXPECT_TRUE(slots[5]->Locked()) << "a new player has three open slots";
    // Each die stands as its own portrait, not its element's.
    for (auto [slot, portrait] : {std::pair{0, "portrait_knight"}, {1, "portrait_wizard"}, {2, "portrait_orc"}}) {
        const plat::Image* image = slots[slot]->portrait.Get();
        ASSERT_TRUE(image && image->Sprite()) << portrait;
        EXPECT_NE(image->Sprite()->name.find(portrait), std::string::npos) << image->Sprite()->name;
    }

    // A drag of the knight onto the wizard swaps them in the record. The die areas are gathered under one parent
    // while the dialog shows, so the drag goes from place to place.
    ASSERT_TRUE(slots[0]->diceContainer && slots[0]->diceContainer->Parent());
    EXPECT_EQ(slots[0]->diceContainer->Parent()->GameObject().Name(), "Portraits") << "the die areas are flattened";
    ASSERT_EQ(Play("drag Slot1 Slot2 0.2\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(PositionOf("Knight"), 1);
    EXPECT_EQ(PositionOf("Wizard"), 0);
    EXPECT_EQ(dialog->Slots()[0]->Dice()->Name(), "Wizard");
    Shot("prelevel-swapped");

    const int energy = Record().energy;
    const int cost = Root().GetInstance<IMetaRecorder>()->LevelEnergyCost();
    ASSERT_GT(cost, 0);
    // Two taps in one go: one payment, one level.
    plat::Ref<plat::Button> start = dialog->StartGameButton();
    ASSERT_EQ(Play("tap Play\n"), 0) << out_.str();
    if (start) start->onClick.Dispatch();  // a second tap on its way
    ASSERT_EQ(Play("wait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, energy - cost);
    const auto& dice = Root().GetInstance<IMetaRecorder>()->LevelParameters()->Dice();
    ASSERT_EQ(dice.size(), 3u);
    EXPECT_EQ(dice[0].Type(), "Wizard") << "the level plays the edited team, slot by slot";

    Restart();
    EXPECT_EQ(PositionOf("Knight"), 1);
    EXPECT_EQ(PositionOf("Wizard"), 0);
    EXPECT_GE(Record().energy, energy - cost);
    EXPECT_LT(Record().energy, energy);
}

TEST_F(Prelevel, SwappedDiceBendAwayFromEachOtherByTheSameMeasureNearOrFar) {
    ReturnWithTeam();
    OpenFirstLevel();
    plat::Ref<PrelevelDialog> dialog = Dialog();
    ASSERT_TRUE(dialog && dialog->IsOpen()) << out_.str();
    // The widest distance of the first slot's portrait from the straight line of its swap, while it travels.
    auto widest = [&](const char* to, int slot) {
        auto slots = dialog->Slots();
        const glm::vec2 across = glm::normalize(
            glm::vec2(slots[slot]->Body()->Transform().Position() - slots[0]->Body()->Transform().Position()));
        EXPECT_EQ(Play(std::string("drag Slot1 ") + to + " 0.2\n"), 0) << out_.str();
        std::vector<glm::vec2> path;
        for (int frame = 0; frame < 40; ++frame) {
            EXPECT_EQ(Play("frames 1\n"), 0) << out_.str();
            path.push_back(glm::vec2(slots[0]->Body()->Transform().Position()));
            if (frame == 8 && slot == 2) Shot("prelevel-swap-midway");
        }
        float most = 0.0f;
        for (const glm::vec2& at : path) {
            const glm::vec2 off = at - path.front();
            most = std::max(most, std::abs(off.x * across.y - off.y * across.x));
        }
        EXPECT_EQ(Play("frames 60\n"), 0) << out_.str();
        return most;
    };
    const float die = dialog->Slots()[0]->Dice()->GameObject().Transform().LossyScale().x;
    const float near = widest("Slot2", 1);
    const float far = widest("Slot3", 2);
    EXPECT_EQ(PositionOf("Orc"), 0) << "both swaps were made";
    // Three quarters of a die to the side, a little more where the curve swings between its bends.
    EXPECT_GT(near, 0.7f * die);
    EXPECT_LT(near, 0.9f * die);
    EXPECT_NEAR(far, near, 0.05f * die) << "twice as far apart, the same bend";
}

TEST_F(Prelevel, AnOwnedDieLeftOutBesideACritterAsksBeforePaying) {
    ReturnWithTeam(true);
    const int energy = Record().energy;
    OpenFirstLevel();
    ASSERT_TRUE(Dialog() && !Dialog()->Slots()[2]->Dice()->Unique()) << "the orc's place shows a critter";
    ASSERT_EQ(Play("tap Play\nwait \"Are you sure?\"\nframes 30\n"), 0) << out_.str();
    Shot("prelevel-critter-warning");
    ASSERT_EQ(Play("tap No\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, energy) << "no costs nothing";
    EXPECT_TRUE(Dialog() && Dialog()->IsOpen());
    ASSERT_EQ(Play("tap Play\nwait \"Are you sure?\"\nframes 30\ntap Yes\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_LT(Record().energy, energy) << "yes pays and the level starts";
}

// A level that lets only its favoured element play: opening its dialog takes the dice of the other elements out of
// the saved team, and they stay out after the dialog closes.
TEST_F(Prelevel, OpeningTakesTheDiceALevelBarsOutOfTheSavedTeam) {
    ReturnWithTeam();
    auto catalogue = Root().GetInstance<IAvailableDice>();
    ASSERT_EQ(catalogue->Element("Knight"), ElementType::Earth);
    ASSERT_EQ(catalogue->Element("Wizard"), ElementType::Air);
    auto earth = std::make_shared<FortunesFavor>();
    earth->earth = true;
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> level;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        if (each && !level) {
            episode = plat::Ref<IEpisode>(each);
            level = each->Levels().front();
        }
    ASSERT_TRUE(level);
    Root().GetInstance<IMetaRecorder>()->SelectLevel(LevelType::Sagamap, level, nullptr, 0, episode);
    PrelevelOptions options("1", level, plat::New<DefaultDicePositioner>(), nullptr, LevelType::Sagamap,
                            ResourceSink::PLAY, std::shared_ptr<const IFortunesFavor>(earth));
    options.BlockNonFavoredElements = true;
    auto prelevel = SceneService<IPrelevelDialog>();
    ASSERT_TRUE(prelevel);
    prelevel->DirectOpen(options);
    ASSERT_EQ(Play("wait PrelevelDialog\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(PositionOf("Knight"), 0);
    EXPECT_EQ(PositionOf("Wizard"), -1) << "the air die plays an earth level";
    EXPECT_EQ(PositionOf("Orc"), 2);
    EXPECT_FALSE(Dialog()->Slots()[1]->Dice()->Unique()) << "its place shows a critter";
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(PositionOf("Wizard"), -1);
}

TEST_F(Prelevel, EscapeLeavesTheDialogWithoutPaying) {
    ReturnWithTeam();
    const int energy = Record().energy;
    OpenFirstLevel();
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    plat::Ref<PrelevelDialog> dialog = Dialog();
    EXPECT_TRUE(!dialog || !dialog->IsOpen());
    EXPECT_EQ(Record().energy, energy);
    // The map takes presses again: the same level opens the dialog a second time.
    OpenFirstLevel();
    EXPECT_TRUE(Dialog() && Dialog()->IsOpen()) << out_.str();
}

// Past the first episodes the recommended power runs to four digits (1140 at the fen's first level): it and the
// team's power each stand on one line, whole.
TEST_F(Prelevel, FourDigitPowersStandOnOneLine) {
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 20), "") << out_.str();
    SettleOnMap();
    ASSERT_EQ(Play("tap \"21\"\nwait PrelevelDialog\nframes 60\n"), 0) << out_.str();
    ASSERT_TRUE(Dialog());
    int checked = 0;
    for (const plat::Ref<plat::Text>& text : Dialog()->GameObject().GetComponentsInChildren<plat::Text>()) {
        const plat::Transform* parent = text->Transform().Parent();
        const std::string holder = parent ? parent->GameObject().Name() : "";
        if (text->GameObject().Name() != "Value" || (holder != "Difficulty" && holder != "Team")) continue;
        ++checked;
        const plat::TextLayout* layout = text->Layout();
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->lines.size(), 1u) << holder << " \"" << text->Content() << "\" wraps";
        EXPECT_FALSE(layout->truncated) << holder << " \"" << text->Content() << "\" is cut";
        if (holder == "Difficulty") EXPECT_GE(text->Content().size(), 4u) << "a four-digit recommendation";
    }
    EXPECT_EQ(checked, 2);
}

// A player who plays on comes to the first episode's levels with the first three dice one level up and, once the
// player level opens the fourth slot, the sea serpent beside them: each of its levels recommends no more power than
// that team brings (so that the dialog does not warn every time), and from the third level on at least half of it.
TEST_F(Prelevel, TheFirstEpisodeRecommendsWhatAPlayerWhoPlaysOnBrings) {
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 10), "") << out_.str();
    SettleOnMap();
    Player& record = Record();
    record.playerLevel = 3;
    for (const char* name : {"Knight", "Wizard", "Orc"})
        if (auto die = record.FindDice(name, true)) die->SetLevel(2);
    if (auto serpent = record.FindDice("SeaSerpent", false)) {
        serpent->SetEvolution(1);
        serpent->SetPositions({3});
    }
    Save();
    Restart();
    SettleOnMap();
    const float limit =
        std::get<0>(Root().GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>()->Result())->UnderpoweredTeamLimit();
    ASSERT_GT(limit, 0.0f);
    plat::Ref<IEpisode> episode;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        if (each && !episode) episode = plat::Ref<IEpisode>(each);
    ASSERT_TRUE(episode);
    int index = 0;
    for (const plat::Ref<LevelMeta>& level : episode->Levels()) {
        ++index;
        Root().GetInstance<IMetaRecorder>()->SelectLevel(LevelType::Sagamap, level, nullptr, 0, episode);
        PrelevelOptions options(std::to_string(index), level, plat::New<DefaultDicePositioner>(), nullptr,
                                LevelType::Sagamap, ResourceSink::PLAY, std::shared_ptr<const IFortunesFavor>());
        SceneService<IPrelevelDialog>()->DirectOpen(options);
        ASSERT_EQ(Play("wait PrelevelDialog\nframes 60\n"), 0) << out_.str();
        plat::Ref<LevelDifficultySelector> selected = Dialog() ? Dialog()->SelectedDifficulty() : nullptr;
        ASSERT_TRUE(selected) << level->LevelName();
        const int team = selected->TeamPower(), recommended = selected->Recommended();
        EXPECT_GE(static_cast<float>(team), limit * static_cast<float>(recommended))
            << level->LevelName() << ": a team of " << team << " is warned against " << recommended;
        if (index >= 3) EXPECT_GE(2 * recommended, team) << level->LevelName() << " recommends " << recommended;
        ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    }
    EXPECT_GE(index, 10);
}

}  // namespace
