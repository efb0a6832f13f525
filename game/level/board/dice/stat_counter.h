// The dice arithmetic of the game, shared by every scene: stats and power of dice and teams, power scores, the
// critical chance of a team against a level and the strength a level is balanced to.
#pragma once

#include "game/data/available_dice.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "game/level/core/stat_counter.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class StatCounter : public plat::Object, public IStatCounter {
  public:
    plat::InjectOptional<IInGameSettings> settings;
    plat::Inject<IAvailableDice> availableDice;

    plat::Ref<plat::Promise<>> Ready() const override { return availableDice->Ready(); }
    plat::Ref<IConfigurableLevelStrength> GetLevelStrength(int totalStrength, const DiceViews& dice,
                                                           const Elements* fortunesFavor, float forceMultiplier,
                                                           bool normalized, float levelNormalizer) override;
    float CalculateCriticalChance(int totalStrength, const DiceViews& dice, const Elements* favoured) override;
    float CalculateCriticalChance(int totalStrength, int playerStrength) const;
    int GetAttackValue(const DiceViews& dice, const Elements* favoured, bool normalized) override;
    int GetDefenceValue(const DiceViews& dice, const Elements* favoured, bool normalized) override;
    int GetHealthValue(const DiceViews& dice, const Elements* favoured, bool normalized) override;
    int GetAttackValue(const IDiceProgression& progression, int level, int evolution, bool normalized) override;
    int GetDefenceValue(const IDiceProgression& progression, int level, int evolution, bool normalized) override;
    int GetHealthValue(const IDiceProgression& progression, int level, int evolution, bool normalized) override;
    int GetPowerValue(const plat::Ref<IDiceView>& die, int level, int evolution) override;
    int GetPowerValue(const plat::Ref<IDiceView>& die, const Elements* favoured, bool normalized) override;
    int GetPowerValue(const IDiceProgression& progression, int level, int evolution) override;
    int GetPowerValue(const Dice& dice, const Elements* favoured) override;
    int GetTotalPowerScore(const std::vector<Dice>& collected) override;
    int GetMaxTotalPowerScore() override;

    // attack + defence + health / 10, the last rounded half to even.
    static int Power(int attack, int defence, int health);
};

}  // namespace Harrowdel
