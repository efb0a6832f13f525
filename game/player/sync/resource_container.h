// What the player modifications need of the meta scene's resource bars: the gold and diamond displays, the energy
// display and the experience display.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "game/player/experience.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// Experience an experience bar holds back from its display until a fill counts it in.
struct XpModifier;

class ISingleResource {
  public:
    virtual ~ISingleResource() = default;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual void Change(int delta) = 0;
    // A gain shown arriving from a world point; settles once it has. A counter without a presentation counts up.
    virtual plat::Ref<plat::Promise<>> AddFrom(int delta, glm::vec3 origin);
};

// Raised whenever the player's wallet changed outside the counters' own animations.
class ResourcesChangedSignal : public plat::Signal<> {};

// Carries the player's new energy after it changed outside the energy bar (the fortune teller, the energy shop).
class EnergyChangedSignal : public plat::Signal<int> {};

class IEnergyContainer {
  public:
    virtual ~IEnergyContainer() = default;
    virtual void SetEnergy(int value) = 0;
    // The energy with its maximum; a bar that shows no maximum shows the energy.
    virtual void SetValues(int current, int max) { SetEnergy(current); }
    // Slides the bar in or out; settles once it is there. A bar that does not move settles at once.
    virtual plat::Ref<plat::Promise<>> SetVisibility(bool visible, bool instant);
    // Shows energy the record holds already arriving from a world point, then runs onComplete; settles with it. A
    // bar without a presentation completes at once.
    virtual plat::Ref<plat::Promise<>> AddEnergy(int amount, glm::vec3 origin, std::function<void()> onComplete);
    // While on, the bar's "+" is hidden and its shop button takes no taps. A bar without them ignores it.
    virtual void SetTutorialMode(bool on) {}
    // Whether the bar's shop button takes taps. A bar without one ignores it.
    virtual void SetButtonInteractable(bool interactable) {}
};

class IXpContainer {
  public:
    virtual ~IXpContainer() = default;
    virtual int Xp() const = 0;
    virtual void SetXp(int xp) = 0;
    virtual plat::Ref<IExperience> Experience() const = 0;
    // Holds experience that the record holds already back from the display until CollectHeld counts it in. A bar
    // without a presentation holds nothing back.
    virtual std::shared_ptr<XpModifier> HoldBack(int amount) { return nullptr; }
    // Counts held experience into the display, flying in from a world point, then shows the level-up that the
    // experience brought, if any; settles once it has. A bar without a presentation settles at once.
    virtual plat::Ref<plat::Promise<>> CollectHeld(std::shared_ptr<XpModifier> modifier, glm::vec3 origin,
                                                   ExperienceLevelUpInfo levelUp);
};

class IResourceContainer {
  public:
    virtual ~IResourceContainer() = default;
    virtual plat::Ref<ISingleResource> Gold() const = 0;
    virtual plat::Ref<ISingleResource> Diamonds() const = 0;
    virtual plat::Ref<IEnergyContainer> EnergyContainer() const = 0;
    virtual plat::Ref<IXpContainer> XpContainer() const = 0;
    // Whether the bars take taps; bars that take none ignore it.
    virtual void SetInteractable(bool interactable) {}
    // While blocked the bars take no taps, whatever SetInteractable asks; a block also switches them off, and
    // lifting it leaves them off until they are switched on again.
    virtual void SetBlockInteraction(bool block) {}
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
