// A gold or diamond counter of the level that stands hidden above the top edge: a drop slides it in, its counter
// flies the amount in and counts it up, and it slides out again after a pause.
#pragma once

#include <optional>

#include "framework/engine/component.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/views/hud/resource_counters.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

class HideableSingleResource : public kestrel::engine::EngineComponent, public IHideableSingleResource {
  public:
    ResourceType resource = ResourceType::Gold;
    // The counter that shows and takes the amount, on the same object or below it.
    plat::Ref<SingleResource> counter;
    // Hidden, the counter rests this far above its shown place.
    float hiddenOffset = 260.0f;
    float slideDuration = 0.25f;
    float hideDelay = 0.8f;

    int Amount() const override { return counter ? counter->Amount() : 0; }
    void SetAmount(int amount) override {
        if (counter) counter->SetAmount(amount);
    }
    void Change(int delta) override {
        if (counter) counter->Change(delta);
    }
    plat::Ref<plat::Promise<bool>> SetVisible(bool visible) override;
    plat::Ref<plat::Promise<>> Add(int amount, glm::vec3 sourcePosition) override;
    bool Visible() const override { return visible_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Slide(bool visible, const plat::Ref<plat::Promise<bool>>& done);
    glm::vec2 Place(bool visible) const;
    // The same, given how far the counter must rise to clear the screen's top edge.
    glm::vec2 Place(bool visible, float clearing) const;

    bool visible_ = false;
    std::optional<glm::vec2> shownPosition_;
    plat::Tween slide_;
    plat::Tween delay_;
    plat::Ref<plat::Promise<bool>> pendingHide_;
};

}  // namespace Harrowdel
