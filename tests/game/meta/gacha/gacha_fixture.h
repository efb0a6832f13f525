// A small catalogue and a real player record, wallet and modification controller, on which the Wyrdlot's service
// prepares and pays rolls. The dice need no templates: their looks are given by the fixture.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/engine_services.h"
#include "framework/util/random.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/sync/player_modifications.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"

namespace Harrowdel::testing {

// The catalogue as the gacha asks it: names, elements and the shards still wanted.
class StubCatalogue : public plat::Object, public IAvailableDice {
  public:
    // Find, DiceByElement and GetDice hand out pointers into this vector. Adding a die may move
    // its storage and leave them dangling, so all dice go in before the service is built.
    std::vector<DiceHandle> handles;
    std::map<std::string, ElementType> elements;
    // The shards a die still needs, by name; 100 when not given.
    std::map<std::string, int> needed;
    // Stands in for each of the four named handles below. It is not in the list of handles, so it
    // is neither found by name nor counted.
    DiceHandle special{"dice/Zadozeva"};

    // The handle takes a path, while the elements are keyed by the bare name that DiceName() gives
    // back. Adding a name twice would leave two handles but one element.
    void AddDie(const std::string& name, ElementType element) {
        handles.emplace_back("dice/" + name);
        elements[name] = element;
    }

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    int GetMaxEvo(const IDiceView&) const override { return Dice::MaxEvolution; }
    const std::vector<DiceHandle>& DiceHandles() const override { return handles; }
    const DiceHandle& CommonDiceHandle() const override { return special; }
    const DiceHandle& GachaDiceHandle() const override { return special; }
    const DiceHandle& TutorialDiceHandle() const override { return special; }
    const DiceHandle& ZadozevaDiceHandle() const override { return special; }
    void RefreshExcludedDice() override {}
    // Compares whole names and gives null for an unknown one. The pointer is good only as long as
    // the list does not change.
    const DiceHandle* Find(const std::string& name) const override {
        for (const DiceHandle& handle : handles)
            if (handle.DiceName() == name) return &handle;
        return nullptr;
    }
    plat::Ref<plat::Promise<plat::Ref<IDiceView>>> LoadDiceHandle(kestrel::io::IResourceManager&, const DiceHandle&,
                                                                  bool, bool, bool, bool, bool) override {
        // Nothing keeps this promise to resolve it, so code waiting for a loaded die would never
        // go on.
        return plat::MakePromise<plat::Ref<IDiceView>>();
    }
    // Each of the six elements gets an entry first, even one without dice, so a caller finds an
    // empty list and not a missing key.
    std::map<ElementType, std::vector<const DiceHandle*>> DiceByElement() const override {
        std::map<ElementType, std::vector<const DiceHandle*>> map;
        for (ElementType element : {ElementType::NoElement, ElementType::Fire, ElementType::Water, ElementType::Earth,
                                    ElementType::Air, ElementType::Chaos})
            map[element];
        for (const DiceHandle& handle : handles) map[Element(handle.DiceName())].push_back(&handle);
        return map;
    }
    bool HasLocked(const std::vector<std::shared_ptr<Dice>>&) const override { return true; }
    // Appends to what the caller's list already holds; it does not clear it.
    void GetDice(std::vector<const DiceHandle*>& result,
                 const std::function<bool(const DiceHandle&)>& condition) const override {
        for (const DiceHandle& handle : handles)
            if (condition(handle)) result.push_back(&handle);
    }
    // Half of a die's need counts towards evolution and half towards level, less the shards in
    // hand and never below 0. With the default need of 100 and 20 shards, 50 - 20 = 30 are left. A
    // die at its highest evolution needs none.
    int ShardsToMaxEvo(const std::string& name, int evo, int shards) const override {
        return evo >= Dice::MaxEvolution ? 0 : std::max(Needed(name) / 2 - shards, 0);
    }
    // The other half, which drops to 0 from level 10, the same number of levels the fixture's
    // looks give.
    int ShardsToMaxLevel(const std::string& name, int level, int shards) const override {
        return level >= 10 ? 0 : std::max(Needed(name) / 2 - shards, 0);
    }
    // Looks only at the need and the shards, not at evolution or level. A fully raised die with no
    // shards thus still gives 100 here, while the two methods above give 0.
    int ShardsToMaxAll(const std::string& name, int, int, int shards) const override {
        return std::max(Needed(name) - shards, 0);
    }
    int CostOfEvo(const std::string&, int) const override { return 0; }
    int ShardsToNextEvo(const std::string&, int, int) const override { return 0; }
    int ShardsToSummon(const std::string&, int) const override { return 0; }
    const IDiceEvolution* GetDiceEvolution(const std::string&, int) const override { return nullptr; }
    ElementType Element(const std::string& name) const override {
        auto found = elements.find(name);
        return found == elements.end() ? ElementType::NoElement : found->second;
    }
    const IDiceProgression* Progression() const override { return nullptr; }
    int TotalDiceCount() const override { return static_cast<int>(handles.size()); }

    int Needed(const std::string& name) const {
        // A lookup by find leaves the map alone, which operator[] would not, and works in a const
        // method.
        auto found = needed.find(name);
        return found == needed.end() ? 100 : found->second;
    }

    // Resolved from the start, so nothing has to wait for the catalogue.
    plat::Ref<plat::Promise<>> ready = plat::ResolvedPromise();
};

// Builds the service the way it meets its data in play: it is constructed on pending promises,
// which are resolved at the end of the constructor. The settings, the clock and the player's
// record are filled before that, so whatever waits on a promise finds them complete. Tests then
// change the shared objects and ask for a new roll.
class GachaFixture : public ::testing::Test {
  protected:
    GachaFixture() {
        // A fixed seed makes the draws of each test repeatable.
        kestrel::util::GlobalRandom().Seed(20261229);
        // Fire, Water, Earth, Air and Chaos dice, two of each; the second die of an element starts at evolution 2.
        const std::pair<const char*, ElementType> dice[] = {
            {"Ember", ElementType::Fire}, {"Blaze", ElementType::Fire},  {"Wave", ElementType::Water},
            {"Tide", ElementType::Water}, {"Stone", ElementType::Earth}, {"Cliff", ElementType::Earth},
            {"Gust", ElementType::Air},   {"Storm", ElementType::Air},   {"Hex", ElementType::Chaos},
            {"Doom", ElementType::Chaos},
        };
        for (std::size_t i = 0; i < std::size(dice); ++i) {
            catalogue->AddDie(dice[i].first, dice[i].second);
            GachaDiceSetting entry;
            entry.dice = DiceHandle(std::string("dice/") + dice[i].first);
            // Even places start at evolution 1 and odd ones at 2: Ember weighs 100, 30 and 6,
            // Blaze 0, 40 and 8.
            if (i % 2 == 0) {
                entry.weight1 = 100;
                entry.weight2 = 30;
                entry.weight3 = 6;
            } else {
                entry.weight2 = 40;
                entry.weight3 = 8;
            }
            // Keeps the order of the table above, since tests reach entries by place: 1 is Blaze,
            // 3 is Tide, 6 is Gust.
            settings->dice.push_back(entry);
        }
        settings->price = 60;
        settings->firstDice = DiceHandle("dice/Gust");
        for (auto [size, weight] : {std::pair{5, 60}, std::pair{10, 30}, std::pair{25, 10}}) {
            GachaShardSetting pack;
            pack.shards = size;
            pack.weight = weight;
            settings->shards.list.push_back(pack);
        }
        // One tier from level 1 with a single bonus, so there is no chance in it: a paid roll
        // brings 50 gold.
        GachaBonusSettings tier;
        tier.playerLevel = 1;
        GachaBonus bonus;
        bonus.gold = 50;
        bonus.xp = 10;
        bonus.weight = 1;
        tier.bonus.list = {bonus};
        settings->bonus.list = {tier};
        // One place for each day of the week from Sunday, so Wednesday, at place 3, boosts Earth
        // and Sunday boosts nothing.
        settings->elementBoosts = {ElementType::NoElement, ElementType::Fire, ElementType::Water,
                                   ElementType::Earth,     ElementType::Air,  ElementType::Chaos,
                                   ElementType::NoElement};
        settings->elementBoostMultiplier = 2.0f;
        // By evolution, and below by pack in order of size: on a rare day the pack of 25 goes from
        // weight 10 to 10 * 2 = 20.
        settings->rareBoostedDiceMultipliers = {1.0f, 1.5f, 2.0f};
        settings->rareBoostedShardMultipliers = {1.0f, 1.5f, 2.0f};
        feature->china = settings;
        meta->dailyLevelLevel = {5, ProgressionMode::Normal};
        meta->shopLevel = {100, ProgressionMode::Normal};

        auto syncedPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto levelsPromise = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
        auto levels = plat::New<PlayerLevelsFeature>();
        // Thresholds of 0, 100 and 200; emplace_back returns the new entry, whose field is set in
        // place.
        for (int i = 0; i < 3; ++i) levels->levels.emplace_back().requiredExperience = i * 100;
        clock->SetSynchTime(Wednesday());
        inventory = plat::New<InventoryController>(syncedPromise, levelsPromise, clock, nullptr);
        controller = plat::New<PlayerModificationController>(
            plat::Ref<IInventoryController>(inventory), [] { return plat::Ref<IResourceContainer>(); }, syncedPromise);
        // Set after construction because the experience itself needs the inventory and the levels.
        controller->experience.Set(plat::New<Experience>(SyncedPlayer(synced), levelsPromise,
                                                         plat::Ref<IInventoryController>(inventory), nullptr));
        levelsPromise->Resolve(levels);
        // The same object the service reads through the synced player, so a test's change to it
        // shows in the next roll.
        record = synced->Data();
        // No gold and 100 diamonds: at a price of 60 that pays one roll and leaves 40, too little
        // for a second.
        record->resources = GameResources(0, 100);

        auto featurePromise = plat::MakePromise<plat::Ref<IGachaSettingsFeature>>();
        auto metaPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        service = plat::New<GachaService>(controller, catalogue, syncedPromise, featurePromise, metaPromise,
                                          timePromise, nullptr);
        // Set before the promises resolve, so no roll can be prepared without it. The teaser's
        // path is built from the die's name, which lets a test recognise a preview.
        service->looksOf = [this](const DiceHandle& handle) {
            GachaDiceLooks looks;
            looks.badge = "badge_" + handle.DiceName();
            looks.element = catalogue->Element(handle.DiceName());
            looks.teaser = kestrel::io::PrefabHandle<>("teasers/" + handle.DiceName());
            looks.levelCount = 10;
            return looks;
        };
        syncedPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        featurePromise->Resolve(plat::Ref<IGachaSettingsFeature>(feature));
        metaPromise->Resolve(plat::Ref<IMetaSettings>(meta));
        timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
    }

    static plat::DateTime Wednesday() { return plat::DateTime::FromCivil(2026, 12, 30, 10); }
    static plat::DateTime Sunday() { return plat::DateTime::FromCivil(2026, 12, 27, 10); }

    // Writes straight into the record, without payment or a check for a die already there. The
    // evolution comes first here, but the level comes first in the die's constructor.
    void Own(const std::string& name, int evolution, int level = 1) {
        auto die = std::make_shared<Dice>(name, level, evolution, -1);
        record->dice.push_back(die);
    }
    // Reaches exactly the level 5 that the constructor sets for the daily levels, which switches
    // the day's boosts on.
    void ReachDailyLevels() { record->progression.SetProgress(ProgressionMode::Normal, 5); }

    // Declared first, so it is there before the objects below are made and outlives them. Its time
    // source always returns 1.0.
    std::unique_ptr<plat::Engine> engine = std::make_unique<plat::Engine>(plat::EngineOptions{[] { return 1.0; }});
    plat::Ref<StubCatalogue> catalogue = plat::New<StubCatalogue>();
    plat::Ref<GachaSettings> settings = plat::New<GachaSettings>();
    plat::Ref<GachaSettingsFeature> feature = plat::New<GachaSettingsFeature>();
    plat::Ref<MetaSettingsFeature> meta = plat::New<MetaSettingsFeature>();
    plat::Ref<kestrel::network::ServerTime> clock =
        plat::New<kestrel::network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    std::shared_ptr<Player> record;
    plat::Ref<InventoryController> inventory;
    plat::Ref<PlayerModificationController> controller;
    plat::Ref<GachaService> service;
};

}  // namespace Harrowdel::testing
