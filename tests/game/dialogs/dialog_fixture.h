// The game's dialog set-up off screen: a host with the game's fonts and art, a scene context that installs the
// dialog services through its binder and registers two probe dialogs by template path, the overlay they are
// parented under, the background dimming, a toucher and the text lookup in either language.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/integration.h"
#include "framework/core/context_view.h"
#include "framework/engine/animated_widgets.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/overlay.h"
#include "game/guilds/guild.h"
#include "game/level/views/monster_view.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "platform/device/preferences.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {

class StubQuestService;
class RecordingPlayerChanges;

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
    // The quest screens' services (dialog_fixture_quests.cpp).
    plat::Ref<StubQuestService> quests;
    plat::Ref<RecordingPlayerChanges> playerChanges;

  public:
    // What the revive offer needs of the level, bound only where it opens (the occupant info reads the rules when
    // they are there): an empty board to count the monsters left on, and rules and a bar that only a paid revive
    // reads, so they go uninjected.
    void BindReviveServices();

  protected:
    void DoMapBindings() override;

  private:
    // The menu and map dialogs, as the scenes that show them register them (dialog_fixture_meta.cpp).
    void BindMetaDialogs();
    // The sign-in and account dialogs (dialog_fixture_account.cpp).
    void BindAccountDialogs();
    // The dice info dialog and the dice box (dialog_fixture_dice.cpp).
    void BindDiceDialogs();
    // The shop's services and its dialogs (dialog_fixture_shop.cpp).
    void BindShopDialogs();
    // The dialogs of a level that found nothing, as the level scene registers them, with the services its win and
    // fail dialogs read.
    void BindLevelEndDialogs();
    // The quest dialog over a few quests on offer, and the collector that pays into a recorded record.
    void BindQuestDialogs();
    // The journal and its campfire reader over a story whose pages 0 to 4 are found and 0 and 1 read.
    void BindJournalDialogs();
    // The guilds' banner editor over a few parts of each kind (dialog_fixture_guilds.cpp).
    void BindGuildDialogs();
    // The two boosters with their channel prices, for sale to a player past the calendar; a store that knows only
    // them, and a purchase handler that the layouts never call.
    void BindBoosters(const plat::Ref<kestrel::sync::ISyncable<Player>>& player,
                      const plat::Ref<kestrel::network::IServerTime>& clock);
    // A player short of energy and diamonds, and the records the shop dialogs read.
    void BindShopServices();
};

// The built game data: fonts and art.
std::filesystem::path DataDir();
// A titan battle that the guild won or lost, for the chests' dialog.
TitanBattleStatus ProbeTitanBattle(bool victory);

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
