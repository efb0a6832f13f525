/*
 * Gives the path's nodes their look and state. BaseNode finds the image that fading and colouring
 * work on, LevelNode passes state changes to its listeners, and PathNode animates its colour
 * through two chained scale tweens.
 */
#include "game/meta/map/map_nodes.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_ENUM(LevelNodeState, Locked, Appear, Opened, Completed);
PLAT_REGISTER(BaseNode, plat::Component);
PLAT_REGISTER(LevelNode, BaseNode);
PLAT_REGISTER(PathNode, BaseNode);

plat::Image* BaseNode::Image() {
    if (!looked_) {
        // Set before the search, so a node without an image is searched only once; an image added
        // later is not found.
        looked_ = true;
        cachedImage_ = GameObject().GetComponentInChildren<plat::Image>(true).Get();
    }
    return cachedImage_.Peek();
}

void BaseNode::SetVisible(bool visible, bool instant) {
    plat::Image* image = Image();
    if (!image) return;
    if (visible) {
        GameObject().SetActive(true);
        glm::vec4 colour = image->Colour();
        // An earlier fade leaves the alpha at 0, so it is restored here.
        colour.w = 1.0f;
        image->SetColour(colour);
        return;
    }
    if (!GameObject().ActiveSelf()) return;
    if (instant) {
        Deactivate();
        return;
    }
    plat::tween::Alpha(plat::Tweens(), image->GameObject(), 0.0f, 0.1f).OnComplete(this, [this] { Deactivate(); });
}

void BaseNode::Deactivate() {
    GameObject().SetActive(false);
}

void LevelNode::Trigger(LevelNodeState state, bool instant) {
    // Stored before the dispatch, so a listener that asks State() gets the new value. Listeners
    // are called even when the state is unchanged.
    state_ = state;
    onTrigger_.Dispatch(LevelNodeTriggerArgs{this, state, instant});
}

void PathNode::SetColor(const plat::Color& color, bool instant) {
    plat::Tweens().Cancel(&GameObject());
    plat::Image* image = Image();
    // Kept in a member because the animated path reads it only when the swell ends, 0.05 s later.
    targetColor_ = color;
    if (instant) {
        if (image) image->SetColour(ToVec(color));
        return;
    }
    plat::tween::Scale(plat::Tweens(), Transform(), glm::vec3(1.1f), 0.05f).OnComplete(this, [this] {
        if (plat::Image* dot = Image()) dot->SetColour(ToVec(targetColor_));
        plat::tween::Scale(plat::Tweens(), Transform(), glm::vec3(1.0f), 0.1f);
    });
}

}  // namespace Harrowdel
