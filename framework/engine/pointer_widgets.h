// Small components on UI elements that react to the pointer: press, release and tap listeners, double clicks,
// buttons with a click sound, swipes, presses outside an element, and the switch of the whole event system.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "platform/core/callback.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace plat {
class AssetDatabase;
}

namespace Harrowdel {

// Press, release and tap listeners; a press that slides off still taps on release.
class Clickable : public plat::Component,
                  public plat::IPointerDownHandler,
                  public plat::IPointerUpHandler,
                  public plat::IPointerExitHandler {
  public:
    using InputDelegate = plat::Callback<plat::GameObject&>;
    enum Event : unsigned { OnPress = 1, OnRelease = 2, OnTap = 4, All = 7 };

    template <class O, class M>
    void AddListener(unsigned events, O* owner, M&& method) {
        Add(events, InputDelegate(owner, std::forward<M>(method)));
    }
    template <class O, class M>
    void RemoveListener(unsigned events, O* owner, M&& method) {
        Remove(events, InputDelegate(owner, std::forward<M>(method)).Key());
    }
    bool IsPressed() const { return isPressed_; }

    void OnPointerDown(plat::PointerEventData& event) final;
    void OnPointerUp(plat::PointerEventData& event) final;
    void OnPointerExit(plat::PointerEventData& event) final;

  protected:
    void OnDisable() override;
    virtual void onTap();
    virtual void onPress();
    virtual void onRelease();

  private:
    void Add(unsigned events, InputDelegate callback);
    void Remove(unsigned events, const plat::CallbackKey& key);
    void Call(std::vector<InputDelegate>& delegates);

    std::vector<InputDelegate> pressDelegates_;
    std::vector<InputDelegate> releaseDelegates_;
    std::vector<InputDelegate> tapDelegates_;
    bool isPressed_ = false;
};

// Grows while pressed and returns to its exact former scale.
class HarrowdelButton : public Clickable {
  public:
    float scalingOnPress = 0.1f;
    plat::Ref<plat::Transform> background;
    plat::Ref<plat::Transform> icon;
    plat::Ref<plat::Transform> label;

  protected:
    void onPress() override;
    void onRelease() override;

  private:
    glm::vec3 originalScale_{1.0f};
};

class IDoubleClickListener {
  public:
    virtual ~IDoubleClickListener() = default;
    virtual plat::Event<>& DoubleClicked() = 0;
};

// Down, up, down, up within 0.3 s of real time each; every event also goes on to the nearest ancestor handling it.
class DoubleClickListener : public plat::Component,
                            public IDoubleClickListener,
                            public plat::IPointerDownHandler,
                            public plat::IPointerUpHandler,
                            public plat::IPointerExitHandler,
                            public plat::IPointerClickHandler {
  public:
    static constexpr float TRESHOLD = 0.3f;
    plat::Event<>& DoubleClicked() override { return doubleClicked_; }
    int Phase() const { return phase_; }

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;
    void OnPointerClick(plat::PointerEventData& event) override;

  protected:
    void LateUpdate() override;

  private:
    float Now() const;
    int phase_ = 0;
    float lastTime_ = 0.0f;
    plat::Event<> doubleClicked_;
};

// Pointer-down and pointer-up callback lists; a release outside the button calls nothing.
class PointerButton : public kestrel::engine::EngineComponent,
                      public plat::IPointerDownHandler,
                      public plat::IPointerUpHandler,
                      public plat::IPointerExitHandler {
  public:
    plat::Event<>& PointerDown() { return pointerDown_; }
    plat::Event<>& PointerUp() { return pointerUp_; }
    // Drops every callback added to either list.
    void RemoveAllEvents() {
        pointerDown_.RemoveAllListeners();
        pointerUp_.RemoveAllListeners();
    }
    bool RequiresContext() const override { return false; }

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;

  private:
    plat::Event<> pointerDown_;
    plat::Event<> pointerUp_;
    bool down_ = false;
};

// The UI button with a click sound, tinting of further graphics, and no click once the pointer has left it.
class Button2 : public plat::Button {
  public:
    std::shared_ptr<kestrel::audio::SoundClip> buttonSound;
    std::vector<plat::Ref<plat::Graphic>> additionalGraphics;
    // The default click sound's resource path.
    static constexpr std::string_view DefaultSoundPath = "Audio/Sfx/button-general";
    // Where the default click sound is loaded from; the application sets it once.
    static plat::AssetDatabase* Assets;
    static constexpr float ClickVolume = 0.25f;

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;
    void OnPointerClick(plat::PointerEventData& event) override;

  protected:
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static plat::AudioClipPtr SharedClip();
    bool preventClick_ = false;
    std::map<const plat::Graphic*, glm::vec4> originalColors_;
};

// A swipe across an element, horizontal or vertical, long enough, quick enough and near enough to its axis.
class UISwipeDetector : public plat::Component,
                        public plat::IPointerDownHandler,
                        public plat::IPointerUpHandler,
                        public plat::IPointerExitHandler {
  public:
    enum class Mode { Horizontal, Vertical };
    enum class Direction { Left, Right, Up, Down };
    Mode mode = Mode::Horizontal;
    // A fraction of the element's width (height when vertical).
    float requiredDistance = 0.2f;
    float maxDuration = 0.5f;
    int maxAngle = 30;
    bool discardOnExit = false;
    plat::Event<Direction> onSwipe;

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;
    float MinDistance() const { return minDistance_; }

  protected:
    void OnEnable() override;
    void OnDisable() override { swiping_ = false; }

  private:
    void Judge(glm::vec2 position);
    float minDistance_ = 0.0f;
    bool swiping_ = false;
    glm::vec2 startPos_{0.0f};
    float startTime_ = 0.0f;
};

}  // namespace Harrowdel

namespace kestrel::ui {

class IClickOutsideEventTrigger {
  public:
    virtual ~IClickOutsideEventTrigger() = default;
    virtual plat::Event<>& OnTrigger() = 0;
};

// Raised when a press that began outside the element ends outside it.
class ClickOutsideEventTrigger : public plat::Component,
                                 public IClickOutsideEventTrigger,
                                 public plat::IPointerEnterHandler,
                                 public plat::IPointerExitHandler {
  public:
    plat::Event<>& OnTrigger() override { return onTrigger_; }
    void OnPointerEnter(plat::PointerEventData&) override { hasFocus_ = true; }
    void OnPointerExit(plat::PointerEventData&) override { hasFocus_ = false; }

  protected:
    void Update() override;

  private:
    bool pressing_ = false;
    bool hasFocus_ = false;
    plat::Event<> onTrigger_;
};

// Points of the image below this alpha do not count as hits.
class MinimumAlphaForHit : public plat::Component {
  public:
    float minAlphaForHit = 0.0f;
    float MinAlphaForHit() const { return minAlphaForHit; }
    void SetMinAlphaForHit(float value);

  protected:
    void OnEnable() override { SetMinAlphaForHit(minAlphaForHit); }
};

}  // namespace kestrel::ui

namespace Harrowdel {

class IInputSystem {
  public:
    virtual ~IInputSystem() = default;
    virtual void SetInputEnabled(bool flag) = 0;
};

// Switches every UI element's pointer events on or off.
class InputSystem : public plat::Component, public IInputSystem {
  public:
    void SetInputEnabled(bool flag) override;
};

}  // namespace Harrowdel
