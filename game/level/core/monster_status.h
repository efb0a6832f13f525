// A buff or debuff on a monster: it changes the monster's attack strength and shows a number on its indicator.
#pragma once

#include <string>

namespace Harrowdel {

class IMonsterStatus {
  public:
    virtual ~IMonsterStatus() = default;
    virtual bool IsBuff() const = 0;
    virtual const std::string& Name() const = 0;
    // The amount the monster's status indicator adds up.
    virtual int IndicatorNumber() const = 0;
    virtual int ModifyAttackStrength(int value) const = 0;
};

}  // namespace Harrowdel
