/*
 * Works out which improvements a player can make to their dice and tells listeners when an answer
 * changes. The signals it follows all end in InvokeAllDeferred, which schedules one InvokeAllNow;
 * that visits the listeners, and InvokeNow recomputes an answer through CheckStatus and calls back
 * if it differs from the one stored with the listener. CheckStatus needs a ready catalogue and the
 * player's data and answers false throughout without them. The static rule functions keep no state
 * of their own.
 */
#include "game/meta/dice/upgrade/dice_upgrade_service.h"

#include <algorithm>

#include "game/dice/dice_view.h"

namespace Harrowdel {

namespace {

// Searches by level number, not by position, so the list may be in any order. A die at level 3
// gets the record numbered 4; null means there is nothing further to reach.
const DiceLevel* NextLevel(const IDiceView& dice, int level) {
    for (const DiceLevel& record : dice.Progression().Levels())
        if (record.Level() == level + 1) return &record;
    return nullptr;
}

// Takes the last entry as the highest, so the evolution list has to be in ascending order. With no
// evolutions the answer is 0, which makes CanEvolve refuse and lets shards buy levels straight
// away.
int LastEvolution(const IDiceView& dice) {
    const auto& evolutions = dice.Progression().Evolutions();
    return evolutions.empty() ? 0 : evolutions.back().Level();
}

const DiceEvolution* EvolutionRecord(const IDiceView& dice, int level) {
    for (const DiceEvolution& record : dice.Progression().Evolutions())
        if (record.Level() == level) return &record;
    return nullptr;
}

// The stored evolution, never below the template's start.
int EffectiveEvolution(const Dice& record, const IDiceView& dice) {
    // A record still at 0 whose template starts at 2 counts as 2, so the next evolution looked up
    // is 3.
    return std::max(record.Evolution(), dice.StartEvolution());
}

plat::Ref<IDiceView> PrototypeOf(DiceHandle& handle) {
    plat::Ref<plat::GameObject> object = handle.PrototypeObject();
    return object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
}

}  // namespace

void DiceUpgradeService::PostConstruct() {
    if (resourcesChanged) resourcesChanged->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (shardsChanged) shardsChanged->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (levelChanged) levelChanged->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (availability) availability->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (evolutionChanged) evolutionChanged->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (playerLevel) playerLevel->AddListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (!availableDice) return;
    availableDice->Ready()->Then(this, [this] {
        // Must be set before the refresh: with neither timer nor coroutine starter the refresh
        // runs at once, and Data would still return null.
        diceReady = true;
        InvokeAllDeferred();
    });
}

// A signal may be gone before this service is, so each is checked for being readable before it is
// touched.
DiceUpgradeService::~DiceUpgradeService() {
    if (resourcesChanged.Get().IsReadable())
        resourcesChanged->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (shardsChanged.Get().IsReadable()) shardsChanged->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (levelChanged.Get().IsReadable()) levelChanged->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (availability.Get().IsReadable()) availability->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (evolutionChanged.Get().IsReadable())
        evolutionChanged->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
    if (playerLevel.Get().IsReadable()) playerLevel->RemoveListener(this, &DiceUpgradeService::InvokeAllDeferred);
}

const Player* DiceUpgradeService::Data() const {
    if (!diceReady || !player.Get().IsReadable() || !availableDice.Get().IsReadable()) return nullptr;
    return player->Data().get();
}

// Loads the prefab on demand, so a mere status check can trigger a load. The cast is needed
// because loading changes the handle, while the catalogue hands out const ones.
plat::Ref<IDiceView> DiceUpgradeService::Template(const DiceHandle& handle) const {
    if (handle.Empty()) return {};
    auto& mutableHandle = const_cast<DiceHandle&>(handle);
    if (!mutableHandle.Loaded() && resources) resources->LoadPrefab(mutableHandle);
    return mutableHandle.Loaded() ? PrototypeOf(mutableHandle) : plat::Ref<IDiceView>();
}

bool DiceUpgradeService::CanLevelUp(const Player& data, const std::string& name, const IDiceView& dice) {
    std::shared_ptr<Dice> record = data.FindDice(name, true);
    if (!record) return false;
    // A die cannot outgrow the player: at player level 5 a die of level 4 may rise to 5, but one
    // of level 5 has to wait.
    if (record->Level() >= data.PlayerLevelValue()) return false;
    return NextLevel(dice, record->Level()) != nullptr;
}

bool DiceUpgradeService::CanLevelUpWithGold(const Player& data, const std::string& name, const IDiceView& dice) {
    if (!CanLevelUp(data, name, dice)) return false;
    // CanLevelUp has already established that both the record and the next level exist, so neither
    // is checked for null again.
    const DiceLevel* next = NextLevel(dice, data.FindDice(name, true)->Level());
    return next->GoldCost() <= data.resources.Gold();
}

bool DiceUpgradeService::CanLevelUpWithShards(const Player& data, const std::string& name, const IDiceView& dice) {
    if (!CanLevelUp(data, name, dice)) return false;
    std::shared_ptr<Dice> record = data.FindDice(name, true);
    // Shards buy levels only after the last evolution. With evolutions up to 3, a die at 2 is
    // refused here however many shards it has, so for a single die this and CanEvolve are never
    // both true.
    if (EffectiveEvolution(*record, dice) < LastEvolution(dice)) return false;
    return NextLevel(dice, record->Level())->ShardCost() <= record->Shards();
}

bool DiceUpgradeService::CanEvolve(const Player& data, const std::string& name, const IDiceView& dice) {
    std::shared_ptr<Dice> record = data.FindDice(name, true);
    if (!record) return false;
    int evolution = EffectiveEvolution(*record, dice);
    if (evolution >= LastEvolution(dice)) return false;
    // A gap in the evolution numbers gives null here and counts as not evolvable.
    const DiceEvolution* next = EvolutionRecord(dice, evolution + 1);
    return next && record->Shards() >= next->ShardCost();
}

bool DiceUpgradeService::CanSummon(const Player& data, const IAvailableDice& catalogue, const std::string& name) {
    std::shared_ptr<Dice> record = data.FindDice(name, false);
    // Uses the stored evolution, not the effective one, so a template start above 0 does not make
    // an unsummoned die look summoned.
    if (!record || record->Evolution() != 0) return false;
    return catalogue.ShardsToSummon(name, record->Shards()) == 0;
}

DiceUpgradeArgs DiceUpgradeService::CheckStatus(const std::string& diceName) const {
    DiceUpgradeArgs result;
    result.diceName = diceName;
    const Player* data = Data();
    if (!data) return result;
    const DiceHandle* handle = availableDice->Find(diceName);
    if (!handle) return result;
    plat::Ref<IDiceView> dice = Template(*handle);
    if (!dice) return result;
    result.canLevelUpWithShards = CanLevelUpWithShards(*data, diceName, *dice);
    result.canLevelUpWithGold = CanLevelUpWithGold(*data, diceName, *dice);
    result.canEvolve = CanEvolve(*data, diceName, *dice);
    result.canSummon = CanSummon(*data, *availableDice, diceName);
    return result;
}

// Each flag may come from a different die, and diceName stays empty. Flags already true are not
// asked again, and the loop ends once all four are, which also spares loading the remaining
// templates.
DiceUpgradeArgs DiceUpgradeService::CheckStatus() const {
    DiceUpgradeArgs result;
    const Player* data = Data();
    if (!data) return result;
    for (const DiceHandle& handle : availableDice->DiceHandles()) {
        if (result.canLevelUpWithShards && result.canLevelUpWithGold && result.canEvolve && result.canSummon) break;
        plat::Ref<IDiceView> dice = Template(handle);
        if (!dice) continue;
        std::string name = handle.DiceName();
        if (!result.canLevelUpWithShards) result.canLevelUpWithShards = CanLevelUpWithShards(*data, name, *dice);
        if (!result.canLevelUpWithGold) result.canLevelUpWithGold = CanLevelUpWithGold(*data, name, *dice);
        if (!result.canEvolve) result.canEvolve = CanEvolve(*data, name, *dice);
        if (!result.canSummon) result.canSummon = CanSummon(*data, *availableDice, name);
    }
    return result;
}

void DiceUpgradeService::ForceRefresh() {
    InvokeAllDeferred();
}

// The flag stays up until InvokeAllNow lowers it, so further triggers in between add nothing.
// Without a timer service a coroutine does the waiting, and without that the refresh runs
// immediately.
void DiceUpgradeService::InvokeAllDeferred() {
    if (invokeScheduled) return;
    invokeScheduled = true;
    if (!timerService) {
        if (coroutineStarter)
            coroutineStarter->Start(InvokeLater(plat::Ref<DiceUpgradeService>(this)));
        else
            InvokeAllNow();
        return;
    }
    timerService->Add(kestrel::timer::ActionTimer<>::Make(CALLBACK_DELAY, this, &DiceUpgradeService::InvokeAllNow),
                      kestrel::timer::TimerUpdateMode::Normal);
}

plat::Routine DiceUpgradeService::InvokeLater(plat::Ref<DiceUpgradeService> self) {
    co_await plat::WaitSeconds(CALLBACK_DELAY);
    // The service may have been destroyed during the wait.
    if (self.IsReadable() && !self->IsDestroyed()) self->InvokeAllNow();
}

void DiceUpgradeService::InvokeAllNow() {
    // Lowered before any callback runs, so that a trigger raised by a callback can schedule
    // another refresh.
    invokeScheduled = false;
    // Callbacks may add or remove listeners, which would break a loop over the vector itself. A
    // listener removed meanwhile is skipped by InvokeNow.
    std::vector<std::uint64_t> uids;
    uids.reserve(listeners.size());
    for (const Listener& listener : listeners) uids.push_back(listener.uid);
    for (std::uint64_t uid : uids) InvokeNow(uid);
}

void DiceUpgradeService::InvokeNow(std::uint64_t uid) {
    auto found = std::find_if(listeners.begin(), listeners.end(), [uid](const Listener& l) { return l.uid == uid; });
    if (found == listeners.end()) return;
    const auto& diceName = found->diceName;
    DiceUpgradeArgs answer = diceName ? CheckStatus(*diceName) : CheckStatus();
    // The stored answers start as empty optionals, which equal neither true nor false, so the
    // first pass reports even when all four answers are false.
    bool changed = found->levelUpWithShards != answer.canLevelUpWithShards ||
                   found->levelUpWithGold != answer.canLevelUpWithGold || found->evolve != answer.canEvolve ||
                   found->summon != answer.canSummon;
    found->levelUpWithShards = answer.canLevelUpWithShards;
    found->levelUpWithGold = answer.canLevelUpWithGold;
    found->evolve = answer.canEvolve;
    found->summon = answer.canSummon;
    if (!changed) return;
    answer.diceName = found->diceName.value_or(std::string());
    // Copied out because the callback may unlisten or add a listener, which would invalidate found
    // while it is still running.
    Callback callback = found->callback;
    callback.Invoke(answer);
}

// A callback is registered at most once, whatever die name comes with it; a repeated call leaves
// the first registration as it is and reports nothing.
void DiceUpgradeService::AddListener(std::optional<std::string> diceName, Callback callback) {
    for (const Listener& listener : listeners)
        if (listener.callback.Key() == callback.Key()) return;
    Listener listener;
    listener.uid = nextUid++;
    listener.diceName = std::move(diceName);
    listener.callback = std::move(callback);
    std::uint64_t uid = listener.uid;
    listeners.push_back(std::move(listener));
    InvokeNow(uid);
}

void DiceUpgradeService::Listen(Callback callback) {
    AddListener(std::nullopt, std::move(callback));
}

void DiceUpgradeService::Listen(const std::string& diceName, Callback callback) {
    AddListener(diceName, std::move(callback));
}

void DiceUpgradeService::Unlisten(const Callback& callback) {
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [&](const Listener& l) { return l.callback.Key() == callback.Key(); });
    if (found != listeners.end()) listeners.erase(found);
}

}  // namespace Harrowdel
