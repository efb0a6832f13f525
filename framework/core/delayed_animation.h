// Animation triggers fired on several animators, each after its own random delay; and sprites looked up by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/range.h"
#include "platform/animation/animator.h"
#include "platform/render/atlas.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace kestrel::util {

// Sits on an animator's object and gives the delay before that animator's trigger.
class DelayedAnimation : public plat::Component {
  public:
    Range delay;
    // A new draw on every call.
    float Delay() const { return delay.RandomValue(); }
};

// Fires a trigger on the active animators of its object and below it, each after its own delay.
class DelayedAnimations : public plat::Component {
  public:
    // The object argument is not used: the animators are those of this component's object.
    void Play(const plat::Ref<plat::GameObject>& object, std::string_view trigger);
    void Play(const plat::Ref<plat::GameObject>& object, int triggerHash);

  private:
    static plat::Routine Fire(plat::Ref<plat::Animator> animator, float delay, int triggerHash);
};

class ISpriteCollection {
  public:
    using SpritePtr = std::shared_ptr<const plat::render::Sprite>;
    virtual ~ISpriteCollection() = default;
    // The first sprite of exactly that name, or none.
    virtual SpritePtr Get(std::string_view name) const = 0;
    virtual std::vector<SpritePtr> GetAll() const = 0;
    virtual std::vector<SpritePtr> GetAllStartingWith(std::string_view start) const = 0;
    virtual std::vector<SpritePtr> GetAllEndingWith(std::string_view end) const = 0;
};

struct SpriteCollection : ISpriteCollection {
    std::vector<SpritePtr> sprites;

    SpritePtr Get(std::string_view name) const override;
    std::vector<SpritePtr> GetAll() const override { return sprites; }
    std::vector<SpritePtr> GetAllStartingWith(std::string_view start) const override;
    std::vector<SpritePtr> GetAllEndingWith(std::string_view end) const override;
};

}  // namespace kestrel::util
