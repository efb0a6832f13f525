// Explosions, colour, light and particle kinds played on scene objects.
#include "framework/core/sorting_setters.h"
#include "kinds_fixture.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sprite_renderer.h"

#include "platform/ui/graphic.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

class ExplosionAppearanceTest : public KindsFixture {};

TEST_F(ExplosionAppearanceTest, ForceFreesEveryBodyAndSpinsItByTheFixedTorqueWithARandomSign) {
    auto crate = plat::GameObject::Create("Crate");
    std::vector<plat::Ref<plat::Rigidbody>> bodies;
    // The pieces sit at x -1.5, -0.5, 0.5 and 1.5, all off the crate's origin and at most about
    // 1.6 away from it, well within the blast radius of 5.
    for (int i = 0; i < 4; ++i) {
        auto piece = plat::GameObject::Create("Piece");
        piece->Transform().SetParent(&crate->Transform(), false);
        piece->Transform().SetLocalPosition({i - 1.5f, 0.5f, 0});
        auto body = piece->AddComponent<plat::Rigidbody>();
        // A kinematic body ignores forces, so the effect has to switch this off for the push to
        // work. Without gravity or angular drag, the motion seen afterwards comes from the blast
        // alone.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        bodies.push_back(body);
    }
    auto blast = plat::New<ExplosionForceEffectInline>();
    blast->duration = 0.3f;
    blast->explosionForce = 10.0f;
    blast->explosionRadius = 5.0f;
    blast->torque = {0, 5, 0};
    blast->forceMode = plat::ForceMode::VelocityChange;
    plat::Ref<IEffector> effector = blast->Play(crate);
    for (auto& body : bodies) {
        EXPECT_FALSE(body->IsKinematic());
        // The spin may go either way, so only its size is compared. No frame has run yet: the push
        // happens inside Play.
        EXPECT_NEAR(std::fabs(body->AngularVelocity().y), 5.0f, 1e-4f);
        EXPECT_GT(glm::length(body->Velocity()), 0.0f);
    }
    Frames(4);
    ExpectSettled(effector);
}

TEST_F(ExplosionAppearanceTest, TweenFlingsTheChildrenAndEndsEvenWithoutObjectsOrWhenOneIsDestroyed) {
    auto pot = plat::GameObject::Create("Pot");
    auto shard = plat::GameObject::Create("Shard");
    shard->Transform().SetParent(&pot->Transform(), false);
    shard->Transform().SetLocalPosition({1, 0.5f, 0});
    auto doomed = plat::GameObject::Create("Doomed");
    auto fling = plat::New<ExplosionTweenEffectInline>();
    fling->duration = 1.0f;
    fling->delay = 0.5f;
    fling->force = 2.0f;
    fling->easing = EaseType::linear;
    // The delay counts towards the duration and the speed divides both: (1.0 + 0.5) / 2 = 0.75.
    EXPECT_FLOAT_EQ(fling->GetDuration(2.0f), 0.75f);
    plat::Ref<IEffector> effector = fling->Play(GameObjects{pot, doomed});
    Frames(2);
    // Destroyed while the delay is still running; the play must go on for the shard and still
    // settle.
    doomed->DestroyImmediate();
    Frames(18);
    // The shard ends at its starting local position times the force: (1, 0.5, 0) * 2 = (2, 1, 0).
    Near(shard->Transform().LocalPosition(), {2, 1, 0});
    EXPECT_EQ(shard->Transform().LocalEulerAngles(), glm::vec3(0.0f)) << "no rotation bounds, no turn";
    ExpectSettled(effector);
    // With no objects there is nothing to wait for, so both steps are recorded before Play
    // returns.
    EXPECT_EQ(StepsOf(fling->Play(GameObjects{})), (std::vector<L>{L::Start, L::End}));
}

plat::Ref<plat::Image> Sprite(const std::string& name, glm::vec4 colour) {
    auto object = plat::GameObject::CreateUi(name);
    auto image = object->AddComponent<plat::Image>();
    image->SetColour(colour);
    return image;
}

TEST_F(ExplosionAppearanceTest, AlphaOnlyFadeKeepsTheColourAndAZeroReturnRestoresAtPlayTime) {
    auto image = Sprite("Red", {1, 0, 0, 1});
    auto fade = plat::New<ColorEffectInline>();
    fade->duration = 0.3f;
    fade->color = {0, 1, 0, 0};
    fade->alphaOnly = true;
    fade->easing = EaseType::linear;
    plat::Ref<IEffector> effector = fade->Play(plat::Ref<plat::GameObject>(&image->GameObject()));
    Frames(4);
    // Only the alpha of the effect's colour is used, so its green never shows: the red stays and
    // the alpha goes from 1 to 0.
    EXPECT_EQ(image->Colour(), glm::vec4(1, 0, 0, 0));
    ExpectSettled(effector);

    auto flash = Sprite("Flash", {1, 1, 1, 1});
    // No duration is set here and no frame runs before the checks, so the way there and the way
    // back both have to finish inside Play.
    auto instant = plat::New<ColorEffectInline>();
    instant->color = {1, 0, 0, 1};
    instant->returnTrip = true;
    plat::Ref<IEffector> both = instant->Play(plat::Ref<plat::GameObject>(&flash->GameObject()));
    EXPECT_EQ(StepsOf(both), (std::vector<L>{L::Start, L::ReturnStart, L::ReturnEnd, L::End}));
    EXPECT_EQ(flash->Colour(), glm::vec4(1, 1, 1, 1));
}

TEST_F(ExplosionAppearanceTest, StoppedColourStaysWhereItWasAndADestroyedTargetEndsThePlay) {
    auto image = Sprite("Tinted", {1, 1, 1, 1});
    auto tint = plat::New<ColorEffectInline>();
    tint->duration = 1.0f;
    tint->color = {0, 0, 0, 1};
    tint->easing = EaseType::linear;
    tint->returnTrip = true;
    tint->returnDuration = 0.5f;
    plat::Ref<IEffector> stopped = tint->Play(plat::Ref<plat::GameObject>(&image->GameObject()));
    Frames(5);
    stopped->Stop();
    const glm::vec4 at = image->Colour();
    // Longer than the 1.5 seconds of the full trip, so a tween that survived the stop would move
    // the colour on or start the return.
    Frames(20);
    EXPECT_EQ(image->Colour(), at);
    // Five frames of a one-second linear fade from 1 to 0 give about 0.5, at 0.1 second a frame;
    // the tolerance leaves room for one frame either way.
    EXPECT_NEAR(at.x, 0.5f, 0.11f);
    EXPECT_EQ(StepsOf(stopped), (std::vector<L>{L::Start, L::Cancel}));
    ExpectSettled(stopped);

    auto doomed = Sprite("Doomed", {1, 1, 1, 1});
    plat::Ref<IEffector> destroyed = tint->Play(plat::Ref<plat::GameObject>(&doomed->GameObject()));
    Frames(2);
    doomed->GameObject().DestroyImmediate();
    Frames(2);
    // A destroyed target cuts the play short: the way back is not started, yet the play still
    // settles.
    EXPECT_EQ(Count(destroyed, L::ReturnStart), 0);
    ExpectSettled(destroyed);
}

TEST_F(ExplosionAppearanceTest, OverlappingFlashesAllReturnToTheTrueColour) {
    auto flash = plat::New<ColorEffectInline>();
    flash->duration = 0.4f;
    flash->color = {1, 0, 0, 1};
    flash->easing = EaseType::linear;
    flash->returnTrip = true;
    flash->returnDuration = 0.4f;
    flash->easeBack = EaseType::linear;
    // A second blow lands while the first has tinted the monster halfway, then two at once (several cells hit).
    auto monster = Sprite("Monster", {1, 1, 1, 1});
    GameObjectRef target(&monster->GameObject());
    plat::Ref<IEffector> first = flash->Play(target);
    Frames(2);
    // Guards the test itself: the second flash must start from a visibly tinted colour. If it took
    // that colour as the one to return to, the monster would stay tinted at the end.
    ASSERT_LT(monster->Colour().y, 0.9f);
    plat::Ref<IEffector> second = flash->Play(target);
    Frames(3);
    // By now, 0.5 seconds in, the first flash is on its way back and the second still on its way
    // out, so the new ones overlap both directions.
    plat::Ref<IEffector> third = flash->Play(target);
    plat::Ref<IEffector> fourth = flash->Play(target);
    Frames(20);
    for (const auto& effector : {first, second, third, fourth}) ExpectSettled(effector);
    EXPECT_EQ(monster->Colour(), glm::vec4(1, 1, 1, 1));
    // Once every flash is over, a later colour is the true one again.
    monster->SetColour({0, 0, 1, 1});
    // White must be forgotten once the last flash has ended; a value kept from before would turn
    // the monster white instead of blue.
    flash->Play(target);
    Frames(20);
    EXPECT_EQ(monster->Colour(), glm::vec4(0, 0, 1, 1));
}

TEST_F(ExplosionAppearanceTest, LightTurnsOncePerTargetAndIsGoneAtTheEnd) {
    GameObjects lamps{plat::GameObject::Create("A"), plat::GameObject::Create("B")};
    auto glow = plat::New<LightEffectInline>();
    glow->duration = 0.3f;
    glow->intensityFrom = 0.0f;
    glow->intensityTo = 2.0f;
    glow->rangeFrom = 1.0f;
    glow->rangeTo = 4.0f;
    glow->easeTo = glow->easeBack = EaseType::linear;
    glow->returnTrip = true;
    glow->returnDuration = 0.3f;
    plat::Ref<IEffector> effector = glow->Play(lamps);
    // Three frames cover the 0.3 seconds up to the peak, so the light has its full intensity and
    // the return has just begun, reported once per lamp.
    Frames(3);
    auto light = lamps[0]->GetComponentInChildren<plat::Light>();
    ASSERT_TRUE(light);
    EXPECT_NEAR(light->intensity, 2.0f, 1e-4f);
    EXPECT_EQ(Count(effector, L::ReturnStart), 2);
    Frames(4);
    // The reference turns false because the light is destroyed, not just switched off.
    EXPECT_FALSE(light);
    EXPECT_FALSE(lamps[1]->GetComponentInChildren<plat::Light>());
    ExpectSettled(effector);
}

TEST_F(ExplosionAppearanceTest, ParticlesEndEarlyWhenTheyDieOutAndGoBackToTheirPool) {
    auto sparksTemplate = plat::GameObject::Create("Sparks");
    auto sparks = sparksTemplate->AddComponent<plat::ParticleSystem>();
    sparks->looping = false;
    // The system emits for 0.2 seconds and a particle lives 0.2, so with the single burst at time
    // 0 nothing is left long before the effect's own 5 seconds are up.
    sparks->duration = 0.2f;
    sparks->startLifetime = plat::FloatRange(0.2f);
    sparks->bursts.push_back(plat::Burst{0.0f, plat::FloatRange(5.0f)});
    sparks->rateOverTime = 0.0f;
    sparksTemplate->SetActive(false);
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({3, 0, 0});
    auto burst = plat::New<ParticleEffectInline>();
    burst->duration = 5.0f;
    burst->prefab = sparks;
    burst->offset = {0, 1, 0};
    plat::Ref<IEffector> effector = burst->Play(target);
    Frames(1);
    auto placed = target->GetComponentInChildren<plat::ParticleSystem>();
    ASSERT_TRUE(placed);
    Near(placed->Transform().Position(), {3, 1, 0});
    Frames(8);
    ExpectSettled(effector);
    EXPECT_EQ(ParticleEffectInline::Player::FreeInstances(*sparks), 1);
    // In the pool the instance hangs under the holder instead of the target, so it does not depend
    // on the target's life.
    EXPECT_TRUE(placed->Transform().IsChildOf(holder->Transform()));

    plat::Ref<IEffector> again = burst->Play(target);
    Frames(1);
    EXPECT_EQ(target->GetComponentInChildren<plat::ParticleSystem>(), placed) << "the pooled instance is reused";
    again->Stop();
    ExpectSettled(again);
    EXPECT_FALSE(placed->GameObject().ActiveSelf());
}

TEST_F(ExplosionAppearanceTest, ParticlesTakeTheTargetsSpriteColourAndSortingLayer) {
    auto sparksTemplate = plat::GameObject::Create("Sparks");
    auto sparks = sparksTemplate->AddComponent<plat::ParticleSystem>();
    sparksTemplate->AddComponent<plat::ParticleSystemRenderer>();
    sparksTemplate->SetActive(false);
    auto target = plat::GameObject::Create("Target");
    target->AddComponent<plat::SpriteRenderer>()->color = plat::Color{0.2f, 0.4f, 0.6f, 1.0f};
    auto keeper = target->AddComponent<kestrel::util::SortingLayerSetter>();
    keeper->SetSortingLayerName("Board");
    keeper->SetSortingOrder(5);
    auto burst = plat::New<ParticleEffectInline>();
    burst->duration = 1.0f;
    burst->prefab = sparks;
    burst->useParentColor = true;
    burst->onTop = true;
    plat::Ref<IEffector> effector = burst->Play(target);
    Frames(1);
    auto placed = target->GetComponentInChildren<plat::ParticleSystem>();
    ASSERT_TRUE(placed);
    // Both ends of the colour range are set, so no particle gets a blend with the template's
    // white.
    EXPECT_EQ(placed->startColor.min, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(placed->startColor.max, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(placed->GameObject().GetComponent<plat::ParticleSystemRenderer>()->sortingLayerName, "Board");
    // The template has no setter; the placed instance gains one that takes over the layer of the
    // target's.
    auto own = placed->GameObject().GetComponent<kestrel::util::SortingLayerSetter>();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->SortingLayerName(), "Board");
    EXPECT_EQ(sparks->startColor.min, glm::vec4(1.0f)) << "the template keeps its colour";
    effector->Stop();
    ExpectSettled(effector);
}

}  // namespace
}  // namespace Harrowdel::testing
