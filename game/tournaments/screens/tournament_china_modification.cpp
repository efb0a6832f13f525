#include "game/tournaments/screens/tournament_china_modification.h"

#include <cmath>

#include "game/data/game_settings.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

PLAT_RECORD(ChinaHiddenBlock, rect, canvasGroup, toMove);
PLAT_REGISTER(TournamentPrelevelChinaModification, kestrel::engine::EngineComponent, toHide, container);

void TournamentPrelevelChinaModification::Apply() {
    Apply(GameSettings::IsChina);
}

void TournamentPrelevelChinaModification::Apply(bool china) {
    if (!china || applied_) return;
    applied_ = true;
    StartRoutine(Hide());
}

plat::Routine TournamentPrelevelChinaModification::Hide() {
    // A container that has not been laid out yet tells no heights.
    while (container && std::abs(container->Rect().height) < 1e-4f) co_await plat::NextFrame();
    float total = 0.0f;
    for (const ChinaHiddenBlock& block : toHide) {
        if (block.canvasGroup) {
            block.canvasGroup->SetAlpha(0.0f);
            block.canvasGroup->SetInteractable(false);
            block.canvasGroup->SetBlocksRaycasts(false);
        }
        if (!block.rect) continue;
        while (block.rect && !(block.rect->Rect().height > 0.0f)) co_await plat::NextFrame();
        if (!block.rect) continue;
        const float height = block.rect->Rect().height;
        total += height;
        for (const plat::Ref<plat::RectTransform>& below : block.toMove)
            if (below) below->SetAnchoredPosition(below->AnchoredPosition() + glm::vec2(0.0f, height));
    }
    if (container) {
        glm::vec2 size = container->SizeDelta();
        container->SetSizeDelta(glm::vec2(size.x, size.y - total));
    }
}

}  // namespace Harrowdel
