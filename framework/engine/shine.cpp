/*
 * Draws a soft horizontal band and moves it across a graphic by changing its phase. Draw calls
 * BuildMesh, which usually just repositions the eight corners and makes them anew after a colour
 * or thickness change. Animate and AnimateP both go through StartSweep, which ends a running sweep
 * before starting the Sweep routine. That routine drives the phase frame by frame and resolves the
 * promise, if there is one, at the end. The sweeping flag, the routine handle and the promise
 * describe one sweep and have to change together.
 */
#include "framework/engine/shine.h"

#include <algorithm>
#include <cmath>

#include "framework/core/promise_util.h"
#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

PLAT_REGISTER(Shine, plat::Graphic, PLAT_PROPERTY(phase, Phase, SetPhase),
              PLAT_PROPERTY(thickness, Thickness, SetThickness), overflow, defaultDuration, updwards);

namespace {

// Three quads stacked between the four rows, two triangles to a quad; neighbouring quads share the
// corners of the row between them.
constexpr std::array<std::uint32_t, 18> kTriangles{0, 1, 2, 2, 3, 1, 2, 3, 4, 4, 5, 3, 4, 5, 6, 6, 7, 5};

float SquaredDistance(glm::vec4 a, glm::vec4 b) {
    glm::vec4 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w;
}

}  // namespace

std::uint8_t ChannelToByte(float channel) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Shine::Shine() {
    vertices_.reserve(8);
}

void Shine::SetPhase(float phase) {
    phase = std::clamp(phase, -1.0f, 1.0f);
    if (phase != phase_) phase_ = phase;  // the band moves on the next draw
}

void Shine::SetThickness(float thickness) {
    // Clamped before the comparison, so asking for 0 while already at 0.01 does not force a
    // rebuild.
    thickness = std::max(thickness, 0.01f);
    if (thickness == thickness_) return;
    thickness_ = thickness;
    recreateMesh_ = true;
}

void Shine::BuildMesh() {
    plat::Rect rect = Rect().Rect();
    float yMin = rect.y;
    float yMax = rect.y + rect.height;
    float height = yMax - yMin;
    glm::vec4 colour = Colour();
    if (recreateMesh_ || SquaredDistance(colour, appliedColor_) >= 1e-10f) {
        recreateMesh_ = false;
        // Emptying the list is what sends the code below into its rebuild branch.
        vertices_.clear();
    }
    float offset = 2.0f * height * phase_;
    float left = rect.x - float(overflow);
    float right = rect.x + rect.width + float(overflow);
    // For a rectangle from -50 to 50 with thickness 1, phase 0 gives rows at -50, -12.5, 12.5 and
    // 50. Phase -1 shifts them by -200 to -250 up to -150, fully below the rectangle.
    std::array<float, 4> rows{offset + yMin * thickness_, offset + yMin * 0.25f * thickness_,
                              offset + yMax * 0.25f * thickness_, offset + yMax * thickness_};
    if (vertices_.size() == 8) {
        for (int i = 0; i < 8; ++i)
            vertices_[std::size_t(i)].position = {i % 2 == 0 ? left : right, rows[std::size_t(i / 2)], 0.0f};
    } else {
        vertices_.clear();
        // The outer rows keep the band's colour and lose just the alpha, so the fade does not
        // shift towards another colour.
        plat::render::Color32 clear{ChannelToByte(colour.x), ChannelToByte(colour.y), ChannelToByte(colour.z), 0};
        plat::render::Color32 full = clear;
        // Alpha is cut rather than rounded: 0.5 becomes 127 here, while a colour channel of 0.5
        // becomes 128.
        full.w = static_cast<std::uint8_t>(std::clamp(colour.w, 0.0f, 1.0f) * 255.0f);
        for (int i = 0; i < 8; ++i) {
            plat::render::Vertex vertex;
            vertex.position = {i % 2 == 0 ? left : right, rows[std::size_t(i / 2)], 0.0f};
            vertex.color = (i == 2 || i == 3 || i == 4 || i == 5) ? full : clear;
            vertex.uv = {i % 2 == 0 ? 0.0f : 1.0f, i < 2 ? 0.0f : 1.0f};
            vertices_.push_back(vertex);
        }
        ++rebuilds_;
    }
    appliedColor_ = colour;
}

void Shine::Draw(plat::UiDrawContext& context) {
    BuildMesh();
    plat::render::TextItem item;
    item.material = Material().get();
    item.sortingLayer = context.sortingLayer;
    item.orderInLayer = context.order++;
    item.mask = context.mask;
    item.layer = context.layer;
    item.vertices = vertices_;
    item.indices = kTriangles;
    item.transform = Transform().LocalToWorld();
    // The inherited alpha goes in the item's colour instead of the corners, so a fading parent
    // causes no rebuild.
    item.color = {1.0f, 1.0f, 1.0f, context.alpha};
    context.list->AddText(item);
}

void Shine::OnDestroy() {
    vertices_.clear();
}

void Shine::Animate(float duration, float delay, bool upwards) {
    if (!IsActiveAndEnabled()) return;
    StartSweep(duration, delay, upwards);
    animationPromise_.Reset();
}

plat::Ref<plat::Promise<>> Shine::AnimateP(float duration, float delay, bool increase) {
    if (!IsActiveAndEnabled()) return kestrel::promise::PromiseUtil::Success();
    StartSweep(duration, delay, increase);
    animationPromise_ = plat::MakePromise<>();
    return animationPromise_;
}

// Ends the running sweep, resolving its promise, before the next one starts.
void Shine::StartSweep(float duration, float delay, bool upwards) {
    if (sweeping_) {
        StopRoutine(animationHandle_);
        sweeping_ = false;
        // The promise is taken out of the field before it resolves, so the replaced sweep cannot
        // resolve it again.
        if (auto running = std::exchange(animationPromise_, {})) running->Resolve();
    }
    sweeping_ = true;
    animationHandle_ = StartRoutine(Sweep(std::max(duration, 0.0f), delay, upwards));
}

plat::Routine Shine::Sweep(float duration, float delay, bool upwards) {
    if (delay > 0.0f) {
        co_await plat::WaitSeconds(delay);
    } else {
        // Even without a delay the routine waits a frame, which lets AnimateP store its promise
        // before the sweep can finish.
        co_await plat::NextFrame();
    }
    float from = upwards ? -1.0f : 1.0f;
    float to = -from;
    SetPhase(from);
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division, leaving the phase at its starting
    // value.
    while (elapsed < duration) {
        co_await plat::NextFrame();
        float step = plat::Engine::Current().Time().UnscaledDeltaTime();
        // The last step lands exactly on the duration: at 0.98 of 1 second, a step of 0.03 gives
        // 1, so the phase ends precisely on its goal.
        elapsed = duration - elapsed <= step ? duration : elapsed + step;
        SetPhase(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    }
    // The sweep's state is cleared before the promise resolves, so a callback may start the next
    // sweep straight away.
    sweeping_ = false;
    animationHandle_ = {};
    if (auto done = std::exchange(animationPromise_, {})) done->Resolve();
}

}  // namespace Harrowdel
