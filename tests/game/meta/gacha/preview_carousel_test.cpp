#include "game/meta/gacha/preview_carousel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

// A ring of five teasers, one every 30 degrees at 30 degrees a second: a teaser enters each second, and each
// travels 90 degrees (three seconds) before it leaves.
class PreviewCarouselTest : public ::testing::Test {
  protected:
    PreviewCarouselTest() {
        auto root = plat::GameObject::Create("Ring");
        ring = root->AddComponent<PreviewCarousel>();
        rotator = plat::GameObject::Create("Rotator");
        reference = plat::GameObject::Create("RotatorRef");
        rotator->Transform().SetParent(&root->Transform(), false);
        reference->Transform().SetParent(&root->Transform(), false);
        ring->rotator = &rotator->Transform();
        ring->rotatorRef = &reference->Transform();
        ring->carouselObjectSpacing = 30;
        ring->rotateSpeed = 30.0f;
        ring->radius = 100.0f;
        ring->startAngle = 0.0f;
        ring->travelAngle = 90.0f;
        ring->startingItems = 2;
        ring->fadeSpeed = 2.0f;
        for (int i = 0; i < 5; ++i) {
            auto teaser = plat::GameObject::Create("Teaser" + std::to_string(i));
            teaser->AddComponent<plat::Image>();
            teaser->SetActive(false);
            ring->carouselObjects.push_back(teaser);
        }
        ring->InitLists();
        ring->InitValues(ElementType::Water);
    }
    int Shown() const {
        int shown = 0;
        for (const auto& teaser : ring->carouselObjects) shown += teaser->ActiveSelf() ? 1 : 0;
        return shown;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) ring->Step(0.05f);
    }

    plat::Engine engine;
    plat::Ref<PreviewCarousel> ring;
    plat::Ref<plat::GameObject> rotator;
    plat::Ref<plat::GameObject> reference;
};

TEST_F(PreviewCarouselTest, StartsWithTheFirstTeasersAlreadyOnTheirWayAndAtTheirAngles) {
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(ring->carouselObjects[0]->Transform().Parent(), &rotator->Transform());
    // The first is furthest along: startAngle plus two spacings, the second one spacing.
    const glm::vec3 first = ring->carouselObjects[0]->Transform().LocalPosition();
    const glm::vec3 second = ring->carouselObjects[1]->Transform().LocalPosition();
    EXPECT_NEAR(first.x, 100.0f * std::sin(glm::radians(60.0f)), 1e-3f);
    EXPECT_NEAR(first.z, 100.0f * std::cos(glm::radians(60.0f)), 1e-3f);
    EXPECT_NEAR(second.x, 100.0f * std::sin(glm::radians(30.0f)), 1e-3f);
    EXPECT_FALSE(ring->carouselObjects[2]->ActiveSelf());
}

TEST_F(PreviewCarouselTest, TeasersEnterEverySpacingAndLeaveAfterTheirArc) {
    Run(1.06f);
    EXPECT_TRUE(ring->carouselObjects[2]->ActiveSelf());
    // The oldest teaser has two spacings behind it, so it leaves one second after the start.
    EXPECT_FALSE(ring->carouselObjects[0]->ActiveSelf());
    Run(2.0f);
    // Steady state: one enters and one leaves each second, three on the ring; the list wraps round.
    EXPECT_EQ(Shown(), 3);
    Run(3.0f);
    EXPECT_EQ(Shown(), 3);
    EXPECT_TRUE(ring->carouselObjects[0]->ActiveSelf() || ring->carouselObjects[1]->ActiveSelf());
}

TEST_F(PreviewCarouselTest, FadesInThenFadesOutAndSwitchesItselfOff) {
    Run(0.25f);
    EXPECT_NEAR(ring->FadeAlpha(), 0.5f, 0.06f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(ring->FadeAlpha(), 1.0f);
    ring->FadeOut();
    Run(0.3f);
    EXPECT_TRUE(ring->Enabled());
    Run(0.3f);
    EXPECT_FALSE(ring->Enabled());
    EXPECT_FLOAT_EQ(ring->FadeAlpha(), 0.0f);
    // Starting again clears the fade-out.
    ring->InitValues(ElementType::Fire);
    EXPECT_FALSE(ring->FadingOut());
    EXPECT_EQ(ring->boostedElement, ElementType::Fire);
}

}  // namespace
}  // namespace Harrowdel
