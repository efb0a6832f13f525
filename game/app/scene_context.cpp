/*
 * Prepares a gameplay scene: it fills the scene's injection with signals, dialogs, names and
 * providers, and starts the loading of its dice. DoMapBindings ends with BindSceneDice, which
 * answers through two promises bound in the scene, so that others can wait for the dice and the
 * elements. SceneLauncher works apart from this: it cancels running tweens when made and later
 * ties the launch action to the start promise. Derived contexts steer the dice through LoadDice
 * and DiceInUse.
 */
#include "game/app/scene_context.h"

#include "framework/backend/platform/one_sdk_store.h"
#include "game/app/bind_keys.h"
#include "game/app/game_closer.h"
#include "game/data/available_dice.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/menu_dialog_bindings.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/energy/energy_shop.h"
#include "game/social/social_service.h"
#include "platform/core/codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"
#include "platform/world/camera.h"

namespace Harrowdel {

PLAT_REGISTER(AbstractContextView, plat::Component, levelUpDialog, diceInfoDialog, energyShop, prompt,
              facebookDisconnection, dimCamera, overlayCamera, hudCamera);

SceneLauncher::SceneLauncher(kestrel::context::SceneContext& context, bool bindQuiter)
    : context_(&context), bindQuiter_(bindQuiter) {
    // AbstractSceneContext holds its launcher as a member, so this runs while the context is being
    // constructed and before its DoMapBindings.
    Prepare();
}

void SceneLauncher::Prepare() {
    plat::Tweens().CancelAll();
}

void SceneLauncher::Launch(bool appExit, plat::Callback<> launchAction) {
    StartPromise start = GetStartPromise(context_->Injection());
    if (!launchAction.IsEmpty()) {
        // The reaction is registered under the callback's own owner, or under the scene context
        // when it has none. The action is captured by value, as it may run after Launch has
        // returned.
        plat::Object* owner = launchAction.Owner().Peek();
        start->Finally(owner ? owner : context_, [launchAction] { launchAction.Invoke(); });
    }
    if (!bindQuiter_) return;
    // The back key leaves the game from this scene; only a scene launched for leaving the app watches it.
    context_->Injection().Bind<GameCloser>().To<GameCloser>().ToSingleton();
    // Needs the binding above. The closer is bound even when appExit is false, but then nothing
    // here creates it.
    if (appExit) context_->Injection().GetInstance<GameCloser>()->StartCloser();
}

AbstractSceneContext::AbstractSceneContext(plat::Ref<kestrel::context::GameContextView> view)
    : HarrowdelSceneContext(std::move(view)) {}

void AbstractSceneContext::DoMapBindings() {
    HarrowdelSceneContext::DoMapBindings();
    plat::Ref<AbstractContextView> view = plat::Cast<AbstractContextView>(ContextView());
    // The cross-context binder always yields the most recent gameplay scene context.
    Injection().Unbind<AbstractSceneContext>();
    Injection().Bind<AbstractSceneContext>().ToValue(plat::Ref<AbstractSceneContext>(this)).CrossContext();
    Injection().Bind<EnergyChangedSignal>().ToSingleton();
    Injection().Bind<ResourcesChangedSignal>().ToSingleton();
    // Bound ahead of the store block below, which asks for this signal at once to add its
    // listener.
    Injection().Bind<PlayerLevelSignal>().ToSingleton();
    // The channel store hears of every level-up of the scene.
    if (GameSettings::Payments == PaymentsPlatform::OneSDK)
        if (auto store = plat::Cast<OneSDK::OneSDKStore>(TryGetInstance<kestrel::payments::IStore>()))
            GetInstance<PlayerLevelSignal>()->AddListener(store.Get(), &OneSDK::OneSDKStore::ReportLevelUp);
    dialogBinder.Install();
    // The dice info dialog, from the scene's template or the shared one; every scene's collect meters share a signal.
    if (view && !view->diceInfoDialog.Path().empty()) {
        dialogBinder.BindDialog<IDiceInfoDialog, DiceInfoDialog, DiceInfoDialogMediator, DiceInfoDialogProxy>(
            view->diceInfoDialog);
    } else {
        dialogBinder.BindDialog<IDiceInfoDialog, DiceInfoDialog, DiceInfoDialogMediator, DiceInfoDialogProxy>(
            "templates/diceinfo/dice_info_dialog");
    }
    Injection().Bind<ShardMeterCollectSignal>().ToSingleton();
    if (view && !view->levelUpDialog.Path().empty()) {
        dialogBinder.BindDialog<ILevelUpDialog, LevelUpDialog, LevelUpDialogMediator, LevelUpDialogProxy>(
            view->levelUpDialog);
    } else {
        dialogBinder.BindDialog<ILevelUpDialog, LevelUpDialog, LevelUpDialogMediator, LevelUpDialogProxy>(
            "Dialogs/LevelEnd/LevelUpDialog");
    }
    if (view && !view->energyShop.Path().empty()) {
        dialogBinder.BindDialog<IEnergyShopDialog, EnergyShopDialog, EnergyShopDialogMediator, EnergyShopDialogProxy>(
            view->energyShop);
    } else {
        dialogBinder.BindDialog<IEnergyShopDialog, EnergyShopDialog, EnergyShopDialogMediator, EnergyShopDialogProxy>(
            "Dialogs/Shop/EnergyShopDialog");
    }
    // The prompt has no shared template to fall back on: without one from the scene, nothing is
    // bound at this point.
    if (view && !view->prompt.Path().empty())
        dialogBinder.BindDialog<IPromptDialog, PromptDialog, PromptDialogMediator, PromptDialogProxy>(view->prompt);
    BindMenuDialogs(dialogBinder, *this);
    Injection().Bind<std::vector<plat::Ref<BlurAware>>>().ToValue(std::vector<plat::Ref<BlurAware>>());
    Injection().Bind<std::string>().ToName(BindKeys::Loading).ToValue(std::string("LoadingScreen"));
    Injection().Bind<std::string>().ToName(BindKeys::Splash).ToValue(std::string("Splash"));
    Injection()
        .Bind<IExperience>()
        .ToProvider([this] {
            // Runs when the experience is asked for, so the player and the live features are not
            // looked up while the scene is still binding.
            auto levels =
                Injection().GetInstance<kestrel::livefeature::ILiveFeatureService>()->Get<PlayerLevelsFeature>();
            // The public profile copies each new level.
            auto levelChanged = plat::New<PlayerLevelChangeSignal>();
            if (plat::Ref<ISocialService> social = Injection().GetInstance<ISocialService>())
                levelChanged->AddListener(social.Get(),
                                          [service = social.Get()](int, int) { service->UpdatePlayerLevel(); });
            return plat::New<Experience>(Injection().GetInstance<kestrel::sync::ISyncable<Player>>(), levels,
                                         Injection().GetInstance<IInventoryController>(), levelChanged);
        })
        .ToSingleton();
    plat::Ref<IMetaRecorder> recorder = Injection().GetInstance<IMetaRecorder>();
    // A provider and not a value: each call reads the recorder anew, so a selection made while the
    // scene runs is seen. Without a recorder the result is empty.
    BindProvider<std::optional<Harrowdel::SelectedLevel>>(
        kestrel::context::Provider<std::optional<Harrowdel::SelectedLevel>>(
            [recorder] { return recorder ? recorder->SelectedLevel() : std::optional<Harrowdel::SelectedLevel>(); }));
    effectBinder.Install(false);
    // LoadDice and DiceInUse are asked in here, so an override that calls this method first has
    // not made its own bindings by then.
    BindSceneDice();
}

// The scene's dice: once the catalogue is ready, a level loads its team's templates at once, the map every
// catalogue thumbnail; the scene's promise of the catalogue resolves when they are in.
void AbstractSceneContext::BindSceneDice() {
    // Both promises are bound before the checks below, so they can be injected even where the
    // loading services are absent; they then stay pending.
    auto available = plat::MakePromise<plat::Ref<IAvailableDice>>();
    auto elements = plat::MakePromise<plat::Ref<IElements>>();
    Injection().Bind<plat::Promise<plat::Ref<IAvailableDice>>>().ToValue(available);
    Injection().Bind<plat::Promise<plat::Ref<IElements>>>().ToValue(elements);
    plat::Ref<IAvailableDice> catalogue = TryGetInstance<IAvailableDice>();
    plat::Ref<IAvailableDiceLoader> loader = TryGetInstance<IAvailableDiceLoader>();
    plat::Ref<kestrel::io::IResourceManager> resources = TryGetInstance<kestrel::io::IResourceManager>();
    if (!catalogue || !loader || !resources) return;
    // The elements do not wait for the catalogue to be ready: they are resolved while the scene
    // binds, if the feature yields them. Otherwise IElements is not bound here.
    if (auto feature = TryGetInstance<IDiceFeature>()) {
        feature->LoadElements(*resources);
        if (auto loaded = feature->Elements()) {
            elements->Resolve(loaded);
            // The pre-level dialog takes the elements as they are (badges, favour particles).
            Injection().Bind<IElements>().ToValue(loaded);
        }
    }
    // No value and an empty list differ: LoadDice false passes a null pointer, which asks for
    // every thumbnail, while LoadDice true with no dice in use passes a list of none.
    std::optional<std::vector<std::shared_ptr<Dice>>> team;
    if (LoadDice()) {
        team.emplace();
        // Copies, because the list that DiceInUse returns is gone after the loop, while the load
        // may start later.
        for (const Dice& die : DiceInUse()) team->push_back(std::make_shared<Dice>(die));
    }
    catalogue->Ready()->Then(this, [this, catalogue, loader, resources, available, team] {
        // Points into the callback's own copy of the team, since the local variable may be gone by
        // now.
        plat::Ref<plat::Promise<>> load = loader->Load(*resources, team ? &*team : nullptr);
        load->Then(this, [catalogue, available] { available->Resolve(catalogue); });
        // Passes a failed load on, so that those waiting for the scene's dice hear of it and do
        // not wait for ever.
        load->Fail(this, [available](const plat::Error& error) { available->ReportFail(error); });
    });
}

}  // namespace Harrowdel
