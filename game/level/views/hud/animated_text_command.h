// Floating texts on demand: each dispatch of the level's floating-text signal shows a pooled copy of its template
// under the effect overlay (or a given parent) for as long as the template's show effect plays, then puts it back
// and resolves the dispatcher's promise. Living texts change their value with an optional delay and an effect.
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/effects/animated_text.h"
#include "game/effects/effect_component.h"
#include "game/level/core/animated_text.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/targeting.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// Shows floating texts from per-template pools kept by the scene's resource manager.
class AnimatedTextPlayer : public plat::Object, public IAnimatedTextPlayer {
  public:
    AnimatedTextPlayer(plat::Ref<ITargeting> targeting, plat::Ref<kestrel::io::IResourceManager> resources,
                       plat::Ref<plat::GameObject> pool)
        : targeting_(std::move(targeting)), resources_(std::move(resources)), pool_(std::move(pool)) {}

    void Show(AnimatedTextPayloadPtr payload, plat::Ref<plat::IPromise<>> done) override;

  private:
    void PositionNumber(AnimatedText& text, const AnimatedTextSignalPayload& payload);

    plat::Ref<ITargeting> targeting_;
    plat::Ref<kestrel::io::IResourceManager> resources_;
    plat::Ref<plat::GameObject> pool_;
};

// The level's command for AnimatedTextSignal; the pool object is bound under the name "AnimatedText".
class AnimatedTextCommand : public plat::Command {
  public:
    plat::Inject<ITargeting> Targeting;
    plat::Inject<kestrel::io::IResourceManager> ResourceManager;
    plat::Inject<plat::GameObject> Pool{"AnimatedText"};

    void Execute(const AnimatedTextPayloadPtr& payload, const plat::Ref<plat::IPromise<>>& textPromise);
};

// Copies made with the level, on the holder of idle floating texts: the floating texts play shows and the targeters
// its phases send, put in the pools their players take them from, so that no frame of play builds one from its
// template. Players still make more when a burst needs more than are waiting.
class FloatingTextStock : public plat::Component {
  public:
    std::vector<AnimatedTextTemplate> texts;
    std::vector<kestrel::io::PrefabHandle<>> targeters;
    // Copies of each text and targeter: as many as one blow can show at once (a cleave's numbers over a row).
    int copies = 3;
    // The targeters of the dice's and monsters' skills, one copy each: a skill fires once at a time.
    std::vector<kestrel::io::PrefabHandle<>> skillTargeters;

    // Fills the pools of `resources`; the copies wait inactive, the texts under `textHolder`, the targeters at the root
    // of its scene. Returns the copies made.
    int Fill(kestrel::io::IResourceManager& resources, plat::GameObject* textHolder);
};

// The settings every living text shares.
class LivingTextBase : public HasEffect {
  public:
    plat::Ref<plat::Text> text;
    float changeDelay = 0.0f;
};

// A text whose value changes through Change, after an optional delay, while the component's effect plays.
template <class T>
class LivingText : public LivingTextBase {
  public:
    // The promise is the effect's: with a delay it may resolve before or after the value changes.
    plat::Ref<plat::Promise<>> Change(T toValue) {
        if (changeDelay > 0.0f)
            StartRoutine(SetLater(toValue, changeDelay));
        else
            SetValue(toValue);
        return Play();
    }
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;
    glm::vec4 Color() const { return text ? text->Colour() : glm::vec4(1.0f); }
    void SetColor(glm::vec4 color) {
        if (text) text->SetColour(color);
    }
    void RevertToOriginalColor() { SetColor(originalColor_); }

  protected:
    void Awake() override {
        LivingTextBase::Awake();
        originalColor_ = Color();
    }

  private:
    plat::Routine SetLater(T value, float delay) {
        co_await plat::WaitSeconds(delay);
        SetValue(value);
    }
    glm::vec4 originalColor_{1.0f};
};

class LivingNumber : public LivingText<int> {
  public:
    // Throws std::invalid_argument when the text holds no decimal integer.
    int Value() const override;
    void SetValue(int value) override;
};

class LivingString : public LivingText<std::string> {
  public:
    std::string Value() const override;
    void SetValue(std::string value) override;
};

}  // namespace Harrowdel
