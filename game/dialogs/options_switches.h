// The animated on/off switches of the pause menu and the options dialog: one switch (OptionsToggle) and the groups
// that move a switch's knob and grey it out while it is off (music and sound, notifications, dice-face hints).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Button;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class OptionsToggle : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::RectTransform> toggle;
    // The knob's running tweens.
    std::vector<plat::TweenId> tweens;
    // The shown state.
    bool State = true;

    // A switch needs nothing injected, so it works in any scene.
    bool RequiresContext() const override { return false; }
};

// How far a knob is greyed out: 0 in full colour, 1 grey. Stands for the grey-out material of a knob's image,
// which tints the image toward grey by its weight.
struct KnobDesaturation {
    static constexpr const char* kName = "Options-Desaturation";
    static constexpr const char* kWeight = "_Weight";
    plat::Ref<plat::Image> image;
    glm::vec4 baseColour{1.0f};
    float weight = 0;
    void SetWeight(float value);
};

class OptionsSwitches : public kestrel::engine::EngineComponent {
  public:
    static constexpr float kSwitchTime = 0.3f;

    std::string desaturationShader;
    // The knob's horizontal position when on; off is -offset.
    float offset = 0;

    virtual std::vector<plat::Ref<OptionsToggle>> Toggles() const = 0;
    // Shows a switch on or off; nothing when it shows that already.
    void SetToggleState(bool state, OptionsToggle& toggle, bool instant);
    // The grey-out weight of a knob, 0 before it was first animated.
    float Weight(const OptionsToggle& toggle) const;
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void TakeOffset();
    KnobDesaturation& Desaturation(OptionsToggle& toggle);
    bool offsetTaken_ = false;
    std::map<const plat::RectTransform*, KnobDesaturation> desatMats_;
};

class AudioSwitches : public OptionsSwitches {
  public:
    plat::Ref<OptionsToggle> musicToggle;
    plat::Ref<OptionsToggle> soundToggle;

    std::vector<plat::Ref<OptionsToggle>> Toggles() const override { return {musicToggle, soundToggle}; }
    plat::Ref<plat::Button> MusicButton() const;
    plat::Ref<plat::Button> SoundButton() const;
    void SetState(bool musics, bool sounds, bool instant);
};

class PreferenceSwitches : public OptionsSwitches {
  public:
    plat::Ref<OptionsToggle> notificationsToggle;

    std::vector<plat::Ref<OptionsToggle>> Toggles() const override { return {notificationsToggle}; }
    plat::Ref<plat::Button> NotificationsButton() const;
    void SetState(bool notifications, bool instant);
};

class PauseMenuSwitches : public OptionsSwitches {
  public:
    plat::Ref<OptionsToggle> facesToggle;

    std::vector<plat::Ref<OptionsToggle>> Toggles() const override { return {facesToggle}; }
    plat::Ref<plat::Button> FacesButton() const;
    void SetState(bool faces, bool instant);
};

}  // namespace Harrowdel
