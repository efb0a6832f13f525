// The game's dialog set-up off screen: a host with the game's fonts and art, a scene context that installs the
// dialog services through its binder and registers two probe dialogs by template path, the overlay they are
// parented under, the background dimming, a toucher and the text lookup in either language.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../level/phases/phase_fakes.h"
#include "framework/backend/identity/server_time.h"
#include "framework/core/context_view.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "game/app/meta/purchase_bindings.h"
#include "game/app/update/force_update_controller.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/migration_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/grid_controller.h"
#include "game/level/core/level_restart.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/monster_view.h"
#include "game/level/views/occupant_frame.h"
#include "game/level/views/simple_health_bar.h"
#include "game/localization/lang.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "game/player/inventory.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/boosters/booster_service.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_bindings.h"
#include "game/shop/energy/energy_shop.h"
#include "game/shop/missing_resources_dialog.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase_handler.h"
#include "platform/device/preferences.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "tests/support/fake_meta_recorder.h"

namespace Harrowdel::testing {

// The probe: a title, a body text given by key when opened, a bottom button.
class IProbeDialog : public virtual IDirectOpenDialog<std::string> {};
class ProbeDialog : public DirectOpenDialog<std::string>, public virtual IProbeDialog {
  public:
    plat::Ref<plat::Text> body;
    std::string bodyKey;
    // When set, a hide that closes the dialog waits for it, as a hide effect would.
    plat::Ref<plat::Promise<>> slowHide;

    using DirectOpenDialog<std::string>::Hide;
    plat::Ref<plat::Promise<>> Hide(bool toStack, plat::Ref<plat::GameObject> content) override {
        if (!slowHide || toStack) return DirectOpenDialog<std::string>::Hide(toStack, content);
        SetState(DialogState::Closing);
        OnClosing().Dispatch();
        BackgroundDim(false);
        auto gate = plat::MakePromise<>();
        slowHide->Then(this, [this, gate] {
            SetState(DialogState::Closed);
            gate->Resolve();
        });
        return gate;
    }

  protected:
    void DoDirectOpen(std::string key) override {
        bodyKey = key;
        if (body && Lang) body->SetText(Lang->Get(key));
    }
};

// What a probe's mediator saw, and a bottom button that answers like a prompt's primary choice.
template <class D>
class ProbeMediatorOf : public DialogMediator<D> {
  public:
    std::vector<bool> preOpens;
    int opens = 0;
    int doCloses = 0;
    int backPresses = 0;
    // When set, the preparation of the next show waits for it.
    static inline plat::Ref<plat::Promise<>> holdNextPreOpen;

    void OnRegister() override {
        DialogMediator<D>::OnRegister();
        if (auto bottom = this->View()->BottomButton())
            bottom->onClick.AddListener(this, [this] { this->Close(std::string("0")); });
    }
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override {
        preOpens.push_back(reshow);
        auto ready = DialogMediator<D>::OnPreOpen(reshow);
        if (!holdNextPreOpen) return ready;
        return std::exchange(holdNextPreOpen, {});
    }

  protected:
    void OnOpen() override {
        DialogMediator<D>::OnOpen();
        ++opens;
    }
    void DoClose() override { ++doCloses; }
    void OnBackButtonPressed() override { ++backPresses; }
};

using ProbeMediator = ProbeMediatorOf<ProbeDialog>;
class ProbeProxy : public DialogProxyOf<ProbeDialog, std::string>, public virtual IProbeDialog {};

// The second probe is destroyed on close and leaves the one below it in view.
class IStackedProbeDialog : public virtual IDirectOpenDialog<std::string> {};
class StackedProbeDialog : public DirectOpenDialog<std::string>,
                           public virtual IStackedProbeDialog,
                           public plat::IPostConstruct {
  public:
    plat::Ref<plat::Text> body;
    int injections = 0;
    void PostConstruct() override { ++injections; }

  protected:
    void DoDirectOpen(std::string key) override {
        if (body && Lang) body->SetText(Lang->Get(key));
    }
};
using StackedProbeMediator = ProbeMediatorOf<StackedProbeDialog>;
class StackedProbeProxy : public DialogProxyOf<StackedProbeDialog, std::string>, public virtual IStackedProbeDialog {};

// The signal route to the first probe, with the body key as its payload.
class ProbeSignal : public DialogSignal<std::string> {};
class ProbeCommand : public DialogCommand<IProbeDialog, std::string> {
  public:
    static inline int made = 0;
    ProbeCommand() { ++made; }

  protected:
    void OnShow(IProbeDialog& dialog) override {
        if (auto* probe = dynamic_cast<ProbeDialog*>(&dialog)) probe->bodyKey = std::get<0>(Payload());
    }
};

// Counts the restarts asked of it instead of restarting.
struct RecordingResumer : plat::Object, IAppResumeController {
    std::vector<bool> resumes;
    int forcedResumes = 0;
    void Resume(bool doRefresh) override { resumes.push_back(doRefresh); }
    void ForceResume() override { ++forcedResumes; }
};

// A scene loader that never leaves: the layouts only open the end dialogs, they never press through them.
struct StayingLoader : plat::Object, kestrel::engine::IEngineLevelLoader {
    plat::Event<std::string> loaded, exited;
    std::string last;
    std::vector<plat::Ref<kestrel::engine::ISceneParameter>> parameters;
    plat::Event<std::string>& SceneLoaded() override { return loaded; }
    plat::Event<std::string>& ExitScene() override { return exited; }
    std::vector<std::string> AllLoadedScenes() const override { return {}; }
    const std::string& LastLoadedScene() const override { return last; }
    void Load(const std::string&, bool, std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {}
    const std::vector<plat::Ref<kestrel::engine::ISceneParameter>>& SceneParameters() const override {
        return parameters;
    }
    kestrel::engine::AsyncSceneLoadHandle LoadAsync(const std::string&, bool, bool,
                                                    std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {
        return {};
    }
    kestrel::engine::AsyncSceneLoadHandle LoadAsyncWithParams(
        const std::string&, bool, bool, std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {
        return {};
    }
    void Merge(const std::string&, const std::string&) override {}
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, bool) override { result.clear(); }
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, const std::string&) override {
        result.clear();
    }
};

// The player's health at nought, as the revive offer finds it; the offer only reads it once a revive is paid.
struct SpentHealthBar : kestrel::engine::EngineComponent, IHealthBar {
    SpentHealthBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return 30; }
    void SetMax(int) override {}
    int NumShields() const override { return 0; }
    void AddShields(int, bool, std::shared_ptr<HealthBarDecorator>) override {}
    void AddShields(int, bool) override {}
    int Health() const override { return 0; }
    void ResetShields(bool) override {}
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override {}
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    int Modify(int) override { return 0; }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }
    HealthModifiedEvent modified;
};

struct DialogsView : kestrel::context::GameContextView {
    plat::Ref<kestrel::io::ResourceManager> ResourceManager() const override { return {}; }
    plat::Ref<kestrel::context::ICoroutineStarter> CoroutineStarter() const override { return {}; }
};

struct DialogsContext : kestrel::context::GameContext {
    using GameContext::GameContext;
    DialogBinder dialogs{*this};
    plat::Ref<kestrel::io::ResourceManager> resources;
    plat::Ref<kestrel::touch::Toucher> toucher;
    plat::Ref<Overlay> overlay;
    plat::Ref<Lang> lang;
    plat::Input* input = nullptr;
    std::shared_ptr<plat::Preferences> preferences;
    plat::Ref<RecordingResumer> resumer;
    plat::Ref<kestrel::integration::IIntegration> integration;
    plat::Ref<plat::GameObject> shopServices;
    plat::Ref<plat::GameObject> levelServices;

  protected:
    void DoMapBindings() override {
        dialogs.Install();
        Injection().Bind<kestrel::io::IResourceManager>().ToValue(plat::Ref<kestrel::io::IResourceManager>(resources));
        Injection().Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(toucher));
        Injection().Bind<IOverlay>().ToValue(plat::Ref<IOverlay>(overlay));
        Injection().Bind<ILang>().ToValue(plat::Ref<ILang>(lang));
        Injection().Bind<kestrel::engine::IInput>().ToValue(
            plat::Ref<kestrel::engine::IInput>(plat::New<kestrel::engine::EngineInput>(input)));
        Injection().Bind<kestrel::engine::ITime>().To<kestrel::engine::EngineTime>().ToSingleton();
        Injection().Bind<std::shared_ptr<plat::Preferences>>().ToValue(preferences);
        Injection().Bind<IAppResumeController>().ToValue(plat::Ref<IAppResumeController>(resumer));
        if (integration) Injection().Bind<kestrel::integration::IIntegration>().ToValue(integration);
        BindLanguagesDialog(dialogs);
        dialogs.BindDialog<IProbeDialog, ProbeDialog, ProbeMediator, ProbeProxy>("dialogs/probe");
        dialogs.BindDialog<IStackedProbeDialog, StackedProbeDialog, StackedProbeMediator, StackedProbeProxy>(
            "dialogs/probe_stacked");
        dialogs.BindDialog<ProbeSignal, ProbeCommand, IProbeDialog, ProbeDialog, ProbeMediator>("dialogs/probe", false,
                                                                                                DeepLink::DiceBag);
        // The general dialogs, as the scenes that show them register them.
        dialogs.BindDialog<IPromptDialog, PromptDialog, PromptDialogMediator, PromptDialogProxy>(
            "Dialogs/General/PromptDialog");
        dialogs.BindDialog<IRulesDialog, RulesDialog, RulesDialogMediator, RulesDialogProxy>(
            "Dialogs/General/RulesDialog");
        dialogs.BindDialog<IPauseMenu, PauseMenu, PauseMenuMediator, PauseMenuProxy>("Dialogs/InGame/PauseMenu");
        dialogs
            .BindDialog<IOccupantInfoDialog, OccupantInfoDialog, OccupantInfoDialogMediator, OccupantInfoDialogProxy>(
                "Dialogs/InGame/OccupantInfoDialog");
        dialogs.BindDialog<IOptionsDialog, OptionsDialog, OptionsDialogMediator, OptionsDialogProxy>(
            "Dialogs/Meta/OptionsDialog");
        dialogs.BindDialog<IRateDialog, RateDialog, RateDialogMediator, RateDialogProxy>("Dialogs/Meta/RateDialog");
        dialogs.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
            "Dialogs/Meta/CreditsDialog");
        dialogs.BindDialog<IFacebookInvitePromotionDialog, FacebookInvitePromotionDialog,
                           FacebookInvitePromotionDialogMediator, FacebookInvitePromotionDialogProxy>(
            "Dialogs/Meta/FacebookInvitePromotionDialog");
        dialogs
            .BindDialog<IMessageEventDialog, MessageEventDialog, MessageEventDialogMediator, MessageEventDialogProxy>(
                "Dialogs/Meta/MessageEventDialog");
        dialogs.BindDialog<IDeleteAccountDialog, DeleteAccountDialog, DeleteAccountDialogMediator,
                           DeleteAccountDialogProxy>("Dialogs/Meta/DeleteAccountDialog");
        dialogs.BindDialog<ISocialLinksDialog, SocialLinksDialog, SocialLinksDialogMediator, SocialLinksDialogProxy>(
            "Dialogs/Meta/SocialLinksDialog");
        dialogs.BindDialog<IAppleLoginDialog, AppleLoginDialog, AppleLoginDialogMediator, AppleLoginDialogProxy>(
            "Dialogs/Meta/AppleLoginDialog");
        dialogs.BindDialog<IFacebookLoginDialog, FacebookLoginDialog, FacebookLoginDialogMediator,
                           FacebookLoginDialogProxy>("Dialogs/Meta/FacebookLoginDialog");
        dialogs.BindDialog<IOptionsFacebookDialog, OptionsFacebookDialog, OptionsFacebookDialogMediator,
                           OptionsFacebookDialogProxy>("Dialogs/Meta/OptionsFacebookDialog");
        dialogs.BindDialog<IDiceInfoDialog, DiceInfoDialog, DiceInfoDialogMediator, DiceInfoDialogProxy>(
            "templates/diceinfo/dice_info_dialog");
        BindAccountDialog(dialogs, *this);
        BindMigrationDialog(dialogs);
        BindForcedUpdate(*this, dialogs);
        dialogs.BindDialog<IDiceBox, DiceBox, DiceBoxMediator, DiceBoxProxy>("Dialogs/Meta/DiceBox");
        BindShopServices();
        dialogs.BindDialog<IEnergyShopDialog, EnergyShopDialog, EnergyShopDialogMediator, EnergyShopDialogProxy>(
            "Dialogs/Shop/EnergyShopDialog");
        dialogs.BindDialog<IMissingResourcesDialog, MissingResourcesDialog, MissingResourcesDialogMediator,
                           MissingResourcesDialogProxy>("Dialogs/Shop/MissingResourcesDialog");
        BindHardCurrencyShop(*this, dialogs);
        BindPurchaseDialogs(dialogs);
        BindLevelEndDialogs();
    }

    // The win and fail dialogs of a level that found nothing, as the level scene registers them.
    void BindLevelEndDialogs() {
        Injection().Bind<kestrel::engine::IEngineLevelLoader>().ToValue(
            plat::Ref<kestrel::engine::IEngineLevelLoader>(plat::New<StayingLoader>()));
        Injection().Bind<IMetaRecorder>().ToValue(plat::Ref<IMetaRecorder>(plat::New<FakeMetaRecorder>()));
        Injection().Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(plat::New<TargetRecorder>()));
        Injection().Bind<StartSignal>().ToSingleton();
        Injection().Bind<RestartSignal>().ToSingleton();
        dialogs.BindDialog<ILevelWinDialog, LevelWinDialog, DefaultLevelWinDialogMediator, LevelWinDialogProxy>(
            "Dialogs/LevelEnd/LevelWinDialog");
        dialogs.BindDialog<ILevelFailDialog, LevelFailDialog, LevelFailDialogMediator, LevelFailDialogProxy>(
            "Dialogs/LevelEnd/LevelFailDialog");
        dialogs.BindDialog<IReviveDialog, ReviveDialog, ReviveDialogMediator, ReviveDialogProxy>(
            "Dialogs/LevelEnd/ReviveDialog");
    }

  public:
    // What the revive offer needs of the level, bound only where it opens (the occupant info reads the rules when
    // they are there): an empty board to count the monsters left on, and rules and a bar that only a paid revive
    // reads, so they go uninjected.
    void BindReviveServices() {
        levelServices = plat::GameObject::Create("LevelServices");
        auto grid = levelServices->AddComponent<GridView>();
        auto board = plat::New<GridController>();
        board->grid.Set(plat::Ref<IGridView>(grid));
        board->occupantDamagedSignal.Set(plat::New<OccupantDamagedSignal>());
        Injection().Bind<IGridController>().ToProvider([board] { return plat::Ref<IGridController>(board); });
        Injection().Bind<IBattleRules>().ToProvider([] { return plat::Ref<IBattleRules>(plat::New<BattleRules>()); });
        Injection().Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(levelServices->AddComponent<SpentHealthBar>()));
        Injection().Bind<DamageSignal>().ToSingleton();
    }

  protected:
    // The two boosters with their channel prices, for sale to a player past the calendar; a store that knows only
    // them, and a purchase handler that the layouts never call.
    void BindBoosters(const plat::Ref<kestrel::sync::ISyncable<Player>>& player,
                      const plat::Ref<kestrel::network::IServerTime>& clock) {
        namespace payments = kestrel::payments;
        payments::DummyStore::Reset();
        auto store = plat::New<payments::DummyStore>();
        store->SetProducts(
            {std::make_shared<payments::Product>("booster_7d", "7-Day Booster", "18 RMB", 18, "CNY", true),
             std::make_shared<payments::Product>("permanent_booster", "Forever Booster", "98 RMB", 98, "CNY", true)});
        auto feature = plat::New<BoosterFeature>();
        feature->product = std::make_shared<IAPInfo>();
        feature->product->ingameId = "booster_7d";
        feature->permaBoostProduct = std::make_shared<IAPInfo>();
        feature->permaBoostProduct->ingameId = "permanent_booster";
        auto meta = plat::New<MetaSettingsFeature>();
        meta->calendarLevel = ProgressRequirement{6, ProgressionMode::Normal};
        player->Data()->progression.SetProgress(ProgressionMode::Normal, 10);
        auto featurePromise = plat::MakePromise<plat::Ref<IBoosterFeature>>();
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto metaPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
        auto boosters = plat::New<BoosterService>(clock, featurePromise, playerPromise, metaPromise);
        featurePromise->Resolve(plat::Ref<IBoosterFeature>(feature));
        playerPromise->Resolve(player);
        metaPromise->Resolve(plat::Ref<IMetaSettings>(meta));
        Injection().Bind<payments::IStore>().ToValue(plat::Ref<payments::IStore>(store));
        Injection().Bind<IBoosterService>().ToValue(plat::Ref<IBoosterService>(boosters));
        Injection().Bind<IPurchaseHandler>().ToValue(plat::Ref<IPurchaseHandler>(plat::New<PurchaseHandler>(
            nullptr, nullptr, store, nullptr, Injection().GetInstance<kestrel::context::IRootCoroutineStarter>(), lang,
            player, nullptr, nullptr, nullptr, nullptr)));
    }

    // A player short of energy and diamonds, and the records the shop dialogs read.
    void BindShopServices() {
        // The record saves into memory, from a starter of its own.
        shopServices = plat::GameObject::Create("ShopServices");
        Injection().Bind<kestrel::context::IRootCoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::IRootCoroutineStarter>(
                shopServices->AddComponent<kestrel::context::CoroutineStarter>()));
        Injection().Bind<kestrel::sync::ISyncService>().ToValue(
            plat::Ref<kestrel::sync::ISyncService>(plat::New<kestrel::sync::storage::InMemorySyncStorage>()));
        auto player = plat::New<kestrel::sync::Syncable<Player>>();
        player->Initialize(std::make_shared<Player>());
        player->Data()->energy = 3;
        player->Data()->resources = GameResources(30, 2);
        auto levels = plat::New<PlayerLevelsFeature>();
        levels->levels.emplace_back().SetMaxEnergy(30);
        auto synced = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto levelsPromise = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
        auto clock = plat::New<kestrel::network::ServerTime>(Injection().GetInstance<kestrel::engine::ITime>());
        auto inventory = plat::New<InventoryController>(synced, levelsPromise, clock, nullptr);
        synced->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(player));
        levelsPromise->Resolve(levels);
        auto energy = plat::New<EnergySettings>();
        energy->refillPrice = 60;
        auto noEpisodes = plat::MakePromise<std::vector<EpisodeRef>>();
        noEpisodes->Resolve(std::vector<EpisodeRef>{});
        auto prices = plat::New<HardCurrencyShopFeature>();
        prices->shopPacks.push_back(DiamondPack{nullptr, 60, 60, 60, 0, "DiamondPackage1"});
        Injection().Bind<kestrel::sync::ISyncable<Player>>().ToValue(
            plat::Ref<kestrel::sync::ISyncable<Player>>(player));
        Injection().Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(inventory));
        Injection().Bind<IPlayerLevelsFeature>().ToValue(plat::Ref<IPlayerLevelsFeature>(levels));
        Injection().Bind<IEnergySettings>().ToValue(plat::Ref<IEnergySettings>(energy));
        Injection().Bind<IEpisodeList>().ToValue(plat::Ref<IEpisodeList>(plat::New<EpisodeList>(noEpisodes, nullptr)));
        Injection().Bind<IHardCurrencyPriceSettings>().ToValue(plat::Ref<IHardCurrencyPriceSettings>(prices));
        Injection().Bind<EnergyChangedSignal>().ToSingleton();
        BindBoosters(player, clock);
    }
};

// The built game data: fonts and art.
std::filesystem::path DataDir();

class DialogFixture : public ::testing::Test {
  public:
    explicit DialogFixture(glm::ivec2 window = {540, 960}, std::string language = "en");
    ~DialogFixture() override;

    void Frames(int count = 1);
    // A tap through the UI's hit testing, in pixels from the bottom left.
    void Tap(glm::vec2 at);
    void TapText(std::string_view text);
    void Escape();
    bool Shows(std::string_view pathOrText) const;
    void Screenshot(const std::filesystem::path& file);

    // A monster standing in a row of the grid, built as the level leaves one: its view, its body, its frame with a
    // health and a shield bar of `heart` points an icon filled from its settings, then hurt down to health and armor.
    plat::Ref<MonsterView> MakeMonster(const std::string& name, plat::Ref<MonsterSettings> settings, int health,
                                       int armor, int heart = 3);

    template <class I>
    plat::Ref<I> Get() {
        return context->Injection().GetInstance<I>();
    }
    plat::Ref<IDialogStack> Stack() { return Get<IDialogStack>(); }

    std::filesystem::path assetsDir;
    std::unique_ptr<plat::Host> host;
    std::unique_ptr<plat::AssetDatabase> assets;
    std::unique_ptr<plat::render::SpriteLibrary> sprites;
    plat::Ref<DialogsContext> context;
    plat::Ref<BackgroundDimming> dimming;
    // The scene's masked transition: inactive and open until a show closes it.
    plat::Ref<MaskedTransition> transition;
};

}  // namespace Harrowdel::testing
