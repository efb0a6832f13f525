// The game's analytics events: one class per event, with its parameter keys in a fixed order and a Send that fills
// them and dispatches. No handler exists in this edition, so they are built and dispatched and go nowhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"

namespace Harrowdel {

namespace analytics = kestrel::analytics;

enum class IAPType { HardCurrencyBundle = 0, SpecialOffer = 1, Booster = 2, DiceOffer = 3, PermanentBooster = 4 };
enum class IAPSource {
    Unknown = 0,
    DiamondShop = 1,
    EnergyRefill = 2,
    Revive = 3,
    MissingResources = 4,
    SpecialOffer = 5,
    Booster = 6,
    DiceOffer = 7,
    PermanentBooster = 8
};
enum class AdPlacement {
    FortuneTeller = 0,
    ReviveDialog = 1,
    EnergyRefillDialog = 2,
    MissingResourcesDialog = 3,
    WinDialog = 4,
    EnergyShop = 5,
    PrelevelInterstitial = 6
};
enum class OfferPurchasePath { Map = 0, Shop = 1, Promo = 2, PromoFromLevelFail = 3 };

std::string NameOf(IAPType type);
std::string NameOf(IAPSource source);
std::string NameOf(AdPlacement placement);
std::string NameOf(OfferPurchasePath path);

// What the analytics read of one current offer: its group, its offer and its die (empty for none).
class IOfferFacts {
  public:
    virtual ~IOfferFacts() = default;
    virtual const std::string& GroupId() const = 0;
    virtual const std::string& OfferId() const = 0;
    virtual const std::string& DiceName() const = 0;
};

// A design event with its keys given at construction; "EP" carries a level key.
class BaseDesignEvent : public analytics::BaseEvent {
  public:
    static constexpr const char* LEVEL = "EP";
    explicit BaseDesignEvent(const std::vector<std::string>& keys) { createKeys(keys); }
    // The level key itself is read from the game's episode list, next to the level events.
};

class IAPCompleted : public analytics::BaseBusinessEvent {
  public:
    void Send(const kestrel::payments::Product& product, IAPType type, IAPSource source,
              const std::optional<kestrel::payments::Receipt>& receipt, kestrel::payments::PurchaseEnvironment env);
};

class FirstPurchase : public BaseDesignEvent {
  public:
    FirstPurchase() : BaseDesignEvent({"productID", "iapSource", "progress"}) {}
    void Send(const std::string& productId, IAPSource source, int progress);
};

class DailyRewardCollectedEvent : public analytics::BaseProgressEvent {
  public:
    void Send(int calendar, int day, int daysSince);
};

class AdOfferEvent : public BaseDesignEvent {
  public:
    AdOfferEvent() : BaseDesignEvent({"placement", "watched"}) {}
    void Send(AdPlacement placement, bool watched);
};

class PatrolEvent : public BaseDesignEvent {
  public:
    enum class Action { Start = 0, Reroll = 1, Claim = 2 };
    PatrolEvent() : BaseDesignEvent({"category", "action"}) {}
    // The category goes by its name, "Short", "Medium" or "Long", as the game names its patrol categories.
    void Send(const std::string& category, Action action);
};

class SideMissionStarted : public BaseDesignEvent {
  public:
    SideMissionStarted() : BaseDesignEvent({"playmode", "progressType", "progress", "clientVersion"}) {}
    // The level type goes as its value, with its name.
    void Send(analytics::EnumValue levelType, const std::string& progressType, int progression);
};

// What a finished titan fight reports: the titan and its battle, the fight's turns, skill uses and damage, and the
// team's power.
struct TitanFightFacts {
    std::string titanType;
    int period = 0;
    int titanRank = 0;
    int titanStartHp = 0;
    int numberOfTurns = 0;
    int skillUses = 0;
    int damageDealt = 0;
    int swordHits = 0;
    int playerPower = 0;
};

class TitanLevelComplete : public BaseDesignEvent {
  public:
    TitanLevelComplete()
        : BaseDesignEvent({"titanType", "period", "titanRank", "titanStartHp", "numberOfTurns", "skillUses",
                           "damageDealt", "swordHits", "playerPower"}) {}
    void Send(const TitanFightFacts& fight);
};

class QuestClaimed : public BaseDesignEvent {
  public:
    QuestClaimed() : BaseDesignEvent({"progressType", "progress"}) {}
    void Send(const std::string& progressType, int progression);
};

// An offer joined the player's current offers.
class OfferReceived : public BaseDesignEvent {
  public:
    OfferReceived() : BaseDesignEvent({"offerGroup", "offerId", "dice"}) {}
    // The die goes as "NONE" when the offer has none.
    void Send(const IOfferFacts& offer);
};

// An offer's dialog is about to open (not when it shows again over a closed dialog).
class OfferShown : public BaseDesignEvent {
  public:
    OfferShown() : BaseDesignEvent({"offerGroup", "offerId", "path", "dice"}) {}
    void Send(const IOfferFacts& offer, OfferPurchasePath path);
};

// An offer was bought from its dialog.
class OfferPurchased : public OfferShown {};

class TutorialCompleted : public BaseDesignEvent {
  public:
    TutorialCompleted() : BaseDesignEvent({}) {}
    void Send() { Dispatch(); }
};
class JoinGuild : public BaseDesignEvent {
  public:
    JoinGuild() : BaseDesignEvent({}) {}
    void Send() { Dispatch(); }
};
class LeaveGuild : public BaseDesignEvent {
  public:
    LeaveGuild() : BaseDesignEvent({}) {}
    void Send() { Dispatch(); }
};

class FirstTimeFunnel : public BaseDesignEvent {
  public:
    enum class Step { Splash = 0, Prologue = 1, Level = 2 };
    FirstTimeFunnel() : BaseDesignEvent({"step", "duration"}) {}
    // A tutorial level by its map number and sub-level index, started or completed.
    void Send(int mapNumber, int subLevelIndex, bool completed);
    void Send(Step step, int subStep);
    // Forgets the time of the last funnel event, as a new run would.
    static void ResetClock();

  private:
    void Send(int stepNumber, const std::string& stepName, int subStep);
};

class ErrorEvent : public BaseDesignEvent {
  public:
    enum class DialogAction { MaskClose = 0, Layout = 1, PreOpen = 2, Effect = 3 };
    static std::string NameOf(DialogAction action);
    ErrorEvent() : BaseDesignEvent({"category", "action"}) {}
    void Send(const std::string& category, const std::string& action);
};

class SectionCompleted : public BaseDesignEvent {
  public:
    SectionCompleted() : BaseDesignEvent({"Section"}) {}
    void Send(int mapNumber);
};

// The enemy group label of a failed level: the first bound above the count, "50+" from 50.
std::string EnemyGroup(int enemyCount);

class TournamentAnalyticEvent : public BaseDesignEvent {
  public:
    using BaseDesignEvent::BaseDesignEvent;
};

// "Attempt" first, then the tournament's name as a key without a value.
class TournamentLifecyceEvent : public TournamentAnalyticEvent {
  public:
    static constexpr const char* Attempt = "Attempt";
    TournamentLifecyceEvent() : TournamentAnalyticEvent({Attempt}) {}
    void Send(const std::string& tournamentName, int attempt);
};
class TournamentStartedEvent : public TournamentLifecyceEvent {};
class TournamentAttemptFinishedEvent : public TournamentLifecyceEvent {};

}  // namespace Harrowdel
