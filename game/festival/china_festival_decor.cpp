/*
 * Decides once, when the services are injected, whether the object acts, by comparing the festival
 * state on the server's date with the configured execution. Execute then either destroys the
 * object or restyles its image or sprite renderer.
 */
#include "game/festival/china_festival_decor.h"

#include "framework/util/time_values.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel::ChinaFestival {

PLAT_ENUM(ChinaFestivalDecor::Execution, NotActive, Active);
PLAT_ENUM(ChinaFestivalDecor::Mode, Destroy, Replace);
PLAT_REGISTER(ChinaFestivalDecor, kestrel::engine::EngineComponent, execution, mode, originalSprite, originalColor,
              changeBothSpriteAndColor);

void ChinaFestivalDecor::PostConstruct() {
    plat::DateTime today = kestrel::util::DateOf(ServerTime->CurrentTime());
    bool active = MetaSettings->IsChinaFestivalActive(today);
    // Acts when both sides agree: Active during the festival, NotActive outside it. With NotActive
    // on a festival day, true == false leaves the object untouched.
    if (active == (execution == Execution::Active)) Execute();
}

void ChinaFestivalDecor::Execute() {
    if (mode == Mode::Destroy) {
        GameObject().Destroy();
        return;
    }
    // An image takes precedence; the sprite renderer is looked up only without one.
    auto image = GameObject().GetComponent<plat::Image>();
    auto renderer = image ? plat::Ref<plat::SpriteRenderer>() : GameObject().GetComponent<plat::SpriteRenderer>();
    if (!image && !renderer) return;
    if (originalSprite) {
        if (image)
            image->SetSprite(originalSprite);
        else
            renderer->SetSprite(*originalSprite.sprite);
    }
    // The colour applies alone when no sprite is set; beside a sprite it needs
    // changeBothSpriteAndColor.
    if (!originalSprite || changeBothSpriteAndColor) {
        if (image)
            image->SetColour({originalColor.r, originalColor.g, originalColor.b, originalColor.a});
        else
            renderer->color = originalColor;
    }
}

}  // namespace Harrowdel::ChinaFestival
