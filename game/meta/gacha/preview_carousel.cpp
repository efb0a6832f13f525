/*
 * Runs the ring as a queue over carouselObjects: startIndex is the next teaser to enter, stopIndex
 * the next to leave, and both wrap round. InitLists has to follow any change of carouselObjects,
 * since Step fades the images it collected. InitValues then resets the timers and places the first
 * teasers, after which Step moves, retires and fades them frame by frame.
 */
#include "game/meta/gacha/preview_carousel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(PreviewCarousel, kestrel::engine::EngineComponent, boostedElement, rotator, rotatorRef,
              carouselObjectSpacing, rotateSpeed, radius, startAngle, travelAngle, fadeSpeed, startingItems,
              startFadeIn, opaqueAt);

glm::vec3 PreviewCarousel::RingPoint(float degrees) const {
    const float a = glm::radians(degrees);
    // Angle 0 lies on the positive z axis and -90 on the negative x axis, so with radius 400 the
    // entry point is (-400, 0, 0).
    return {radius * std::sin(a), 0.0f, radius * std::cos(a)};
}

void PreviewCarousel::InitLists() {
    carouselImages.clear();
    for (const auto& object : carouselObjects) {
        plat::Image* image = object ? object->GetComponentInChildren<plat::Image>(true).Get() : nullptr;
        carouselImages.push_back(image);
        if (object && rotator) object->Transform().SetParent(rotator.Peek(), false);
        if (image) {
            glm::vec4 colour = image->Colour();
            colour.w = 0.0f;
            image->SetColour(colour);
        }
    }
}

void PreviewCarousel::InitValues(ElementType element) {
    boostedElement = element;
    startIndex = stopIndex = 0;
    stopTimer = fadeAlpha = 0.0f;
    // A spacing of 45 degrees at 20 degrees a second makes 2.25 seconds between entries. The start
    // timer begins full, so the first Step with time in it brings in a teaser at once.
    objectInterval = startTimer = rotateSpeed > 0.0f ? static_cast<float>(carouselObjectSpacing) / rotateSpeed : 1.0f;
    fadingOut = false;
    for (const auto& object : carouselObjects)
        if (object) object->SetActive(false);
    // The starting teasers are placed in the rotator's local space, so it must be back at rest
    // first.
    if (rotator && rotatorRef) rotator->SetRotation(rotatorRef->Rotation());
    InitStartingItems(startingItems);
}

void PreviewCarousel::InitStartingItems(int count) {
    const int size = static_cast<int>(carouselObjects.size());
    if (size == 0) return;
    count = std::min(count, size);
    for (int k = 0; k < count; ++k) {
        const auto& object = carouselObjects[static_cast<std::size_t>(startIndex)];
        // Four teasers from -90 at spacing 45 stand at 90, 45, 0 and -45, the earliest furthest
        // along, which leaves the entry point free for the next one.
        const float angle = startAngle + static_cast<float>((count - k) * carouselObjectSpacing);
        if (object) {
            object->Transform().SetLocalPosition(RingPoint(angle));
            object->SetActive(true);
        }
        startIndex = (startIndex + 1) % size;
    }
}

void PreviewCarousel::ItemStart() {
    if (carouselObjects.empty()) return;
    const auto& object = carouselObjects[static_cast<std::size_t>(startIndex)];
    if (object) {
        // The entry point stays where the ring rests while the rotator turns on.
        const glm::vec3 point = RingPoint(startAngle);
        object->Transform().SetPosition(rotatorRef ? rotatorRef->TransformPoint(point) : point);
        object->SetActive(true);
    }
    startIndex = (startIndex + 1) % static_cast<int>(carouselObjects.size());
}

void PreviewCarousel::ItemStop() {
    if (carouselObjects.empty()) return;
    const auto& object = carouselObjects[static_cast<std::size_t>(stopIndex)];
    if (object) object->SetActive(false);
    stopIndex = (stopIndex + 1) % static_cast<int>(carouselObjects.size());
}

void PreviewCarousel::Step(float dt) {
    stopTimer += dt;
    startTimer += dt;
    if (startTimer > objectInterval) {
        startTimer -= objectInterval;
        ItemStart();
    }
    const float travelTime = rotateSpeed > 0.0f ? travelAngle / rotateSpeed : 0.0f;
    // The first teaser has already covered part of its arc: 270 degrees take 13.5 seconds, less 4
    // intervals of 2.25, so it leaves after 4.5 seconds and the others follow one interval apart.
    if (stopTimer > travelTime - objectInterval * static_cast<float>(startingItems)) {
        stopTimer -= objectInterval;
        ItemStop();
    }
    const glm::quat own = GameObject().Transform().Rotation();
    if (rotator) rotator->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), rotateSpeed * dt);
    // The teasers circle but keep facing the viewer.
    for (const auto& object : carouselObjects)
        if (object) object->Transform().SetRotation(own);

    if (fadingOut) {
        fadeAlpha -= fadeSpeed * dt;
        if (fadeAlpha <= 0.0f) {
            fadeAlpha = 0.0f;
            // The alpha loop below still runs in this Step, so the pictures are left fully
            // transparent when updates stop.
            SetEnabled(false);
        }
    } else {
        fadeAlpha = std::min(1.0f, fadeAlpha + fadeSpeed * dt);
    }

    const float ringZ = GameObject().Transform().Position().z;
    for (const plat::Ref<plat::Image>& image : carouselImages) {
        if (!image) continue;
        float depth = 0.0f;
        // Equal bounds would divide by zero; depth then stays 0 and the pictures remain invisible.
        if (opaqueAt != startFadeIn) {
            const float z = image->GameObject().Transform().Position().z;
            depth = std::clamp((ringZ - z - startFadeIn) / (opaqueAt - startFadeIn), 0.0f, 1.0f);
        }
        glm::vec4 colour = image->Colour();
        colour.w = fadeAlpha * depth;
        image->SetColour(colour);
    }
}

void PreviewCarousel::Update() {
    // Unscaled time keeps the ring turning when the game's time scale is slowed or stopped.
    Step(plat::Engine::Current().Time().UnscaledDeltaTime());
}

}  // namespace Harrowdel
