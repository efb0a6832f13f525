/*
 * Changes the player record through small objects that can each apply and revert one change. A
 * modification keeps what its Revert needs, so Revert belongs to the same object and player, after
 * Apply. Dice, rolls and daily rewards are written to the record directly; gold, diamonds, energy
 * and experience go through their controllers on the way in, while Revert writes the record itself
 * and then refreshes the containers. PlayerModificationController builds and applies these objects
 * once the player promise has resolved, and hands back just the one from AddDice for a later
 * revert.
 */
#include "game/player/sync/player_modifications.h"

#include <algorithm>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"

namespace Harrowdel {

using kestrel::debug::Log;

namespace {
// The die of that name, locked or not, and its place in the list.
std::vector<std::shared_ptr<Dice>>::iterator FindDie(Player& player, const std::string& name) {
    // Empty entries in the list are skipped; the end iterator means that the player has no such
    // die.
    return std::find_if(player.dice.begin(), player.dice.end(),
                        [&](const std::shared_ptr<Dice>& die) { return die && die->Type() == name; });
}
}  // namespace

void ResourcesModification::ShowWallet(const Player& player) {
    if (!resourceContainer) return;
    resourceContainer->Gold()->SetAmount(player.resources.Gold());
    resourceContainer->Diamonds()->SetAmount(player.resources.Diamonds());
}

bool GainResourcesModification::Apply(Player&) {
    inventoryController->Add(mod, source);
    return true;
}

void GainResourcesModification::Revert(Player& player) {
    // Taken straight from the record, past the inventory controller, so the container has to be
    // set to the new totals afterwards.
    player.resources = player.resources - mod;
    ShowWallet(player);
}

bool PayResourcesModification::Apply(Player&) {
    consumed = inventoryController->Consume(mod, sink, nullptr);
    // The container is lowered only after the inventory controller has accepted the payment; a
    // refused one leaves it alone.
    if (consumed && resourceContainer) {
        resourceContainer->Gold()->Change(-mod.Gold());
        resourceContainer->Diamonds()->Change(-mod.Diamonds());
    }
    applied = true;
    return consumed;
}

void PayResourcesModification::Revert(Player& player) {
    // Without this test, reverting a refused payment would hand out an amount that was never
    // taken.
    if (!applied || !consumed) return;
    player.resources = player.resources + mod;
    ShowWallet(player);
}

// The values that Revert restores are captured here and not in Apply, so build the object right
// before applying it. The total is read through this->xpContainer because the parameter has been
// moved from by then, which also requires that member to be declared ahead of totalXp.
PlayerXpModification::PlayerXpModification(const Player& player, plat::Ref<IXpContainer> xpContainer, int amount,
                                           plat::Ref<IExperience> experience)
    : xp(player.experience),
      energy(player.energy),
      xpContainer(std::move(xpContainer)),
      totalXp(this->xpContainer ? this->xpContainer->Xp() : 0),
      amount(amount),
      experience(std::move(experience)) {}

bool PlayerXpModification::Apply(Player&) {
    // The container's own experience takes precedence; the one passed in serves when there is no
    // container.
    plat::Ref<IExperience> source = xpContainer ? xpContainer->Experience() : experience;
    if (!source) {
        Log::Error("[PlayerXpModification] No experience to add to outside the meta scene.");
        return false;
    }
    levelUpInfo = source->AddExperience(amount, false);
    return true;
}

void PlayerXpModification::Revert(Player& player) {
    int level = player.playerLevel;
    player.playerLevel = levelUpInfo.fromLevel;
    player.experience = xp;
    player.energy = energy;
    // Free rolls are taken back only if this gain raised the level, as they came with the level
    // reached.
    if (levelUpInfo.toLevel > levelUpInfo.fromLevel && levelUpInfo.playerLevel)
        player.freeGachaRolls -= levelUpInfo.playerLevel->FreeGachaRolls();
    if (!xpContainer) return;
    if (level > levelUpInfo.toLevel) xpContainer->Experience()->LevelChanged(levelUpInfo.toLevel, player.playerLevel);
    xpContainer->SetXp(totalXp);
}

bool NewDiceModification::Apply(Player& player) {
    std::shared_ptr<Dice> die = player.UnlockDice(diceName, 1, evolution, startEvo);
    // Read after the unlock; Revert decides by this number whether the die stays in the list.
    shards = die->Shards();
    return true;
}

void NewDiceModification::Revert(Player& player) {
    auto found = FindDie(player, diceName);
    if (found == player.dice.end()) return;
    // With 0 shards the whole entry goes. With 5, say, the die stays at level 1 and evolution 0,
    // holding those 5.
    if (shards < 1) {
        player.dice.erase(found);
        return;
    }
    Dice& die = **found;
    die.SetEvolutionOffset(0);
    die.SetLevel(1);
    die.SetStartEvo(0);
    die.SetEvolution(0);
    die.SetShards(shards);
}

bool DiceShardsModification::Apply(Player& player) {
    auto found = FindDie(player, diceName);
    std::shared_ptr<Dice> die;
    if (found == player.dice.end()) {
        // Shards can arrive for a die the player lacks, so an entry is made to count them on.
        die = std::make_shared<Dice>(diceName, 1, 0, -1);
        player.dice.push_back(die);
    } else {
        die = *found;
    }
    if (source == ResourceSource::DAILYREWARD) player.dailyReward.Dice.push_back(diceName);
    die->SetShards(die->Shards() + mod);
    return true;
}

void DiceShardsModification::Revert(Player& player) {
    auto found = FindDie(player, diceName);
    if (found == player.dice.end()) return;
    Dice& die = **found;
    die.SetShards(die.Shards() - mod);
    // An entry at evolution 0 exists for its shards alone: one made by a gain of 5 falls back to 0
    // and is removed, while a die at evolution 2 stays even with none.
    if (die.Evolution() == 0 && die.Shards() < 1) player.dice.erase(found);
}

bool GachaRollModification::Apply(Player& player) {
    if (freeRoll) {
        player.freeGachaRolls -= 1;
        player.gachaRolledFree += 1;
    } else {
        // A paid roll is merely counted here; this modification takes no diamonds.
        player.gachaRolledDiamonds += 1;
    }
    return true;
}

void GachaRollModification::Revert(Player& player) {
    if (freeRoll) {
        player.freeGachaRolls += 1;
        player.gachaRolledFree -= 1;
    } else {
        player.gachaRolledDiamonds -= 1;
    }
}

bool FreeWyrdlotModification::Apply(Player& player) {
    player.freeGachaRolls += mod;
    return true;
}

void FreeWyrdlotModification::Revert(Player& player) {
    // Granted rolls may have been used in the meantime: with 3 granted and 1 left, the difference
    // of -2 becomes 0.
    player.freeGachaRolls = std::max(0, player.freeGachaRolls - mod);
}

namespace {
std::int64_t UnixMillis(kestrel::util::DateTime time) {
    // A tick is 100 nanoseconds, so 10,000 make a millisecond: one second past the Unix epoch is
    // 10,000,000 ticks and gives 1000.
    return (time.ticks - plat::DateTime::UnixEpochDays * plat::DateTime::TicksPerDay) / 10'000;
}
bool SameMonth(kestrel::util::DateTime a, kestrel::util::DateTime b) {
    auto ca = a.ToCivil();
    auto cb = b.ToCivil();
    // The year counts too, or the same month a year later would pass as the current one.
    return ca.year == cb.year && ca.month == cb.month;
}
}  // namespace

bool CollectDailyRewardModification::Apply(Player& player) {
    DailyRewardCollected& record = player.dailyReward;
    saved = record;
    // The list covers one month and must be emptied before the search below; otherwise day 3 of
    // last month would block day 3 of this one. A refusal leaves the record unchanged, since an
    // emptied list cannot contain the day.
    if (!SameMonth(collectTime, record.CollectedDate())) record.Days.clear();
    if (std::find(record.Days.begin(), record.Days.end(), day) != record.Days.end()) return false;
    record.Collected = UnixMillis(collectTime);
    record.Days.push_back(day);
    ++record.CollectedCount;
    return true;
}

void CollectDailyRewardModification::Revert(Player& player) {
    // Puts back the whole daily record, including parts that other modifications have written
    // since, so later ones must be reverted first.
    if (saved) player.dailyReward = *saved;
}

bool ProgressDailyRewardModification::Apply(Player& player) {
    DailyRewardCollected& record = player.dailyReward;
    saved = record;
    // Emptied whatever the month, and no day is entered, yet the collection count still rises.
    record.Days.clear();
    record.Collected = UnixMillis(collectTime);
    ++record.CollectedCount;
    return true;
}

void ProgressDailyRewardModification::Revert(Player& player) {
    if (saved) player.dailyReward = *saved;
}

void EnergyModification::ShowEnergy(const Player& player) {
    if (energyContainer) energyContainer->SetEnergy(player.energy);
}

bool AddEnergy::Apply(Player&) {
    inventoryController->AddEnergy(mod, source);
    return true;
}

void AddEnergy::Revert(Player& player) {
    // Like the wallet, energy is corrected in the record first and then shown, because ShowEnergy
    // copies the record's value.
    player.energy -= mod;
    ShowEnergy(player);
}

bool ConsumeEnergy::Apply(Player&) {
    inventoryController->ConsumeEnergy(mod, sink);
    return true;
}

void ConsumeEnergy::Revert(Player& player) {
    player.energy += mod;
    ShowEnergy(player);
}

PlayerModificationController::PlayerModificationController(
    plat::Ref<IInventoryController> inventory, plat::Provider<IResourceContainer> resourcesProvider,
    plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> playerPromise)
    : inventory(std::move(inventory)),
      resourcesProvider(std::move(resourcesProvider)),
      playerPromise(std::move(playerPromise)) {
    // Until this runs, player stays null and Player() throws, so the modifying methods are usable
    // only after the record has been published.
    this->playerPromise->Then(this, [this](const plat::Ref<SyncablePlayer>& synced) { player = synced; });
}

Harrowdel::Player& PlayerModificationController::Player() const {
    if (!player) throw std::logic_error("[PlayerModificationController] The player has not been loaded yet.");
    return *player->Data();
}

// The provider is asked on each call and nothing is kept, so a modification gets the container of
// the moment, or null when there is no provider.
plat::Ref<IResourceContainer> PlayerModificationController::Resources() const {
    if (!resourcesProvider) return nullptr;
    return resourcesProvider();
}

bool PlayerModificationController::Apply(IPlayerModification& modification) {
    return modification.Apply(Player());
}

void PlayerModificationController::Add(int gold, int diamonds, ResourceSource source) {
    GainResourcesModification modification(gold, diamonds, Resources(), inventory, source);
    Apply(modification);
}

bool PlayerModificationController::Consume(int gold, int diamonds, ResourceSink sink) {
    PayResourcesModification modification(gold, diamonds, Resources(), inventory, sink);
    return Apply(modification);
}

ExperienceLevelUpInfo PlayerModificationController::AddExperience(int xp) {
    plat::Ref<IResourceContainer> resources = Resources();
    PlayerXpModification modification(Player(), resources ? resources->XpContainer() : nullptr, xp,
                                      experience ? experience.Get() : nullptr);
    Apply(modification);
    // If no experience source was found, Apply has returned false and this is the info as it was
    // initialised.
    return modification.LevelUpInfo();
}

std::shared_ptr<IPlayerModification> PlayerModificationController::AddDice(const std::string& diceName, int evolution,
                                                                           int startEvo) {
    // Shared rather than local, so that the caller can keep it and revert the unlock later.
    auto modification = std::make_shared<NewDiceModification>(diceName, evolution, startEvo);
    Apply(*modification);
    return modification;
}

void PlayerModificationController::AddShards(const std::string& diceName, int shards, ResourceSource source) {
    DiceShardsModification modification(diceName, shards, source);
    Apply(modification);
}

void PlayerModificationController::RollGacha(bool freeRoll) {
    GachaRollModification modification(freeRoll);
    Apply(modification);
}

void PlayerModificationController::AddFreeHunts(int hunts) {
    FreeWyrdlotModification modification(hunts);
    Apply(modification);
}

void PlayerModificationController::CollectDailyReward(kestrel::util::DateTime collectTime, int day) {
    CollectDailyRewardModification modification(collectTime, day);
    Apply(modification);
}

void PlayerModificationController::AddEnergy(int energy, ResourceSource source) {
    // The modification type below needs its leading "::", because inside this class the plain name
    // means the method.
    plat::Ref<IResourceContainer> resources = Resources();
    ::Harrowdel::AddEnergy modification(resources ? resources->EnergyContainer() : nullptr, inventory, energy, source);
    Apply(modification);
}

void PlayerModificationController::ConsumeEnergy(int energy, ResourceSink sink) {
    plat::Ref<IResourceContainer> resources = Resources();
    ::Harrowdel::ConsumeEnergy modification(resources ? resources->EnergyContainer() : nullptr, inventory, energy,
                                            sink);
    Apply(modification);
}

plat::Ref<plat::Promise<>> PlayerModificationController::SaveNow() {
    auto result = plat::MakePromise<>();
    plat::Promise<>* raw = result.Get();
    // A save asked for before the player is there waits for the promise instead of throwing as
    // Player() does; the returned promise then follows the outcome of the write.
    playerPromise->Then(raw, [raw](const plat::Ref<SyncablePlayer>& synced) {
        auto write = synced->SaveNow(kestrel::network::RetryPolicy::Always());
        write->Then(raw, &plat::Promise<>::Resolve);
        write->Fail(raw, &plat::Promise<>::ReportFail);
    });
    return result;
}

}  // namespace Harrowdel
