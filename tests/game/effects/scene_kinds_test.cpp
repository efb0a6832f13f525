// The kinds of this area bound by the effect binder in a real scene context, played from content on scene objects.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/backend/network/game_server.h"
#include "framework/core/context_view.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_lib.h"
#include "game/effects/appearance_effects.h"
#include "game/effects/effect_binder.h"
#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "game/effects/order_effects.h"
#include "game/effects/shadow_effects.h"
#include "game/effects/sound_effects.h"
#include "game/effects/state_effects.h"
#include "game/effects/targeting_effect.h"
#include "platform/audio/mixer.h"
#include "platform/content/template_instance.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/doc/asset_database.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {
namespace {

using L = EffectLifecycle;

// Hands the framework the scene's coroutine starter but an empty resource manager; the real
// manager reaches the injector through FightContext::resources instead. Build must set starter
// before the view is passed to the context.
struct FightView : kestrel::context::GameContextView {
    plat::Ref<kestrel::io::ResourceManager> ResourceManager() const override { return {}; }
    plat::Ref<kestrel::context::ICoroutineStarter> CoroutineStarter() const override {
        return plat::Ref<kestrel::context::ICoroutineStarter>(starter);
    }
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

// The engine's audio sources hold on to the mixer, so it outlives every test's engine.
plat::Mixer& SharedMixer() {
    // A function-local static is built on the first call and destroyed at process exit, after the
    // fixtures that used it.
    static plat::Mixer mixer(plat::MixerSettings{.sampleRate = 8000, .mute = true});
    return mixer;
}

// Counts nothing: only its pre-restart callbacks matter here.
struct RestartWatch : plat::Object, IAppResumeController {
    void Resume(bool) override {}
};

// The context under test, with its bindings supplied here in place of the application root's.
// DoMapBindings and BindAudio copy the references out of starter and resources, so both have to be
// assigned before Start(), as Build does.
struct FightContext : kestrel::context::GameContext {
    explicit FightContext(plat::Ref<kestrel::context::GameContextView> view) : GameContext(std::move(view)) {}
    plat::Ref<kestrel::io::ResourceManager> resources;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    // The binder receives the context while its members are still being initialised: starter and
    // resources are empty and resume is not yet constructed, so the binder's constructor must not
    // rely on them.
    std::unique_ptr<EffectBinder> effects = std::make_unique<EffectBinder>(*this);
    plat::Ref<RestartWatch> resume = plat::New<RestartWatch>();

  protected:
    // The root's audio player, which the sound kind's players take.
    void BindAudio() {
        kestrel::audio::MixerAsset asset;
        // The group names match the channel names in the settings below, so a renamed or added
        // channel has to change in both lists.
        asset.groups = {{"Music", "Master", 0.0f}, {"Sfx", "Master", 0.0f}};
        kestrel::audio::AudioPlayerSettings settings{{{"Sfx"}, {"Music"}}, 8};
        auto time = plat::New<kestrel::engine::EngineTime>();
        // The path is fixed, so contexts built one after another share this folder and its
        // preferences file; create_directories accepts a folder that already exists.
        auto folder = std::filesystem::temp_directory_path() / "scene_kinds_audio";
        std::filesystem::create_directories(folder);
        Injection().Bind<kestrel::audio::IAudioPlayer>().ToValue(
            plat::Ref<kestrel::audio::IAudioPlayer>(plat::New<kestrel::audio::AudioPlayer>(
                plat::New<kestrel::audio::EngineAudioMixer>(SharedMixer(), asset, settings.channels), starter, settings,
                plat::New<kestrel::audio::SimplePlayPermission>(time, 0.0f),
                kestrel::audio::AudioStorage{std::make_shared<plat::Preferences>(folder / "preferences.json"), folder},
                time)));
    }
    void DoMapBindings() override {
        Injection().Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        Injection().Bind<kestrel::io::IResourceManager>().ToValue(plat::Ref<kestrel::io::IResourceManager>(resources));
        Injection().Bind<kestrel::engine::ITime>().To<kestrel::engine::EngineTime>().ToSingleton();
        // The root's tween adapter, which the tweening kinds' players take.
        Injection().Bind<kestrel::util::ITweenLib>().To<kestrel::util::TweenLibImpl>().ToSingleton();
        Injection().Bind<kestrel::context::ChangingSceneSignal>().ToSingleton();
        Injection().Bind<IAppResumeController>().ToValue(plat::Ref<IAppResumeController>(resume));
        BindAudio();
        // Installing comes last because the players it pools take the services bound above, among
        // them the audio player and the tween adapter.
        effects->Install(false);
    }
};

// Every step of a play, as "kind step" lines.
struct Steps : plat::Object {
    std::vector<std::string> lines;
};

// Turns one lifecycle report into a "kind step" line. Events go by their own name, so a combo's
// stages can be told apart, and kinds not listed here come out as "?".
std::string Describe(IEffect& effect, L step) {
    // The table is indexed by the numeric value of the step, so its order must follow the
    // declaration of EffectLifecycle; a step inserted there without a name here would shift the
    // labels after it.
    static const char* names[] = {"Start", "ReturnStart", "TargetingStart",       "InvokeTarget",       "Cancel",
                                  "End",   "ReturnEnd",   "TargetingSourceStart", "TargetingSourceEnd", "Finalize"};
    std::string kind = "?";
    if (auto* event = dynamic_cast<EventEffectInline*>(&effect)) {
        kind = event->eventName.empty() ? "event" : event->eventName;
        // The payload wins over the event's name: an event that carries damage or loot is reported
        // as "damage" or "loot" even when it is named.
        if (plat::Cast<EventPayloadDamage>(event->payload)) kind = "damage";
        if (plat::Cast<EventPayloadLoot>(event->payload)) kind = "loot";
    } else if (dynamic_cast<TargetingEffect*>(&effect)) {
        kind = "targeting";
    } else if (dynamic_cast<ComboEffect*>(&effect)) {
        kind = "combo";
    } else if (dynamic_cast<TimeEffectInline*>(&effect)) {
        kind = "time";
    } else if (dynamic_cast<ActivateEffectInline*>(&effect)) {
        kind = "activate";
    }
    return kind + " " + names[static_cast<int>(step)];
}

// Runs a real engine on a hand-driven clock and loads one scene holding a context, a monster with
// two heroes as its targets, and a die. Tests play content on these objects, step time with Frames
// and read back the recorded steps, the pools and the time scale.
class SceneKindsTest : public ::testing::Test {
  protected:
    SceneKindsTest() {
        // The tween driver goes onto the engine before the scene is loaded, so it is in place when
        // the context and its players are built.
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("fight", [this](plat::Scene&) { Build(); });
        engine.Scenes().LoadScene("fight");
        Frames(1);
    }
    // The provider is held statically by Effect but belongs to this test's context. The destructor
    // body runs before the members are released, so the static is cleared while the context still
    // exists.
    ~SceneKindsTest() override { Effect::SetPlayerProvider(nullptr); }

    // Scene builder called by the engine. The order matters: the view gets its starter, the
    // context gets starter and resources, the view gets the context, and then Start() maps the
    // bindings that read them.
    void Build() {
        auto root = plat::GameObject::Create("FightRoot");
        auto view = root->AddComponent<FightView>();
        view->starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        resources = root->AddComponent<kestrel::io::ResourceManager>();
        resources->SetPackagedAssets(&assets);
        context = plat::New<FightContext>(plat::Ref<kestrel::context::GameContextView>(view));
        context->starter = view->starter;
        context->resources = resources;
        view->SetContext(plat::Ref<plat::Context>(context));
        context->Start();

        // The monster and its markers as authored.
        monster = plat::InstantiateTemplate(assets, "effects/casters/spitter");
        auto mouth = monster->FindChild("Mouth");
        // With the monster at (2, 0, 0), this local offset puts the mouth at (2.5, 1, 0) in the
        // world, the position the spit test expects of its targeters.
        mouth->Transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
        EXPECT_EQ(mouth->GetComponent<TargetingEffectOrigin>()->type, TargetingEffectOrigin::Type::Attack);
        EXPECT_EQ(monster->FindChild("Crest")->GetComponent<TargetingEffectOrigin>()->type,
                  TargetingEffectOrigin::Type::Skill);
        monster->Transform().SetPosition({2.0f, 0.0f, 0.0f});
        for (const char* name : {"Hero", "Sidekick"}) {
            auto hero = plat::GameObject::Create(name);
            hero->Transform().SetPosition({-2.0f, 0.0f, 0.0f});
            heroes.push_back(hero);
        }
        // Two targets here are what make a spit send two targeters, in the order Hero, Sidekick.
        monster->GetComponent<EffectTarget>()->targetGameObjects = heroes;
        die = plat::GameObject::Create("Die");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the frame runs, so the frame sees the new time: Frames(4) is
            // 0.2 s of real time and Frames(20) is 1 s. Game time passes more slowly while the
            // time scale is lowered.
            now += 0.05;
            engine.Frame();
        }
    }
    // Collects the steps of an effector and its nested effects. It may be attached right after
    // Play returns and still gets the opening "combo Start". The handler keeps its own reference
    // to the list, so the list lives as long as the handler.
    plat::Ref<Steps> Record(const plat::Ref<IEffector>& effector) {
        auto steps = plat::New<Steps>();
        effector->ForEach(steps.Get(), [steps](const plat::Ref<IEffect>& effect, L step, const GameObjectRef&) {
            steps->lines.push_back(Describe(*effect, step));
        });
        return steps;
    }
    // The object under which idle targeters wait, found by the binding name made from
    // TargetingEffect. Its child count tells how many targeters are pooled.
    plat::Ref<plat::GameObject> Holder() {
        return context->Injection().GetInstance<plat::GameObject>(plat::BindingName::Of<TargetingEffect>());
    }
    float TimeScale() const { return plat::Engine::Current().Time().TimeScale(); }

    double now = 0.0;
    // Declaration order matters: the engine's clock reads now, which is declared before it, and
    // the references below are released before the assets and the engine are destroyed.
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::io::ResourceManager> resources;
    plat::Ref<FightContext> context;
    plat::Ref<plat::GameObject> monster;
    plat::Ref<plat::GameObject> die;
    std::vector<plat::Ref<plat::GameObject>> heroes;
};

TEST_F(SceneKindsTest, TheBinderPoolsThreePlayersPerAssetKindAndMakesTheHolders) {
    auto& provider = *context->effects->Provider();
    // Nothing has been played yet, so the free count is the number of players made when the binder
    // was installed.
    for (std::type_index kind : {std::type_index(typeid(ActivateEffect)), std::type_index(typeid(EventEffect)),
                                 std::type_index(typeid(TimeEffect)), std::type_index(typeid(EngineEventEffect)),
                                 std::type_index(typeid(ShadowHideEffect)), std::type_index(typeid(SortingLayerEffect)),
                                 std::type_index(typeid(SiblingIndexEffect)), std::type_index(typeid(SoundEffect))})
        EXPECT_EQ(provider.FreeCount(kind), 3) << kind.name();
    EXPECT_EQ(provider.FreeCount(typeid(EventEffectInline)), 0) << "inline kinds fill on demand";
    EXPECT_EQ(provider.FreeCount(typeid(TargetingEffect)), 0);
    ASSERT_TRUE(Holder());
    EXPECT_EQ(Holder()->Name(), "~TargeterPool");
    EXPECT_TRUE(context->Injection().HasBinding<plat::GameObject>(plat::BindingName("~LineRenderers")) ||
                plat::TypeRegistry::Find("LineRenderer"));
    // The cast to the interface makes both sides the same pointer type, so this compares identity:
    // effects played without naming a provider reach this scene's one.
    EXPECT_EQ(Effect::PlayerProvider().Peek(), static_cast<IEffectExecutorProvider*>(&provider));
}

TEST_F(SceneKindsTest, ARestartOfTheApplicationStopsEveryEffectOfTheScene) {
    auto& provider = *context->effects->Provider();
    ASSERT_FALSE(provider.Stopped());
    // The signal belongs to the controller bound as IAppResumeController, which is how it reaches
    // the provider. The three pooled players are dropped as well, not merely left idle.
    context->resume->PreRestart().Dispatch();
    EXPECT_TRUE(provider.Stopped());
    EXPECT_EQ(provider.FreeCount(typeid(ActivateEffect)), 0);
}

TEST_F(SceneKindsTest, LevelUpReportsItsStagesInTimelineOrderAndSlowsTheGameOnTheDie) {
    auto combo = assets.LoadObject<ComboEffect>("effects/level_up");
    plat::Ref<IEffector> effector = combo->Play(die);
    auto steps = Record(effector);
    int loot = 0;
    // The filter looks at the payload and the Start step alone, so loot counts one reward once and
    // ignores its End and the plain stage events.
    effector
        ->When<IEventEffect>([](IEventEffect& e) { return plat::Cast<EventPayloadLoot>(e.Payload()).IsReadable(); },
                             {L::Start})
        .Do(steps.Get(), [&] { ++loot; });
    Frames(4);  // 0.2 s: slowed down
    EXPECT_LT(TimeScale(), 0.6f);
    EXPECT_EQ(loot, 0) << "the reward comes after the three stages";
    // With the four frames above this makes 2.2 s of real time, enough for the slowed stages and
    // the reward to finish.
    Frames(40);
    EXPECT_EQ(loot, 1);
    // The whole list is compared, so it fixes the nesting too: the combo's Start and End enclose
    // the rest, and the clock's return begins between Level and Power and ends before Wave.
    EXPECT_EQ(steps->lines,
              (std::vector<std::string>{"combo Start", "time Start", "Level Start", "Level End", "time ReturnStart",
                                        "Power Start", "Power End", "time End", "Wave Start", "Wave End", "loot Start",
                                        "loot End", "activate Start", "activate End", "combo End"}))
        << "the clock comes back in real time while the stages run slowed";
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(effector->Promise()->IsResolved());
    EXPECT_TRUE(context->effects->Provider()->ActiveEffects().empty());
}

TEST_F(SceneKindsTest, LevelUpStoppedMidwayLeavesNothingPendingAndTheClockStillComesBack) {
    auto combo = assets.LoadObject<ComboEffect>("effects/level_up");
    plat::Ref<IEffector> stopped = combo->Play(die);
    auto steps = Record(stopped);
    // 0.15 s in, the slow motion is under way and the combo is unfinished.
    Frames(3);
    stopped->Stop();
    // Stop settles the play synchronously: without another frame the promise is resolved, not left
    // pending, and the combo's Cancel is the last step recorded.
    EXPECT_TRUE(stopped->Promise()->IsResolved());
    EXPECT_EQ(steps->lines.back(), "combo Cancel");
    EXPECT_TRUE(context->effects->Provider()->ActiveEffects().empty());
    std::size_t before = steps->lines.size();
    Frames(20);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "the clock comes back on schedule";
    EXPECT_EQ(steps->lines.size(), before) << "nothing reaches the stopped handle";

    // Stopped and played again at once, the pooled players serve the new play while the old clock work runs on:
    // the new handle hears its own return and nothing of the old one's.
    plat::Ref<IEffector> first = combo->Play(die);
    Frames(3);
    first->Stop();
    plat::Ref<IEffector> again = combo->Play(die);
    auto later = Record(again);
    Frames(40);
    EXPECT_EQ(std::count(later->lines.begin(), later->lines.end(), "time ReturnStart"), 1);
    EXPECT_EQ(later->lines.back(), "combo End");
    EXPECT_TRUE(again->Promise()->IsResolved());

    // Its object destroyed, the slow motion ends at once, back at the speed it found.
    plat::Engine::Current().Time().SetTimeScale(1.0f);
    auto orphan = combo->Play(die);
    Frames(2);
    // The die is gone from here on, so this part has to stay the last of the test.
    die->DestroyImmediate();
    Frames(40);
    EXPECT_TRUE(orphan->Promise()->IsResolved());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(context->effects->Provider()->ActiveEffects().empty());
}

TEST_F(SceneKindsTest, AParticleEffectPlacesTheSystemOfTheTemplateItNamesAndInTheSceneRootKeepsTheWorldsAxes) {
    auto roar = plat::New<ParticleEffectInline>();
    roar->duration = 2.0f;
    roar->particles = kestrel::io::PrefabHandle<plat::ParticleSystem>("templates/particles/growl_roar");
    roar->offset = {0.0f, 0.5f, 0.0f};
    roar->matchLayer = false;
    roar->createInSceneRoot = true;
    // The die is turned on its side and swollen as it rears up when the roar starts.
    die->Transform().SetPosition({1.0f, 2.0f, 0.0f});
    // A quarter turn about y would send the die's own x axis along the world's z. A wave still
    // moving along x with no z speed therefore shows that the turn was not inherited.
    die->Transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    die->Transform().SetLocalScale(glm::vec3(1.35f));
    plat::Ref<IEffector> effector = roar->Play(die);
    Frames(1);
    ASSERT_TRUE(roar->prefab) << "the template's system is read on the first play";
    plat::Ref<plat::GameObject> placed = die->OwnerScene().Find("GrowlRoar(Clone)");
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->Transform().Parent());
    // The offset is added in world units: 2 + 0.5 = 2.5. Scaled by the die's 1.35 it would be
    // 0.675 and the system would stand at 2.675.
    EXPECT_LT(glm::distance(placed->Transform().Position(), glm::vec3(1.0f, 2.5f, 0.0f)), 1e-4f);
    EXPECT_LT(glm::distance(placed->Transform().LossyScale(), glm::vec3(1.0f)), 1e-4f);
    // The waves that race to the right along the row move along the world's x, whatever the die's turn.
    Frames(1);
    auto right = placed->FindChild("WaveRight")->GetComponent<plat::ParticleSystem>();
    ASSERT_GT(right->ParticleCount(), 0);
    for (const plat::Particle& wave : right->Particles()) {
        EXPECT_GT(wave.velocity.x, 19.0f);
        EXPECT_NEAR(wave.velocity.z, 0.0f, 1e-3f);
    }
    // Together with the two frames above this is 2.1 s, just past the duration of 2 s.
    Frames(40);
    EXPECT_TRUE(effector->Promise()->IsResolved()) << "it ends when its waves have died out";
    // The finished instance is kept for reuse in a free list looked up by its prefab, so one play
    // leaves one entry.
    EXPECT_EQ(ParticleEffectInline::Player::FreeInstances(*roar->prefab), 1);

    // A template that cannot be read is reported, places nothing, and the play still ends.
    auto empty = plat::New<ParticleEffectInline>();
    empty->duration = 0.2f;
    empty->particles = kestrel::io::PrefabHandle<plat::ParticleSystem>("templates/particles/no_such_template");
    plat::Ref<IEffector> missing = empty->Play(die);
    // Six frames are 0.3 s, beyond the 0.2 s duration, so the play has had time to end although it
    // placed nothing.
    Frames(6);
    EXPECT_FALSE(empty->prefab);
    EXPECT_TRUE(missing->Promise()->IsResolved());
    EXPECT_GE(plat::LoggedErrorCount(), 1);
    // The error was expected; clearing the counter keeps it from being counted against later
    // checks.
    plat::ResetErrorCount();
}

TEST_F(SceneKindsTest, SpitSendsATargeterPerHeroFromTheAttackMarkerAndPoolsThemAfterwards) {
    auto spit = assets.LoadObject<TargetingEffect>("effects/monster_spit");
    EXPECT_NEAR(spit->Duration(), 0.7f, 1e-5f);
    plat::Ref<IEffector> effector = spit->Play(monster);
    auto steps = Record(effector);
    std::vector<std::string> hits;
    effector
        ->When<IEventEffect>([](IEventEffect& e) { return plat::Cast<EventPayloadDamage>(e.Payload()).IsReadable(); },
                             {L::Start})
        .Do(steps.Get(), [&](const plat::Ref<IEffector>&, const GameObjectRef& targeter) {
            hits.push_back(targeter->GetComponent<EffectTarget>()->TargetGameObjects().front()->Name());
        });
    Frames(8);  // 0.4 s: the globs fly
    // The interface does not expose the player, so the test casts to the concrete Effector to look
    // at the targeters in flight.
    auto player = plat::Cast<TargetingEffect::Player>(plat::Cast<Effector>(effector)->Player());
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Targeters().size(), 2u);
    for (const auto& targeter : player->Targeters()) {
        EXPECT_EQ(targeter->Transform().Parent()->GameObject().Name(), "Mouth");
        EXPECT_EQ(targeter->Transform().Position(), glm::vec3(2.5f, 1.0f, 0.0f));
    }
    // This reaches 0.9 s, past the 0.7 s the effect lasts, so the hits have landed and the play is
    // over.
    Frames(10);
    EXPECT_EQ(hits, (std::vector<std::string>{"Hero", "Sidekick"}));
    EXPECT_EQ(steps->lines.front(), "targeting Start");
    EXPECT_EQ(steps->lines.back(), "targeting End");
    // Gives the index of a line's first occurrence; a line that is absent gives the size of the
    // list, which is greater than any real index.
    auto first = [&](const std::string& line) {
        return std::find(steps->lines.begin(), steps->lines.end(), line) - steps->lines.begin();
    };
    EXPECT_LT(first("Windup End"), first("targeting TargetingSourceStart"));
    EXPECT_LT(first("targeting TargetingSourceStart"), first("Flight Start"));
    EXPECT_LT(first("Flight End"), first("damage Start"));
    EXPECT_TRUE(effector->Promise()->IsResolved());
    EXPECT_EQ(Holder()->Transform().ChildCount(), 2) << "both globs wait under ~TargeterPool";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Holder()->Transform().Child(i).GameObject().ActiveSelf());

    // A second spit reuses the two copies.
    auto second = spit->Play(monster);
    Frames(10);
    EXPECT_EQ(Holder()->Transform().ChildCount(), 0);
    Frames(10);
    EXPECT_EQ(Holder()->Transform().ChildCount(), 2);
    EXPECT_TRUE(second->Promise()->IsResolved());
}

TEST_F(SceneKindsTest, SpitStoppedOrWithItsMonsterGonePutsTheTargetersAwayAndSettles) {
    auto spit = assets.LoadObject<TargetingEffect>("effects/monster_spit");
    plat::Ref<IEffector> stopped = spit->Play(monster);
    Frames(8);
    // Stopped at 0.4 s, with the globs in flight. The targeters are back under the holder as soon
    // as Stop returns, with no frame in between.
    stopped->Stop();
    EXPECT_TRUE(stopped->Promise()->IsResolved());
    EXPECT_EQ(Holder()->Transform().ChildCount(), 2);
    EXPECT_TRUE(context->effects->Provider()->ActiveEffects().empty());

    plat::Ref<IEffector> orphan = spit->Play(monster);
    Frames(8);
    // The targeters hang under the mouth, so they are destroyed along with the monster while the
    // player still has them in use; the play must cope with that and settle.
    monster->DestroyImmediate();  // the globs under its mouth go with it
    Frames(20);
    EXPECT_TRUE(orphan->Promise()->IsResolved());
    EXPECT_TRUE(context->effects->Provider()->ActiveEffects().empty());
}

}  // namespace
}  // namespace Harrowdel
