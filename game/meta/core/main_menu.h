// The main-menu strip's entries as the meta scene's areas see them: an entry that unlocks with progress, its pulsing
// badge, and the list of the strip's entries. The strip itself and its canvas are the meta shell's.
#pragma once

#include "framework/engine/component.h"
#include "framework/util/tween_lib.h"
#include "game/data/feature_records.h"
#include "game/localization/lang.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

// A menu entry that unlocks with progress: locked, it shows a lock and the requirement and takes no taps.
class IUnlockableFeature {
  public:
    virtual ~IUnlockableFeature() = default;
    virtual void SetUnlocked(bool unlocked, const ProgressRequirement& requirement) = 0;
    virtual bool Unlocked() const = 0;
    virtual plat::Event<>& OnUnlocked() = 0;
};

class UnlockableFeature : public kestrel::engine::EngineComponent, public virtual IUnlockableFeature {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> lockBadge;
    plat::Ref<plat::Text> lockedText;
    // Whether a screen stands behind the entry. An entry whose screen is still to come keeps its place and its lock
    // but takes no taps, also once unlocked.
    bool opensScreen = false;
    plat::InjectOptional<ILang> Lang;

    void SetUnlocked(bool unlocked, const ProgressRequirement& requirement) override;
    bool Unlocked() const override { return unlocked_; }
    plat::Event<>& OnUnlocked() override { return unlockedEvent_; }

  private:
    bool unlocked_ = false;
    plat::Event<> unlockedEvent_;
};

// An entry of the main-menu strip: its lock is the `UnlockableFeature` on or under it.
class IMainMenuElement {
  public:
    virtual ~IMainMenuElement() = default;
    virtual IUnlockableFeature* Unlockable() = 0;
};

// The pulsing badge on a menu entry. The count is not shown.
class IHudNotification {
  public:
    virtual ~IHudNotification() = default;
    virtual void Notify(bool notify) = 0;
    virtual void Notify(bool notify, int count) = 0;
};

class HudNotification : public kestrel::engine::EngineComponent, public virtual IHudNotification {
  public:
    kestrel::util::TweenPulser pulser;
    plat::Ref<plat::GameObject> animationContainer;

    bool NotificationActive() const { return notificationActive_; }
    void Notify(bool notify) override { Notify(notify, 0); }
    void Notify(bool notify, int count) override;

  private:
    bool notificationActive_ = false;
};

// The main menu's entries; an entry that the menu does not show yet is left unset.
class IMainMenuContents {
  public:
    virtual ~IMainMenuContents() = default;
    virtual IUnlockableFeature* CalendarButton() const = 0;
    virtual IUnlockableFeature* DiceMenuUI() const = 0;
    virtual IUnlockableFeature* EventsMenuUI() const = 0;
    virtual IUnlockableFeature* AdventureMenuUI() const = 0;
    virtual IUnlockableFeature* Tournament() const = 0;
    virtual IUnlockableFeature* FortuneTeller() const = 0;
    virtual IUnlockableFeature* JournalButton() const = 0;
    virtual IUnlockableFeature* QuestsMenuUI() const = 0;
    virtual IUnlockableFeature* ShopMenuUI() const = 0;
    virtual IUnlockableFeature* BulletinMenuUI() const = 0;
    virtual IUnlockableFeature* GuildMenuUi() const = 0;
    virtual IUnlockableFeature* PlayerProfileButton() const = 0;
    virtual IUnlockableFeature* PatrolDecoration() const = 0;
    virtual int PatrolCount() const = 0;
    virtual IUnlockableFeature* PatrolMenuUI(int index) const = 0;
};

}  // namespace Harrowdel
