/*
 * Runs a decorator's single showing on the bar: Start makes the copy and the loop from the
 * template and clips, and Stop ends both and gives up those sources.
 */
#include "game/level/core/health_bar.h"

#include "platform/scene/transform.h"

namespace Harrowdel {

HealthBarDecorator& HealthBarDecorator::Start(plat::Transform& parent, kestrel::audio::IAudioPlayer& audioPlayer) {
    if (template_) {
        instance_ = template_->Clone();
        instance_->Transform().SetParent(&parent, false);
        instance_->Transform().SetLocalPosition(glm::vec3(0.0f));
        instance_->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        instance_->Transform().SetLocalScale(glm::vec3(1.0f));
        instance_->SetActive(true);
    }
    if (sustainClip_) soundHandle_ = audioPlayer.PlayOnLoop(sustainClip_, "Sfx", 0.0f);
    return *this;
}

void HealthBarDecorator::Stop(bool failure, kestrel::audio::IAudioPlayer& audioPlayer) {
    if (failure && failureClip_) audioPlayer.Play(failureClip_, "Sfx", 0.0f);
    if (instance_) instance_->Destroy();
    instance_ = {};
    soundHandle_.Stop(0.0f);
    soundHandle_ = {};
    // With the template and clips dropped, a later Start neither clones nor plays anything, so one
    // decorator serves one showing.
    template_ = {};
    sustainClip_ = {};
    failureClip_ = {};
}

}  // namespace Harrowdel
