/*
 * Changes a text's finished vertices so that only a share of its letters shows. SetVisible stores
 * the share; ModifyMesh turns it into one letter in progress, scales and tints that one, leaves
 * those before it alone and collapses what follows. No progress is kept between calls, so the
 * share may also go down.
 */
#include "framework/engine/text_appear_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/method_registry.h"
#include "platform/core/reflect.h"
#include "platform/tween/ease_codec.h"

namespace kestrel::ui {

PLAT_REGISTER(TextAppearEffect, plat::Component, PLAT_PROPERTY(visible, Visible, SetVisible), scaleCurve, appearColor,
              colorCurve);
PLAT_METHOD(TextAppearEffect, SetVisible);

namespace {

plat::KeyedCurve EaseInOut() {
    return plat::KeyedCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

float DistanceSquared(glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// 0.5 becomes 127.5, rounds to the even 128 and comes back as 128 / 255, about 0.502.
float ChannelByte(float channel) {
    float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    return std::nearbyint(scaled) / 255.0f;  // the default rounding mode: halves to even
}

TextAppearEffect::TextAppearEffect() : scaleCurve(EaseInOut()), colorCurve(EaseInOut()) {}

void TextAppearEffect::SetVisible(float value) {
    visible = std::clamp(value, 0.0f, 1.0f);
    // The text builds its corners on every draw, so the next frame shows the new share.
    if (!text_) text_ = GameObject().GetComponent<plat::Text>();
}

void TextAppearEffect::ModifyMesh(const plat::Text&, std::vector<plat::TextVertex>& vertices) {
    // Six vertices make a quad; one whose first two corners coincide does not count as a letter.
    std::size_t groups = vertices.size() / 6;
    int letters = 0;
    for (std::size_t g = 0; g < groups; ++g)
        if (DistanceSquared(vertices[g * 6].position, vertices[g * 6 + 1].position) >= 1e-10f) ++letters;
    if (letters == 0) return;
    // With 5 letters and a share of 0.5, p is 2.5: two letters are whole, the third is half-way
    // and two are hidden. At a share of 1 the minimum keeps k at 4 with f at 1, so the last letter
    // is complete.
    float p = visible * float(letters);
    int k = std::min(int(std::floor(p)), letters - 1);
    float f = p - float(k);
    std::size_t first = groups;
    for (std::size_t g = 0, seen = 0; g < groups; ++g) {
        if (DistanceSquared(vertices[g * 6].position, vertices[g * 6 + 1].position) < 1e-10f) continue;
        if (int(seen++) == k) {
            first = g * 6;
            break;
        }
    }
    float s = scaleCurve.Evaluate(f);
    bool blend = appearColor.Override();
    // Clamped, unlike the scale, whose curve may pass 1 and make the letter overshoot its size.
    float a = blend ? std::clamp(colorCurve.Evaluate(f), 0.0f, 1.0f) : 0.0f;
    glm::vec2 centre = (vertices[first + 1].position + vertices[first + 4].position) * 0.5f;
    plat::Color from = appearColor.Value();
    for (std::size_t i = first; i < first + 6; ++i) {
        plat::TextVertex& vertex = vertices[i];
        vertex.position = centre + s * (vertex.position - centre);
        if (blend) {
            glm::vec4 own = vertex.colour;
            glm::vec4 start{from.r, from.g, from.b, from.a};
            glm::vec4 mixed = start + (own - start) * a;
            vertex.colour = {ChannelByte(mixed.x), ChannelByte(mixed.y), ChannelByte(mixed.z), ChannelByte(mixed.w)};
        }
    }
    // Collapsed rather than erased, so the vertex count stays the same.
    for (std::size_t i = first + 6; i < vertices.size(); ++i) {
        vertices[i].position = {0.0f, 0.0f};
        vertices[i].colour = {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

}  // namespace kestrel::ui
