/*
 * Fires an animation trigger on the animators below an object, each after its own delay, and looks
 * sprites up by name in a list.
 */
#include "framework/core/delayed_animation.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace kestrel::util {

PLAT_REGISTER(DelayedAnimation, plat::Component, delay);
PLAT_REGISTER(DelayedAnimations, plat::Component);

void DelayedAnimations::Play(const plat::Ref<plat::GameObject>& object, std::string_view trigger) {
    Play(object, plat::Animator::StringToHash(trigger));
}

void DelayedAnimations::Play(const plat::Ref<plat::GameObject>&, int triggerHash) {
    // Each animator gets its own routine, so delays run side by side: 0.2 and 0.5 fire that many
    // seconds after the call, not 0.7 in total.
    for (auto& animator : GameObject().GetComponentsInChildren<plat::Animator>(false)) {
        auto delayed = animator->GameObject().GetComponent<DelayedAnimation>();
        // An animator without a DelayedAnimation waits zero seconds.
        float delay = delayed ? delayed->Delay() : 0.0f;
        (void)StartRoutine(Fire(animator, delay, triggerHash));
    }
}

plat::Routine DelayedAnimations::Fire(plat::Ref<plat::Animator> animator, float delay, int triggerHash) {
    co_await plat::WaitSeconds(delay);
    // The animator may have gone during the wait, so it is checked again here.
    if (animator) animator->SetTrigger(triggerHash);
}

ISpriteCollection::SpritePtr SpriteCollection::Get(std::string_view name) const {
    // Empty entries are skipped; of several sprites with the same name the first wins.
    for (auto& sprite : sprites)
        if (sprite && sprite->name == name) return sprite;
    return nullptr;
}

std::vector<ISpriteCollection::SpritePtr> SpriteCollection::GetAllStartingWith(std::string_view start) const {
    std::vector<SpritePtr> found;
    // Matches keep the list's order, and an empty prefix matches every sprite present.
    for (auto& sprite : sprites)
        if (sprite && sprite->name.starts_with(start)) found.push_back(sprite);
    return found;
}

std::vector<ISpriteCollection::SpritePtr> SpriteCollection::GetAllEndingWith(std::string_view end) const {
    std::vector<SpritePtr> found;
    for (auto& sprite : sprites)
        if (sprite && sprite->name.ends_with(end)) found.push_back(sprite);
    return found;
}

}  // namespace kestrel::util
