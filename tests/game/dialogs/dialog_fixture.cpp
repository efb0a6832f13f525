#include "dialog_fixture.h"

#include <cstdlib>

#include "../level/phases/phase_fakes.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/level_loader.h"
#include "game/app/meta/purchase_bindings.h"
#include "game/app/update/force_update_controller.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/menu_dialog_bindings.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/grid_controller.h"
#include "game/level/core/level_restart.h"
#include "game/level/dialogs/level_dialog_bindings.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/occupant_frame.h"
#include "game/level/views/simple_health_bar.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "game/player/inventory.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/boosters/booster_service.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_bindings.h"
#include "game/shop/energy/energy_shop.h"
#include "game/shop/missing_resources_dialog.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/support/fake_meta_recorder.h"

#include "platform/content/template_instance.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/render/image.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/world/sprite_library.h"
#include "tests/support/build_data.h"

namespace Harrowdel::testing {

PLAT_REGISTER(ProbeDialog, Dialog, body);
PLAT_REGISTER(StackedProbeDialog, Dialog, body);

std::filesystem::path DataDir() {
    return plat::testing::BuildDataDir();
}

namespace {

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

// The game's UI templates and the probes' own, in one folder the asset database serves.
std::filesystem::path AssembleAssets() {
    auto dir = std::filesystem::temp_directory_path() / ("harrowdel-dialogs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "ui", dir / "ui",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "Dialogs", dir / "Dialogs",
                          std::filesystem::copy_options::recursive);
    // The frames' and buttons' sounds name their records there.
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "Audio", dir / "Audio",
                          std::filesystem::copy_options::recursive);
    // The pictures that dialogs choose by language.
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "sprites", dir / "sprites",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "templates");
    for (const char* folder : {"templates/diceinfo", "templates/shop"})
        std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / folder, dir / folder,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "Integration-China-Android.yaml", dir);
    std::filesystem::copy(std::filesystem::path(DIALOG_TEST_DATA), dir, std::filesystem::copy_options::recursive);
    return dir;
}

plat::Ref<plat::GameObject> Stretched(const char* name, plat::Transform* parent) {
    auto object = plat::GameObject::CreateUi(name, parent);
    auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return object;
}

}  // namespace

void DialogsContext::DoMapBindings() {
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
    dialogs.BindDialog<IProbeDialog, ProbeDialog, ProbeMediator, ProbeProxy>("dialogs/probe");
    dialogs.BindDialog<IStackedProbeDialog, StackedProbeDialog, StackedProbeMediator, StackedProbeProxy>(
        "dialogs/probe_stacked");
    dialogs.BindDialog<ProbeSignal, ProbeCommand, IProbeDialog, ProbeDialog, ProbeMediator>("dialogs/probe", false,
                                                                                            DeepLink::DiceBag);
    // The menu dialogs as every gameplay scene binds them; the others as the scenes that show them register them.
    BindMenuDialogs(dialogs, *this);
    dialogs.BindDialog<IPromptDialog, PromptDialog, PromptDialogMediator, PromptDialogProxy>(
        "Dialogs/General/PromptDialog");
    dialogs.BindDialog<IRateDialog, RateDialog, RateDialogMediator, RateDialogProxy>("Dialogs/Meta/RateDialog");
    dialogs.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
        "Dialogs/Meta/CreditsDialog");
    dialogs.BindDialog<IFacebookInvitePromotionDialog, FacebookInvitePromotionDialog,
                       FacebookInvitePromotionDialogMediator, FacebookInvitePromotionDialogProxy>(
        "Dialogs/Meta/FacebookInvitePromotionDialog");
    dialogs.BindDialog<IAppleLoginDialog, AppleLoginDialog, AppleLoginDialogMediator, AppleLoginDialogProxy>(
        "Dialogs/Meta/AppleLoginDialog");
    dialogs
        .BindDialog<IFacebookLoginDialog, FacebookLoginDialog, FacebookLoginDialogMediator, FacebookLoginDialogProxy>(
            "Dialogs/Meta/FacebookLoginDialog");
    dialogs.BindDialog<IOptionsFacebookDialog, OptionsFacebookDialog, OptionsFacebookDialogMediator,
                       OptionsFacebookDialogProxy>("Dialogs/Meta/OptionsFacebookDialog");
    dialogs.BindDialog<IDiceInfoDialog, DiceInfoDialog, DiceInfoDialogMediator, DiceInfoDialogProxy>(
        "templates/diceinfo/dice_info_dialog");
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

void DialogsContext::BindLevelEndDialogs() {
    Injection().Bind<kestrel::engine::IEngineLevelLoader>().ToValue(
        plat::Ref<kestrel::engine::IEngineLevelLoader>(plat::New<StayingLoader>()));
    Injection().Bind<IMetaRecorder>().ToValue(plat::Ref<IMetaRecorder>(plat::New<FakeMetaRecorder>()));
    Injection().Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(plat::New<TargetRecorder>()));
    Injection().Bind<StartSignal>().ToSingleton();
    Injection().Bind<RestartSignal>().ToSingleton();
    BindLevelDialogs(dialogs);
}

void DialogsContext::BindReviveServices() {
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

void DialogsContext::BindBoosters(const plat::Ref<kestrel::sync::ISyncable<Player>>& player,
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

void DialogsContext::BindShopServices() {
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
    Injection().Bind<kestrel::sync::ISyncable<Player>>().ToValue(plat::Ref<kestrel::sync::ISyncable<Player>>(player));
    Injection().Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(inventory));
    Injection().Bind<IPlayerLevelsFeature>().ToValue(plat::Ref<IPlayerLevelsFeature>(levels));
    Injection().Bind<IEnergySettings>().ToValue(plat::Ref<IEnergySettings>(energy));
    Injection().Bind<IEpisodeList>().ToValue(plat::Ref<IEpisodeList>(plat::New<EpisodeList>(noEpisodes, nullptr)));
    Injection().Bind<IHardCurrencyPriceSettings>().ToValue(plat::Ref<IHardCurrencyPriceSettings>(prices));
    Injection().Bind<EnergyChangedSignal>().ToSingleton();
    BindBoosters(player, clock);
}

DialogFixture::DialogFixture(glm::ivec2 window, std::string language) {
    assetsDir = AssembleAssets();
    host = std::make_unique<plat::Host>(
        plat::HostOptions{.windowSize = window, .offscreen = true, .virtualClock = true, .audio = false});
    host->LoadFonts(DataDir() / "fonts");
    plat::SpriteLibrary::SetSharedRoot(DataDir() / "art");
    sprites = std::make_unique<plat::render::SpriteLibrary>(DataDir());
    assets = std::make_unique<plat::AssetDatabase>(assetsDir);
    BackgroundDimming::SetBlockBackAction(0);

    host->Engine().Scenes().Register("dialogs", [this, language](plat::Scene&) {
        auto root = plat::GameObject::Create("DialogsRoot");
        auto view = root->AddComponent<DialogsView>();
        auto resources = root->AddComponent<kestrel::io::ResourceManager>();
        resources->SetPackagedAssets(assets.get());
        auto toucher = root->AddComponent<kestrel::touch::Toucher>();

        // The dim: a canvas of its own with one full-screen image; a tap on it reaches the dimming above.
        auto dimObject = plat::GameObject::Create("BackgroundDimming");
        dimObject->Transform().SetParent(&root->Transform(), false);
        dimming = dimObject->AddComponent<BackgroundDimming>();
        auto dimCanvas = plat::GameObject::CreateUi("DimCanvas", &dimObject->Transform());
        dimming->canvas = dimCanvas->AddComponent<plat::Canvas>();
        dimCanvas->AddComponent<plat::CanvasScaler>();
        dimming->image = Stretched("Smoke", &dimCanvas->Transform())->AddComponent<plat::Image>();

        // The masked transition: a full-screen mask that turns and shrinks over the screen, then opens again.
        auto transitionCanvas = plat::GameObject::CreateUi("TransitionCanvas", &root->Transform());
        transitionCanvas->AddComponent<plat::Canvas>();
        transitionCanvas->AddComponent<plat::CanvasScaler>();
        auto mask = Stretched("Mask", &transitionCanvas->Transform());
        transition = mask->AddComponent<MaskedTransition>();
        transition->animatedMask =
            plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&mask->Transform()));
        transition->maskImage = Stretched("Shape", &mask->Transform())->AddComponent<plat::Image>();
        transition->inDuration = 0.2f;
        transition->outDuration = 0.2f;
        mask->SetActive(false);

        auto overlayObject = plat::GameObject::Create("Overlay");
        overlayObject->Transform().SetParent(&root->Transform(), false);
        auto overlay = overlayObject->AddComponent<Overlay>();

        context = plat::New<DialogsContext>(plat::Ref<kestrel::context::GameContextView>(view));
        context->resources = resources;
        context->toucher = toucher;
        context->overlay = overlay;
        context->lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
        context->lang->SetLanguage(language);
        context->input = &host->Input();
        context->preferences = std::make_shared<plat::Preferences>(assetsDir / "preferences.json");
        context->resumer = plat::New<RecordingResumer>();
        context->integration = plat::Ref<kestrel::integration::IIntegration>(
            assets->LoadObject<kestrel::integration::Integration>("Integration-China-Android"));
        view->SetContext(plat::Ref<plat::Context>(context));
        context->Start();
    });
    host->Engine().Scenes().LoadScene("dialogs");
    Frames(2);
}

DialogFixture::~DialogFixture() {
    context.Reset();
    dimming.Reset();
    transition.Reset();
    host.reset();
    sprites.reset();
    assets.reset();
    std::filesystem::remove_all(assetsDir);
}

void DialogFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        host->PumpEvents();
        host->RenderFrame();
        host->Present();
    }
}

void DialogFixture::Tap(glm::vec2 at) {
    host->Input().QueuePointerDown(at);
    Frames(1);
    host->Input().QueuePointerUp(at);
    Frames(1);
}

void DialogFixture::TapText(std::string_view text) {
    auto found = host->Ui().Find(text);
    ASSERT_TRUE(found) << "nothing shows " << text << "\n" << host->Ui().TreeText();
    Tap(found->screenCentre);
}

void DialogFixture::Escape() {
    host->Input().QueueKeyDown(plat::Key::Escape);
    Frames(1);
    host->Input().QueueKeyUp(plat::Key::Escape);
    Frames(1);
}

bool DialogFixture::Shows(std::string_view pathOrText) const {
    return host->Ui().Find(pathOrText).has_value();
}

void DialogFixture::Screenshot(const std::filesystem::path& file) {
    host->PumpEvents();
    host->RenderFrame();
    host->Screenshot().SavePng(file.string());
    host->Present();
}

plat::Ref<MonsterView> DialogFixture::MakeMonster(const std::string& name, plat::Ref<MonsterSettings> settings,
                                                  int health, int armor, int heart) {
    auto row = plat::GameObject::Create("Row");
    auto object = plat::GameObject::Create(name);
    object->Transform().SetParent(&row->Transform(), false);
    // The board shows its occupants at half their drawn size.
    object->Transform().SetLocalScale(glm::vec3(0.5f));
    object->SetActive(false);
    auto body = plat::GameObject::Create("Body");
    body->Transform().SetParent(&object->Transform(), false);
    auto sprite = body->AddComponent<plat::SpriteRenderer>();
    sprite->sprite = "monsters/goblin_raider";
    object->AddComponent<MonsterViewRenderers>()->renderers = {sprite};
    auto view = object->AddComponent<MonsterView>();
    auto frameObject = plat::GameObject::Create("Frame");
    frameObject->Transform().SetParent(&object->Transform(), false);
    auto frame = frameObject->AddComponent<OccupantFrame>();
    auto bar = [&](const char* what) {
        auto barObject = plat::GameObject::Create(what);
        barObject->Transform().SetParent(&frameObject->Transform(), false);
        barObject->AddComponent<SimpleHealthbar>();
        return plat::Ref<MonsterHealthBarBase>(barObject->AddComponent<MonsterHealthBar>());
    };
    frame->healthBar = bar("Health");
    frame->shieldBar = bar("Shield");
    view->SetSettings(settings);
    object->SetActive(true);
    // The status indicator's template is the level's; these dialogs show the statuses themselves.
    view->ResourceManager.Set(nullptr);
    const std::pair<plat::Ref<MonsterHealthBarBase>, std::pair<int, int>> bars[] = {
        {frame->healthBar, {settings->initialHealth, health}}, {frame->shieldBar, {settings->initialArmor, armor}}};
    for (const auto& [target, values] : bars) {
        target->SetStepsPerItem(heart);
        target->SetMax(values.first * heart);
        target->Initialize(values.first * heart);
        target->SetValueInstant(values.second);
    }
    return view;
}

}  // namespace Harrowdel::testing
