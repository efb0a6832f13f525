// The guild screen of a player without a guild: the recommended guilds, each with a button to join an open guild or
// to ask to join a closed one, a button for more, and a modal that names and founds a new guild for diamonds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/guilds/screens/text_entry.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/social/censor_helper.h"
#include "game/social/social_service.h"

namespace plat {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace plat

namespace Harrowdel {

class EffectComponent;

class IGuildProfileDialog;

// Adds no calls to the direct open interface, but gives this dialog a type of its own that the
// proxy below implements.
class IGuildJoinDialog : public virtual IDirectOpenDialog<> {};

// Names a new guild: the keyboard, the censor's check, and the server's refusals of the name.
class GuildJoinDialogCreateModal : public kestrel::engine::EngineComponent {
  public:
    // Handed to the text entry as its character limit.
    static constexpr int kNameLimit = 30;

    // Switched on and off to show and hide the modal, while modalWindow is what the opening effect
    // plays on.
    plat::Ref<plat::GameObject> modalRoot;
    plat::Ref<plat::GameObject> modalWindow;
    plat::Ref<plat::Button> nameButton;
    plat::Ref<plat::Button> createButton;
    plat::Ref<plat::Button> closeButton;
    plat::Ref<plat::Text> guildNameText;
    plat::Ref<plat::InputField> nameInput;
    plat::Ref<EffectComponent> showEffect;
    plat::Ref<plat::GameObject> nameTakenText;
    plat::Ref<plat::GameObject> incorrectNameText;

    // Must run before Open, which needs the language for its prompt. May be called again.
    void Init(ICensorHelper* censor, std::function<void(const std::string&)> create, plat::Ref<ILang> lang);
    void Open();
    void EditName();
    void Close();
    // Does nothing unless the last typed name passed the check.
    void CreateGuild();
    // The flag says whether the create button can be pressed again after the refusal.
    void NameTaken(bool interactable);
    void IncorrectName(bool interactable);
    // The checked text of a finished keyboard.
    void OnNameTyped(const std::string& typed);
    bool HasValidName() const { return hasValidName; }

    // Result of the latest check, reset by Open.
    bool hasValidName = false;

  protected:
    void Update() override;

  private:
    void SetCreateInteractable(bool interactable);

    // Not owned, so the censor has to outlive this modal.
    ICensorHelper* censor_ = nullptr;
    std::function<void(const std::string&)> create_;
    plat::Ref<ILang> lang_;
    PolledTextEntry keyboard_;
    // The last valid name typed.
    std::string name_;
    // Set once the button listeners are added.
    bool bound_ = false;
};

// The view: it builds and updates rows and owns the modal, but calls no service itself. What a tap
// does is given to it as callbacks.
class GuildJoinDialog : public DirectOpenDialog<>, public IGuildJoinDialog {
  public:
    plat::Ref<plat::Button> createButton;
    plat::Ref<GuildJoinDialogCreateModal> createModal;
    plat::Ref<GuildListItem> guildTemplate;
    plat::Ref<plat::Button> moreButton;
    plat::InjectOptional<ILang> Lang;
    // The banner settings that the rows draw their banners with, once loaded.
    plat::Ref<IBannerFeature> bannerFeature;

    // Called once by the mediator on registration, since each call adds its listeners again.
    void Init(ICensorHelper* censor, std::function<void(const std::string&)> create,
              std::function<bool()> getMoreGuilds, plat::Ref<kestrel::sync::ISyncable<Player>> player);
    // Adds a visible row above the more button and returns it, or an empty reference when there is
    // no template.
    plat::Ref<GuildListItem> CreateGuildListItem(const GuildRef& guild, int maxMembers,
                                                 const std::vector<ProfileRef>& friends, GuildListItem::JoinAction join,
                                                 GuildListItem::GuildAction request,
                                                 GuildListItem::GuildAction inspect);
    // Reads the requested guild from the player's record and passes it to each row.
    void UpdateRequestButtons();
    void SetButtonsInteractable(bool interactable);
    const std::vector<plat::Ref<GuildListItem>>& Items() const { return items_; }

  private:
    void GetMore();

    // Rows in the order they were created. None are removed, and a row that is no longer wanted is
    // only hidden.
    std::vector<plat::Ref<GuildListItem>> items_;
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    // Returns false when the more button should disappear.
    std::function<bool()> getMoreGuilds_;
};

// Connects the view to the guild, social and inventory services. Answers can arrive after the view
// is gone, so the handlers check it before use.
class GuildJoinDialogMediator : public DialogMediator<GuildJoinDialog> {
  public:
    plat::Inject<IGuildService> GuildService;
    plat::Inject<ICensorHelper> CensorHelper;
    plat::InjectOptional<IGuildDialog> GuildDialog;
    plat::Inject<IInventoryController> InventoryController;
    plat::InjectOptional<IHardCurrencyShopDialog> HardCurrencyShopDialog;
    plat::Inject<plat::Promise<plat::Ref<IGuildFeature>>> GuildFeaturePromise;
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;
    plat::InjectOptional<ISingleResource> DiamondContainer{ResourceType::Diamond};
    // The member has the same name as its type, so inside this class the type has to be written as
    // Harrowdel::Player.
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<ISocialService> SocialService;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<IGuildProfileDialog> GuildProfileDialog;

    void OnRegister() override;
    void OnRemove() override;

  protected:
    void OnBackButtonPressed() override { Close(); }

  private:
    // Can run many times with overlapping lists, and adds only guilds that have no row yet.
    void OnRecommended(const kestrel::util::ItemList<GuildRef>& guilds);
    void OnCurrentGuild(const GuildRef&);
    // The row is passed along so that a failed join can refresh or hide exactly that row.
    void JoinGuild(const std::string& guildId, GuildListItem* row);
    void RequestJoin(const std::string& guildId);
    void CreateGuild(const std::string& name);
    void CloseAndOpenGuild();
    void InspectGuild(const GuildRef& guild);

    plat::Ref<IGuildFeature> guildFeature_;
    // Rows by guild id, used to recognise guilds that are already listed.
    std::map<std::string, plat::Ref<GuildListItem>> rows_;
    // True once the recommended stream is being listened to, so OnRemove knows whether there is a
    // listener to take off.
    bool listening_ = false;
};

class GuildJoinDialogProxy : public DialogProxyOf<GuildJoinDialog>, public IGuildJoinDialog {};

}  // namespace Harrowdel
