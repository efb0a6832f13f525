/*
 * Runs real dialogs without a visible window, for tests that press buttons and read what is shown.
 * The constructor gathers the content into a temporary folder, starts an offscreen host with a
 * virtual clock, and loads a scene whose builder makes the dim, the transition, the overlay and
 * the injection context. That context takes its services from fields the builder fills in, so they
 * must be set before it starts. Tests then queue input and let frames pass, as nothing reaches a
 * dialog between frames. The destructor takes it all down, users before what they use.
 */
#include "dialog_fixture.h"

#include <unistd.h>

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
#include "tests/support/assert_filled.h"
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
    // The process id keeps test programs that run side by side apart, and a folder left over under
    // the same id is cleared first. Within one process the path is the same for each fixture, so
    // two fixtures must not be alive at once.
    auto dir = std::filesystem::temp_directory_path() / ("harrowdel-dialogs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A copy that fails throws, so a missing content folder stops the test in the constructor and
    // not later with a half-filled dialog.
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
    // Made beforehand because a recursive copy creates the last folder of its target but not the
    // parents above it.
    std::filesystem::create_directories(dir / "templates");
    for (const char* folder : {"templates/diceinfo", "templates/shop", "templates/quests", "templates/journal",
                               "templates/tournaments", "templates/guilds"})
        std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / folder, dir / folder,
                              std::filesystem::copy_options::recursive);
    // The effects that quest rows play.
    std::filesystem::create_directories(dir / "effects");
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "effects/pop.yaml", dir / "effects");
    std::filesystem::copy(std::filesystem::path(HARROWDEL_CONTENT_DIR) / "Integration-China-Android.yaml", dir);
    // Merged into the same root last. Files are not overwritten, so test data that repeats the
    // path of a file copied above makes this throw.
    std::filesystem::copy(std::filesystem::path(DIALOG_TEST_DATA), dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Anchors at the parent's opposite corners with no extra size make the rectangle as large as its
// parent, and it follows when the parent changes size.
plat::Ref<plat::GameObject> Stretched(const char* name, plat::Transform* parent) {
    auto object = plat::GameObject::CreateUi(name, parent);
    auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return object;
}

}  // namespace

// Hands the objects that the scene builder stored in the fields to the injector. A field that is
// still null at this point would be bound as null; only the integration is checked and left out
// when absent.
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
    // The probe dialog is bound twice from the same template: here for opening through its
    // interface, and below behind a signal and its command, so tests can take either way.
    dialogs.BindDialog<IProbeDialog, ProbeDialog, ProbeMediator, ProbeProxy>("dialogs/probe");
    dialogs.BindDialog<IStackedProbeDialog, StackedProbeDialog, StackedProbeMediator, StackedProbeProxy>(
        "dialogs/probe_stacked");
    dialogs.BindDialog<ProbeSignal, ProbeCommand, IProbeDialog, ProbeDialog, ProbeMediator>("dialogs/probe", false,
                                                                                            DeepLink::DiceBag);
    BindMetaDialogs();
    BindAccountDialogs();
    BindDiceDialogs();
    BindShopDialogs();
    BindLevelEndDialogs();
    BindQuestDialogs();
    BindJournalDialogs();
    BindGuildDialogs();
}

DialogFixture::DialogFixture(glm::ivec2 window, std::string language) {
    assetsDir = AssembleAssets();
    // The checks read the dialogs' layout, not their pixels: one frame in sixteen is drawn, and every screenshot.
    host = std::make_unique<plat::Host>(plat::HostOptions{
        .windowSize = window, .offscreen = true, .virtualClock = true, .audio = false, .drawEvery = 16});
    host->LoadFonts(DataDir() / "fonts");
    plat::SpriteLibrary::SetSharedRoot(DataDir() / "art");
    sprites = std::make_unique<plat::render::SpriteLibrary>(DataDir());
    assets = std::make_unique<plat::AssetDatabase>(assetsDir);
    // A static setting that outlives a single dim, so it is set back to zero for each test and
    // cannot carry over from the one before.
    BackgroundDimming::SetBlockBackAction(0);

    // Runs when the scene is loaded, not here. It holds `this` for the fields and its own copy of
    // the language.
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
        // Switched off after its fields are set, so the mask does not cover the screen before a
        // transition starts.
        mask->SetActive(false);

        auto overlayObject = plat::GameObject::Create("Overlay");
        overlayObject->Transform().SetParent(&root->Transform(), false);
        auto overlay = overlayObject->AddComponent<Overlay>();

        // The fields are filled between the creation of the context and its start, because
        // DoMapBindings reads them. A service added here has to be set before Start as well.
        context = plat::New<DialogsContext>(plat::Ref<kestrel::context::GameContextView>(view));
        context->resources = resources;
        context->toucher = toucher;
        context->overlay = overlay;
        context->lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
        context->lang->SetLanguage(language);
        context->input = &host->Input();
        // Kept inside the temporary folder, so saved preferences go away with it and no test sees
        // those of another.
        context->preferences = std::make_shared<plat::Preferences>(assetsDir / "preferences.json");
        context->resumer = plat::New<RecordingResumer>();
        context->integration = plat::Ref<kestrel::integration::IIntegration>(
            assets->LoadObject<kestrel::integration::Integration>("Integration-China-Android"));
        view->SetContext(plat::Ref<plat::Context>(context));
        context->Start();
    });
    // Loads the scene and lets two frames pass, so that `context` is there when the constructor
    // returns. Derived fixtures rely on this: they add bindings to it in their own constructors.
    host->Engine().Scenes().LoadScene("dialogs");
    Frames(2);
}

// The order matters. References into the scene go first, then the host with the scene itself, and
// only then the sprites and the asset database, to which the resource manager holds a plain
// pointer. The folder is deleted when nothing can read from it any more.
DialogFixture::~DialogFixture() {
    context.Reset();
    dimming.Reset();
    transition.Reset();
    host.reset();
    sprites.reset();
    assets.reset();
    std::filesystem::remove_all(assetsDir);
}

// Passes whole frames: input first, then the update and drawing, then the presentation. Queued
// input therefore takes effect with the next frame at the earliest.
void DialogFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        host->PumpEvents();
        host->RenderFrame();
        host->Present();
    }
}

// Press and release fall into separate frames, as they do for a real finger, so one tap moves the
// game on by two frames.
void DialogFixture::Tap(glm::vec2 at) {
    host->Input().QueuePointerDown(at);
    Frames(1);
    host->Input().QueuePointerUp(at);
    Frames(1);
}

// Looks the text up where it stands now, so the dialog must already have been laid out by earlier
// frames. When nothing matches, the failure prints the whole UI tree, which shows what was there
// instead.
void DialogFixture::TapText(std::string_view text) {
    auto found = host->Ui().Find(text);
    ASSERT_FILLED(found) << "nothing shows " << text << "\n" << host->Ui().TreeText();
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

// Most frames are not drawn, so the next one is asked for explicitly; without that the picture
// could be of an older frame. It is saved before the presentation, and the call moves the game on
// by one frame.
void DialogFixture::Screenshot(const std::filesystem::path& file) {
    host->PumpEvents();
    host->DrawNextFrame();
    host->RenderFrame();
    host->Screenshot().SavePng(file.string());
    host->Present();
}

}  // namespace Harrowdel::testing
