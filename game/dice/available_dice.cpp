/*
 * Holds the list of dice on offer and answers questions about their elements and shard costs.
 * PostConstruct waits for the feature, the player facts and the settings, lets RefreshExcludedDice
 * add one further die if it is earned, then resolves ready. Queries share one cached list, built
 * by Handles() and dropped by Populate. Cost methods go from a name through Find and Template to
 * the die's own tables, loading its prefab if needed, while Load prepares the content for a team
 * or for the whole collection.
 */
#include "game/dice/available_dice.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "framework/io/resource_manager.h"
#include "framework/util/text.h"
#include "game/dice/dice_view.h"
#include "platform/core/log.h"

namespace Harrowdel {

namespace {

// One shared empty handle lets the getters return a reference even without a feature; callers test
// Empty() before using it.
const DiceHandle& EmptyHandle() {
    static const DiceHandle empty;
    return empty;
}

// The template's die view, kept as one inactive object by the handle.
plat::Ref<IDiceView> PrototypeOf(DiceHandle& handle) {
    plat::Ref<plat::GameObject> object = handle.PrototypeObject();
    return object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
}

int Sum(const std::vector<int>& costs) {
    return std::accumulate(costs.begin(), costs.end(), 0);
}

}  // namespace

AvailableDice::AvailableDice(plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>> diceFeature,
                             plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>> playerFacts,
                             plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> settings)
    : diceFeaturePromise(std::move(diceFeature)),
      playerPromise(std::move(playerFacts)),
      metaSettingsPromise(std::move(settings)) {}

void AvailableDice::PostConstruct() {
    // The three waits follow one another, so the refresh sees all of them.
    if (!diceFeaturePromise || started) return;
    // Set before the waits are chained, so a second call cannot chain them again and run the
    // refresh twice.
    started = true;
    diceFeaturePromise->Then(this, [this](const plat::Ref<IDiceFeature>& feature) {
        diceFeature = feature;
        playerPromise->Then(this, [this](const std::shared_ptr<const IPlayerFacts>& facts) {
            player = facts;
            metaSettingsPromise->Then(this, [this](const plat::Ref<IMetaSettings>& settings) {
                metaSettings = settings;
                RefreshExcludedDice();
                ready->Resolve();
            });
        });
    });
}

// Dropping the list also drops a die that RefreshExcludedDice added, and it invalidates the handle
// pointers into it that Find, GetDice and DiceByElement gave out.
void AvailableDice::Populate(plat::Ref<IDiceFeature> feature) {
    diceFeature = std::move(feature);
    diceHandles.reset();
}

// The list is a copy taken on first use, so RefreshExcludedDice can append to it without changing
// the feature's own list.
std::vector<DiceHandle>& AvailableDice::Handles() const {
    if (!diceHandles) {
        diceHandles = std::make_unique<std::vector<DiceHandle>>();
        if (diceFeature) *diceHandles = diceFeature->DiceHandles();
    }
    return *diceHandles;
}

const std::vector<DiceHandle>& AvailableDice::DiceHandles() const {
    return Handles();
}

const DiceHandle& AvailableDice::CommonDiceHandle() const {
    return diceFeature ? diceFeature->CommonDiceHandle() : EmptyHandle();
}

const DiceHandle& AvailableDice::GachaDiceHandle() const {
    return diceFeature ? diceFeature->GachaDiceHandle() : EmptyHandle();
}

const DiceHandle& AvailableDice::TutorialDiceHandle() const {
    return diceFeature ? diceFeature->TutorialDiceHandle() : EmptyHandle();
}

const DiceHandle& AvailableDice::ZadozevaDiceHandle() const {
    return diceFeature ? diceFeature->Zadozeva() : EmptyHandle();
}

// Adds the special die when the list is still short of the total and the die is either owned or
// earned by progress. With a required level of 30, a player at 29 who does not own it is turned
// away and one at 30 gets it. Without settings there is no requirement to check, so the die is
// added.
void AvailableDice::RefreshExcludedDice() {
    auto& handles = Handles();
    if (static_cast<int>(handles.size()) >= TotalDiceCount()) return;
    const DiceHandle& special = ZadozevaDiceHandle();
    if (special.Empty()) return;
    bool owned = player && player->FindDice(special.DiceName(), true) != nullptr;
    if (metaSettings && !owned) {
        const ProgressRequirement& requirement = metaSettings->SisterDieLevel();
        // Progress is counted in the mode the requirement names; a missing player counts as 0.
        int progress = player ? player->ProgressionValue().GetTotalProgress(requirement.mode) : 0;
        if (progress < requirement.level) return;
    }
    // Growing the vector may move its elements, so pointers to handles taken earlier must not be
    // used after this.
    handles.push_back(special);
}

// The four special handles are tried first, so a special die is found even while the list lacks
// it, and a name held in both places gives the feature's handle rather than the copy. Names must
// match exactly; an unknown one gives null.
const DiceHandle* AvailableDice::Find(const std::string& name) const {
    if (!diceFeature) return nullptr;
    for (const DiceHandle* special : {&diceFeature->CommonDiceHandle(), &diceFeature->GachaDiceHandle(),
                                      &diceFeature->TutorialDiceHandle(), &diceFeature->Zadozeva()})
        if (special->DiceName() == name) return special;
    for (const auto& handle : Handles())
        if (handle.DiceName() == name) return &handle;
    return nullptr;
}

plat::Ref<plat::Promise<plat::Ref<IDiceView>>> AvailableDice::LoadDiceHandle(kestrel::io::IResourceManager& resources,
                                                                             const DiceHandle& handle,
                                                                             bool loadSkillResources,
                                                                             bool loadInfoLayer, bool loadProperties,
                                                                             bool loadThumbnail, bool) {
    // Content loads at once; the promise keeps the asynchronous form that callers chain on.
    auto loaded = plat::MakePromise<plat::Ref<IDiceView>>();
    // Loading changes the handle itself, hence the cast: whoever holds this same handle afterwards
    // finds it loaded.
    auto& mutableHandle = const_cast<DiceHandle&>(handle);
    resources.LoadPrefab(mutableHandle);
    plat::Ref<IDiceView> prototype = PrototypeOf(mutableHandle);
    // A missing template becomes a failed promise that names the path, which Load passes on to its
    // own caller.
    if (!prototype) {
        loaded->ReportFail(plat::Error(std::runtime_error("no die template at " + handle.Path())));
        return loaded;
    }
    prototype->Load(resources, loadSkillResources, loadInfoLayer, loadProperties, loadThumbnail);
    loaded->Resolve(prototype);
    return loaded;
}

std::map<ElementType, std::vector<const DiceHandle*>> AvailableDice::DiceByElement() const {
    std::map<ElementType, std::vector<const DiceHandle*>> byElement;
    // Indexing creates the entry, so each of these elements has a list even when no die belongs to
    // it.
    for (ElementType type : {ElementType::NoElement, ElementType::Fire, ElementType::Water, ElementType::Earth,
                             ElementType::Air, ElementType::Chaos})
        byElement[type];
    // Element may load the die's prefab to learn its type, so a first call can be costly. A die
    // without a template lands under NoElement. The stored pointers lead into the cached list and
    // last only as long as it stays unchanged.
    for (const auto& handle : Handles()) byElement[Element(handle.DiceName())].push_back(&handle);
    // Listed as words are ordered, so the dice box reads alphabetically whatever the names' letter case.
    for (auto& [type, list] : byElement)
        std::sort(list.begin(), list.end(), [](const DiceHandle* a, const DiceHandle* b) {
            return kestrel::util::Strings::CompareAsWords(a->Name(), b->Name()) < 0;
        });
    return byElement;
}

// Compares counts, not names: 12 handles against 11 owned dice means one is locked, 12 against 12
// means none.
bool AvailableDice::HasLocked(const std::vector<std::shared_ptr<Dice>>& dice) const {
    return Handles().size() > dice.size();
}

// Earlier contents of result are discarded, and an empty condition accepts every handle.
void AvailableDice::GetDice(std::vector<const DiceHandle*>& result,
                            const std::function<bool(const DiceHandle&)>& condition) const {
    result.clear();
    for (const auto& handle : Handles())
        if (!condition || condition(handle)) result.push_back(&handle);
}

const IDiceView* AvailableDice::Template(const std::string& diceName) const {
    const DiceHandle* handle = Find(diceName);
    if (!handle || handle->Empty()) return nullptr;
    // The template's own tables: a handle that no scene loaded yet is read straight from its prototype.
    auto& mutableHandle = const_cast<DiceHandle&>(*handle);
    // Without rootResources only handles that are already loaded can answer; for the rest the
    // callers get null and fall back to 0 or NoElement.
    if (!mutableHandle.Loaded() && rootResources) rootResources->LoadPrefab(mutableHandle);
    if (!mutableHandle.Loaded()) return nullptr;
    plat::Ref<IDiceView> prototype = PrototypeOf(mutableHandle);
    return prototype ? prototype.Get() : nullptr;
}

// Entry i of the table is the price of going from evolution i to i + 1, so the sum starts at the
// current one. With costs 10, 20, 40, evolution 1 and 15 shards in hand, it is 20 + 40 - 15 = 45.
// Surplus shards give 0, not a negative number.
int AvailableDice::ShardsToMaxEvo(const std::string& diceName, int currentEvo, int shards) const {
    const IDiceView* die = Template(diceName);
    if (!die || currentEvo >= Dice::MaxEvolution) return 0;
    const auto& evolutions = die->Progression().Evolutions();
    std::vector<int> costs;
    // Clamped before the cast: a negative value would turn into a huge index, skip the loop and
    // report that nothing is needed.
    for (std::size_t i = static_cast<std::size_t>(std::max(currentEvo, 0)); i < evolutions.size(); ++i)
        costs.push_back(evolutions[i].ShardCost());
    return std::max(Sum(costs) - shards, 0);
}

// Works like ShardsToMaxEvo on the level table. No cap is checked, since a level at or past the
// table's end leaves nothing to add and gives 0.
int AvailableDice::ShardsToMaxLevel(const std::string& diceName, int currentLevel, int shards) const {
    const IDiceView* die = Template(diceName);
    if (!die) return 0;
    const auto& levels = die->Progression().Levels();
    std::vector<int> costs;
    for (std::size_t i = static_cast<std::size_t>(std::max(currentLevel, 0)); i < levels.size(); ++i)
        costs.push_back(levels[i].ShardCost());
    return std::max(Sum(costs) - shards, 0);
}

int AvailableDice::ShardsToMaxAll(const std::string& diceName, int level, int evolution, int shards) const {
    // Both parts are asked with 0 shards so that the stock is subtracted once. If levels need 30
    // and evolutions 50, then 60 shards leave 20 to find; passing 60 to each part would wrongly
    // give 0.
    return std::max(ShardsToMaxLevel(diceName, level, 0) + ShardsToMaxEvo(diceName, evolution, 0) - shards, 0);
}

int AvailableDice::CostOfEvo(const std::string& diceName, int evo) const {
    const IDiceEvolution* evolution = GetDiceEvolution(diceName, evo);
    return evolution ? std::max(evolution->ShardCost(), 0) : 0;
}

int AvailableDice::StartEvolution(const std::string& diceName) const {
    const IDiceView* die = Template(diceName);
    return die ? die->StartEvolution() : 0;
}

// Covers a single step, where nextEvo is the evolution to reach: a cost of 40 with 15 shards in
// hand gives 25. An evolution outside the table gives 0.
int AvailableDice::ShardsToNextEvo(const std::string& diceName, int nextEvo, int shards) const {
    const IDiceEvolution* evolution = GetDiceEvolution(diceName, nextEvo);
    return evolution ? std::max(evolution->ShardCost() - shards, 0) : 0;
}

// Sums the steps that lead up to the die's starting evolution. With costs 10, 20, 40 and a start
// at 2, summoning takes 30, so 12 shards in hand leave 18.
int AvailableDice::ShardsToSummon(const std::string& diceName, int shards) const {
    const IDiceView* die = Template(diceName);
    if (!die) return 0;
    const auto& evolutions = die->Progression().Evolutions();
    std::vector<int> costs;
    for (int i = 0; i < die->StartEvolution() && i < static_cast<int>(evolutions.size()); ++i)
        costs.push_back(evolutions[static_cast<std::size_t>(i)].ShardCost());
    return std::max(Sum(costs) - shards, 0);
}

// Evolutions count from 1 and the table from 0, so evolution 3 is entry 2. Evolution 0 has no
// entry and gives null, as does anything above MaxEvolution or beyond the die's table.
const IDiceEvolution* AvailableDice::GetDiceEvolution(const std::string& diceName, int evo) const {
    if (evo < 1 || evo > Dice::MaxEvolution) return nullptr;
    const IDiceView* die = Template(diceName);
    if (!die) return nullptr;
    const auto& evolutions = die->Progression().Evolutions();
    if (evo > static_cast<int>(evolutions.size())) return nullptr;
    return &evolutions[static_cast<std::size_t>(evo - 1)];
}

ElementType AvailableDice::Element(const std::string& diceName) const {
    const IDiceView* die = Template(diceName);
    return die ? die->Element() : ElementType::NoElement;
}

const IDiceProgression* AvailableDice::Progression() const {
    return diceFeature ? &diceFeature->Progression() : nullptr;
}

// The 0 given without a feature also makes RefreshExcludedDice stop at its first check.
int AvailableDice::TotalDiceCount() const {
    return diceFeature ? diceFeature->TotalDiceCount() : 0;
}

plat::Ref<plat::Promise<>> AvailableDice::Load(kestrel::io::IResourceManager& resources,
                                               const std::vector<std::shared_ptr<Dice>>* diceInUse) {
    auto done = plat::MakePromise<>();
    std::vector<plat::Ref<plat::Promise<plat::Ref<IDiceView>>>> loads;
    auto load = [&](const DiceHandle& handle, bool skill, bool info, bool properties, bool thumbnail, bool async) {
        // An empty handle is passed over, so a special die that is not set up does not fail the
        // whole load.
        if (handle.Empty()) return;
        loads.push_back(LoadDiceHandle(resources, handle, skill, info, properties, thumbnail, async));
    };
    if (diceInUse) {
        // A team of five or fewer is filled up with the common die.
        if (diceInUse->size() <= 5) load(CommonDiceHandle(), false, true, true, false, false);
        std::set<std::string> seen;
        for (const auto& die : *diceInUse) {
            // A type used twice in the team is loaded once, and empty slots are skipped.
            if (!die || !seen.insert(die->Type()).second) continue;
            if (const DiceHandle* handle = Find(die->Type())) load(*handle, true, true, true, false, false);
        }
    } else {
        load(CommonDiceHandle(), false, false, true, true, true);
        load(GachaDiceHandle(), true, false, true, false, true);
        // Walks the feature's own list, not the cached one, which may already contain the special
        // die; that die is loaded separately below.
        if (diceFeature)
            for (const auto& handle : diceFeature->DiceHandles()) load(handle, false, false, false, true, true);
        load(ZadozevaDiceHandle(), false, false, false, true, true);
    }
    // LoadDiceHandle settles its promise before returning, so failures can be read here without
    // waiting. The first one in load order is reported, though the other loads have run as well.
    for (const auto& promise : loads) {
        if (promise->IsFailed()) {
            done->ReportFail(promise->Failure());
            return done;
        }
    }
    done->Resolve();
    return done;
}

}  // namespace Harrowdel
