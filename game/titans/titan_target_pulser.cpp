/*
 * Animates one shared alpha and one shared scale and writes them to the registered pictures each
 * frame, so the pictures pulse in step. The two tween lists run as separate chains in which a
 * finished step starts the next, until Cancel or ShowTween breaks them. The highlighter is
 * independent of this: it keeps a list of objects that SetHighlighted fills and a later query
 * copies out.
 */
#include "game/titans/titan_target_pulser.h"

#include <algorithm>

#include "framework/util/pools.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(TitanTargetTweenPulser, plat::Component, alphaTweens, scaleTweens, showAlphaTween, showScaleTween);
PLAT_REGISTER(TitanTargetAreaHighlighter, kestrel::engine::EngineComponent, xOffset, yOffset, parts);

// --- TitanTargetTweenPulser ---

void TitanTargetTweenPulser::AddPulse(plat::Ref<plat::SpriteRenderer> picture) {
    // Null and already registered pictures are ignored, so handing over the same area twice is
    // harmless.
    if (!picture || std::find(pictures_.begin(), pictures_.end(), picture) != pictures_.end()) return;
    pictures_.push_back(std::move(picture));
}

void TitanTargetTweenPulser::RemovePulse(const plat::Ref<plat::SpriteRenderer>& picture) {
    std::erase(pictures_, picture);
}

void TitanTargetTweenPulser::Start() {
    StartPulsing();
}

void TitanTargetTweenPulser::Cancel() {
    alphaTween_.Cancel();
    scaleTween_.Cancel();
}

void TitanTargetTweenPulser::StartPulsing() {
    // The old chains must end first, or two tweens would write the same value. The values
    // themselves are not reset, so the pulse goes on from the present look without a jump.
    Cancel();
    alphaIndex_ = 0;
    scaleIndex_ = 0;
    NextAlpha();
    NextScale();
}

void TitanTargetTweenPulser::NextAlpha() {
    if (alphaTweens.empty()) return;
    const kestrel::util::FloatTween& step = alphaTweens[alphaIndex_];
    // The index moves on before the tween starts, so the completion callback finds the next step,
    // and it wraps after the last one.
    alphaIndex_ = (alphaIndex_ + 1) % alphaTweens.size();
    // A list of steps that take no time would chain for ever within one frame: it holds its last value instead.
    const bool timed = std::any_of(alphaTweens.begin(), alphaTweens.end(),
                                   [](const kestrel::util::FloatTween& tween) { return tween.TotalDuration() > 0.0f; });
    // Each step runs from the current alpha to its own value: from 1, a list of 0.5 and 1 goes
    // down to 0.5, back to 1, and round again.
    alphaTween_ = step.Value(GameObject(), this, [this](float value) { alpha_ = value; }, alpha_, step.value);
    if (timed) alphaTween_.OnComplete(this, [this] { NextAlpha(); });
}

void TitanTargetTweenPulser::NextScale() {
    if (scaleTweens.empty()) return;
    const kestrel::util::FloatTween& step = scaleTweens[scaleIndex_];
    scaleIndex_ = (scaleIndex_ + 1) % scaleTweens.size();
    // The same guard as for alpha: with no timed step in the list, nothing is chained.
    const bool timed = std::any_of(scaleTweens.begin(), scaleTweens.end(),
                                   [](const kestrel::util::FloatTween& tween) { return tween.TotalDuration() > 0.0f; });
    scaleTween_ = step.Value(GameObject(), this, [this](float value) { scale_ = value; }, scale_, step.value);
    if (timed) scaleTween_.OnComplete(this, [this] { NextScale(); });
}

// No completion is chained here, so both values stay where these tweens leave them.
void TitanTargetTweenPulser::ShowTween() {
    Cancel();
    alphaTween_ =
        showAlphaTween.Value(GameObject(), this, [this](float value) { alpha_ = value; }, alpha_, showAlphaTween.value);
    scaleTween_ =
        showScaleTween.Value(GameObject(), this, [this](float value) { scale_ = value; }, scale_, showScaleTween.value);
}

void TitanTargetTweenPulser::LateUpdate() {
    for (const auto& picture : pictures_) {
        if (!picture) continue;
        // Only the alpha is replaced; the picture keeps its own red, green and blue.
        picture->color.a = alpha_;
        picture->Transform().SetLocalScale(glm::vec3(scale_, scale_, scale_));
    }
}

// --- TitanTargetAreaHighlighter ---

void TitanTargetAreaHighlighter::Awake() {
    EngineComponent::Awake();
    // Borrowed from the pool for the component's lifetime; OnDestroy hands it back.
    raised_ = kestrel::util::ListPool<plat::Ref<plat::GameObject>>::Get();
}

void TitanTargetAreaHighlighter::OnDestroy() {
    kestrel::util::ListPool<plat::Ref<plat::GameObject>>::Return(raised_);
    EngineComponent::OnDestroy();
}

void TitanTargetAreaHighlighter::SetHighlighted(plat::Ref<plat::GameObject> indicator) {
    // Assigning drops the last call's indicator, so an area that has moved away is not raised
    // again.
    raised_.assign(parts.begin(), parts.end());
    if (indicator) raised_.push_back(std::move(indicator));
}

void TitanTargetAreaHighlighter::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.insert(result.end(), raised_.begin(), raised_.end());
}

}  // namespace Harrowdel
