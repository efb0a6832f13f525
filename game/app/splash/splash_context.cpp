/*
 * Builds the splash scene's context and binds what its start-up injects. The view creates the
 * context; DoMapBindings then maps view to mediator, binds the overlay, touch input and camera,
 * installs the dialog binder and registers the dialogs from the handles set on the view. It also
 * registers the migration list that the mediator later empties. DoLaunch starts the scene once the
 * base class has launched.
 */
#include "game/app/splash/splash_context.h"

#include "game/app/update/force_update_controller.h"

#include "framework/engine/audio_player.h"
#include "framework/engine/toucher.h"
#include "game/app/bind_keys.h"
#include "game/app/splash/splash_mediator.h"
#include "game/app/splash/splash_view.h"
#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/migration_dialog.h"
#include "game/dialogs/overlay.h"
#include "game/dialogs/overlay_signal.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/tutorial_state.h"
#include "game/highlight/highlight_cameras.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/player/local/player_state_migrations.h"
#include "game/social/facebook_dialogs.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::Splash {

PLAT_REGISTER(SplashContextView, AbstractContextView, recoveryDialog, facebookDialog, appleDialog, deleteAccount);

// Counts a splash visit in a static of the issue tracker, so the number outlives each context and
// grows with every return to the splash.
plat::Ref<kestrel::context::SceneContext> SplashContextView::CreateContext() {
    ++Debugging::EndOfLevelIssueTracker::SplashContextVisits;
    return plat::New<SplashContext>(plat::Ref<SplashContextView>(this));
}

// The base class is initialised before view_, so it makes its own reference from the parameter
// before the parameter is moved from.
SplashContext::SplashContext(plat::Ref<SplashContextView> view)
    : HarrowdelSceneContext(plat::Ref<kestrel::context::GameContextView>(view), false), view_(std::move(view)) {}

void SplashContext::DoMapBindings() {
    HarrowdelSceneContext::DoMapBindings();
    // The splash's own pictures (the festival cover, the localized banners) come from the packaged content.
    if (auto view = plat::Cast<kestrel::context::GameContextView>(ContextView()))
        if (auto resources = view->ResourceManager()) resources->SetPackagedAssets(AppRootContextView::Setup().assets);
    Mediation().Bind<SplashView>().To<SplashMediator>();
    BindFromHierarchy<IOverlay, Overlay>(nullptr, true);
    Injection().Bind<OverlaySignal>().ToSingleton();
    // A Toucher already on the view's object is reused, otherwise one is added. Binding it as a
    // value makes injection hand out this very component.
    auto toucher = ViewObject().GetOrAddComponent<kestrel::touch::Toucher>();
    Injection().Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(toucher));
    // No tutorial runs in the splash.
    Injection().Bind<ITutorialState>().To<DummyTutorialState>().ToSingleton();
    // Without a child named "SplashCamera" no IOverlayCamera is bound here.
    if (plat::Ref<plat::GameObject> camera = ViewObject().FindChild("SplashCamera")) {
        auto overlayCamera = camera->GetOrAddComponent<OverlayCamera>();
        Injection().Bind<IOverlayCamera>().ToValue(plat::Ref<IOverlayCamera>(overlayCamera));
    }
    // The binder is installed before the first dialog is bound through it; keep new dialog
    // bindings below this line.
    dialogBinder.Install();
    BindForcedUpdate(*this, dialogBinder);
    BindMigrationDialog(dialogBinder);
    dialogBinder.BindDialog<IPromptDialog, PromptDialog, PromptDialogMediator, PromptDialogProxy>(view_->prompt);
    // The Facebook disconnection dialog only where the scene names one: the social network is off in this edition.
    if (!view_->facebookDisconnection.Path().empty())
        dialogBinder.BindDialog<IFacebookDisconnectionDialog, FacebookDisconnectionDialog,
                                FacebookDisconnectionDialogMediator, FacebookDisconnectionDialogProxy>(
            view_->facebookDisconnection);
    BindAccountDialog(dialogBinder, *this);
    dialogBinder
        .BindDialog<IDeleteAccountDialog, DeleteAccountDialog, DeleteAccountDialogMediator, DeleteAccountDialogProxy>(
            view_->deleteAccount);
    dialogBinder
        .BindDialog<IFacebookLoginDialog, FacebookLoginDialog, FacebookLoginDialogMediator, FacebookLoginDialogProxy>(
            view_->facebookDialog);
    dialogBinder.BindDialog<IAppleLoginDialog, AppleLoginDialog, AppleLoginDialogMediator, AppleLoginDialogProxy>(
        view_->appleDialog);
    // The migrations are filled once "StartPromise" resolves; the list and its steps live with this context.
    auto migrations = plat::New<PlayerStateMigrations>();
    // The promise under BindKeys::Start is fetched right here, so it must be resolvable before
    // this point in the bindings.
    PlayerStateMigrations::Register(Injection(), migrations, Injection().GetInstance<plat::Promise<>>(BindKeys::Start));
    // The registered list itself is bound, not a second one, so the steps filled in later are
    // those that an injected PlayerStateMigrations shows.
    Injection().Bind<PlayerStateMigrations>().ToValue(migrations);
    effectBinder.Install(false);
    Injection().Bind<IPlayerProgressCheatController>().To<NoPlayerProgressCheats>().ToSingleton();
}

void SplashContext::DoLaunch() {
    HarrowdelSceneContext::DoLaunch();
    sceneLauncher.Launch(false);
}

}  // namespace Harrowdel::Splash
