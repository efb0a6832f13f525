/*
 * Runs the badge's one flight. AnimateTo starts lift, change and flight together, and the tween
 * settings and delayFromStart spread them over time. Change and ChangeBack hand over through a
 * tween's end, and Finish is tied to the move towards the target. The caller's callback waits in
 * onComplete_ until then.
 */
#include "game/meta/map/level_story_indicator.h"

#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(LevelStoryIndicator, kestrel::engine::EngineComponent, image, liftDistance, liftRotation, liftScale,
              liftMoveTween, liftRotateTween, liftScaleTween, liftAudio, liftAudioVolume, foundSprite, delayFromStart,
              positionChange, rotationChange, changeOutTween, changeInTween, ps, changeAudio, changeAudioVolume,
              flyRotation, flyScale, flyAlpha, flyMoveTween, flyRotateTween, flyScaleTween, flyAlphaTween);

void LevelStoryIndicator::AnimateTo(plat::Transform& target, std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    plat::GameObject& self = GameObject();
    // Over everything else on the map's canvas while it flies.
    if (plat::Canvas* root = plat::Canvas::Of(self)) {
        self.Transform().SetParent(&root->GameObject().Transform(), true);
        self.Transform().SetAsLastSibling();
    }

    if (delayFromStart > 0.0f)
        plat::Tweens().DelayedCall(self, delayFromStart, this, [this] { Change(); });
    else
        Change();

    // Read after the reparenting, as the base of the lift: from (10, 5, 0) a liftDistance of (0,
    // 2) leads to (10, 7, 0).
    const glm::vec3 position = self.Transform().Position();
    liftMoveTween.Move(self, position + glm::vec3(liftDistance, 0.0f));
    liftRotateTween.Rotate(self, liftRotation);
    liftScaleTween.Scale(self, glm::vec3(liftScale), 1);

    flyRotateTween.Rotate(self, flyRotation);
    flyScaleTween.Scale(self, glm::vec3(flyScale), 1);
    flyAlphaTween.Value(
        self, this,
        [this](float alpha) {
            if (image) image->SetTweenAlpha(alpha);
        },
        1.0f, flyAlpha);
    // Arrival alone ends the flight. Finish cancels whatever is still running, so a lift, change
    // or fade that lasts longer than this move is cut short.
    flyMoveTween.Move(self, target).OnComplete(this, [this] { Finish(); });

    PlaySound(liftAudio, liftAudioVolume);
}

void LevelStoryIndicator::Change() {
    // The scale is taken when the change begins, not when the flight does: if the lift has brought
    // it to 1.2 by then, the badge shrinks to 0 and grows back to 1.2.
    const glm::vec3 scale = GameObject().Transform().LocalScale();
    changeOutTween.Scale(GameObject(), glm::vec3(0.0f), 1).OnComplete(this, [this, scale] { ChangeBack(scale); });
}

void LevelStoryIndicator::ChangeBack(glm::vec3 scale) {
    plat::Transform& transform = GameObject().Transform();
    // The badge is at zero scale here, so the jump, the turn and the new picture are not seen
    // happening.
    transform.SetPosition(transform.Position() + glm::vec3(positionChange, 0.0f));
    glm::vec3 angles = transform.EulerAngles();
    transform.SetEulerAngles({angles.x, angles.y, angles.z + rotationChange});
    if (image) image->SetSprite(foundSprite);
    changeInTween.Scale(GameObject(), scale, 1);
    PlaySound(changeAudio, changeAudioVolume);
    if (ps) ps->Play(true);
}

void LevelStoryIndicator::Finish() {
    // The callback may outlive this component: take it before the object goes.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    plat::Tweens().Cancel(&GameObject());
    // Gone for good before the caller hears of the arrival.
    GameObject().DestroyImmediate();
    if (done) done();
}

// A missing player, sound or clip only means silence; the flight goes on without it.
void LevelStoryIndicator::PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound, float volume) {
    if (!AudioPlayer || !sound) return;
    plat::AudioClipPtr clip = sound->Clip();
    if (!clip) return;
    AudioPlayer->Play(clip, "Sfx", 0.0f).SetVolume(volume);
}

}  // namespace Harrowdel
