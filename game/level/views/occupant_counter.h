// The skill countdown badge beside an occupant: a badge sprite, the number of turns left, and an indicator that
// lights when the skill fires. It keeps its own number.
#pragma once

#include "framework/engine/component.h"
#include "framework/util/tween_lib.h"
#include "game/level/core/occupant_frame.h"
#include "platform/scene/routine.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

// Several states are kept apart here: enabled_ is the look last set, enableable says whether
// enabling is allowed, and executed says whether the skill has fired. SetEnabled doesn't consult
// enableable, so the caller has to check it first.
class OccupantCounter : public kestrel::engine::EngineComponent, public IOccupantCounter {
  public:
    plat::Ref<plat::Text> counter;
    plat::Color disabledCounterColor{0.5f, 0.5f, 0.5f, 1.0f};
    plat::Color disabledTextColor{0.6f, 0.6f, 0.6f, 1.0f};
    // Its whole game object is switched on and off, not just the renderer.
    plat::Ref<plat::SpriteRenderer> activeIndicator;
    kestrel::util::TweenPulser pulser;
    bool enableable = false;
    // Set by ActivateIndicator and not cleared by DeactivateIndicator; it stays true until it is
    // written again, for instance through SetExecuted.
    bool executed = false;

    int CountDown() const override { return countdown_; }
    void SetCountDown(int countDown) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    bool Enableable() const override { return enableable; }
    void SetEnableable(bool value) override { enableable = value; }
    plat::Ref<plat::Promise<plat::Ref<ITileOccupantView>>> DoCountDown(plat::Ref<ITileOccupantView> occupant) override;
    plat::Ref<IEffector> ActivateIndicator(plat::Ref<IEffect> activateEffect) override;
    void DeactivateIndicator() override;
    kestrel::util::ITweenPulser& Pulser() override { return pulser; }
    bool Executed() const override { return executed; }
    void SetExecuted(bool value) override { executed = value; }

    float Width() override;
    float Height() override;
    bool Clear() const override { return true; }
    void LoadResources(kestrel::io::IResourceManager&) override {}
    void Unload() override {}

    // What the number shows.
    std::string Shown() const;

  protected:
    void Awake() override;

  private:
    plat::Routine Fill(plat::Ref<ITileOccupantView> occupant,
                       plat::Ref<plat::Promise<plat::Ref<ITileOccupantView>>> promise);
    plat::SpriteRenderer* Badge() const;

    // Filled in Awake from the badge and the text; until then they hold defaults, which
    // SetEnabled(true) would paint.
    plat::Color originalCounterColor_;
    glm::vec4 originalTextColor_{1.0f};
    bool enabled_ = false;
    // The raw value, kept even when it is below 1 and the text is blank.
    int countdown_ = 0;
};

}  // namespace Harrowdel
