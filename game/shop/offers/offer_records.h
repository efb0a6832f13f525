// The designer records of the offers: groups of offers, each offer bound to one in-app product, the contents an
// offer grants, the first-time and dated sets, and the failure promotion's settings. A group's or an offer's
// optional setting counts only when its field name is listed in the record's optionalSettings.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/engine/platform_region.h"
#include "framework/io/resource_handle.h"
#include "framework/util/time_values.h"
#include "game/data/shop_catalogue.h"

namespace Harrowdel::Offers {

// The logic assets a group or an offer names: the classes of offer_logics.h derive from these.
class GroupLogicAsset : public plat::Object {};
class OfferLogicAsset : public plat::Object {};
using GroupLogicHandle = kestrel::io::ResourceHandle<GroupLogicAsset>;
using OfferLogicHandle = kestrel::io::ResourceHandle<OfferLogicAsset>;
// An offer's dialog, shop list item and menu banner templates.
using OfferPrefabHandle = kestrel::io::PrefabHandle<>;

enum class OfferSticker { Off = 0, X2 = 1, X5 = 2 };
enum class OfferSpenderStatus { NonSpendersOnly = 0, SpendersOnly = 1 };
enum class OfferPromoSelectionMode { Random = 0, OrderAscending = 1, OrderDescending = 2 };
enum class OfferPromoCooldownMode { ApplyToPromoted = 0, ApplyToAll = 1 };

// The die selectors an offer's contents may name in place of a die.
inline constexpr const char* DICE_NONE = "<None>";
inline constexpr const char* DICE_ANY = "<Any>";
inline constexpr const char* DICE_OWNED = "<Owned>";
inline constexpr const char* DICE_LOCKED = "<Locked>";

class IOfferContents {
  public:
    virtual ~IOfferContents() = default;
    virtual int Gold() const = 0;
    virtual int Diamonds() const = 0;
    virtual int Wyrdlots() const = 0;
    virtual const std::string& Dice() const = 0;
    virtual int Shards() const = 0;
    virtual int Evolution() const = 0;
    virtual bool PermanentBooster() const = 0;
};

struct OfferContents : IOfferContents {
    int Gold() const override { return gold; }
    int Diamonds() const override { return diamonds; }
    int Wyrdlots() const override { return wyrdlots; }
    const std::string& Dice() const override { return dice; }
    int Shards() const override { return shards; }
    int Evolution() const override { return evolution; }
    bool PermanentBooster() const override { return permanentBooster; }

    int gold = 0;
    int diamonds = 0;
    // Free rolls of the Wyrdlot.
    int wyrdlots = 0;
    // One die's name or one of the selectors above.
    std::string dice = DICE_NONE;
    int shards = 0;
    // The evolution at which a die the player does not own is granted.
    int evolution = 0;
    bool permanentBooster = false;
};

// A setting of a group or an offer counts only when its field name is listed in the record's optionalSettings.
bool IsSettingListed(const std::vector<std::string>& optionalSettings, std::string_view key);

// The getters of the settings a group and its offers both carry, over the record's own fields. Each yields whether
// the setting is listed and, through its parameter, the value (the type's zero when it is not listed).
template <class Self>
class OfferSettingsOf {
  public:
    bool IsSet(std::string_view key) const { return IsSettingListed(Self_().optionalSettings, key); }
    bool GetWeight(int& value) const { return Take(value, Self_().weight, "weight"); }
    bool GetPlayerLevel(int& value) const { return Take(value, Self_().playerLevel, "playerLevel"); }
    bool GetCooldown(kestrel::util::TimeSpan& value) const {
        return Take(value, kestrel::util::TimeSpan(Self_().cooldown), "cooldown");
    }
    bool GetTitle(std::string& value) const { return Take(value, Self_().title, "title"); }
    bool GetDescription(std::string& value) const { return Take(value, Self_().description, "description"); }
    bool GetSubtitle(std::string& value) const { return Take(value, Self_().subtitle, "subtitle"); }
    bool GetDuration(kestrel::util::TimeSpan& value) const {
        return Take(value, kestrel::util::TimeSpan(Self_().duration), "duration");
    }
    bool GetOrder(int& value) const { return Take(value, Self_().order, "order"); }
    bool GetSticker(OfferSticker& value) const { return Take(value, Self_().sticker, "sticker"); }
    // NonSpendersOnly is the enum's zero, so it reads as not set even when listed.
    bool GetShopEntry(OfferPrefabHandle& value) const { return Take(value, Self_().shopEntry, "shopEntry"); }
    bool GetShopBanner(OfferPrefabHandle& value) const { return Take(value, Self_().shopBanner, "shopBanner"); }
    bool GetDialog(OfferPrefabHandle& value) const { return Take(value, Self_().dialog, "dialog"); }
    bool GetSpenderStatus(OfferSpenderStatus& value) const {
        return Take(value, Self_().spenderStatus, "spenderStatus") && value != OfferSpenderStatus::NonSpendersOnly;
    }
    std::string ToString() const { return Self_().id; }

  protected:
    template <class T>
    bool Take(T& value, const T& field, std::string_view key) const {
        bool listed = IsSet(key);
        value = listed ? field : T{};
        return listed;
    }

  private:
    const Self& Self_() const { return static_cast<const Self&>(*this); }
};

struct Offer : OfferSettingsOf<Offer> {
    bool GetHidden(bool& value) const { return Take(value, hidden, "hidden"); }
    bool GetLogic(OfferLogicHandle& value) const { return Take(value, logic, "logic"); }
    // Every platform and region when not listed.
    bool GetRegion(PlatformRegionVar& value) const;
    bool GetMapLevel(int& value) const { return Take(value, mapLevel, "mapLevel"); }
    bool GetSpendAmount(int& value) const { return Take(value, spendAmount, "spendAmount"); }

    bool enabled = true;
    std::string id;
    // The product; an offer without one does not exist for the game.
    std::shared_ptr<IAPInfo> iap;
    std::vector<std::string> optionalSettings;
    OfferContents contents;
    bool hidden = false;
    OfferLogicHandle logic;
    int weight = 0;
    int playerLevel = 0;
    kestrel::util::TimeSpanVar cooldown;
    OfferPrefabHandle shopEntry;
    OfferPrefabHandle shopBanner;
    OfferPrefabHandle dialog;
    std::string title;
    std::string description;
    std::string subtitle;
    kestrel::util::TimeSpanVar duration;
    int order = 0;
    PlatformRegionVar region{PlatformRegionVar::Any};
    OfferSticker sticker = OfferSticker::Off;
    OfferSpenderStatus spenderStatus = OfferSpenderStatus::NonSpendersOnly;
    int mapLevel = 0;
    int spendAmount = 0;
};

struct OfferGroup : OfferSettingsOf<OfferGroup> {
    int OfferCount() const { return static_cast<int>(offers.size()); }
    // Clears the list and adds the offers that have a product, in authored order; the disabled ones too when asked.
    void GetOffers(std::vector<std::shared_ptr<const Offer>>& result, bool includeDisabled) const;
    bool GetLogic(GroupLogicHandle& value) const { return Take(value, logic, "logic"); }

    std::string id;
    std::vector<std::string> optionalSettings;
    std::vector<std::shared_ptr<Offer>> offers;
    GroupLogicHandle logic;
    int weight = 0;
    int playerLevel = 0;
    kestrel::util::TimeSpanVar cooldown;
    OfferPrefabHandle shopEntry;
    OfferPrefabHandle shopBanner;
    OfferPrefabHandle dialog;
    std::string title;
    std::string description;
    std::string subtitle;
    kestrel::util::TimeSpanVar duration;
    int order = 0;
    OfferSticker sticker = OfferSticker::Off;
    OfferSpenderStatus spenderStatus = OfferSpenderStatus::NonSpendersOnly;
};

// A sequence of offer or group ids, each lasting a number of whole days: the first-time set, walked by the player's
// index, or a dated set, walked by the days since its start.
class IOfferSet {
  public:
    virtual ~IOfferSet() = default;
    virtual const std::string& Id() const = 0;
    virtual bool OneShot() const = 0;
    // The set's target holds the running platform and region.
    virtual bool IsEnabled() const = 0;
    virtual kestrel::util::DateTime StartsAt() const = 0;
    virtual bool BlockPool() const = 0;
    virtual bool TriggerCooldown() const = 0;
    virtual int EntryCount() const = 0;
    virtual int TotalDuration() const = 0;
    // The entry whose days hold the offset, or null past the last.
    virtual const std::string* GetEntry(int dayOffset) const = 0;
    // That entry's authored duration (1 when it has none), or -1 when no entry holds the offset.
    virtual int GetDuration(int dayOffset) const = 0;
};

struct OfferSet : IOfferSet {
    const std::string& Id() const override { return id; }
    bool OneShot() const override { return oneShot; }
    bool IsEnabled() const override { return target.MatchesCurrent(); }
    kestrel::util::DateTime StartsAt() const override { return startsAt; }
    bool BlockPool() const override { return blockPool; }
    bool TriggerCooldown() const override { return triggerCooldown; }
    int EntryCount() const override { return static_cast<int>(entries.size()); }
    int TotalDuration() const override;
    const std::string* GetEntry(int dayOffset) const override;
    int GetDuration(int dayOffset) const override;

    std::string id;
    bool oneShot = false;
    kestrel::util::DateVar startsAt;
    PlatformRegionVar target{PlatformRegionVar::Any};
    bool triggerCooldown = false;
    bool blockPool = false;
    std::vector<std::string> entries;
    std::vector<int> durations;

  private:
    // The index of the entry whose days hold the offset, or -1.
    int EntryAt(int dayOffset) const;
    int Span(std::size_t index) const;
};

struct DiceWeight {
    std::string diceName;
    int weight = 0;
};

class IFailureSettings {
  public:
    virtual ~IFailureSettings() = default;
    virtual bool Enabled() const = 0;
    virtual kestrel::util::TimeSpan Cooldown() const = 0;
    virtual const std::vector<std::string>& Existing() const = 0;
    virtual const std::string& OnCooldown() const = 0;
    virtual kestrel::util::TimeSpan MaxCooldown() const = 0;
};

struct FailureSettings : IFailureSettings {
    bool Enabled() const override { return enabled; }
    kestrel::util::TimeSpan Cooldown() const override { return cooldown; }
    const std::vector<std::string>& Existing() const override { return existing; }
    const std::string& OnCooldown() const override { return onCooldown; }
    kestrel::util::TimeSpan MaxCooldown() const override { return maxCooldown; }

    bool enabled = false;
    // The least time between two failure promotions.
    kestrel::util::TimeSpanVar cooldown;
    // Groups whose current offer is promoted after failures.
    std::vector<std::string> existing;
    // The group triggered when none of those has an offer.
    std::string onCooldown;
    // How far ahead that group's cooldown may reach and still be lifted.
    kestrel::util::TimeSpanVar maxCooldown;
};

}  // namespace Harrowdel::Offers
