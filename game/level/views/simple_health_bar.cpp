/*
 * Draws a value between 0 and 1 as a row of icons. Setters only record the new state; Redraw
 * creates missing icons, works out how many are full, and places them around the container's
 * centre. LateUpdate calls it when the value differs from the one last drawn. A partly filled icon
 * is made of two sprites on one spot: the filled left piece in the row's own renderer and the
 * background's right piece in a separate one. Sprites are assigned only where an icon's kind has
 * changed, unless a setter has asked for a full refresh.
 */
#include "game/level/views/simple_health_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(SimpleHealthbar, plat::Component, fullIcon, bgIcon, emptyIcon, iconHalves, partialAccuracy, maxIcons,
              targetValue, useChildObjects, itemContainer, size);

namespace {

// The part of a sprite between the fractions u0 and u1 of its width, keeping the source's centre as its pivot.
plat::render::Sprite Cut(const plat::render::Sprite& source, float u0, float u1) {
    plat::render::Sprite piece = source;
    float width = float(source.rect.width);
    // Both edges are rounded from the source's own origin, so pieces cut at the same fraction meet
    // without a gap or overlap. For x 10 and width 40, the cut 0.25 to 0.75 runs from 20 to 40.
    int x0 = source.rect.x + int(std::lround(u0 * width));
    int x1 = source.rect.x + int(std::lround(u1 * width));
    piece.rect.x = x0;
    // Keeps a very narrow cut at least one pixel wide.
    piece.rect.width = std::max(1, x1 - x0);
    float uvWidth = source.uv.width;
    piece.uv.x = source.uv.x + u0 * uvWidth;
    piece.uv.width = (u1 - u0) * uvWidth;
    float span = u1 - u0;
    // The pivot may fall outside the piece. With a centred source, the cut 0 to 0.25 gets pivot
    // 0.5 / 0.25 = 2, so it stays where it sat in the whole icon; this lets two pieces at one
    // position complete each other.
    piece.pivot = {span > 0.0f ? (source.pivot.x - u0) / span : 0.5f, source.pivot.y};
    return piece;
}

// One half of an icon sheet that holds two icons side by side: an icon of its own, centred on its pivot.
plat::render::Sprite Half(const plat::render::Sprite& sheet, float u0, float u1) {
    plat::render::Sprite half = Cut(sheet, u0, u1);
    // Cut alone would leave the left half of a centred sheet with its pivot at 1, on its right
    // edge, and the icon would stand off its place.
    half.pivot.x = 0.5f;
    return half;
}

}  // namespace

void SimpleHealthbar::SetValue(float value) {
    targetValue = std::clamp(value, 0.0f, 1.0f);
}

void SimpleHealthbar::SetMaxIcons(int icons) {
    // Keeps the count within 1 to MaxIconCount: 20 becomes 15, 0 becomes 1 and 7 stays 7.
    int clamped = icons >= MaxIconCount ? MaxIconCount : (icons < 2 ? 1 : icons);
    if (clamped == maxIcons) return;
    maxIcons = clamped;
    setAll_ = true;
    // Lies outside the range SetValue allows, so the next LateUpdate sees a difference and redraws
    // although the value is the same.
    appliedValue_ = -1.0f;
}

void SimpleHealthbar::SetFullIcon(const std::string& icon) {
    if (icon == fullIcon) return;
    fullIcon = icon;
    // Zero makes Redraw measure the new icon. The new sprite shows at the next Redraw, since
    // LateUpdate compares only the value.
    size = 0.0f;
    setAll_ = true;
    DropPartials();
}

void SimpleHealthbar::SetBackgroundIcon(const std::string& icon) {
    if (icon == bgIcon) return;
    bgIcon = icon;
    setAll_ = true;
    DropPartials();
}

void SimpleHealthbar::SetEmptyIcon(const std::string& icon) {
    if (icon == emptyIcon) return;
    emptyIcon = icon;
    setAll_ = true;
}

// Both piece lists and both flags go together, because pieces and half cuts come from the same
// icon set.
void SimpleHealthbar::DropPartials() {
    partialA_.clear();
    partialBSprites_.clear();
    hasPartialSprites_ = false;
    haveCuts_ = false;
}

plat::Transform& SimpleHealthbar::ItemContainer() const {
    return itemContainer ? *itemContainer : GameObject().Transform();
}

std::vector<plat::Ref<plat::SpriteRenderer>> SimpleHealthbar::GetRenderers(int from, int to) const {
    std::vector<plat::Ref<plat::SpriteRenderer>> result;
    plat::Transform& container = ItemContainer();
    int step = to < from ? -1 : 1;
    for (int i = from;; i += step) {
        if (i < 0 || i >= container.ChildCount()) break;
        // A child without a sprite renderer still takes its place in the result, so positions
        // match child indices. From 3 to 1 gives children 3, 2, 1; from 2 to 9 with four children
        // gives 2 and 3.
        result.push_back(container.Child(i).GameObject().GetComponent<plat::SpriteRenderer>());
        if (i == to) break;
    }
    return result;
}

void SimpleHealthbar::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (auto& renderer : GameObject().GetComponentsInChildren<plat::Renderer>(true)) renderer->SetShown(shown);
    // The container may hang elsewhere in the scene, where the search from this object would not
    // reach it.
    if (plat::Transform& container = ItemContainer(); &container != &GameObject().Transform())
        for (auto& renderer : container.GameObject().GetComponentsInChildren<plat::Renderer>(true))
            renderer->SetShown(shown);
}

void SimpleHealthbar::Awake() {
    for (auto& renderer : ItemContainer().GameObject().GetComponentsInChildren<plat::SpriteRenderer>(false))
        renderers_.push_back(renderer);
    // Runs after the existing icons are collected, so the partial piece that Redraw creates is not
    // taken for one of them.
    Redraw();
}

void SimpleHealthbar::LateUpdate() {
    if (appliedValue_ != targetValue) Redraw();
}

plat::Ref<plat::SpriteRenderer> SimpleHealthbar::NewIcon(plat::Transform& parent) {
    auto icon = plat::GameObject::Create("Icon", &parent.GameObject().OwnerScene());
    icon->SetLayer(parent.GameObject().Layer());
    auto renderer = icon->AddComponent<plat::SpriteRenderer>();
    // An icon created while the row is hidden has to start hidden as well.
    renderer->SetShown(shown_);
    icon->Transform().SetParent(&parent, false);
    // The icons draw on the bar's own sorting layer and order.
    if (auto own = GameObject().GetComponent<plat::SpriteRenderer>()) {
        renderer->sortingLayerName = own->sortingLayerName;
        renderer->sortingOrder = own->sortingOrder;
    } else if (!renderers_.empty()) {
        renderer->sortingLayerName = renderers_.front()->sortingLayerName;
        renderer->sortingOrder = renderers_.front()->sortingOrder;
    }
    return renderer;
}

const plat::render::Sprite* SimpleHealthbar::Source(const std::string& name) {
    if (name.empty()) return nullptr;
    return plat::SpriteLibrary::Shared().Find(name);
}

void SimpleHealthbar::MakePartials() {
    // Cut once per icon set; a row whose icons cannot be resolved shows full and empty icons only.
    hasPartialSprites_ = true;
    const plat::render::Sprite* full = Source(fullIcon);
    if (!full) return;
    plat::render::Sprite fullSource = iconHalves ? Half(*full, 0.0f, 0.5f) : *full;
    // The background falls back from bgIcon to emptyIcon, and then to the full icon if neither
    // resolves.
    const plat::render::Sprite* bg = iconHalves ? full : Source(bgIcon.empty() ? emptyIcon : bgIcon);
    plat::render::Sprite bgSource = iconHalves ? Half(*full, 0.5f, 1.0f) : (bg ? *bg : fullSource);
    // An accuracy of 3 gives a step of 0.25 and cuts at 0.25, 0.5 and 0.75. Entry j - 1 of both
    // lists comes from the same cut, so one index selects a matching pair.
    float step = 1.0f / float(partialAccuracy + 1);
    for (int j = 1; j <= partialAccuracy; ++j) {
        float t = std::clamp(float(j) * step, 0.0f, 1.0f);
        partialA_.push_back(Cut(fullSource, 0.0f, t));
        partialBSprites_.push_back(Cut(bgSource, t, 1.0f));
    }
}

void SimpleHealthbar::Assign(plat::SpriteRenderer& renderer, int kind, int level) {
    // If the sheet cannot be found, haveCuts_ stays false: the plain sprite names are used and the
    // lookup is tried again at the next assignment.
    if (iconHalves && !haveCuts_) {
        if (const plat::render::Sprite* sheet = Source(fullIcon)) {
            fullCut_ = Half(*sheet, 0.0f, 0.5f);
            emptyCut_ = Half(*sheet, 0.5f, 1.0f);
            haveCuts_ = true;
        }
    }
    if (kind == 0) {
        if (haveCuts_)
            renderer.SetSprite(fullCut_);
        else
            renderer.sprite = fullIcon;
    } else if (kind == 1) {
        if (haveCuts_)
            renderer.SetSprite(emptyCut_);
        else
            renderer.sprite = emptyIcon;
    } else {
        renderer.SetSprite(partialA_[std::size_t(level)]);
    }
}

void SimpleHealthbar::Redraw() {
    plat::Transform& container = ItemContainer();
    if (partialAccuracy > 0 && !partialB_) {
        partialB_ = NewIcon(GameObject().Transform());
        partialB_->GameObject().SetName("PartialB");
    }
    if (size == 0.0f) {
        if (const plat::render::Sprite* full = Source(fullIcon))
            size = full->WorldSize().x * (iconHalves ? 0.5f : 1.0f);
        // Without a measurable icon the spacing is 1, so the icons do not pile up on one spot.
        if (size == 0.0f) size = 1.0f;
    }
    float step = 1.0f / float(partialAccuracy + 1);
    if (partialAccuracy > 0 && !hasPartialSprites_) MakePartials();
    appliedValue_ = targetValue;
    if (int(renderers_.size()) < maxIcons) {
        if (useChildObjects) {
            renderers_.clear();
            for (int i = 0; i < container.ChildCount(); ++i) {
                auto& child = container.Child(i).GameObject();
                child.SetName("Icon");
                renderers_.push_back(child.GetOrAddComponent<plat::SpriteRenderer>());
            }
        }
        while (int(renderers_.size()) < maxIcons) renderers_.push_back(NewIcon(container));
    }
    // New slots start at -1, which matches no kind, so their first pass always assigns a sprite.
    assigned_.resize(renderers_.size(), -1);
    // A value of 0.5 over 5 icons gives 2.5: two full icons and a fraction of 0.5. With accuracy 3
    // that fraction selects level 1, the cut at 0.5. At value 1 the fraction is 0 and no partial
    // icon appears.
    float scaled = targetValue * float(maxIcons);
    int full = int(scaled);
    float frac = scaled - float(full);
    // A fraction smaller than the first cut shows as an empty icon: with a step of 0.25, 0.2 is
    // not drawn.
    bool partial = !partialA_.empty() && frac >= step;
    if (partialB_) partialB_->GameObject().SetActive(partial);
    // Half the distance between the first and last icon centres. Five icons of size 1 stand at -2,
    // -1, 0, 1 and 2.
    float half = size * float(maxIcons - 1) * 0.5f;
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        auto& renderer = renderers_[i];
        if (!renderer) continue;
        if (int(i) >= maxIcons) {
            // Surplus icons are switched off, not destroyed, so raising the count later can use
            // them again.
            renderer->GameObject().SetActive(false);
            continue;
        }
        renderer->GameObject().SetActive(true);
        float x = size * float(i) - half;
        int kind = 1;
        int level = 0;
        if (int(i) < full) {
            kind = 0;
        } else if (int(i) == full && partial) {
            level = std::min(int(frac * float(partialAccuracy)), int(partialA_.size()) - 1);
            // The level is part of the stored kind, so moving from one partial level to another
            // counts as a change and swaps the sprite.
            kind = 2 + level;
            partialB_->SetSprite(partialBSprites_[std::size_t(level)]);
            partialB_->GameObject().Transform().SetLocalPosition({x, 0.0f, 0.0f});
            // It completes the icon it stands on, so it draws where that icon draws: it may have been hidden when
            // the row's sorting was set.
            partialB_->GameObject().SetLayer(renderer->GameObject().Layer());
            partialB_->sortingLayerName = renderer->sortingLayerName;
            partialB_->sortingOrder = renderer->sortingOrder;
        }
        if (setAll_ || assigned_[i] != kind) {
            Assign(*renderer, kind < 2 ? kind : 2, level);
            assigned_[i] = kind;
        }
        renderer->GameObject().Transform().SetLocalPosition({x, 0.0f, 0.0f});
    }
    setAll_ = false;
}

}  // namespace Harrowdel
