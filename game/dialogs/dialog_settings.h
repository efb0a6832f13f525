// The shared look of dialogs: the record every dialog carries on its template, the frame (border, fill, banner with
// title, close button, bottom button), the colour set and the layout that sizes the content for the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/engine/sound_clip.h"
#include "game/data/dialog_color.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/layout.h"

namespace plat {
class Button;
class Image;
class Text;
class RectTransform;
class GameObject;
namespace render {
class Camera;
}
}  // namespace plat

namespace Harrowdel {

class IEffect;

// A size for screens up to a width-to-height ratio.
struct AspectLayout {
    float aspect = 0;
    float width = 1;
    float height = 1;
    plat::AspectMode aspectMode = plat::AspectMode::None;
    float aspectRatio = 1;
};

class IDialogLayout {
  public:
    virtual ~IDialogLayout() = default;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual plat::AspectMode AspectMode() const = 0;
    virtual float AspectRatio() const = 0;
    // Sizes content as fractions of rect; false while rect has no size yet.
    virtual bool SetSize(plat::RectTransform& rect, plat::RectTransform& content,
                         const plat::render::Camera* camera) = 0;
};

// Width and height are fractions of the dialog's own rectangle; the first aspect entry whose aspect is at least the
// camera's replaces them, in list order.
struct DialogLayout : IDialogLayout {
    float Width() const override { return width; }
    float Height() const override { return height; }
    plat::AspectMode AspectMode() const override { return aspectMode; }
    float AspectRatio() const override { return aspectRatio; }
    bool SetSize(plat::RectTransform& rect, plat::RectTransform& content, const plat::render::Camera* camera) override;

    float width = 1;
    float height = 1;
    plat::AspectMode aspectMode = plat::AspectMode::None;
    float aspectRatio = 1;
    std::vector<AspectLayout> aspectLayouts;
};

// The mobile scale: the set value (at least 0.1) when overwritten, else 0.85.
struct DialogScale {
    bool overwrite = false;
    float value = 0.85f;
    float Value() const { return overwrite ? std::max(0.1f, value) : 0.85f; }
};

// The frame of a dialog, written once as a template and reused by every dialog.
class IDialogBase {
  public:
    virtual ~IDialogBase() = default;
    virtual plat::Ref<plat::Image> Frame() = 0;
    virtual plat::Ref<plat::Image> Fill() = 0;
    virtual plat::Ref<plat::Image> Banner() = 0;
    virtual plat::Ref<plat::Text> TitleText() = 0;
    virtual plat::Ref<plat::Button> CloseButton() = 0;
    virtual plat::Ref<plat::Button> BottomButton() = 0;
    virtual plat::Ref<plat::Image> BottomButtonImage() = 0;
    virtual plat::Ref<plat::Text> BottomButtonText() = 0;
    virtual plat::Ref<IEffect> HideEffect() = 0;
    virtual plat::Ref<IEffect> ShowEffect() = 0;
    // Moves the frame under parent, as its first child, without keeping its world position.
    virtual void SetParent(plat::RectTransform& parent) = 0;
    virtual void SetActive(bool active) = 0;
};

class DialogBase : public plat::Component, public IDialogBase {
  public:
    plat::Ref<plat::Image> Frame() override { return frame; }
    plat::Ref<plat::Image> Fill() override { return fill; }
    plat::Ref<plat::Image> Banner() override { return banner; }
    plat::Ref<plat::Text> TitleText() override { return titleText; }
    plat::Ref<plat::Button> CloseButton() override { return closeButton; }
    plat::Ref<plat::Button> BottomButton() override { return bottomButton; }
    plat::Ref<plat::Image> BottomButtonImage() override { return bottomButtonImage; }
    plat::Ref<plat::Text> BottomButtonText() override { return bottomButtonText; }
    plat::Ref<IEffect> HideEffect() override { return hideEffect; }
    plat::Ref<IEffect> ShowEffect() override { return showEffect; }
    void SetParent(plat::RectTransform& parent) override;
    void SetActive(bool active) override;

    plat::Ref<plat::Image> frame;
    plat::Ref<plat::Image> fill;
    plat::Ref<plat::Image> banner;
    plat::Ref<plat::Text> titleText;
    plat::Ref<plat::Button> closeButton;
    plat::Ref<plat::Button> bottomButton;
    plat::Ref<plat::Image> bottomButtonImage;
    plat::Ref<plat::Text> bottomButtonText;
    plat::Ref<IEffect> hideEffect;
    plat::Ref<IEffect> showEffect;
    // Every framed dialog sounds these as it opens and as it closes; a dialog's settings may name its own open sound.
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    std::shared_ptr<kestrel::audio::SoundClip> closeSound;
    float soundVolume = 1.0f;
};

// The record every dialog carries, set on its template. Sprites are named by baked image; text fields are keys.
struct DialogSettings {
    bool useMaskedTransition = false;
    // Played as the show closes the masked transition; may be none.
    std::shared_ptr<kestrel::audio::SoundClip> transitionSound;
    // Played instead of the frame's open sound; may be none.
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    bool deactivateWhenHidden = true;
    plat::Ref<IEffect> hideEffect;
    plat::Ref<IEffect> showEffect;
    plat::Ref<IEffect> hideToStackEffect;
    plat::Ref<IEffect> showFromStackEffect;
    std::string bannerSprite;
    std::string bottomButtonSprite;
    float bottomButtonScale = 1;
    kestrel::engine::OverridingColor titleBannerColor;
    kestrel::engine::OverridingColor frameColor;
    kestrel::engine::OverridingColor fillColor;
    std::string title;
    bool topBanner = true;
    bool closeButton = true;
    bool bottomButton = false;
    std::string bottomButtonText;
    plat::Ref<plat::RectTransform> content;
    bool showResources = false;
    bool destroyOnClose = false;
    bool dontTranslateButtonText = false;
    bool showStackedDialogs = false;
    std::string dialogButtonIcon;
    bool floating = false;
    std::shared_ptr<DialogLayout> layout;
    std::shared_ptr<DialogColor> colors;
    plat::Ref<DialogBase> dialogBase;
    // The frame template to instantiate when dialogBase is empty.
    std::string dialogBaseHandle;
    DialogScale scale;
    plat::Ref<plat::Button> closeButtonRef;
};

}  // namespace Harrowdel
