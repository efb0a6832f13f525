/*
 * Lists the fields of the dialog settings records for reflection and applies a layout to a
 * dialog's content. SetSize picks one set of values by screen aspect, sizes the content as a share
 * of the surrounding rect and configures its aspect fitter.
 */
#include "game/dialogs/dialog_settings.h"

#include "game/effects/effect.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(AspectLayout, aspect, width, height, aspectMode, aspectRatio);
PLAT_RECORD(DialogLayout, width, height, aspectMode, aspectRatio, aspectLayouts);
PLAT_RECORD(DialogScale, overwrite, value);
PLAT_REGISTER(DialogBase, plat::Component, frame, fill, banner, titleText, closeButton, bottomButton, bottomButtonImage,
              bottomButtonText, openSound, closeSound, soundVolume);
PLAT_RECORD(DialogSettings, useMaskedTransition, transitionSound, openSound, deactivateWhenHidden, bannerSprite,
            bottomButtonSprite, bottomButtonScale, titleBannerColor, frameColor, fillColor, title, topBanner,
            closeButton, bottomButton, bottomButtonText, content, showResources, destroyOnClose,
            dontTranslateButtonText, showStackedDialogs, dialogButtonIcon, floating, layout, colors, dialogBase,
            dialogBaseHandle, scale, closeButtonRef);

bool DialogLayout::SetSize(plat::RectTransform& rect, plat::RectTransform& content,
                           const plat::render::Camera* camera) {
    float w = width;
    float h = height;
    plat::AspectMode mode = aspectMode;
    float ratio = aspectRatio;
    if (!aspectLayouts.empty() && camera) {
        float aspect = camera->Aspect();
        // The first entry that covers the screen wins, in list order.
        for (const AspectLayout& entry : aspectLayouts) {
            // With entries 1.5 and 2.0, a screen aspect of 1.78 skips the first and takes the
            // second; at 2.2 neither covers it and the layout's own values stay.
            if (entry.aspect < aspect) continue;
            w = entry.width;
            h = entry.height;
            mode = entry.aspectMode;
            ratio = entry.aspectRatio;
            break;
        }
    }
    plat::Rect area = rect.Rect();
    // Width and height are shares of the rect, axis 0 horizontal and 1 vertical: 0.8 of a rect
    // 1000 wide gives 800.
    content.SetSizeWithCurrentAnchors(0, w * area.width);
    content.SetSizeWithCurrentAnchors(1, h * area.height);
    auto fitter = content.GameObject().GetComponent<plat::AspectRatioFitter>();
    // Added on the first call if missing, then reused by later ones.
    if (!fitter) fitter = content.GameObject().AddComponent<plat::AspectRatioFitter>();
    fitter->SetMode(mode);
    fitter->SetAspectRatio(ratio);
    // False means the sizes just set came from a rect without area.
    return area.width > 0 && area.height > 0;
}

void DialogBase::SetParent(plat::RectTransform& parent) {
    GameObject().Transform().SetParent(&parent, false);
    // First place among the siblings puts it behind them where UI is drawn in child order.
    GameObject().Transform().SetSiblingIndex(0);
}

void DialogBase::SetActive(bool active) {
    GameObject().SetActive(active);
}

}  // namespace Harrowdel
