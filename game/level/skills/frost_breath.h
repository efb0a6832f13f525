// Frost breath: a band of frost blown across the front of the board and driven back row by row. Each row takes a
// full area attack centred on the band's first tile and may freeze the monsters of the band; the third row ends it.
#pragma once

#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class IFrostBreath : public virtual IAreaAttack {
  public:
    virtual int AreaWidth() const = 0;
    // Rows shown in the preview; the breath itself always covers three.
    virtual int AreaHeight() const = 0;
};

class IFrostBreathLevel {
  public:
    virtual ~IFrostBreathLevel() = default;
    virtual bool Stun() const = 0;
};

struct FrostBreathLevel : AreaAttackLevel, virtual IFrostBreathLevel {
    bool Stun() const override { return stun; }
    bool stun = false;
};
using FrostBreathLevelWrapper = kestrel::util::RListWrapper<FrostBreathLevel>;

class FrostBreath : public AreaAttackOf<FrostBreathLevel>, public virtual IFrostBreath {
  public:
    std::string TextName() const override { return "FrostBreath"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    int AreaWidth() const override { return areaWidth; }
    int AreaHeight() const override { return areaHeight; }

    int areaWidth = 1;
    int areaHeight = 1;
};

class FrostBreathExecutor : public AreaAttackExecutor<IFrostBreath> {
  public:
    static constexpr int kRows = 3;

    // The first column of the band for an aimed column: moved left as far as the board needs.
    int BandStart(int column) const;

  protected:
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void ExecuteSkill() override;
    // Breathes the row of the cell, from the die (the front row) or from the tiles of the row before it.
    void DamageNextRow(Coordinate cell, const plat::Ref<IDiceView>& die);
    // One row's attack and freeze at its damage moment, then the next row.
    void FrostAttack(const plat::Ref<IEffector>& effector, const plat::Ref<ITileView>& tile, bool cascade);
};

}  // namespace Harrowdel
