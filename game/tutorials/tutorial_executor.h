// The base of every tutorial executor, in the level and on the meta screens: the record's text box shown and
// hidden through one chain of transitions, so that no two overlap; a pointing hand made from a template and waved
// at a target; and a completion flag set once.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/layers.h"
#include "game/data/executor.h"
#include "game/popdown/pop_down_text.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class ITutorialExecutor : public virtual IExecutor {
  public:
    virtual bool Completed() const = 0;
    // Runs the tutorial's start as a frame-stepped routine.
    virtual plat::Routine Activate() = 0;
    virtual plat::Ref<ITutorial> TutorialBase() const = 0;
    virtual void Complete() = 0;
    virtual bool CanActivate() = 0;
};

namespace tutorial_detail {
// A copy of the hand template, put on the layer (or the template's own), under the target when it asks for that.
plat::Ref<TutorialHand> MakeHand(const plat::Ref<TutorialHand>& handTemplate, plat::GameObject& target,
                                 const Layer* layer);
// Stops the hand and destroys its object.
void DestroyHand(const plat::Ref<ITutorialHand>& hand);
plat::GameObject* ObjectOf(const plat::Ref<IPopDownTextContent>& content);
}  // namespace tutorial_detail

using ContentPromise = PopDownTextPromise;

template <class T>
class TutorialExecutor : public AbstractExecutor<T>, public virtual ITutorialExecutor {
  public:
    plat::Inject<IPopDownText> popDownText;

    TutorialExecutor() {
        activeAnimation_ = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
        activeAnimation_->Resolve(plat::Ref<IPopDownTextContent>());
    }

    const plat::Ref<T>& Tutorial() const { return this->TypeExecutable(); }
    bool Visible() const { return visible_; }
    bool ShouldBeVisible() const { return shouldBeVisible_; }
    const plat::Ref<IPopDownTextContent>& Content() const { return content_; }
    const plat::Ref<ITutorialHand>& Hand() const { return hand_; }
    const plat::Ref<ContentPromise>& ActiveAnimation() const { return activeAnimation_; }

    bool Completed() const override { return completed_; }
    plat::Routine Activate() override { return RunActivate(); }
    plat::Ref<ITutorial> TutorialBase() const override { return plat::Ref<ITutorial>(Tutorial()); }
    void Complete() override {
        if (completed_) return;
        completed_ = true;
        DoComplete();
    }
    bool CanActivate() override { return true; }

    virtual float HandDelay() { return 0.0f; }
    virtual const Layer* HandLayer() { return Tutorial() ? Tutorial()->HandLayer() : nullptr; }
    // The object a hand points at, or null.
    virtual plat::GameObject* HandTarget() { return nullptr; }
    virtual plat::Ref<TutorialHand> HandPrefab() { return Tutorial() ? Tutorial()->Hand() : plat::Ref<TutorialHand>(); }

    // Asks for the record's texts to be shown or hidden; resolves when the resulting transition has finished.
    virtual plat::Ref<plat::Promise<>> Show(bool doShow) {
        shouldBeVisible_ = doShow;
        auto result = plat::MakePromise<>();
        Chain([this, result] {
            if (plat::Ref<ContentPromise> started = UpdateAnimation())
                started->Finally(this, [result] { result->Resolve(); });
            else
                result->Resolve();
        });
        return result;
    }
    virtual plat::Ref<plat::Promise<>> Show(const std::string& text) {
        return Show(text, Tutorial()->Location(), nullptr);
    }
    virtual plat::Ref<plat::Promise<>> Show(const std::string& text, const Layer* handLayer) {
        return Show(text, Tutorial()->Location(), handLayer);
    }
    // Shows one text. A show whose turn comes while a box is up, or after a later hide request, shows nothing and
    // resolves all the same, so that no script waits forever on it.
    plat::Ref<plat::Promise<>> Show(const std::string& text, glm::vec2 location, const Layer* handLayer) {
        shouldBeVisible_ = true;
        auto result = plat::MakePromise<>();
        const std::uint64_t request = ++requests_;
        Chain([this, result, text, location, handLayer, request] {
            if (shouldBeVisible_ && !visible_ && request == requests_) {
                activeAnimation_ = ShowTutorial(text, location, handLayer);
                activeAnimation_->Finally(this, [result] { result->Resolve(); });
            } else {
                result->Resolve();
            }
        });
        return result;
    }

    plat::Ref<ContentPromise> ShowTutorial() { return ShowTutorial(Tutorial()->Texts()); }
    plat::Ref<ContentPromise> ShowTutorial(const std::vector<std::string>& texts) {
        return ShowTutorial(texts, Tutorial()->Location(), HandTarget(), HandLayer());
    }
    plat::Ref<ContentPromise> ShowTutorial(const std::vector<std::string>& texts, glm::vec2 location,
                                           const Layer* handLayer) {
        return ShowTutorial(texts, location, HandTarget(), handLayer);
    }
    plat::Ref<ContentPromise> ShowTutorial(const std::string& text, glm::vec2 location, const Layer* handLayer) {
        return ShowTutorial(std::vector<std::string>{text}, location, HandTarget(), handLayer);
    }
    // The immediate show: replaces the box on screen and the hand.
    plat::Ref<ContentPromise> ShowTutorial(const std::vector<std::string>& texts, glm::vec2 location,
                                           plat::GameObject* target, const Layer* handLayer) {
        ClearHand();
        if (content_.IsReadable()) {
            popDownText->HideInstantly(content_);
            content_.Reset();
        }
        visible_ = true;
        bool any = false;
        for (const auto& text : texts) any = any || !text.empty();
        plat::Ref<ContentPromise> result;
        if (any) {
            result = popDownText->Show(texts, Tutorial()->PopdownPrefab(), location);
            showing_ = result;
            // A box hidden while it appeared resolves its show already gone.
            result->Then(this, [this](const plat::Ref<IPopDownTextContent>& shown) {
                if (shown.IsReadable()) content_ = shown;
            });
        } else {
            result = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
            result->Resolve(plat::Ref<IPopDownTextContent>());
        }
        plat::Ref<TutorialHand> prefab = HandPrefab();
        if (prefab.IsReadable() && target) {
            hand_ = CreateHand(prefab, target, handLayer);
            if (hand_.IsReadable()) hand_->Wave(*target, HandDelay());
        }
        return result;
    }

    virtual plat::Ref<ContentPromise> HideTutorial(bool instant) {
        tutorial_detail::DestroyHand(hand_);
        hand_.Reset();
        // A box still popping in is hidden too; its show then resolves with it.
        if (!content_.IsReadable() && showing_.IsReadable() && showing_->IsPending())
            content_ = popDownText->Appearing();
        if (!content_.IsReadable()) {
            auto none = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
            none->Resolve(plat::Ref<IPopDownTextContent>());
            return none;
        }
        plat::Ref<ContentPromise> hidden = instant ? popDownText->HideInstantly(content_) : popDownText->Hide(content_);
        hidden->Then(this, [this](const plat::Ref<IPopDownTextContent>&) {
            visible_ = false;
            content_.Reset();
        });
        return hidden;
    }

    // A copy of the template at the target, or none without template or target.
    plat::Ref<ITutorialHand> CreateHand(const plat::Ref<TutorialHand>& handTemplate, plat::GameObject* target,
                                        const Layer* layer) {
        if (!handTemplate.IsReadable() || !target) return {};
        plat::Ref<TutorialHand> copy = tutorial_detail::MakeHand(handTemplate, *target, layer);
        if (!copy.IsReadable()) return {};
        OnHandCreated(plat::Ref<ITutorialHand>(copy));
        return plat::Ref<ITutorialHand>(copy);
    }
    plat::Ref<ITutorialHand> CreateAndWaveHand(const plat::Ref<TutorialHand>& handTemplate, const Layer* layer) {
        plat::GameObject* target = HandTarget();
        plat::Ref<ITutorialHand> copy = CreateHand(handTemplate, target, layer);
        if (copy.IsReadable()) {
            copy->Wave(*target, HandDelay());
            hand_ = copy;
        }
        return copy;
    }
    virtual void ClearHand() {
        ClearHand(hand_);
        hand_.Reset();
    }
    void ClearHand(const plat::Ref<ITutorialHand>& hand) { tutorial_detail::DestroyHand(hand); }

    // Hides the box once the running transition is over, then completes whether or not the hide happened.
    void HideAndComplete() {
        activeAnimation_->Then(this, [this](const plat::Ref<IPopDownTextContent>&) {
            Show(false)->Finally(this, [this] { Complete(); });
        });
        activeAnimation_->Fail(this, [this](const plat::Error&) { Complete(); });
    }

  protected:
    // Shows the texts at once and makes that show the running transition, which later requests wait for.
    plat::Ref<ContentPromise> ShowAsTransition(const std::vector<std::string>& texts, glm::vec2 location,
                                               const Layer* handLayer) {
        activeAnimation_ = ShowTutorial(texts, location, handLayer);
        return activeAnimation_;
    }
    virtual plat::Routine DoActivate() { co_return; }
    virtual void OnHandCreated(const plat::Ref<ITutorialHand>&) {}
    virtual void DoComplete() {}

  private:
    plat::Routine RunActivate() { co_await DoActivate(); }

    // Runs the step once the running transition has settled (a failed one counts as over).
    template <class F>
    void Chain(F step) {
        plat::Ref<ContentPromise> previous = activeAnimation_;
        auto run = std::make_shared<F>(std::move(step));
        previous->Finally(this, [run] { (*run)(); });
    }

    plat::Ref<ContentPromise> UpdateAnimation() {
        if (shouldBeVisible_ && !visible_) {
            activeAnimation_ = ShowTutorial();
            return activeAnimation_;
        }
        if (!shouldBeVisible_ && visible_) {
            activeAnimation_ = HideTutorial(false);
            return activeAnimation_;
        }
        if (!shouldBeVisible_) ClearHand();
        return {};
    }

    plat::Ref<ITutorialHand> hand_;
    bool completed_ = false;
    plat::Ref<IPopDownTextContent> content_;
    bool visible_ = false;
    plat::Ref<ContentPromise> activeAnimation_;
    plat::Ref<ContentPromise> showing_;
    bool shouldBeVisible_ = false;
    std::uint64_t requests_ = 0;
};

}  // namespace Harrowdel
