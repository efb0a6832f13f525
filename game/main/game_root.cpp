/*
 * Wires the services of the toolkit's start scene and the root context above it. Configure has to
 * store the setup before the contexts are built, because their bindings read it from one shared
 * slot. The root binds preferences, language and restart across contexts, and the scene adds its
 * own resources, touch, input and dialogs. A restart names the root for destruction and the start
 * scene as its target.
 */
#include "game/main/game_root.h"

#include "framework/core/restarter.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/overlay.h"
#include "game/localization/lang.h"
#include "game/main/game_app.h"
#include "platform/core/codec.h"
#include "platform/device/preferences.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(StartSceneView, plat::Component);

namespace {
GameRootSetup& SetupSlot() {
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised. Until Configure runs, it holds a default setup.
    static GameRootSetup setup;
    return setup;
}
}  // namespace

plat::Ref<Lang> MakeLang(const plat::Preferences& preferences) {
    auto lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    std::string chosen = preferences.GetString(kLanguagePreference);
    // A saved code without a table falls back to the default language. The preference itself is
    // not rewritten, so the choice takes effect again once its table exists.
    if (!chosen.empty() && lang->HasLanguage(chosen))
        lang->SetLanguage(chosen);
    else
        lang->SetLanguage(lang->DefaultLanguage());
    return lang;
}

void AppRestart::Resume(bool doRefresh) {
    // TODO(purchases): a purchase, an advert or a pending purchase holds the restart back.
    if (!doRefresh) return;
    // Counts only restarts that go ahead; a resume without refresh has already returned.
    ++restarts_;
    auto restarter = plat::GameObject::Create("Restarter")->AddComponent<kestrel::wiring::Restarter>();
    restarter->targetScene = kStartScene;
    restarter->destroys = {kestrel::context::RootContext::Name};
}

void GameRootView::Configure(GameRootSetup setup) {
    // Replaces the whole setup. A root context that has already made its bindings keeps the
    // preferences object it opened from the old one.
    SetupSlot() = std::move(setup);
}

const GameRootSetup& GameRootView::Setup() {
    return SetupSlot();
}

plat::Ref<kestrel::context::RootContext> GameRootView::CreateContext() {
    return plat::New<GameRootContext>(plat::Ref<kestrel::context::RootContextView>(this));
}

void GameRootContext::DoMapBindings() {
    RootContext::DoMapBindings();
    const GameRootSetup& setup = GameRootView::Setup();
    auto preferences = std::make_shared<plat::Preferences>(
        setup.preferencesFile.empty() ? plat::Preferences::DefaultFile() : setup.preferencesFile);
    Injection().Bind<std::shared_ptr<plat::Preferences>>().ToValue(preferences).CrossContext();
    plat::Ref<Lang> lang = MakeLang(*preferences);
    // Both interfaces are bound to the same object, so a language set through one is also the
    // language read through the other.
    Injection().Bind<ILang>().ToValue(plat::Ref<ILang>(lang)).CrossContext();
    Injection().Bind<kestrel::ILangBase>().ToValue(plat::Ref<kestrel::ILangBase>(lang)).CrossContext();
    Injection().Bind<LanguageChangedSignal>().ToSingleton().CrossContext();
    Injection().Bind<IAppResumeController>().To<AppRestart>().ToSingleton().CrossContext();
}

plat::Ref<kestrel::context::SceneContext> StartSceneView::CreateContext() {
    return plat::New<StartSceneContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void StartSceneContext::DoMapBindings() {
    // A resource manager already on the view's object is reused, and one is added only if there is
    // none; the toucher below follows the same rule.
    auto resources = ViewObject().GetOrAddComponent<kestrel::io::ResourceManager>();
    // Handed over before the binding is made, so whoever receives the manager finds the packaged
    // assets already set.
    resources->SetPackagedAssets(GameRootView::Setup().assets);
    Injection().Bind<kestrel::io::IResourceManager>().ToValue(plat::Ref<kestrel::io::IResourceManager>(resources));
    auto toucher = ViewObject().GetOrAddComponent<kestrel::touch::Toucher>();
    Injection().Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(toucher));
    // Input and time are bound without CrossContext, unlike the root's services, so they belong to
    // this scene's context.
    Injection().Bind<kestrel::engine::IInput>().To<kestrel::engine::EngineInput>().ToSingleton();
    Injection().Bind<kestrel::engine::ITime>().To<kestrel::engine::EngineTime>().ToSingleton();
    BindFromHierarchy<IOverlay, Overlay>(nullptr, true);
    dialogs_.Install();
    BindLanguagesDialog(dialogs_);
}

}  // namespace Harrowdel
