/*
 * Turns game happenings into analytics events: each Send writes its arguments as parameters or
 * fields of the event and ends in Dispatch, directly or through another overload. Enum values
 * become text through the NameOf functions, which share one bounds-checked table lookup. The
 * events keep no state between sends here except the first-time funnel, whose last send time is
 * shared by its instances so that each step can report the time since the one before. Values must
 * be set before Dispatch, so a new parameter belongs above that call.
 */
#include "framework/backend/analytics/game_events.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <optional>

#include "framework/backend/payments/purchase_records.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

namespace {
// A value outside the table comes back as its decimal number instead of failing: with five names,
// 4 gives the last name, 5 gives "5" and -1 gives "-1". The sign is tested before the cast, since
// a negative value cast to size_t would turn huge.
template <std::size_t N>
std::string Name(const std::array<const char*, N>& names, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : std::to_string(value);
}
// The application version sent with side missions.
constexpr const char* kClientVersion = "5.1.1";
}  // namespace

// The position in the table is the enum's value, so the order here must follow the enum in the
// header. An enumerator added in the middle without its name shifts the names after it, and
// nothing fails to compile.
std::string NameOf(IAPType type) {
    static constexpr std::array names = {"HardCurrencyBundle", "SpecialOffer", "Booster", "DiceOffer",
                                         "PermanentBooster"};
    return Name(names, static_cast<int>(type));
}
std::string NameOf(IAPSource source) {
    static constexpr std::array names = {"Unknown", "DiamondShop",      "EnergyRefill",
                                         "Revive",  "MissingResources", "SpecialOffer",
                                         "Booster", "DiceOffer",        "PermanentBooster"};
    return Name(names, static_cast<int>(source));
}
std::string NameOf(AdPlacement placement) {
    static constexpr std::array names = {"FortuneTeller",          "ReviveDialog", "EnergyRefillDialog",
                                         "MissingResourcesDialog", "WinDialog",    "EnergyShop",
                                         "PrelevelInterstitial"};
    return Name(names, static_cast<int>(placement));
}
std::string NameOf(OfferPurchasePath path) {
    static constexpr std::array names = {"Map", "Shop", "Promo", "PromoFromLevelFail"};
    return Name(names, static_cast<int>(path));
}
std::string ErrorEvent::NameOf(DialogAction action) {
    static constexpr std::array names = {"MaskClose", "Layout", "PreOpen", "Effect"};
    return Name(names, static_cast<int>(action));
}

void IAPCompleted::Send(const kestrel::payments::Product& product, IAPType type, IAPSource source,
                        const std::optional<kestrel::payments::Receipt>& receipt,
                        kestrel::payments::PurchaseEnvironment env) {
    itemId = product.ingameId;
    itemType = NameOf(type);
    // Minor units, rounded to nearest with ties to even.
    amount = static_cast<std::int32_t>(std::nearbyint(product.priceNumber * 100.0));
    cartType = NameOf(source);
    currency = product.currency;
    // The parameter hides the event's field of the same name, so this-> is needed to reach the
    // field.
    this->receipt = receipt;
    environment = env;
    Dispatch();
}

void FirstPurchase::Send(const std::string& productId, IAPSource source, int progress) {
    SetParam("productID", productId);
    SetEnumParam("iapSource", source, NameOf(source));
    SetParam("progress", static_cast<std::int32_t>(progress));
    Dispatch();
}

// Calendar and day are padded to three digits so that they sort as text: calendar 2, day 14 gives
// world "002" and level "014". A number of four digits is kept whole.
void DailyRewardCollectedEvent::Send(int calendar, int day, int daysSince) {
    progression = analytics::ProgressionStatus::FirstTimeComplete;
    world = fmt::format("{:03}", calendar);
    level = fmt::format("{:03}", day);
    score = daysSince;
    Dispatch();
}

void AdOfferEvent::Send(AdPlacement placement, bool watched) {
    SetParam("placement", NameOf(placement));
    SetParam("watched", watched);
    Dispatch();
}

void PatrolEvent::Send(const std::string& category, Action action) {
    static constexpr std::array names = {"Start", "Reroll", "Claim"};
    SetParam("category", category);
    SetParam("action", Name(names, static_cast<int>(action)));
    Dispatch();
}

void SideMissionStarted::Send(analytics::EnumValue levelType, const std::string& progressType, int progression) {
    SetParam("playmode", std::move(levelType));
    SetParam("progressType", progressType);
    SetParam("progress", static_cast<std::int32_t>(progression));
    SetParam("clientVersion", std::string(kClientVersion));
    Dispatch();
}

void TitanLevelComplete::Send(const TitanFightFacts& fight) {
    SetParam("titanType", fight.titanType);
    SetParam("period", static_cast<std::int32_t>(fight.period));
    SetParam("titanRank", static_cast<std::int32_t>(fight.titanRank));
    SetParam("titanStartHp", static_cast<std::int32_t>(fight.titanStartHp));
    SetParam("numberOfTurns", static_cast<std::int32_t>(fight.numberOfTurns));
    SetParam("skillUses", static_cast<std::int32_t>(fight.skillUses));
    SetParam("damageDealt", static_cast<std::int32_t>(fight.damageDealt));
    SetParam("swordHits", static_cast<std::int32_t>(fight.swordHits));
    SetParam("playerPower", static_cast<std::int32_t>(fight.playerPower));
    Dispatch();
}

void QuestClaimed::Send(const std::string& progressType, int progression) {
    SetParam("progressType", progressType);
    SetParam("progress", static_cast<std::int32_t>(progression));
    Dispatch();
}

namespace {
// Replaces an empty die name with a fixed word, so the "dice" parameter of an offer event is not
// sent as empty text.
std::string DiceOrNone(const IOfferFacts& offer) {
    return offer.DiceName().empty() ? "NONE" : offer.DiceName();
}
}  // namespace

void OfferReceived::Send(const IOfferFacts& offer) {
    SetParam("offerGroup", offer.GroupId());
    SetParam("offerId", offer.OfferId());
    SetParam("dice", DiceOrNone(offer));
    Dispatch();
}

// OfferPurchased inherits this Send unchanged, so a shown offer and a bought one report the same
// four parameters and differ just in their event class.
void OfferShown::Send(const IOfferFacts& offer, OfferPurchasePath path) {
    SetParam("offerGroup", offer.GroupId());
    SetParam("offerId", offer.OfferId());
    SetParam("path", NameOf(path));
    SetParam("dice", DiceOrNone(offer));
    Dispatch();
}

namespace {
// Real time of the last funnel event of the run; none yet means the run's start.
std::optional<double>& LastFunnelTime() {
    // A function-local static, so separate funnel event objects measure against the same moment.
    static std::optional<double> last;
    return last;
}
// Without an engine the time reads 0.0, so a funnel event can still be sent before the engine
// exists.
double RealNow() {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
}
}  // namespace

void FirstTimeFunnel::ResetClock() {
    LastFunnelTime().reset();
}

// The shift by 2 keeps levels clear of Splash (0) and Prologue (1) for map numbers from 0 up. The
// sub-step interleaves start and completion, even for started and odd for completed: map 1,
// sub-level 2, completed gives step 3 and sub-step 5, sent as "03_Level1_05".
void FirstTimeFunnel::Send(int mapNumber, int subLevelIndex, bool completed) {
    Send(mapNumber + 2, fmt::format("Level{}", mapNumber), subLevelIndex * 2 + (completed ? 1 : 0));
}

void FirstTimeFunnel::Send(Step step, int subStep) {
    static constexpr std::array names = {"Splash", "Prologue", "Level"};
    Send(static_cast<int>(step), Name(names, static_cast<int>(step)), subStep);
}

// Both public overloads end here. The duration is the time since the previous funnel event,
// whichever instance sent it: a first event at 3.5 reports 3.5, and the next at 10.0 reports 6.5.
// The clock is moved on only after the difference is taken.
void FirstTimeFunnel::Send(int stepNumber, const std::string& stepName, int subStep) {
    double now = RealNow();
    double since = now - LastFunnelTime().value_or(0.0);
    LastFunnelTime() = now;
    SetParam("step", fmt::format("{0:02}_{1}_{2:02}", stepNumber, stepName, subStep));
    SetParam("duration", static_cast<float>(since));
    Dispatch();
}

void ErrorEvent::Send(const std::string& category, const std::string& action) {
    SetParam("category", std::string("Error"));
    // The caller's category is folded into the action, because the event's own category is fixed:
    // "Dialog" and "Layout" are sent as "Dialog, Layout".
    SetParam("action", category + ", " + action);
    Dispatch();
}

void SectionCompleted::Send(int mapNumber) {
    SetParam("Section", static_cast<std::int32_t>(mapNumber));
    Dispatch();
}

// A bound must lie strictly above the count, so a count equal to one falls into the next group: 12
// gives "15", 15 gives "20", 49 gives "50" and 50 gives "50+".
std::string EnemyGroup(int enemyCount) {
    static constexpr std::array<int, 10> ENEMYGROUPS = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    for (std::size_t i = 1; i < ENEMYGROUPS.size(); ++i)
        if (ENEMYGROUPS[i] > enemyCount) return fmt::format("{:02}", ENEMYGROUPS[i]);
    return "50+";
}

void TournamentLifecyceEvent::Send(const std::string& tournamentName, int attempt) {
    // Attempts up to 4 keep their own number; 5 and above share "5+", which limits the number of
    // distinct values.
    SetParam(Attempt, attempt <= 4 ? std::to_string(attempt) : std::string("5+"));
    // The name is a key of its own; a cached event collects one per tournament seen.
    SetParam(tournamentName, std::monostate{});
    Dispatch();
}

}  // namespace Harrowdel
