// What the player modifications need of the meta scene's resource bars: the gold and diamond displays, the energy
// display and the experience display.
// TODO(hud): these belong to the level views and HUD once that area exists; only what the modifications use is here.
#pragma once

#include "game/player/experience.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ISingleResource {
  public:
    virtual ~ISingleResource() = default;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual void Change(int delta) = 0;
};

class IEnergyContainer {
  public:
    virtual ~IEnergyContainer() = default;
    virtual void SetEnergy(int value) = 0;
};

class IXpContainer {
  public:
    virtual ~IXpContainer() = default;
    virtual int Xp() const = 0;
    virtual void SetXp(int xp) = 0;
    virtual plat::Ref<IExperience> Experience() const = 0;
};

class IResourceContainer {
  public:
    virtual ~IResourceContainer() = default;
    virtual plat::Ref<ISingleResource> Gold() const = 0;
    virtual plat::Ref<ISingleResource> Diamonds() const = 0;
    virtual plat::Ref<IEnergyContainer> EnergyContainer() const = 0;
    virtual plat::Ref<IXpContainer> XpContainer() const = 0;
};

}  // namespace Harrowdel
