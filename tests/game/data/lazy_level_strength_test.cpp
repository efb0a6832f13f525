// The strength of a level whose parameters carry none: every figure is asked of the stat counter on each read, over
// the level's dice list as it is then, with no favoured elements, and the level record's force sets the critical
// chance's opposing strength and the recommended team power.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {
namespace {

// Answers with the number of dice it is shown and notes what it was asked.
class CountingStats : public plat::Object, public IStatCounter {
  public:
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    plat::Ref<IConfigurableLevelStrength> GetLevelStrength(int, const DiceViews&, const Elements*, float, bool,
                                                           float) override {
        return {};
    }
    float CalculateCriticalChance(int totalStrength, const DiceViews& dice, const Elements* favoured) override {
        strengths.push_back(totalStrength);
        Note(favoured, false);
        return float(dice.size()) / 100.0f;
    }
    int GetAttackValue(const DiceViews& dice, const Elements* favoured, bool normalized) override {
        Note(favoured, normalized);
        return int(dice.size()) * 10;
    }
    int GetDefenceValue(const DiceViews& dice, const Elements* favoured, bool normalized) override {
        Note(favoured, normalized);
        return int(dice.size()) * 2;
    }
    int GetHealthValue(const DiceViews& dice, const Elements* favoured, bool normalized) override {
        Note(favoured, normalized);
        return int(dice.size()) * 40;
    }
    int GetAttackValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetDefenceValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetHealthValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetPowerValue(const plat::Ref<IDiceView>&, int, int) override { return 0; }
    int GetPowerValue(const plat::Ref<IDiceView>&, const Elements* favoured, bool normalized) override {
        Note(favoured, normalized);
        return 7;
    }
    int GetPowerValue(const IDiceProgression&, int, int) override { return 0; }
    int GetPowerValue(const Dice&, const Elements*) override { return 0; }
    int GetTotalPowerScore(const std::vector<Dice>&) override { return 0; }
    int GetMaxTotalPowerScore() override { return 0; }

    void Note(const Elements* favoured, bool normalized) {
        if (!favoured || !favoured->empty() || normalized) misuses.push_back("favoured or normalized");
    }
    std::vector<int> strengths;
    std::vector<std::string> misuses;
};

// A recorder that has selected the level and nothing else.
class SelectedOnly : public plat::Object, public IMetaRecorder {
  public:
    plat::Event<const Harrowdel::SelectedLevel&>& LevelSelected() override { return selectedEvent; }
    plat::Event<const LevelResult&>& LevelCompleted() override { return completed; }
    const std::vector<LevelResult>& LevelResults() const override { return results; }
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevel() const override { return selected; }
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevelPrevious() const override { return selected; }
    plat::Ref<ILevelParameters> LevelParameters() const override { return {}; }
    int LevelEnergyCost() const override { return 0; }
    int MetaSceneVisitedCount() const override { return 0; }
    bool IsEnteringLevel() const override { return false; }
    void SetIsEnteringLevel(bool) override {}
    bool HasShownHelpDialog() const override { return false; }
    void SetHasShownHelpDialog(bool) override {}
    bool IsReturningFromEndFlow() const override { return false; }
    void SetIsReturningFromEndFlow(bool) override {}
    void SelectLevel(LevelType, plat::Ref<LevelMeta>, plat::Ref<ILevelParameters>, int, plat::Ref<IEpisode>) override {}
    void SelectNextLevel() override {}
    void RecordResult(bool, bool) override {}
    void GoToNextLevel(Progression*) override {}

    plat::Event<const Harrowdel::SelectedLevel&> selectedEvent;
    plat::Event<const LevelResult&> completed;
    std::vector<LevelResult> results;
    std::optional<Harrowdel::SelectedLevel> selected;
};

TEST(LazyLevelStrengthTest, EveryReadAsksTheStatCounterAboutTheDiceAsTheyAreThen) {
    auto stats = plat::New<CountingStats>();
    auto recorder = plat::New<SelectedOnly>();
    auto level = plat::New<LevelMeta>();
    level->forceMultiplier = 1.25f;
    recorder->selected = Harrowdel::SelectedLevel{nullptr, level, LevelType::Sagamap};
    auto dice = std::make_shared<IStatCounter::DiceViews>();
    auto strength =
        plat::New<LazyLevelStrength>(plat::Ref<IMetaRecorder>(recorder), plat::Ref<IStatCounter>(stats), dice);
    EXPECT_EQ(strength->Attack(), 0) << "no dice in the tray yet";
    // The tray fills the shared list after the strength was made.
    dice->resize(3);
    EXPECT_EQ(strength->Attack(), 30);
    EXPECT_EQ(strength->Defence(), 6);
    EXPECT_EQ(strength->Health(), 120);
    EXPECT_EQ(strength->TeamPower(), 21);
    EXPECT_FLOAT_EQ(strength->CriticalChance(), 0.03f);
    EXPECT_TRUE(stats->misuses.empty()) << "the figures are the dice's own, favoured by nothing";
    EXPECT_EQ(strength->TitanHitPoints(), 0);

    // The force of the level record: the critical chance is weighed against its strength rounded up, the
    // recommended power is thirty a unit of force with halves to even.
    struct Case {
        float force;
        int opposing, recommended;
    };
    for (Case c : {Case{1.25f, 13, 38}, Case{0.15f, 2, 4}, Case{0.25f, 3, 8}, Case{2.0f, 20, 60}}) {
        level->forceMultiplier = c.force;
        stats->strengths.clear();
        strength->CriticalChance();
        ASSERT_EQ(stats->strengths.size(), 1u);
        EXPECT_EQ(stats->strengths[0], c.opposing) << c.force;
        EXPECT_EQ(strength->RecommendedTeamPower(), c.recommended) << c.force;
        EXPECT_FLOAT_EQ(strength->MonsterForceMultiplier(), c.force);
    }
}

}  // namespace
}  // namespace Harrowdel
