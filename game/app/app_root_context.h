// The composition root of the game: every service, settings record and shared signal that lives for the whole run,
// bound cross-context so that every scene context sees it. The first scene view that finds no root makes one; a
// restart from "Splash" destroys it and the next scene view makes a fresh one.
//
// The binding groups run in a fixed order (later groups ask for what earlier ones bound); "StartPromise" combines
// the readiness promises of the player record, the server time and the live-feature records.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "framework/core/context_view.h"
#include "game/app/start_requirements.h"
#include "game/effects/effect_binder.h"

namespace plat {
class AssetDatabase;
class Mixer;
}  // namespace plat

namespace kestrel::integration {
class IIntegration;
}
namespace kestrel::network {
class IVellumSettings;
}

namespace Harrowdel {

// What the root needs from the start-up; set before the first scene loads.
struct AppRootSetup {
    plat::AssetDatabase* assets = nullptr;
    std::filesystem::path preferencesFile;
    // The game server and identity server; empty runs without a backend.
    std::string serverUrl;
    // The scene a restart loads.
    std::string restartScene = "Splash";
    // The host's mixer, which outlives every root; without one the sounds play on a silent mixer.
    plat::Mixer* mixer = nullptr;
};

class AppRootContextView : public kestrel::context::RootContextView {
  public:
    static void Configure(AppRootSetup setup);
    static const AppRootSetup& Setup();

  protected:
    plat::Ref<kestrel::context::RootContext> CreateContext() override;
};

class AppRootContext : public kestrel::context::RootContext {
  public:
    explicit AppRootContext(plat::Ref<kestrel::context::RootContextView> view);

    // The readiness promises that "StartPromise" combines, in their fixed order.
    virtual std::vector<plat::Ref<plat::Promise<>>> GetStartRequirements();

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;

    // Hooks and binding groups, in slot order; DoMapBindings runs the groups in its own fixed order.
    virtual void OnBeforeBindings() {}
    virtual void BindResourcesAndIO();
    virtual void BindSecurity();
    virtual void BindNetwork();
    virtual void BindLocalization();
    virtual void BindEngineWrappers();
    virtual void BindPayments();
    virtual void BindAds(const plat::Ref<kestrel::integration::IIntegration>& integration);
    virtual void BindHelpshift();
    virtual void BindSocial(const plat::Ref<kestrel::integration::IIntegration>& integration);
    virtual void BindLiveFeatureService();
    virtual void BindAnalytics();
    virtual void BindServerTime();
    virtual void BindLiveFeatures();
    void BindGacha();
    void BindRewards();
    void BindPatrols();
    void BindEvents();
    void BindDiceCollection();
    virtual void BindAudio();
    virtual void BindOnlineGameplay();
    virtual void BindGameplay();
    virtual void BindGameServer();
    virtual void BindPlayer();
    virtual void BindPerformanceOptimizations();
    // Binds nothing in this edition.
    virtual void BindCheats() {}
    virtual void OnAfterBindings() {}
    virtual void InitializeStore();

    // The edition's integration asset ("Integration-China-Android").
    plat::Ref<kestrel::integration::IIntegration> InitIntegration();
    void BindNotifications();
    void BindOfflineNetwork();
    void BindOfflineSocial();
    void BindOfflineGameServer();
    // The identity server's connection settings of this edition, at the server the start-up named.
    plat::Ref<kestrel::network::IVellumSettings> ConnectionSettings() const;

    // Binds the promise of I to the live-feature service's promise of the record of class T, cross-context; once
    // the record has loaded, I itself is bound to it (cross-context) and then the action runs.
    template <class I, class T>
    void BindFeatureWithContents(plat::Callback<const plat::Ref<I>&> action = {});

    EffectBinder effectBinder{*this};
};

}  // namespace Harrowdel
