/*
 * Moves and tints the knobs of on/off switches. The groups' SetState methods pass each present
 * switch to SetToggleState, which does nothing if the state is already shown, and otherwise stops
 * the knob's running tweens and either jumps or animates to the new place and tint. The group
 * shares one offset, taken from its first knob before any knob is moved, and keeps one
 * KnobDesaturation per knob with the colour to return to.
 */
#include "game/dialogs/options_switches.h"

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(OptionsToggle, kestrel::engine::EngineComponent, button, toggle, State);
PLAT_REGISTER(OptionsSwitches, kestrel::engine::EngineComponent, desaturationShader);
PLAT_REGISTER(AudioSwitches, OptionsSwitches, musicToggle, soundToggle);
PLAT_REGISTER(PreferenceSwitches, OptionsSwitches, notificationsToggle);
PLAT_REGISTER(PauseMenuSwitches, OptionsSwitches, facesToggle);

namespace {

// An image's colour multiplies its picture, so the grey is a dim, cool tint of the colour's own brightness: the
// gold ring of an off knob reads as dull metal beside an on one.
constexpr glm::vec3 kGrey{0.42f, 0.42f, 0.45f};

plat::Ref<plat::Button> ButtonOf(const plat::Ref<OptionsToggle>& toggle) {
    return toggle ? toggle->button : plat::Ref<plat::Button>();
}

}  // namespace

void KnobDesaturation::SetWeight(float value) {
    weight = value;
    if (!image) return;
    glm::vec3 base(baseColour);
    glm::vec3 grey = kGrey * (0.299f * base.x + 0.587f * base.y + 0.114f * base.z);
    glm::vec3 shown = base + (grey - base) * weight;
    image->SetColour({shown, baseColour.w});
}

// The first switch's knob defines the offset of the whole group. A dialog may set its switches before the group
// wakes, so the first of the two takes it.
void OptionsSwitches::Awake() {
    EngineComponent::Awake();
    TakeOffset();
}

void OptionsSwitches::TakeOffset() {
    // Taken once only: after a switch has gone off its knob stands at -offset, and reading it
    // again would swap on and off. A first knob at x = 40 gives on at 40 and off at -40 for the
    // whole group.
    if (offsetTaken_) return;
    offsetTaken_ = true;
    auto toggles = Toggles();
    if (!toggles.empty() && toggles.front() && toggles.front()->toggle)
        offset = toggles.front()->toggle->AnchoredPosition().x;
}

void OptionsSwitches::OnDestroy() {
    // Gives the images their own colours back, as they may outlive this group.
    for (auto& [knob, desaturation] : desatMats_)
        if (desaturation.image) desaturation.image->SetColour(desaturation.baseColour);
    desatMats_.clear();
    EngineComponent::OnDestroy();
}

// The toggle must have a knob. The base colour is read only when the entry is made, before the
// first tint; reading it later could take a greyed colour for the real one.
KnobDesaturation& OptionsSwitches::Desaturation(OptionsToggle& toggle) {
    auto [found, made] = desatMats_.try_emplace(toggle.toggle.Peek());
    if (made) {
        found->second.image = toggle.toggle->GameObject().GetComponent<plat::Image>();
        if (found->second.image) found->second.baseColour = found->second.image->Colour();
    }
    return found->second;
}

float OptionsSwitches::Weight(const OptionsToggle& toggle) const {
    auto found = desatMats_.find(toggle.toggle.Peek());
    return found == desatMats_.end() ? 0.0f : found->second.weight;
}

void OptionsSwitches::SetToggleState(bool state, OptionsToggle& toggle, bool instant) {
    // State starts as true, so a switch first set to on is left as it was laid out; its knob must
    // therefore be designed in the on position.
    if (toggle.State == state) return;
    TakeOffset();
    toggle.State = state;
    // A quick second click arrives while the first slide still runs, and two tweens would then
    // pull the knob opposite ways. The list may also hold ids of tweens that have ended.
    for (auto id : toggle.tweens) plat::Tweens().Cancel(id, false);
    toggle.tweens.clear();
    if (!toggle.toggle) return;
    auto& knob = *toggle.toggle;
    auto& desaturation = Desaturation(toggle);
    float weight = state ? 0.0f : 1.0f;
    glm::vec2 target{state ? offset : -offset, knob.AnchoredPosition().y};
    if (instant) {
        desaturation.SetWeight(weight);
        knob.SetAnchoredPosition(target);
        glm::vec3 local = knob.LocalPosition();
        knob.SetLocalPosition({local.x, local.y, 0.0f});
        return;
    }
    // Real time: the switches move while the level's time is frozen behind the pause menu.
    const plat::RectTransform* key = &knob;
    // The fade starts at the present weight, so a switch reversed halfway does not jump in colour.
    // The callback looks the entry up by key instead of keeping a reference, because OnDestroy
    // empties the map.
    auto fade =
        plat::tween::Value(plat::Tweens(), this, desaturation.weight, weight, kSwitchTime, [this, key](float value) {
            auto found = desatMats_.find(key);
            if (found != desatMats_.end()) found->second.SetWeight(value);
        });
    fade.SetRealTime();
    auto move = plat::tween::MoveRect(plat::Tweens(), knob, target, kSwitchTime);
    move.SetRealTime().SetEase(plat::Ease::InOutCubic);
    toggle.tweens.push_back(fade.Id());
    toggle.tweens.push_back(move.Id());
}

plat::Ref<plat::Button> AudioSwitches::MusicButton() const {
    return ButtonOf(musicToggle);
}
plat::Ref<plat::Button> AudioSwitches::SoundButton() const {
    return ButtonOf(soundToggle);
}

void AudioSwitches::SetState(bool musics, bool sounds, bool instant) {
    if (musicToggle) SetToggleState(musics, *musicToggle, instant);
    if (soundToggle) SetToggleState(sounds, *soundToggle, instant);
}

plat::Ref<plat::Button> PreferenceSwitches::NotificationsButton() const {
    return ButtonOf(notificationsToggle);
}

void PreferenceSwitches::SetState(bool notifications, bool instant) {
    if (notificationsToggle) SetToggleState(notifications, *notificationsToggle, instant);
}

plat::Ref<plat::Button> PauseMenuSwitches::FacesButton() const {
    return ButtonOf(facesToggle);
}

void PauseMenuSwitches::SetState(bool faces, bool instant) {
    if (facesToggle) SetToggleState(faces, *facesToggle, instant);
}

}  // namespace Harrowdel
