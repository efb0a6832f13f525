/*
 * Finds key strings in a laid-out text and keeps an image object over each. The work is split in
 * two: ModifyMesh measures the keys from the glyph quads, hides them if asked and stores the
 * replacements, and setupIcons, called from Update, turns these into objects. The iconsChanged_
 * flag links the two and is raised only when the new list differs from the stored one. Image
 * objects no longer needed go to a pool and are reused before new ones are made.
 */
#include "framework/engine/text_icons.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

namespace kestrel::ui {

PLAT_RECORD(TextIconDef, key, icon, scale, pivot, skipTextColoring);
PLAT_RECORD(TextIconDefinitions, definitions);
PLAT_REGISTER(TextIcons, plat::Component, definitions, hideKeyFromText, useTextColor, useRichTextColorTags,
              customMaterial);

namespace {

// Takes an unsigned byte so that the bytes of multi-byte UTF-8 characters, 0x80 and up, count as
// visible; as negative signed values they would pass the first test.
bool Blank(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

// How many characters before byte `position` of the shown text made a glyph quad: not blank, and with some width
// in the layout.
int VisibleIndex(const plat::TextLayout& layout, std::size_t position) {
    int count = 0;
    for (const plat::CharacterBox& box : layout.characters) {
        // Relies on the boxes being in ascending order of start.
        if (box.start >= position) break;
        if (box.start < layout.text.size() && !Blank(static_cast<unsigned char>(layout.text[box.start])) &&
            box.rect.width > 0.0f)
            ++count;
    }
    return count;
}

// Compares the fields an image is built from; one left out here would let a change of it go
// unnoticed by ModifyMesh.
bool Same(const TextIcons::TextIconReplacement& a, const TextIcons::TextIconReplacement& b) {
    return a.icon == b.icon && a.pos == b.pos && a.size == b.size && a.pivot == b.pivot && a.color == b.color;
}

}  // namespace

void TextIcons::Awake() {
    text_ = GameObject().GetComponent<plat::Text>();
}

void TextIcons::SetDefinitions(std::shared_ptr<TextIconDefinitions> value) {
    definitions = std::move(value);
    // Before Awake has found the text the definitions are only stored.
    if (text_) text_->SetText(text_->Content());  // laid out and drawn again with the new keys
}

void TextIcons::ModifyMesh(const plat::Text& text, std::vector<plat::TextVertex>& vertices) {
    std::vector<TextIconReplacement> found;
    // Without definitions or a layout the found list stays empty, which clears images shown
    // earlier.
    const plat::TextLayout* layout = text_ ? text_->Layout() : nullptr;
    if (definitions && layout) {
        const std::size_t quads = vertices.size() / 6;
        // Blank characters make no quad, so keys are counted in visible characters. Shadow and outline quads come
        // before the glyphs, one pass each in the same order: a key's quads are hidden in every pass.
        const int visible = VisibleIndex(*layout, layout->text.size());
        // With 4 visible characters and 12 quads, passLength is 4, passes is 3 and the glyphs
        // start at quad 8. If the quads are no multiple of the visible count, they are taken as a
        // single pass with one quad per byte of the text.
        const bool byVisible = visible > 0 && quads % static_cast<std::size_t>(visible) == 0;
        const std::size_t passLength = byVisible ? static_cast<std::size_t>(visible) : quads;
        const std::size_t passes = passLength > 0 ? quads / passLength : 0;
        const std::size_t glyphPass = passes > 0 ? (passes - 1) * passLength : 0;
        for (const TextIconDef& def : *definitions) {
            if (def.key.empty()) continue;
            // The search resumes behind the match, so matches of one key never overlap: "aa" is
            // found once in "aaa".
            for (std::size_t a = layout->text.find(def.key); a != std::string::npos;
                 a = layout->text.find(def.key, a + def.key.size())) {
                // In "a :x: b" the key ":x:" starts at byte 2 with one visible character before
                // it, so q is 1; four come before byte 5, so length is 3.
                std::size_t q = byVisible ? static_cast<std::size_t>(VisibleIndex(*layout, a)) : a;
                std::size_t length = byVisible ? static_cast<std::size_t>(VisibleIndex(*layout, a + def.key.size())) - q
                                               : def.key.size();
                // A key made of blanks has no quads to measure or hide.
                if (length == 0) continue;
                // Guards the vertex indices below. It ends the search for this key only, as its
                // later matches lie further on; the next definitions are still tried.
                if (glyphPass + q + length > quads || q + length > passLength) break;
                const std::size_t first = 6 * (glyphPass + q);
                const std::size_t end = 6 * (glyphPass + q + length);
                glm::vec2 cornerA = vertices[first + 4].position;  // lower left of the key's first character
                glm::vec2 cornerB = vertices[end - 5].position;    // upper right of its last
                glm::vec4 color = def.skipTextColoring   ? glm::vec4(1.0f)
                                  : useRichTextColorTags ? vertices[first].colour
                                                         : text.Colour();
                // Corners at (10, 0) and (50, 20) with a scale of 1 give a position of (30, 10)
                // and a size of (40, 20).
                found.push_back(
                    {def.icon, (cornerA + cornerB) * 0.5f, def.scale * (cornerB - cornerA), def.pivot, color});
                if (!hideKeyFromText) continue;
                for (std::size_t pass = 0; pass < passes; ++pass) {
                    const std::size_t from = 6 * (pass * passLength + q);
                    const std::size_t to = 6 * (pass * passLength + q + length);
                    // Copying the first vertex over the others leaves the quads without area but
                    // keeps their number, so the quad indices of later keys stay right.
                    for (std::size_t v = from + 1; v < to; ++v) vertices[v] = vertices[from];
                }
            }
        }
    }
    // The text is drawn again whenever its canvas changes; the images are only rebuilt when they would differ.
    bool same =
        found.size() == replacements_.size() && std::equal(found.begin(), found.end(), replacements_.begin(), Same);
    // An earlier change still waiting for Update keeps its flag, as this return does not touch it.
    if (same) return;
    replacements_ = std::move(found);
    iconsChanged_ = true;
}

void TextIcons::Update() {
    setupIcons();
}

void TextIcons::setupIcons() {
    if (!iconsChanged_) return;
    // Every image goes back to the pool first, so the loop below can build the list afresh
    // whatever its new length.
    for (auto& icon : icons_) {
        if (!icon) continue;
        icon->SetActive(false);
        pool_.push_back(icon);
    }
    icons_.clear();
    auto* parent = dynamic_cast<plat::RectTransform*>(&Transform());
    for (const TextIconReplacement& replacement : replacements_) {
        plat::Ref<plat::GameObject> object;
        // Pooled objects may have been destroyed meanwhile; empty references are dropped until a
        // live one turns up.
        while (!pool_.empty() && !object) {
            object = pool_.back();
            pool_.pop_back();
        }
        if (object) {
            object->SetActive(true);
        } else {
            object = plat::GameObject::CreateUi("icon", &Transform());
            object->AddComponent<plat::Image>();
        }
        auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
        rect.SetParent(&Transform(), false);
        rect.ResetToIdentity();
        // Anchored at the text's pivot, the origin of the text's own space.
        glm::vec2 origin = parent ? parent->Pivot() : glm::vec2(0.5f);
        rect.SetAnchorMin(origin);
        rect.SetAnchorMax(origin);
        rect.SetPivot(replacement.pivot);
        rect.SetSizeDelta(replacement.size);
        rect.SetAnchoredPosition(replacement.pos);
        if (auto image = object->GetComponent<plat::Image>()) {
            image->SetSprite(replacement.icon);
            // The colour noted by ModifyMesh, white for skipTextColoring included, has an effect
            // only with useTextColor.
            if (useTextColor) image->SetColour(replacement.color);
            if (customMaterial) image->SetMaterial(customMaterial);
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
        }
        icons_.push_back(object);
    }
    iconsChanged_ = false;
}

void TextIcons::OnDestroy() {
    for (auto& object : pool_)
        if (object) object->Destroy();
    pool_.clear();
}

}  // namespace kestrel::ui
