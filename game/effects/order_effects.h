// Kinds that change the order in which objects draw: for a while on another render layer, sorting layer and
// order (restored at the end or at a stop), or for good at another place among their siblings.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/core/coroutine_starter.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/routine_effect_player.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class SortingLayerEffectInline : public EffectInline {
  public:
    class Player;

    std::string layerName;
    std::string sortingLayerName;
    int sortingOrder = 0;
    bool absolute = false;
    float duration = 0.0f;
    bool recursive = false;
    // Kept in the data: what was there is always put back once the time is over.
    bool returnTrip = false;

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class SortingLayerEffect : public Effect {
  public:
    InlineEffect<SortingLayerEffectInline> sortingLayerEffect = InlineEffect<SortingLayerEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return sortingLayerEffect.value; }
};

class SortingLayerEffectInline::Player : public RoutineEffectPlayer<SortingLayerEffectInline> {
  public:
    // What an object drew with before the play.
    struct LayerInfo {
        std::string sortingLayerName;
        int sortingOrder = 0;
        int layerIndex = 0;

        const std::string& SortingLayerName() const { return sortingLayerName; }
        int SortingOrder() const { return sortingOrder; }
        int LayerIndex() const { return layerIndex; }
    };

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    plat::Routine LayerRoutine(plat::Ref<plat::Promise<>> promise, std::uint64_t serial);
    // Puts back what the play changed, on the objects that still exist.
    void Clear();
    static void ChangeLayer(plat::Transform& transform, int layer, bool recursive);

    // Keyed by object; the key keeps a destroyed object readable, so that it can be skipped.
    std::unordered_map<GameObjectRef, LayerInfo> originals;
};

class ISiblingIndexEffect : public virtual IEffect {};

class SiblingIndexEffectInline : public EffectInline, public ISiblingIndexEffect {
  public:
    class Player;
    enum class Mode { SpecificIndex = 0, First = 1, Last = 2 };

    Mode mode = Mode::SpecificIndex;
    int index = 0;

    float GetDuration(float = 1.0f) override { return 0.0f; }
    // The place to take under parent.
    int GetIndex(const plat::Transform& parent) const;
};

class SiblingIndexEffect : public Effect, public ISiblingIndexEffect {
  public:
    InlineEffect<SiblingIndexEffectInline> siblingIndexEffect = InlineEffect<SiblingIndexEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return siblingIndexEffect.value; }
};

class SiblingIndexEffectInline::Player : public SingleEffectPlayer<SiblingIndexEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

}  // namespace Harrowdel
