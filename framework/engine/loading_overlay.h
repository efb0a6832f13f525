// The loading overlay: one full-screen canvas over the whole application while something must be waited for or an
// error acknowledged. Any number of requesters queue at most one request each; the first one decides what shows,
// and game time stands still while the queue is not empty. The spinner turns on real time meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/promise.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

// What the overlay needs of the localizer on its button label: the text key, which relocalizes when set.
class ILabelLocalizer {
  public:
    virtual ~ILabelLocalizer() = default;
    virtual std::string Key() const = 0;
    virtual void SetKey(std::string key) = 0;
};

class ILoadingOverlay {
  public:
    virtual ~ILoadingOverlay() = default;
    virtual bool IsVisible() const = 0;
    // Resolved at once when hidden, else when the overlay next hides.
    virtual plat::Ref<plat::Promise<>> WaitUntilHidden() = 0;
    virtual void SetMessage(std::string message) = 0;
    virtual void ShowSpinner(bool flag) = 0;
    virtual void Show(plat::Ref<plat::Object> requester) = 0;
    virtual void Show(plat::Ref<plat::Object> requester, bool closeWithButton, std::optional<std::string> message,
                      std::optional<std::string> buttonTextKey, std::function<void()> onButtonClicked) = 0;
    // Drops the requester's requests that have no button.
    virtual void Hide(plat::Ref<plat::Object> requester) = 0;
    virtual void Hide() = 0;
};

class LoadingOverlay : public plat::Component, public ILoadingOverlay {
  public:
    enum class Mode { OnlySpinner, SpinnerWithMessage, ButtonWithMessage };

    struct Request {
        plat::Ref<plat::Object> requester;
        bool hasButton = false;
        std::optional<std::string> message;
        std::function<void()> callback;
    };

    plat::Ref<plat::RectTransform> spinner;
    plat::Ref<plat::Image> dimming;
    plat::Ref<plat::Button> button;
    plat::Ref<ILabelLocalizer> buttonLabelLocalizer;
    plat::Ref<plat::Image> messageIcon;
    plat::Ref<plat::Text> messageLabel;
    float spinnerRotateDuration = 1.0f;  // the spinner's own duration is what turns it
    plat::Ref<plat::Canvas> canvas;

    bool IsVisible() const override { return !requests.empty(); }
    plat::Ref<plat::Promise<>> WaitUntilHidden() override;
    void SetMessage(std::string message) override;
    void ShowSpinner(bool flag) override;
    void Show(plat::Ref<plat::Object> requester) override;
    void Show(plat::Ref<plat::Object> requester, bool closeWithButton, std::optional<std::string> message,
              std::optional<std::string> buttonTextKey, std::function<void()> onButtonClicked) override;
    void Hide(plat::Ref<plat::Object> requester) override;
    void Hide() override;

    // The presentation of the first request, derived each time.
    Mode CurrentMode() const;
    const std::vector<Request>& Requests() const { return requests; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh(bool refreshMessage);
    // While shown, the overlay holds game time and claims the back key, so that neither a part of the game that
    // sets its own speed nor another reader of the back key acts underneath it.
    void HoldGame(bool hold);
    void OnButton();
    void SetShown(const plat::Ref<plat::Component>& part, bool shown);
    bool MessageShown() const;

    std::vector<plat::Ref<plat::Promise<>>> hidePromises;
    std::optional<std::string> originalButtonKey;
    std::vector<Request> requests;
    bool holding_ = false;
};

// Turns its rectangle endlessly, one turn per fullSpinDuration seconds of real time.
class LoadingSpinner : public plat::Component {
  public:
    float fullSpinDuration = 1.0f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Step(float angle);

    plat::Ref<plat::RectTransform> rt;
    plat::TweenId tweenId;
    glm::vec2 anchored_{0.0f};
    bool positionChecked_ = false;
};

}  // namespace Harrowdel
