#include "dialog_fixture.h"

#include <cstdlib>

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
