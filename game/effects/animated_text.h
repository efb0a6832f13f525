// A floating text, such as a damage number: the first text and image among its children, and the effect that shows
// it. Whoever shows it sets its value, colour and background, plays the effect and marks it animating meanwhile.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/effects/effect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"

namespace plat {
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class IAnimatedText {
  public:
    virtual ~IAnimatedText() = default;
    virtual plat::Ref<IEffect> ShowEffect() = 0;
    virtual std::string Value() = 0;
    virtual void SetValue(std::string value) = 0;
    virtual glm::vec4 Color() = 0;
    virtual void SetColor(glm::vec4 color) = 0;
    virtual bool Animating() const = 0;
    virtual void SetAnimating(bool animating) = 0;
    virtual plat::GameObject& GameObject() const = 0;
    virtual plat::RectTransform& Transform() const = 0;
    // Gives the first image among the children this sprite; nothing without one.
    virtual void SetBackground(plat::render::SpriteRef background) = 0;
    // Moves the text wholly into the screen's safe area, however it was placed or its effect has moved and swelled it.
    virtual void KeepOnScreen() = 0;
};

class AnimatedText : public plat::Component, public IAnimatedText {
  public:
    EffectHandle showEffect;

    // A floating text passes every touch through to what lies under it, whatever its template says: a number
    // drifting over a button must not swallow the tap meant for the button.
    void Awake() override;

    // The show effect, loaded on first use; empty when none is set.
    plat::Ref<IEffect> ShowEffect() override;
    // The cached text's string; empty when the object has no text.
    std::string Value() override;
    void SetValue(std::string value) override;
    glm::vec4 Color() override;
    void SetColor(glm::vec4 color) override;
    bool Animating() const override { return animating_; }
    void SetAnimating(bool animating) override { animating_ = animating; }
    plat::GameObject& GameObject() const override { return plat::Component::GameObject(); }
    plat::RectTransform& Transform() const override;
    void SetBackground(plat::render::SpriteRef background) override;
    void KeepOnScreen() override;

  protected:
    // While it is active, the text is kept on screen after its effect has moved it, every frame before the layout.
    void LateUpdate() override;

  private:
    // The first text among the children, looked up on first use.
    plat::Text* CachedText();

    plat::Ref<plat::Text> cachedText_;
    bool animating_ = false;
};

}  // namespace Harrowdel
