// What the player modifications need of the meta scene's resource bars: the gold and diamond displays, the energy
// display and the experience display.
#pragma once

#include "game/player/experience.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ISingleResource {
  public:
    virtual ~ISingleResource() = default;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual void Change(int delta) = 0;
};

// Raised whenever the player's wallet changed outside the counters' own animations.
class ResourcesChangedSignal : public plat::Signal<> {};

// Carries the player's new energy after it changed outside the energy bar (the fortune teller, the energy shop).
class EnergyChangedSignal : public plat::Signal<int> {};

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

// The resource panel of the scene loaded now. Each scene's context stores its panel here when it binds it; services
// that outlive a scene reach it through the root's provider. Nothing once the panel's object is destroyed.
class BoundResourceContainer {
  public:
    static plat::Ref<IResourceContainer> Get() {
        plat::Ref<IResourceContainer>& slot = Slot();
        if (!slot) slot = nullptr;
        return slot;
    }
    static void Set(plat::Ref<IResourceContainer> panel) { Slot() = std::move(panel); }

  private:
    static plat::Ref<IResourceContainer>& Slot() {
        static plat::Ref<IResourceContainer> slot;
        return slot;
    }
};

}  // namespace Harrowdel
