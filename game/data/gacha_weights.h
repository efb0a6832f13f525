// What the gacha draws by weight: any weighted item, and the bonus that comes with every roll.
#pragma once

namespace Harrowdel {

// An item of a weighted draw: its relative chance among the items of its list.
class IHasWeight {
  public:
    virtual ~IHasWeight() = default;
    virtual int Weight() const = 0;
};

// The gold and experience that come with a roll, whatever it draws; drawn by weight from the bonus tiers that the
// player's level has reached.
class IGachaBonus : public IHasWeight {
  public:
    virtual int Gold() const = 0;
    virtual int Xp() const = 0;
};

}  // namespace Harrowdel
