// The meta tutorials' executors: what the controller asks of a running one (its routine, whether it is done, the
// progress it needs, whether it holds the start-up and the resource bar, and the admission callback through which
// it asks to own the screen), the base every meta script derives from, and the base of the scripts that point at
// one main-menu button until it is pressed.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "framework/engine/level_kinds.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/highlight/highlighter.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/meta/meta_tutorial.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "game/tutorials/tutorial_executor.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

class IMetaTutorialExecutor;

// Whether the value meets the requirement: off always; on, it must equal the level (exact) or reach it.
bool IsRequirementMet(const IRequireProgress& requirement, int value);

// The executor's request to become the active tutorial; answers whether it was admitted.
using MetaTutorialTriggered = std::function<bool(const plat::Ref<IMetaTutorialExecutor>&)>;

class IMetaTutorialExecutor : public virtual ITutorialExecutor {
  public:
    // Handed over before Activate. A tutorial that is not force-shown asks for admission at once.
    virtual void SetOnTriggered(MetaTutorialTriggered onTriggered) = 0;
    virtual ::Harrowdel::RequireProgress RequireProgress() const = 0;
    virtual ::Harrowdel::RequireProgress RequirePlayerLevel() const = 0;
    // While this tutorial is the active one and not done, the rest of the meta start-up waits.
    virtual bool BlockStartup() const = 0;
    // While this tutorial is the active one, the resource bar takes no touches.
    virtual bool BlockResources() const = 0;
    // While this tutorial is the active one, the back press in a die's info card presses its level-up button.
    virtual bool BackPressesLevelUp() const { return false; }
};

// The copy of a record's requirement.
inline ::Harrowdel::RequireProgress CopyRequirement(const IRequireProgress& from) {
    ::Harrowdel::RequireProgress copy;
    copy.require = from.Require();
    copy.requireExactly = from.RequireExactly();
    copy.requireAtLevel = from.RequireAtLevel();
    copy.requireMode = from.RequireMode();
    return copy;
}

template <class T>
class MetaTutorialExecutor : public TutorialExecutor<T>, public virtual IMetaTutorialExecutor {
  public:
    // The synced player record; absent in a game without a player loader.
    plat::InjectOptional<plat::Promise<SyncedPlayer>> playerPromise;

    void SetOnTriggered(MetaTutorialTriggered onTriggered) final {
        onTriggered_ = std::move(onTriggered);
        if (this->Tutorial() && !this->Tutorial()->ForceShow()) Trigger();
    }
    bool BlockResources() const override { return false; }
    bool BlockStartup() const override { return false; }
    ::Harrowdel::RequireProgress RequireProgress() const override {
        return this->Tutorial() ? CopyRequirement(this->Tutorial()->RequireProgress()) : ::Harrowdel::RequireProgress{};
    }
    ::Harrowdel::RequireProgress RequirePlayerLevel() const override {
        return this->Tutorial() ? CopyRequirement(this->Tutorial()->RequirePlayerLevel())
                                : ::Harrowdel::RequireProgress{};
    }
    float HandDelay() override { return this->Tutorial() ? this->Tutorial()->HandDelay() : 0.0f; }
    // Done once; the name joins the player's completed tutorials (once) as soon as the record is at hand. The next
    // save of the record carries it.
    void Complete() override {
        TutorialExecutor<T>::Complete();
        if (!playerPromise.Get()) return;
        playerPromise->Then(this, [this](const SyncedPlayer& synced) {
            if (!synced || !synced->Data() || !this->Tutorial()) return;
            auto& completed = synced->Data()->completedTutorials;
            const std::string& name = this->Tutorial()->TutorialName();
            if (std::ranges::find(completed, name) == completed.end()) completed.push_back(name);
        });
    }

  protected:
    // Asks the controller for the screen; false when another tutorial owns it.
    bool Trigger() { return onTriggered_ && onTriggered_(plat::Ref<IMetaTutorialExecutor>(this)); }
    // The player record, once loaded.
    std::shared_ptr<Player> PlayerData() const {
        if (!playerPromise.Get() || !playerPromise->IsResolved()) return nullptr;
        const SyncedPlayer& synced = std::get<0>(playerPromise->Result());
        return synced ? synced->Data() : nullptr;
    }

  private:
    MetaTutorialTriggered onTriggered_;
};

// The scripts that point at one main-menu button from the exact progress at which its feature unlocks, and end
// when the player presses it. A subclass names the button and the unlock level.
template <class T>
class MetaButtonTutorialExecutor : public MetaTutorialExecutor<T> {
  public:
    plat::Inject<IHighlighter> highlighter;
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::Inject<IMetaUICanvas> metaCanvas;

    // The feature's unlock level and its mode; a negative level never unlocks.
    virtual ProgressRequirement RequireLevel() = 0;
    // The button taught, or empty.
    virtual plat::Ref<plat::Button> TutorialButton() = 0;

    ::Harrowdel::RequireProgress RequireProgress() const override {
        ProgressRequirement level = const_cast<MetaButtonTutorialExecutor*>(this)->RequireLevel();
        return ::Harrowdel::RequireProgress(true, level.level, level.mode);
    }
    bool CanActivate() override { return true; }
    plat::GameObject* HandTarget() override { return HighlightObject(); }
    virtual plat::Transform* ScrollToObject() {
        plat::Ref<plat::Button> button = TutorialButton();
        return button ? &button->GameObject().Transform() : nullptr;
    }
    virtual plat::GameObject* HighlightObject() {
        plat::Ref<plat::Button> button = TutorialButton();
        return button ? &button->GameObject() : nullptr;
    }
    virtual plat::Ref<plat::Promise<>> Scroll() { return ScrollMenuTo(*metaCanvas, ScrollToObject()); }

  protected:
    plat::Routine DoActivate() override {
        Tutor();
        co_return;
    }
    virtual void Tutor();
    virtual void OnButton();

  private:
    plat::Ref<plat::Button> button_;
};

}  // namespace Harrowdel

namespace Harrowdel {

template <class T>
void MetaButtonTutorialExecutor<T>::Tutor() {
    button_ = TutorialButton();
    if (button_) button_->SetEnabled(false);
    metaCanvas->SetInteractable(false);
    // The strip itself stays open to touches: only the taught entry will take one.
    SetMenuContentsInteractable(*metaCanvas, true);
    Scroll()->Then(this, [this] {
        Raise(*highlighter, this->Tutorial()->Dim(), {ObjectRef(HighlightObject()), PopDownObject(*this->popDownText)})
            ->Then(this, [this] {
                this->Show(true)->Then(this, [this] {
                    if (!button_) {
                        OnButton();
                        return;
                    }
                    button_->SetInteractable(true);
                    button_->SetEnabled(true);
                    button_->onClick.AddListener(this, &MetaButtonTutorialExecutor::OnButton);
                });
            });
    });
}

template <class T>
void MetaButtonTutorialExecutor<T>::OnButton() {
    if (button_) button_->onClick.RemoveListener(this, &MetaButtonTutorialExecutor::OnButton);
    highlighter->Unhighlight(0.0f);
    metaCanvas->SetInteractable(true);
    this->HideAndComplete();
}

}  // namespace Harrowdel
