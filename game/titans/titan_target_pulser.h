// How a titan's target areas catch the eye: the pulser breathes every area picture's alpha and scale through two
// lists of tweens, each list on its own, and swells them once to their shown look while a die is examined; a
// highlighter stands for one body cell and names what a highlight raises there. Designers place both on the titan.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "framework/util/coordinate.h"
#include "framework/util/tween_settings.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_engine.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class TitanTargetTweenPulser : public plat::Component {
  public:
    std::vector<kestrel::util::FloatTween> alphaTweens;
    std::vector<kestrel::util::FloatTween> scaleTweens;
    kestrel::util::FloatTween showAlphaTween;
    kestrel::util::FloatTween showScaleTween;

    void AddPulse(plat::Ref<plat::SpriteRenderer> picture);
    void RemovePulse(const plat::Ref<plat::SpriteRenderer>& picture);
    // Starts both lists again from their first tween.
    void StartPulsing();
    // Swells the pictures once to their shown look; the pulse waits for the next StartPulsing.
    void ShowTween();

    float Alpha() const { return alpha_; }
    float Scale() const { return scale_; }
    int PictureCount() const { return static_cast<int>(pictures_.size()); }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Cancel();
    void NextAlpha();
    void NextScale();

    std::vector<plat::Ref<plat::SpriteRenderer>> pictures_;
    std::size_t alphaIndex_ = 0;
    std::size_t scaleIndex_ = 0;
    float alpha_ = 1.0f;
    float scale_ = 1.0f;
    plat::Tween alphaTween_;
    plat::Tween scaleTween_;
};

class TitanTargetAreaHighlighter : public kestrel::engine::EngineComponent, public virtual IHighlightable {
  public:
    int xOffset = 0;
    int yOffset = 0;
    std::vector<plat::Ref<plat::GameObject>> parts;

    kestrel::geom::Coordinate Offset() const { return {xOffset, yOffset}; }
    // What a highlight raises: the parts, and the cell's area when it has one.
    void SetHighlighted(plat::Ref<plat::GameObject> indicator);
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    // It only answers the highlight's query; no mediator drives it.
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<plat::Ref<plat::GameObject>> raised_;
};

}  // namespace Harrowdel
