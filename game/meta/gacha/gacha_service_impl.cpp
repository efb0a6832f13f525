/*
 * Prepares weighted rolls for the loaded player, then draws, charges and grants them. The
 * constructor collects the catalogue, player and settings from promises and resolves ready when
 * they are in. GenerateRoll first asks ScriptedDice for a scripted pool, then lists the ordinary
 * outcomes, whose weights drop to 0 when the roll is scripted. Hunt works on such a prepared roll:
 * it draws from one of the two lists, takes the price and grants the result through the player
 * controller.
 */
#include "game/meta/gacha/gacha_service_impl.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "framework/core/log.h"
#include "framework/util/collections.h"
#include "game/dice/dice_view.h"

namespace Harrowdel {

using kestrel::debug::Log;

namespace {
// Weight times a multiplier, in float, truncated toward zero.
int Boosted(float multiplier, int weight) {
    // Weight 25 at 1.5 gives 37.5 and is kept as 37; weight 0 stays 0 under every finite
    // multiplier.
    return static_cast<int>(multiplier * static_cast<float>(weight));
}

float EntryOr(const std::vector<float>& list, std::size_t index, float fallback) {
    return index < list.size() ? list[index] : fallback;
}
}  // namespace

GachaService::GachaService(plat::Ref<IPlayerModificationController> playerController,
                           plat::Ref<IAvailableDice> availableDice, plat::Ref<SyncablePlayerPromise> playerPromise,
                           plat::Ref<plat::Promise<plat::Ref<IGachaSettingsFeature>>> settingsPromise,
                           plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettingsPromise,
                           plat::Ref<plat::Promise<plat::Ref<ServerTime>>> serverTimePromise,
                           plat::Ref<ISocialService> socialService)
    : playerController(std::move(playerController)),
      availableDice(std::move(availableDice)),
      socialService(std::move(socialService)) {
    // Ready once the catalogue, the player and the settings are in; the first failure fails it.
    auto pending = std::make_shared<int>(3);
    // The count sits on the heap because the callbacks sharing it run after the constructor has
    // returned. The IsPending tests keep ready from being settled twice, as when two sources fail.
    auto arrived = [this, pending] {
        if (--*pending == 0 && ready->IsPending()) ready->Resolve();
    };
    auto failed = [this](const plat::Error& error) {
        if (ready->IsPending()) ready->ReportFail(error);
    };
    if (this->availableDice) {
        this->availableDice->Ready()->Then(this, arrived);
        this->availableDice->Ready()->Fail(this, failed);
    } else {
        // With no catalogue there is nothing to wait for, so its place in the count is filled at
        // once; otherwise the count would stop at 1 and ready would stay pending.
        arrived();
    }
    // The record is stored before arrived runs, so code woken by ready finds the player in place.
    playerPromise->Then(this, [this, arrived](const plat::Ref<SyncablePlayer>& record) {
        player = record;
        arrived();
    });
    playerPromise->Fail(this, failed);
    settingsPromise->Then(this, [this, arrived](const plat::Ref<IGachaSettingsFeature>& feature) {
        // settings is a raw pointer handed out by the feature, so the feature is kept in a member
        // beside it. A null feature still counts as arrived: settings stays null, the price reads
        // 0 and GenerateRoll returns an empty roll.
        settingsFeature = feature;
        settings = feature ? feature->NormalGachaSettings() : nullptr;
        arrived();
    });
    settingsPromise->Fail(this, failed);
    // Neither the meta settings nor the server time counts towards ready, so a roll can be made
    // before they arrive: boosts are then off, or the day is taken as 0.
    if (metaSettingsPromise)
        metaSettingsPromise->Then(this, [this](const plat::Ref<IMetaSettings>& value) { metaSettings = value; });
    if (serverTimePromise)
        serverTimePromise->Then(this, [this](const plat::Ref<ServerTime>& value) { serverTime = value; });
}

Player& GachaService::PlayerRecord() const {
    // FreeRolls and GenerateRoll test the record themselves and answer 0 or an empty roll; code
    // that comes here without that test gets the exception.
    if (!player || !player->Data()) throw std::logic_error("[GachaService] used before the player record is loaded");
    return *player->Data();
}

int GachaService::PriceToRoll() const {
    return settings ? settings->Price() : 0;
}

int GachaService::FreeRolls() const {
    return player && player->Data() ? player->Data()->freeGachaRolls : 0;
}

bool GachaService::BoostsOn() const {
    if (!metaSettings) return false;
    const ProgressRequirement& unlock = metaSettings->DailyLevelLevel();
    return PlayerRecord().progression.GetTotalProgress(unlock.mode) >= unlock.level;
}

GachaDiceLooks GachaService::Looks(const DiceHandle& handle) const {
    if (looksOf) return looksOf(handle);
    GachaDiceLooks looks;
    // The catalogue hands out const handles while loading needs a mutable one, hence the cast. A
    // handle that is already loaded is not loaded again.
    auto& loadable = const_cast<DiceHandle&>(handle);
    if (!loadable.Loaded() && resources) resources->LoadPrefab(loadable);
    plat::Ref<plat::GameObject> object = loadable.Loaded() ? loadable.PrototypeObject() : nullptr;
    plat::Ref<IDiceView> view = object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
    if (!view) return looks;
    looks.badge = view->GachaBadge();
    // A die drawn without a badge of its own shows its thumbnail, as authored in its template.
    if (looks.badge.empty())
        if (auto die = plat::Cast<DiceView>(view)) looks.badge = die->thumbnail;
    looks.element = view->Element();
    looks.teaser = view->GachaTeaser();
    looks.levelCount = static_cast<int>(view->Progression().Levels().size());
    return looks;
}

std::shared_ptr<GachaRollInfo> GachaService::GenerateRoll(int minItems) {
    auto roll = std::make_shared<GachaRollInfo>();
    if (!settings || !player || !player->Data()) return roll;
    Player& record = PlayerRecord();
    // The scripted pool has to be in place before the loop, which reads it to zero the weights, to
    // skip dice already in the pool and to hold back the previews.
    roll->Scripted = ScriptedDice(settings);
    boostPreviews.clear();
    const bool boosts = BoostsOn();
    const auto& elementBoosts = settings->ElementBoosts();
    const int day = serverTime ? serverTime->CurrentTime().DayOfWeek() : 0;
    // A day past the end of the list has no element: with five entries, day 6 gives NoElement,
    // which makes it a rare day below.
    roll->boostedElement = static_cast<std::size_t>(day) < elementBoosts.size()
                               ? elementBoosts[static_cast<std::size_t>(day)]
                               : ElementType::NoElement;
    const ElementType boosted = roll->boostedElement;
    const bool rareDay = boosted == ElementType::NoElement;

    for (const IGachaDiceSetting* setting : settings->Dice()) {
        const std::string name = setting->DiceName();
        const DiceHandle* handle = availableDice->Find(name);
        if (!handle) {
            Log::Info("[GachaService] Dice " + name + " not yet available in Wyrdlot");
            continue;
        }
        GachaDiceLooks looks = Looks(*handle);
        std::shared_ptr<Dice> owned = record.FindDice(name, true);
        const int level = owned ? owned->Level() : 0;
        const int evolution = owned ? owned->Evolution() : 0;
        const int shards = owned ? owned->Shards() : 0;
        const int needed = availableDice->ShardsToMaxAll(name, level, evolution, shards);
        const std::vector<WeightedGachaDice> weighted = setting->GetWeighted();

        // On a rare day the dice offered at just one evolution are previewed. This stands before
        // the ownership tests, so a die that ends up with no outcome in the roll can still show
        // its teaser.
        if (boosts && roll->Scripted.empty() && (looks.element == boosted || (rareDay && weighted.size() == 1)) &&
            !looks.teaser.Empty())
            boostPreviews.push_back(looks.teaser);

        if (owned) {
            // An owned die is offered only as shard packs, and it gets none once it needs no more
            // shards or stands at the top evolution and its template's last level.
            if (needed < 1) continue;
            if (evolution == Dice::MaxEvolution && level == looks.levelCount) continue;
            std::vector<const IGachaShardSetting*> packs =
                setting->OverrideDefaultShards() ? setting->Shards() : settings->Shards();
            for (std::size_t i = 0; i < packs.size(); ++i) {
                // In a scripted roll the ordinary outcomes stay listed at weight 0, so they can be
                // shown but add nothing to the odds. The element boost is tested before the
                // rare-day one, so a pack gets at most one multiplier, and a pack position without
                // a rare multiplier keeps its weight.
                int w = roll->IsScripted() ? 0 : packs[i]->Weight();
                if (boosts) {
                    if (looks.element == boosted)
                        w = Boosted(settings->ElementBoostMultiplier(), w);
                    else if (rareDay)
                        w = Boosted(EntryOr(settings->RareBoostedShardMultipliers(), i, 1.0f), w);
                }
                roll->Choices.push_back(std::make_shared<GachaRewardItem>(name, looks.badge, w, packs[i]->Shards(), 0));
            }
            continue;
        }
        // A die already in the scripted pool would otherwise be listed a second time.
        if (roll->HasScripted(name)) continue;
        for (const WeightedGachaDice& entry : weighted) {
            int w = roll->IsScripted() ? 0 : entry.Weight();
            if (boosts) {
                // Evolutions count from 1 and the multiplier list from 0, so evolution 3 reads
                // index 2; an evolution without an entry keeps its weight.
                if (looks.element == boosted)
                    w = Boosted(settings->ElementBoostMultiplier(), w);
                else if (rareDay)
                    w = Boosted(EntryOr(settings->RareBoostedDiceMultipliers(),
                                        static_cast<std::size_t>(entry.Evo() - 1), 1.0f),
                                w);
            }
            roll->Choices.push_back(std::make_shared<GachaRewardItem>(name, looks.badge, w, 0, entry.Evo()));
        }
    }

    // Whole passes repeat every outcome alike until the roll has more than minItems, so the chances stay as they
    // are (each pass works on a snapshot, since the buffer is refilled by every call).
    if (roll->Count() >= 1 && minItems >= roll->Count()) {
        // Each pass also copies what earlier passes added, so 4 unscripted outcomes with minItems
        // 10 grow to 8 and then 16. An empty roll must not enter this loop, since copying nothing
        // would never end it.
        while (roll->Count() <= minItems) {
            std::vector<std::shared_ptr<GachaRewardItem>> pass = roll->AllChoices();
            // The copies are separate objects, so the level-up info Hunt sets on the chosen item
            // does not appear on its repeats.
            for (const auto& item : pass) roll->Choices.push_back(std::make_shared<GachaRewardItem>(*item));
        }
    }
    // The draw goes by weight, so a new order leaves the chances alone. Only when every weight is
    // 0 does the order decide, because the last item is then taken.
    kestrel::util::Collections::Shuffle(roll->Choices);
    kestrel::util::Collections::Shuffle(roll->Scripted);

    std::vector<const IGachaBonus*> bonuses = settings->GetActiveBonus(record.playerLevel);
    // With no active bonus the draw returns null, the roll carries none, and Hunt grants 0 gold
    // and 0 experience.
    if (const IGachaBonus* bonus = ChooseWeighted(bonuses)) {
        // The settings asset outlives every roll; the roll only borrows its bonus.
        roll->Bonus = std::shared_ptr<const IGachaBonus>(std::shared_ptr<const IGachaBonus>{}, bonus);
    }
    int specials = 0;
    for (const auto& item : roll->Choices)
        if (item->DiceName() == "Zadozeva") ++specials;
    Log::Debug(fmt::format("[Zadozeva] Included in GachaService Choices: {}", specials));
    return roll;
}

std::vector<std::shared_ptr<GachaRewardItem>> GachaService::ScriptedDice(const IGachaSettings* given) {
    const IGachaSettings* source = given ? given : settings;
    std::vector<std::shared_ptr<GachaRewardItem>> pool;
    if (!source) return pool;
    Player& record = PlayerRecord();
    int owned = 0;
    int evolvedRecords = 0;
    for (const auto& die : record.dice) {
        // A record at evolution 0 does not count as an owned die here.
        if (die && die->Evolution() > 0) ++owned;
        if (die && die->Evolution() >= 2) ++evolvedRecords;
    }
    std::vector<ElementType> ownedElements;
    // Only dice in the catalogue contribute an element, though the count above takes every record.
    // Repeated elements do no harm, as the list is only searched.
    for (const DiceHandle& handle : availableDice->DiceHandles())
        if (record.HasDice(handle.DiceName())) ownedElements.push_back(availableDice->Element(handle.DiceName()));
    auto ownsElement = [&](ElementType element) {
        return std::find(ownedElements.begin(), ownedElements.end(), element) != ownedElements.end();
    };
    int covered = 0;
    for (const auto& [element, dice] : availableDice->DiceByElement())
        if (ownsElement(element)) ++covered;

    // A pool of one is drawn whatever its weight, which fixes the first die. If it cannot be
    // given, the pool stays empty.
    if (owned == 0) {
        const std::string first = source->FirstDice().DiceName();
        const IGachaDiceSetting* setting = source->Find(first);
        const DiceHandle* handle = availableDice->Find(first);
        std::vector<WeightedGachaDice> weighted = setting ? setting->GetWeighted() : std::vector<WeightedGachaDice>{};
        if (handle && !weighted.empty()) {
            pool.push_back(std::make_shared<GachaRewardItem>(first, Looks(*handle).badge, weighted.front().Weight(), 0,
                                                             weighted.front().Evo()));
        } else {
            Log::Error("[GachaService] the first die " + first + " cannot be given");
        }
        return pool;
    }
    // Both conditions must hold: a player with enough dice but only four elements covered still
    // gets a scripted pool.
    if (owned >= NUMSCRIPTEDDICE && covered > 4) return pool;

    std::vector<std::string> blackList;
    for (const IDiceHandle* handle : source->BlackListedAtStart()) blackList.push_back(handle->DiceName());
    std::vector<std::pair<const DiceHandle*, const IGachaDiceSetting*>> recorded;
    int c = 0, d = 0, f = 0, g = 0;
    for (const DiceHandle& handle : availableDice->DiceHandles()) {
        const std::string name = handle.DiceName();
        const bool candidate = covered >= 5 ? !record.HasDice(name) : !ownsElement(availableDice->Element(name));
        if (!candidate) continue;
        const IGachaDiceSetting* setting = source->Find(name);
        const int entries = setting ? static_cast<int>(setting->GetWeighted().size()) : 0;
        // Blacklisted dice are left out while few dice are owned, but f and g still count them by
        // their number of evolutions for the factors below.
        if (owned < source->BlackListedRollCount() &&
            std::find(blackList.begin(), blackList.end(), name) != blackList.end()) {
            if (entries == 2) ++f;
            if (entries == 3) ++g;
            continue;
        }
        if (!setting) continue;
        recorded.emplace_back(&handle, setting);
        if (entries == 2) ++c;
        if (entries == 3) ++d;
    }
    // The share of the left-out dice moves to the remaining dice of the same kind.
    float factor2 = 1.0f, factor3 = 1.0f;
    // A kind is the number of evolutions a die is offered at. With 4 two-evolution dice kept and 2
    // left out, factor2 is 6 / 4 = 1.5 and a weight of 20 becomes 30. Requiring both counts to be
    // nonzero also rules out a division by zero.
    if (c != 0 && d != 0) {
        factor2 = static_cast<float>(c + f) / static_cast<float>(c);
        factor3 = static_cast<float>(d + g) / static_cast<float>(d);
    }
    // With five dice owned and at most one of them at evolution 2 or above, the next scripted die
    // comes at evolution 2 or higher. A die offered only at evolution 1 then adds nothing to the
    // pool.
    const bool dropFirstEvolution = owned == 5 && evolvedRecords < 2;
    for (const auto& [handle, setting] : recorded) {
        const std::vector<WeightedGachaDice> weighted = setting->GetWeighted();
        const std::string badge = Looks(*handle).badge;
        for (const WeightedGachaDice& entry : weighted) {
            if (dropFirstEvolution && entry.Evo() == 1) continue;
            int weight = entry.Weight();
            if (weighted.size() == 3)
                weight = Boosted(factor3, weight);
            else if (weighted.size() == 2)
                weight = Boosted(factor2, weight);
            pool.push_back(std::make_shared<GachaRewardItem>(handle->DiceName(), badge, weight, 0, entry.Evo()));
        }
    }
    kestrel::util::Collections::Shuffle(pool);
    return pool;
}

bool GachaService::CanGacha() {
    // This builds a complete roll and discards it, which also refills boostPreviews.
    std::shared_ptr<GachaRollInfo> roll = GenerateRoll(10);
    return roll->IsScripted() ? !roll->Scripted.empty() : !roll->Choices.empty();
}

bool GachaService::Hunt(GachaRollInfo& roll) {
    // The draw comes before the payment, so a roll with nothing to give costs nothing. Chosen
    // remains set when the payment fails, so the return value alone tells whether it was granted.
    roll.Chosen = ChooseWeighted(roll.IsScripted() ? roll.Scripted : roll.Choices);
    if (!roll.Chosen) return false;
    Player& record = PlayerRecord();
    const bool free = record.freeGachaRolls >= 1;
    // A free roll skips Consume altogether; RollGacha is told below which kind it was.
    if (!free && !playerController->Consume(0, PriceToRoll(), ResourceSink::GACHA)) {
        if (metaSettings) {
            const ProgressRequirement& shop = metaSettings->ShopLevel();
            if (record.progression.GetTotalProgress(shop.mode) >= shop.level && openDiamondShop) openDiamondShop();
        }
        return false;
    }
    playerController->RollGacha(free);
    if (roll.Chosen->HasShards()) {
        playerController->AddShards(roll.Chosen->DiceName(), roll.Chosen->Shards(), ResourceSource::GACHA);
    } else {
        playerController->AddDice(roll.Chosen->DiceName(), roll.Chosen->Evolution(), 0);
        // Power is refreshed for a new die only, not for shards.
        if (socialService) socialService->UpdateTotalPower();
    }
    const int gold = roll.Bonus ? roll.Bonus->Gold() : 0;
    const int xp = roll.Bonus ? roll.Bonus->Xp() : 0;
    playerController->Add(gold, 0, ResourceSource::GACHA);
    // The bonus experience goes to one receiver, never both: the scene's experience if set, else
    // the player controller. Its result is kept on the chosen item.
    roll.Chosen->SetLevelUpInfo(experience ? experience->AddExperience(xp, false)
                                           : playerController->AddExperience(xp));
    return true;
}

}  // namespace Harrowdel
