// The teaser ring behind the Wyrdlot's machine: the pictures of the dice favoured today circle it about a vertical
// axis, each entering at one point of the ring and leaving after a set arc, fading in with depth; it fades away
// when a roll starts.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "game/data/board_records.h"

namespace plat {
class Image;
class Transform;
}  // namespace plat

namespace Harrowdel {

class PreviewCarousel : public kestrel::engine::EngineComponent {
  public:
    // The teaser copies on the ring, and the picture of each (the first image inside it).
    std::vector<plat::Ref<plat::GameObject>> carouselObjects;
    ElementType boostedElement = ElementType::NoElement;
    std::vector<plat::Ref<plat::Image>> carouselImages;
    // Turned every frame, the parent of the teasers; the ring's rest orientation and its entry point.
    plat::Ref<plat::Transform> rotator;
    plat::Ref<plat::Transform> rotatorRef;
    int carouselObjectSpacing = 45;
    float rotateSpeed = 20.0f;
    float radius = 400.0f;
    float startAngle = -90.0f;
    float travelAngle = 270.0f;
    float fadeSpeed = 2.0f;
    int startingItems = 4;
    // The depth range over which a teaser fades in, measured from the ring's centre away from the viewer.
    float startFadeIn = 0.0f;
    float opaqueAt = 1.0f;

    // Takes the teaser copies in: their pictures, under the rotator, transparent.
    void InitLists();
    // Starts the ring again for the day's element, with its first teasers already on their way.
    void InitValues(ElementType element);
    void InitStartingItems(int count);
    void ItemStart();
    void ItemStop();
    void FadeOut() { fadingOut = true; }
    bool FadingOut() const { return fadingOut; }
    float FadeAlpha() const { return fadeAlpha; }
    // One frame of dt seconds; the frame calls it while the ring is enabled.
    void Step(float dt);

  protected:
    void Update() override;

  private:
    glm::vec3 RingPoint(float degrees) const;

    int startIndex = 0;
    int stopIndex = 0;
    float startTimer = 0.0f;
    float stopTimer = 0.0f;
    float objectInterval = 1.0f;
    float fadeAlpha = 0.0f;
    bool fadingOut = false;
};

}  // namespace Harrowdel
