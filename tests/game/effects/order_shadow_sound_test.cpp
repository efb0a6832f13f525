// The shadow, its hide kind, the sorting-layer and sibling-index kinds, and the sound kind, played on scene objects.
#include <filesystem>

#include <unistd.h>

#include "framework/engine/audio_player.h"
#include "game/effects/order_effects.h"
#include "game/effects/shadow_effects.h"
#include "game/effects/sound_effects.h"
#include "kinds_fixture.h"
#include "platform/audio/mixer.h"
#include "platform/device/preferences.h"
#include "platform/scene/layer_names.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

// Plays shadow, ordering and sound effects built in code, and checks their values frame by frame.
// The first fixture binds the extra kinds on top of the base fixture and offers helpers for
// shadows and sprites; the second adds a working audio player over a muted mixer. Tests set an
// effect's fields, play it, step frames and compare values, recorded steps and the settled state.
// The expected numbers fit frames of a tenth of a second: a fade over 0.5 seconds moves by 0.2 a
// step, so a different frame time would change them.
class OrderShadowSoundTest : public KindsFixture {
  protected:
    void SetUp() override {
        KindsFixture::SetUp();
        BindKind<ShadowHideEffect, ShadowHideEffectInline, ShadowHideEffectInline::Player>();
        BindKind<SortingLayerEffect, SortingLayerEffectInline, SortingLayerEffectInline::Player>();
        BindKind<SiblingIndexEffect, SiblingIndexEffectInline, SiblingIndexEffectInline::Player>();
        BindKind<SoundEffect, SoundEffectInline, SoundEffectInline::Player>();
    }

    // A caster with a shadow sprite 0.5 below it; the shadow wakes in the next frame.
    plat::Ref<SimpleShadow> Caster(glm::vec3 at) {
        auto caster = plat::GameObject::Create("Die");
        caster->Transform().SetPosition(at);
        auto shadowObject = plat::GameObject::Create("Shadow");
        shadowObject->Transform().SetParent(&caster->Transform(), false);
        shadowObject->Transform().SetLocalPosition({0, -0.5f, 0});
        shadowObject->AddComponent<plat::SpriteRenderer>();
        // The limits below are set after the component is added, which is in time because the
        // shadow wakes only in the next frame.
        auto shadow = shadowObject->AddComponent<SimpleShadow>();
        // From 2 units of height on, the shadow has half its size and opacity 0.2; on the ground
        // it has full size and 0.8.
        shadow->farDistance = 2.0f;
        shadow->farScale = 0.5f;
        shadow->farOpacity = 0.2f;
        shadow->nearOpacity = 0.8f;
        return shadow;
    }
    // Reads the alpha that is drawn, which depends on the caster's height. The tests check it
    // apart from the shadow's own Opacity value.
    static float Alpha(const plat::Ref<SimpleShadow>& shadow) {
        return shadow->GameObject().GetComponent<plat::SpriteRenderer>()->color.a;
    }
    static plat::Ref<plat::SpriteRenderer> Sprite(const std::string& name, int order,
                                                  plat::Transform* parent = nullptr) {
        auto object = plat::GameObject::Create(name);
        if (parent) object->Transform().SetParent(parent, false);
        auto sprite = object->AddComponent<plat::SpriteRenderer>();
        // A named layer to start from, so that a test can tell a changed layer from a restored
        // one.
        sprite->sortingLayerName = "Units";
        sprite->sortingOrder = order;
        return sprite;
    }
};

// Moves the caster through several heights and steps one frame after each move, because the shadow
// follows in its update and not when the caster is moved.
TEST_F(OrderShadowSoundTest, ShadowStaysOnTheGroundGrowingFainterAndSmallerAsItsCasterRises) {
    auto shadow = Caster({1, SimpleShadow::GROUND_LEVEL, 0});
    plat::Transform& tm = shadow->Transform();
    plat::Transform& caster = *tm.Parent();
    Frames(1);
    // On the ground: rest scale, near opacity, and the shadow no higher than the ground.
    Near(tm.Position(), {1, SimpleShadow::GROUND_LEVEL, -0.25f});
    EXPECT_NEAR(Alpha(shadow), 0.8f, 1e-5f);
    Near(tm.LocalScale(), {1, 1, 1});

    struct Case {
        float height;
        float scale;
        float alpha;
    };
    // At height 1, half of the far distance, scale is halfway from 1 to 0.5, so 0.75, and alpha
    // halfway from 0.8 to 0.2, so 0.5. Height 10 gives the same as height 2: beyond the far
    // distance nothing changes further.
    for (Case c : {Case{1.0f, 0.75f, 0.5f}, Case{2.0f, 0.5f, 0.2f}, Case{10.0f, 0.5f, 0.2f}}) {
        caster.SetPosition({1, SimpleShadow::GROUND_LEVEL + c.height, 0});
        Frames(1);
        EXPECT_NEAR(tm.Position().y, SimpleShadow::GROUND_LEVEL, 1e-4f) << "never above the ground";
        // World scale is read, as that is the size seen on the ground. The caster is unscaled
        // here.
        EXPECT_NEAR(tm.LossyScale().x, c.scale, 1e-4f) << c.height;
        EXPECT_NEAR(Alpha(shadow), c.alpha, 1e-4f) << c.height;
    }
    // Far below the ground the shadow goes down with it.
    caster.SetPosition({1, -5.0f, 0});
    Frames(1);
    // The expected height is half a unit above the caster at -5, and no longer the ground level.
    EXPECT_NEAR(tm.Position().y, -4.5f, 1e-4f);

    shadow->SetOpacity(1.5f);
    // Opacity is held between 0 and 1: 1.5 becomes 1 and -1 becomes 0.
    EXPECT_EQ(shadow->Opacity(), 1.0f);
    shadow->SetOpacity(-1.0f);
    EXPECT_EQ(shadow->Opacity(), 0.0f);
}

// Compares the shadow's up direction with the world's through a dot product, where 1 means upright
// and 0 lying on its side.
TEST_F(OrderShadowSoundTest, ShadowStaysFlatWhileItsCasterTurnsAndBlendsToTheOtherSideWhenItTurnsOver) {
    auto shadow = Caster({0, 0, 0});
    plat::Transform& tm = shadow->Transform();
    plat::Transform& caster = *tm.Parent();
    Frames(1);
    const glm::vec3 up{0, 1, 0};
    // Turned about the vertical the shadow follows; on its side the shadow is still upright.
    caster.SetEulerAngles({0, 40, 0});
    Frames(1);
    EXPECT_NEAR(glm::dot(tm.Up(), up), 1.0f, 1e-4f);
    // The caster's own up now lies level. A shadow that simply followed its parent would give a
    // dot product of 0 here.
    caster.SetEulerAngles({0, 0, 90});
    Frames(1);
    EXPECT_NEAR(glm::dot(tm.Up(), up), 1.0f, 1e-4f);
    // Upside down, the upside-down form: still flat.
    caster.SetEulerAngles({180, 0, 0});
    Frames(1);
    // The absolute value accepts both directions, since the form for a caster turned over may
    // point its up axis down and still be flat.
    EXPECT_NEAR(std::abs(glm::dot(tm.Up(), up)), 1.0f, 1e-4f);
}

// Follows the opacity step by step through a fade out and back, then stops a play, destroys a
// shadow under another, and plays on an object without a shadow.
TEST_F(OrderShadowSoundTest, ShadowHideFadesOutAndBackAndEndsStoppedOrNotWhileTheFadesRunOn) {
    auto shadow = Caster({0, 0, 0});
    Frames(1);
    auto hide = plat::New<ShadowHideEffectInline>();
    hide->startOpacity = 1.0f;
    hide->endOpacity = 0.0f;
    hide->duration = 0.5f;
    hide->returnTrip = true;
    hide->returnDuration = 0.25f;
    // The way back counts towards the length: 0.5 + 0.25 = 0.75 seconds. At speed 2 that is halved
    // to 0.375.
    EXPECT_FLOAT_EQ(hide->GetDuration(1.0f), 0.75f);
    EXPECT_FLOAT_EQ(hide->GetDuration(2.0f), 0.375f);

    GameObjectRef die(&shadow->Transform().Parent()->GameObject());
    plat::Ref<IEffector> played = hide->Play(die);
    // The first step runs within Play, with the frame's time.
    EXPECT_NEAR(shadow->Opacity(), 0.8f, 1e-4f);
    Frames(3);
    // Three more steps of 0.2 take the opacity from 0.8 to 0.2.
    EXPECT_NEAR(shadow->Opacity(), 0.2f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(shadow->Opacity(), 0.0f, 1e-4f);
    Frames(1);  // the way back starts on the next frame
    // The way back takes 0.25 seconds, so a step of 0.1 covers 0.4 of it. Two more steps would
    // give 1.2, which is held at 1.
    EXPECT_NEAR(shadow->Opacity(), 0.4f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(shadow->Opacity(), 1.0f, 1e-4f);
    // The opacity is back at 1, but the end is reported only one frame later.
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start}));
    Frames(1);
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::End}));
    ExpectSettled(played);

    // Stopped, the play settles at once but the shadow still fades to its end.
    plat::Ref<IEffector> stopped = hide->Play(die);
    // One step within Play and one in this frame bring the opacity to 0.6, the value still found
    // right after the stop.
    Frames(1);
    stopped->Stop();
    EXPECT_EQ(StepsOf(stopped), (std::vector<L>{L::Start, L::Cancel}));
    ExpectSettled(stopped);
    EXPECT_NEAR(shadow->Opacity(), 0.6f, 1e-4f);
    // The remaining steps give 0.4, 0.2 and 0, although the play has already settled.
    Frames(3);
    EXPECT_NEAR(shadow->Opacity(), 0.0f, 1e-4f);
    // Lets the way back run out too, so that it does not mix with the fades of the next play.
    Frames(5);

    // A shadow destroyed mid-fade ends the play; no shadow at all ends it within Play.
    plat::Ref<IEffector> orphaned = hide->Play(die);
    Frames(1);
    // Destroys the shadow object alone. The die that the effect was played on stays alive.
    shadow->GameObject().DestroyImmediate();
    Frames(2);
    ExpectSettled(orphaned);
    plat::Ref<IEffector> empty = hide->Play(plat::GameObject::Create("Bare"));
    EXPECT_EQ(StepsOf(empty), (std::vector<L>{L::Start, L::End}));
    ExpectSettled(empty);
}

// Runs three combinations of absolute and recursive on the same small tree, so each pass also
// depends on the one before having put everything back.
TEST_F(OrderShadowSoundTest, SortingLayerShiftsOrdersForItsTimeAndPutsBackWhatWasThere) {
    // Layer names are set through a static call and outlive the test, so this name is cleared at
    // the end.
    plat::LayerNames::Define(9, "Lifted");
    auto piece = Sprite("Piece", 3);
    auto child = Sprite("Child", 5, &piece->Transform());
    // A child with no sprite renderer, to show what the recursive form does to an object that has
    // a layer but no sorting order.
    auto bare = plat::GameObject::Create("Bare");
    bare->Transform().SetParent(&piece->Transform(), false);

    struct Case {
        bool absolute;
        bool recursive;
        int piece;
        int child;
    };
    // Relative mode adds 10, so 3 becomes 13 and, when recursive, 5 becomes 15. Absolute mode
    // gives the piece 10 and keeps the child's lead of 2, so 12. Without recursion the child stays
    // at 5.
    for (Case c : {Case{false, false, 13, 5}, Case{true, true, 10, 12}, Case{false, true, 13, 15}}) {
        auto lift = plat::New<SortingLayerEffectInline>();
        lift->layerName = "Lifted";
        lift->sortingLayerName = "Top";
        lift->sortingOrder = 10;
        lift->absolute = c.absolute;
        lift->recursive = c.recursive;
        lift->duration = 0.3f;
        // The length shrinks with the speed: 0.3 seconds at speed 2 is 0.15.
        EXPECT_FLOAT_EQ(lift->GetDuration(2.0f), 0.15f);
        plat::Ref<IEffector> played = lift->Play(GameObjectRef(&piece->GameObject()));
        // Checked straight after Play with no frame between, so the change has to be made within
        // the call.
        EXPECT_EQ(piece->sortingOrder, c.piece);
        EXPECT_EQ(piece->sortingLayerName, "Top");
        EXPECT_EQ(piece->GameObject().Layer(), 9);
        EXPECT_EQ(child->sortingOrder, c.child);
        EXPECT_EQ(child->sortingLayerName, c.recursive ? "Top" : "Units");
        EXPECT_EQ(child->GameObject().Layer(), c.recursive ? 9 : 0);
        // Four frames make 0.4 seconds, just past the 0.3 that the effect lasts.
        Frames(4);
        EXPECT_EQ(piece->sortingOrder, 3);
        EXPECT_EQ(piece->sortingLayerName, "Units");
        EXPECT_EQ(piece->GameObject().Layer(), 0);
        EXPECT_EQ(child->sortingOrder, 5);
        EXPECT_EQ(child->sortingLayerName, "Units");
        EXPECT_EQ(child->GameObject().Layer(), 0);
        // A descendant without a renderer keeps the layer it was given.
        EXPECT_EQ(bare->Layer(), c.recursive ? 9 : 0);
        // Put back by hand, because the effect does not do it and the next case expects to start
        // from layer 0.
        bare->SetLayer(0);
        EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::End}));
        ExpectSettled(played);
    }

    // A stop puts everything back at once; an object destroyed before the restore is skipped.
    auto lift = plat::New<SortingLayerEffectInline>();
    lift->sortingLayerName = "Top";
    lift->sortingOrder = 4;
    lift->recursive = true;
    lift->duration = 1.0f;
    plat::Ref<IEffector> stopped = lift->Play(GameObjectRef(&piece->GameObject()));
    Frames(2);
    // The child's own 5 plus 4.
    EXPECT_EQ(child->sortingOrder, 9);
    stopped->Stop();
    EXPECT_EQ(piece->sortingOrder, 3);
    EXPECT_EQ(child->sortingOrder, 5);
    EXPECT_EQ(StepsOf(stopped), (std::vector<L>{L::Start, L::Cancel}));
    ExpectSettled(stopped);

    plat::Ref<IEffector> orphaned = lift->Play(GameObjectRef(&piece->GameObject()));
    // The child goes while the effect still has its old values to restore. The piece must get its
    // order back all the same.
    child->GameObject().DestroyImmediate();
    // Eleven frames are 1.1 seconds, just past the effect's duration of 1.
    Frames(11);
    EXPECT_EQ(piece->sortingOrder, 3);
    ExpectSettled(orphaned);
    plat::LayerNames::Define(9, "");
}

// Moves the same child through one row case after case, without putting it back in between.
TEST_F(OrderShadowSoundTest, SiblingIndexMovesForGoodAndEndsWithinPlay) {
    auto parent = plat::GameObject::Create("Parent");
    std::vector<GameObjectRef> children;
    for (int i = 0; i < 5; ++i) {
        // The list keeps the order of creation whatever happens in the row, so children[1] stays
        // the same object throughout.
        children.push_back(plat::GameObject::Create("Child" + std::to_string(i)));
        children.back()->Transform().SetParent(&parent->Transform(), false);
    }
    struct Case {
        SiblingIndexEffectInline::Mode mode;
        int index;
        int expected;
    };
    using M = SiblingIndexEffectInline::Mode;
    // The index counts only in SpecificIndex mode, so First ignores its 3. With five children 9 is
    // held to 4 and -1 to 0. Each expected place differs from the one before, so a play that did
    // nothing would fail.
    for (Case c : {Case{M::Last, 0, 4}, Case{M::First, 3, 0}, Case{M::SpecificIndex, 9, 4},
                   Case{M::SpecificIndex, -1, 0}, Case{M::SpecificIndex, 2, 2}}) {
        auto move = plat::New<SiblingIndexEffectInline>();
        move->mode = c.mode;
        move->index = c.index;
        EXPECT_EQ(move->GetDuration(1.0f), 0.0f);
        plat::Ref<IEffector> played = move->Play(children[1]);
        EXPECT_EQ(children[1]->Transform().SiblingIndex(), c.expected);
        EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::End}));
        ExpectSettled(played);
    }
    // An object without a parent has no row to move in; the play must still start and end.
    auto alone = plat::GameObject::Create("Alone");
    auto move = plat::New<SiblingIndexEffectInline>();
    move->mode = M::Last;
    plat::Ref<IEffector> played = move->Play(alone);
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::End}));
}

// Adds an audio player to the bindings, so that sound effects can be played and their handles
// looked at.
class SoundEffectTest : public OrderShadowSoundTest {
  protected:
    void SetUp() override {
        // Comes first, because the binder and the routine starter used below are made there.
        OrderShadowSoundTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("sound_effect_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        auto time = plat::New<kestrel::engine::EngineTime>();
        kestrel::audio::MixerAsset asset;
        asset.groups = {{"Music", "Master", 0.0f}, {"Sfx", "Master", 0.0f}};
        kestrel::audio::AudioPlayerSettings settings{{{"Sfx"}, {"Music"}}, 8};
        auto audioMixer = plat::New<kestrel::audio::EngineAudioMixer>(Mixer(), asset, settings.channels);
        audio = plat::New<kestrel::audio::AudioPlayer>(
            audioMixer, starter, settings, plat::New<kestrel::audio::SimplePlayPermission>(time, 0.0f),
            kestrel::audio::AudioStorage{std::make_shared<plat::Preferences>(folder / "preferences.json"), folder},
            time);
        // Bound under the interface, with the fixture keeping its own reference. It has to be in
        // place before a sound is played.
        binder->Bind<kestrel::audio::IAudioPlayer>().ToValue(plat::Ref<kestrel::audio::IAudioPlayer>(audio));
    }
    void TearDown() override {
        // Lets go of the fixture's player before its folder is deleted. The base fixture is torn
        // down last.
        audio.Reset();
        std::filesystem::remove_all(folder);
        OrderShadowSoundTest::TearDown();
    }
    // Makes a constant tone in memory, one channel at 8000 samples a second, so the length is
    // exact without a sound file: 0.5 seconds are 4000 samples.
    static std::shared_ptr<kestrel::audio::SoundClip> Clip(float seconds) {
        auto clip = std::make_shared<kestrel::audio::SoundClip>();
        clip->SetClip(plat::AudioClip::FromSamples("tone", 8000, 1,
                                                   std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.5f)));
        return clip;
    }
    // Reaches the player behind a play, which the interface does not show. A null result means the
    // casts did not fit, so a test can check it before use.
    static plat::Ref<SoundEffectInline::Player> SoundPlayer(const plat::Ref<IEffector>& effector) {
        return plat::Cast<SoundEffectInline::Player>(plat::Cast<Effector>(effector)->Player());
    }

    // The engine's audio sources hold on to the mixer, so it outlives every fixture's engine.
    static plat::Mixer& Mixer() {
        // Created on first use and kept until the program ends, so the tests share it. Its rate
        // matches the clips, and it is muted so that a run makes no noise.
        static plat::Mixer mixer(plat::MixerSettings{.sampleRate = 8000, .mute = true});
        return mixer;
    }
    std::filesystem::path folder;
    plat::Ref<kestrel::audio::AudioPlayer> audio;
};

// Checks the reported length first and then a real play. By default a sound reports a length of 0;
// only a non-transient one reports its clip.
TEST_F(SoundEffectTest, NonTransientSoundLastsItsClipAndIsCountedOnlyThen) {
    auto sound = plat::New<SoundEffectInline>();
    sound->clips = {Clip(0.5f), Clip(1.2f)};
    EXPECT_EQ(sound->GetDuration(1.0f), 0.0f);
    sound->nonTransient = true;
    // With several clips the longest counts, 1.2 over 0.5. Divided by the speed of 3 it would have
    // been 0.4.
    EXPECT_NEAR(sound->GetDuration(3.0f), 1.2f, 1e-4f) << "the speed is not applied";
    // Emptied so that the single clip set next is the one that counts.
    sound->clips.clear();
    sound->clip = Clip(0.3f);
    sound->volume = 0.5f;
    EXPECT_NEAR(sound->GetDuration(1.0f), 0.3f, 1e-4f);

    plat::Ref<IEffector> played = sound->Play(plat::GameObject::Create("Die"));
    auto player = SoundPlayer(played);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->Transient());
    EXPECT_TRUE(player->Handle().IsValid());
    EXPECT_FLOAT_EQ(player->Handle().Volume(), 0.5f);
    // After 0.2 seconds the clip of 0.3 is still running. Two more frames reach 0.4 and the play
    // has ended.
    Frames(2);
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start}));
    Frames(2);
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::End}));
    ExpectSettled(played);

    // No clip at all: done within Play, without sound.
    auto silent = plat::New<SoundEffectInline>();
    plat::Ref<IEffector> none = silent->Play(plat::GameObject::Create("Die"));
    EXPECT_EQ(StepsOf(none), (std::vector<L>{L::Start, L::End}));
}

TEST_F(SoundEffectTest, StoppedSoundFallsSilentAndAPausedGameHoldsItsWaitUnlessItIgnoresTheClock) {
    auto sound = plat::New<SoundEffectInline>();
    sound->clip = Clip(1.0f);
    plat::Ref<IEffector> played = sound->Play(plat::GameObject::Create("Die"));
    // Taken before the stop, so that the sound itself can still be asked afterwards whether it
    // plays.
    kestrel::audio::SoundHandle handle = SoundPlayer(played)->Handle();
    Frames(2);
    EXPECT_TRUE(handle.IsPlaying());
    // Stop has to silence the sound as well as settle the play, and both are checked without a
    // further frame.
    played->Stop();
    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_EQ(StepsOf(played), (std::vector<L>{L::Start, L::Cancel}));
    ExpectSettled(played);

    // With the scale at 0 game time stands still while frames go on, which separates the two kinds
    // of waiting.
    engine.Time().SetTimeScale(0.0f);
    plat::Ref<IEffector> held = sound->Play(plat::GameObject::Create("Die"));
    auto unpaused = plat::New<SoundEffectInline>();
    // Both effects use the same clip, so the setting below is what makes them differ.
    unpaused->clip = sound->clip;
    unpaused->ignoreTimescale = true;
    plat::Ref<IEffector> free = unpaused->Play(plat::GameObject::Create("Die"));
    // Twelve frames are 1.2 seconds of real steps, enough for the clip of 1 second. Only the play
    // that ignores the time scale may end in them.
    Frames(12);
    EXPECT_TRUE(held->Promise()->IsPending());
    EXPECT_TRUE(free->Promise()->IsResolved());
    // The held play must now finish within the same number of frames, which shows that it was
    // waiting and not lost.
    engine.Time().SetTimeScale(1.0f);
    Frames(12);
    EXPECT_TRUE(held->Promise()->IsResolved());
}

}  // namespace
}  // namespace Harrowdel::testing
