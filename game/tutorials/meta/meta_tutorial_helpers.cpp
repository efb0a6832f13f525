/*
 * Gives the meta scripts access to scene objects, the dim, the menu strip and the hand, and copes
 * with parts that a scene lacks. The scripts hold interfaces, so several functions first use
 * ComponentObject to reach the game object behind one and then look there for the component they
 * need. The two asynchronous helpers, Raise and ScrollMenuTo, answer with an already resolved
 * promise when they cannot do their work, so a caller can chain Then without a test. No state is
 * kept between calls.
 */
#include "game/tutorials/meta/meta_tutorial_helpers.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/engine/layout_helpers.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/core/map_types.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "game/popdown/pop_down_text.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

plat::Ref<plat::GameObject> PopDownObject(IPopDownText& popDownText) {
    return ObjectRef(ComponentObject(&popDownText));
}

plat::GameObject* MarkerObject(IPlayerMarker* marker) {
    return ComponentObject(marker);
}

// A dialog without a flattener is left as it is. The flag is set here and not taken back.
void KeepSlotsUnflattened(IPrelevelDialog& dialog) {
    if (plat::Ref<kestrel::ui::HierarchyFlattener> flattener = dialog.HierarchyFlattener())
        flattener->SetSkipFlatten(true);
}

// Falls back to the slot's own object when it has no die area, so the result is null only if the
// slot is no scene component either.
plat::GameObject* SlotObject(IPrelevelDiceSlot& slot) {
    if (plat::GameObject* area = slot.DiceArea()) return area;
    return ComponentObject(&slot);
}

plat::GameObject* SlotHandTarget(IPrelevelDiceSlot& slot) {
    // Not the die's place: each filling of the slot clears whatever hangs under it but the die.
    return ComponentObject(&slot);
}

plat::Transform* MenuEntryTransform(IUnlockableFeature* entry) {
    plat::GameObject* object = ComponentObject(entry);
    return object ? &object->Transform() : nullptr;
}

// A button on the entry's own object wins over one further down. The result is empty for a null
// entry, one without a scene object or one without a button, so callers must test it.
plat::Ref<plat::Button> MenuEntryButton(IUnlockableFeature* entry) {
    plat::GameObject* object = ComponentObject(entry);
    if (!object) return {};
    if (auto button = object->GetComponent<plat::Button>()) return button;
    return object->GetComponentInChildren<plat::Button>(true);
}

plat::Ref<plat::Promise<>> Raise(IHighlighter& highlighter, const Dim& dim,
                                 const std::vector<plat::Ref<plat::GameObject>>& objects) {
    // Empty references are dropped, so callers may pass objects that the scene lacks; if all are
    // missing, the dim is still requested with an empty list.
    std::vector<plat::Ref<plat::GameObject>> present;
    for (const auto& object : objects)
        if (object) present.push_back(object);
    // Only an exception thrown by the call itself becomes a resolved promise; the promise that
    // Highlight returns is passed on untouched.
    try {
        return highlighter.Highlight(dim, present);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Warning(std::string("[MetaTutorial] Nothing raised above the dim: ") + e.what());
        return plat::ResolvedPromise();
    }
}

// The strip's normalised position that centres the target, when the target lies in the strip's content.
plat::Ref<plat::Promise<>> ScrollMenuTo(IMetaUICanvas& canvas, plat::Transform* target) {
    plat::GameObject* strip = ComponentObject(&canvas);
    plat::Ref<plat::ScrollRect> scroll = strip ? strip->GetComponent<plat::ScrollRect>() : nullptr;
    plat::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!target || !content || !target->IsChildOf(*content)) return plat::ResolvedPromise();
    plat::RectTransform* viewport = scroll->ViewportRect();
    // A scroll rectangle without a viewport is measured by the strip's own rectangle instead.
    if (!viewport) viewport = dynamic_cast<plat::RectTransform*>(&strip->Transform());
    if (!viewport) return plat::ResolvedPromise();
    auto contentCorners = content->WorldCorners();
    auto viewCorners = viewport->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so the difference of their x values is the width in
    // world units.
    float contentWidth = contentCorners[2].x - contentCorners[0].x;
    float viewWidth = viewCorners[2].x - viewCorners[0].x;
    // Content no wider than the view has nowhere to scroll, and equal widths would make the
    // divisor below zero.
    if (contentWidth <= viewWidth) return plat::ResolvedPromise();
    float centre = target->Position().x - contentCorners[0].x;
    // With content 3000 wide, a view of 1000 and the target 1200 from the left, this is (1200 -
    // 500) / 2000 = 0.35. A target at 300 gives -0.1, which is clamped to 0: near the ends the
    // target is in view but not centred.
    float x = std::clamp((centre - viewWidth * 0.5f) / (contentWidth - viewWidth), 0.0f, 1.0f);
    auto scrolled = canvas.ScrollToPosition(x, plat::Ease::InOutCubic);
    return scrolled ? scrolled : plat::ResolvedPromise();
}

LevelRef NextTutorialMapLevel(IEpisodeList& episodes, const Progression& progression) {
    // While the tutorial map is in view this is its next level; once the first-time flow has handed the player over
    // to the normal map, the tutorial map's last level would be a replay, so the map in view leads on instead.
    return episodes.GetSlice(progression).Next(progression);
}

void SetMenuContentsInteractable(IMetaUICanvas& canvas, bool interactable) {
    plat::GameObject* strip = ComponentObject(&canvas);
    plat::Ref<plat::CanvasGroup> group = strip ? strip->GetComponent<plat::CanvasGroup>() : nullptr;
    if (!group) return;
    group->SetInteractable(interactable);
    group->SetBlocksRaycasts(interactable);
}

// A die that is listed with evolution 0 does not count as owned.
bool OwnsAnyDice(const Player& player) {
    return std::ranges::any_of(player.DiceList(), [](const auto& dice) { return dice && dice->Evolution() > 0; });
}

void SetHandRotation(const plat::Ref<ITutorialHand>& hand, float degrees) {
    if (!hand) return;
    hand->GameObject().Transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace Harrowdel
