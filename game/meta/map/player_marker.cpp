/*
 * Stands a portrait above a map node and keeps it there while it bobs. Show places the marker,
 * plays a short jump and hands over to an endless hover with the shadow pulsing in time, and
 * LateUpdate re-places it when the node moves. Hide forgets the target and shrinks the content
 * before switching the object off. The mediator feeds the portrait from the social profile when
 * that service is present.
 */
#include "game/meta/map/player_marker.h"

#include "game/social/social_profile.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(PlayerMarker, kestrel::engine::EngineComponent, mask, holeBg, playerImage, content, shadow, appearSound,
              disappearSound, hoverDuration, hoverDistance, lift);
PLAT_REGISTER(PlayerMarkerMediator, plat::Component);

void PlayerMarker::Play(const std::shared_ptr<kestrel::audio::SoundClip>& clip) {
    if (sounds_ && clip) sounds_->PlayClip(clip->Clip(), 0.0f);
}

void PlayerMarker::Show(plat::Transform* target, bool instant) {
    // Showing the node already stood on is ignored, so repeated calls restart neither the jump nor
    // the sound.
    if (!target || target == target_.Peek()) return;
    target_ = target;
    targetObject_ = plat::Ref<plat::GameObject>(&target->GameObject());
    GameObject().SetActive(true);
    plat::Transform& self = GameObject().Transform();
    self.SetAsLastSibling();
    self.SetPosition(StandingPoint());
    // Left-over motion from an earlier hover or hide would fight the new animation, so it is
    // cancelled and the content goes back to its base height.
    if (content) {
        plat::Tweens().Cancel(&content->GameObject());
        content->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (shadow) plat::Tweens().Cancel(&shadow->GameObject());
    if (!content) return;
    if (instant) {
        content->SetLocalScale(glm::vec3(1.0f));
        StartHover();
        Shadow(0.0f);
        return;
    }
    content->SetLocalScale(glm::vec3(0.0f));
    Shadow(0.25f);
    // The jump: up and back down onto the node, then the hover takes over.
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, 0.24f, [this](float v) {
        // The arc is 0 at both ends and 1 at v = 0.5: with hoverDistance 18 the jump peaks at 18 *
        // 2 * 1 = 36 and lands at 0, where the hover starts.
        float arc = 4.0f * v * (1.0f - v);
        if (content) content->SetAnchoredPosition({0.0f, hoverDistance * 2.0f * arc});
    }).OnComplete(this, [this] { StartHover(); });
    plat::tween::Scale(plat::Tweens(), *content, glm::vec3(1.0f), 0.25f).SetEase(plat::Ease::OutBack);
    Play(appearSound);
}

glm::vec3 PlayerMarker::StandingPoint() const {
    const plat::Transform& self = GameObject().Transform();
    // The lift goes through the parent's transform, so it scales with the canvas. The target is
    // read unchecked here, so callers must have one set.
    glm::vec3 up = self.Parent() ? self.Parent()->TransformVector({0.0f, lift, 0.0f}) : glm::vec3(0.0f, lift, 0.0f);
    return target_->Position() + up;
}

// The node moves when the page picture is fitted to a screen of another shape, which the layout does after the marker
// was shown, and again when the window changes: the marker follows it there.
void PlayerMarker::LateUpdate() {
    if (!target_ || !targetObject_) return;
    glm::vec3 point = StandingPoint();
    // Set only when it moved: a set marks the canvas for layout again.
    if (glm::any(glm::greaterThan(glm::abs(point - GameObject().Transform().Position()), glm::vec3(0.01f))))
        GameObject().Transform().SetPosition(point);
}

void PlayerMarker::StartHover() {
    if (!content) return;
    // Runs until cancelled. Its owner is the content's object, not the marker, which is why Show
    // and Hide cancel by that object.
    plat::tween::Value(plat::Tweens(), &content->GameObject(), 0.0f, 1.0f, hoverDuration,
                       [this](float v) {
                           if (content) content->SetAnchoredPosition({0.0f, hoverDistance * v});
                       })
        .SetEase(plat::Ease::InOutSine)
        .SetPingPong(-1);
}

// A startTime of 0 shows the shadow at full size at once. Otherwise it grows for that long, and
// the pulse waits the same time so that the two scale tweens do not overlap.
void PlayerMarker::Shadow(float startTime) {
    if (!shadow) return;
    if (startTime > 0.0f) {
        shadow->SetLocalScale(glm::vec3(0.0f));
        plat::tween::Scale(plat::Tweens(), *shadow, glm::vec3(1.0f), startTime).SetEase(plat::Ease::OutBack);
    } else {
        shadow->SetLocalScale(glm::vec3(1.0f));
    }
    // The shadow shrinks as the portrait rises.
    plat::tween::Scale(plat::Tweens(), *shadow, glm::vec3(0.75f), hoverDuration)
        .SetDelay(startTime)
        .SetEase(plat::Ease::InOutSine)
        .SetPingPong(-1);
}

void PlayerMarker::Hide(MarkerHideMode mode) {
    // Clearing the target stops LateUpdate from following the node and lets a later Show of the
    // same node past its early return.
    target_ = nullptr;
    targetObject_ = {};
    if (content) plat::Tweens().Cancel(&content->GameObject());
    if (shadow) plat::Tweens().Cancel(&shadow->GameObject());
    plat::Tweens().Cancel(this);
    if (mode == MarkerHideMode::Instant || !content) {
        GameObject().SetActive(false);
        return;
    }
    float time = mode == MarkerHideMode::Quick ? 0.15f : 0.28f;
    // The content sinks from wherever the hover had lifted it, so the hide starts without a jolt.
    float fromY = content->AnchoredPosition().y;
    plat::tween::Value(plat::Tweens(), &content->GameObject(), fromY, 0.0f, time, [this](float y) {
        if (content) content->SetAnchoredPosition({0.0f, y});
    });
    plat::tween::Scale(plat::Tweens(), *content, glm::vec3(0.0f), time)
        .SetEase(plat::Ease::InBack)
        .OnComplete(this, [this] { GameObject().SetActive(false); });
    // Read before the shadow begins to shrink: the sound is for a Normal hide of a marker whose
    // shadow was showing.
    bool shadowShows = shadow && shadow->LocalScale().x > 0.01f;
    if (shadow) plat::tween::Scale(plat::Tweens(), *shadow, glm::vec3(0.0f), time).SetEase(plat::Ease::InBack);
    if (mode == MarkerHideMode::Normal && shadowShows) Play(disappearSound);
}

void PlayerMarker::SetPlayerImage(const plat::render::SpriteRef& sprite) {
    if (!holeBg || !mask || !playerImage) return;
    // An empty sprite switches to holeBg and leaves the old portrait sprite in place behind the
    // inactive mask.
    holeBg->SetActive(!sprite);
    mask->SetActive(static_cast<bool>(sprite));
    if (sprite) playerImage->SetSprite(sprite);
}

void PlayerMarkerMediator::OnRegister() {
    ViewMediator<PlayerMarker>::OnRegister();
    View()->SetPlayerImage({});
    if (SocialService) SocialService->PlayerProfile().AddListener(this, &PlayerMarkerMediator::OnProfile);
}

void PlayerMarkerMediator::OnProfile(const plat::Ref<ISocialProfile>& profile) {
    if (View() && profile) View()->SetPlayerImage(profile->Avatar());
}

void PlayerMarkerMediator::OnDestroy() {
    if (SocialService) SocialService->PlayerProfile().RemoveListener(this, &PlayerMarkerMediator::OnProfile);
    ViewMediator<PlayerMarker>::OnDestroy();
}

}  // namespace Harrowdel
