// What the upgrade service answers for the packaged dice against a player record, and how it calls its listeners:
// at once on registration, again only on a change, once per burst of triggers.
#include "../../dice/dice_fixture.h"

#include "game/data/meta_settings.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DiceUpgradeArgs. A failed comparison then prints the four answers by name.
void PrintTo(const DiceUpgradeArgs& a, std::ostream* os) {
    *os << "{" << a.diceName << " shards " << a.canLevelUpWithShards << " gold " << a.canLevelUpWithGold << " evolve "
        << a.canEvolve << " summon " << a.canSummon << "}";
}
}  // namespace Harrowdel

namespace Harrowdel::testing {
namespace {

// Keeps the timers it is given; the test runs them when the frame would.
class HeldTimers : public plat::Object, public kestrel::timer::ITimerService {
  public:
    // Nothing here ever runs a timer. The length of the list is how a test sees how many refreshes
    // were scheduled.
    void Add(plat::Ref<kestrel::timer::Timer> timer, kestrel::timer::TimerUpdateMode) override {
        timers.push_back(std::move(timer));
    }
    // A stopped timer stays in the list, so the count covers all that were added since the last
    // RunTimers.
    void Stop(const plat::Ref<kestrel::timer::Timer>&) override {}
    std::vector<plat::Ref<kestrel::timer::Timer>> timers;
};

class UpgradeServiceTest : public DiceFixture {
  protected:
    UpgradeServiceTest() {
        record->playerLevel = 10;
        record->resources = GameResources(100000, 0);
        // The synced player holds the same record the tests write to, so a change to the record is
        // visible to the service without another call.
        synced->Initialize(record);
        // The catalogue gets its three sources as promises and is set up while they are still
        // open. Resolving them afterwards is what lets it fill.
        auto featurePromise = plat::MakePromise<plat::Ref<IDiceFeature>>();
        auto playerPromise = plat::MakePromise<std::shared_ptr<const IPlayerFacts>>();
        auto settingsPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
        catalogue = plat::New<AvailableDice>(featurePromise, playerPromise, settingsPromise);
        catalogue->SetResourceManager(plat::Ref<kestrel::io::IResourceManager>(resources));
        catalogue->PostConstruct();
        featurePromise->Resolve(plat::Ref<IDiceFeature>(feature));
        playerPromise->Resolve(std::shared_ptr<const IPlayerFacts>(record));
        settingsPromise->Resolve(plat::Ref<IMetaSettings>(plat::New<MetaSettingsFeature>()));
        // The dependencies are set by hand and all before PostConstruct, which starts the service
        // with them.
        service->timerService.Set(plat::Ref<kestrel::timer::ITimerService>(timers));
        service->player.Set(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        service->availableDice.Set(plat::Ref<IAvailableDice>(catalogue));
        service->shardsChanged.Set(shards);
        service->resources.Set(plat::Ref<kestrel::io::IResourceManager>(resources));
        service->PostConstruct();
    }

    // Adds the die to the record, which alone does not make it owned: with evolution 0 the entry
    // only holds shards for a die still to be summoned.
    std::shared_ptr<Dice> Own(const std::string& name, int level, int evolution, int shards) {
        auto die = std::make_shared<Dice>(name, level, evolution, -1);
        die->SetShards(shards);
        record->dice.push_back(die);
        return die;
    }
    // What the due timer does: the scheduled refresh.
    void RunTimers() {
        // Emptied before the refresh, so a timer that a listener causes to be scheduled during it
        // would still be counted.
        timers->timers.clear();
        service->InvokeAllNow();
    }

    std::shared_ptr<Player> record = std::make_shared<Player>();
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<AvailableDice> catalogue;
    plat::Ref<HeldTimers> timers = plat::New<HeldTimers>();
    plat::Ref<DiceShardsChangedSignal> shards = plat::New<DiceShardsChangedSignal>();
    plat::Ref<DiceUpgradeService> service = plat::New<DiceUpgradeService>();
};

// Griffin: start evolution 1, evolutions costing 10, 20, 50, 100, 200 shards; level 2 costs 100 gold or 5 shards.
// Orc: start evolution 3.
TEST_F(UpgradeServiceTest, TheFourRulesForOneDie) {
    struct Case {
        const char* what;
        const char* name;
        int level, evolution, shards, playerLevel, gold;
        DiceUpgradeArgs expected;
    };
    // The numbers sit on the edges of the prices: 200 shards buy evolution 5 and 199 do not, 99
    // gold falls one short of level 2, and 10 shards summon Griffin where 9 do not. In the first
    // case shards and gold are ample, so only the player's level can be what stops the die.
    const Case cases[] = {
        {"level at the player's level: no level-up at all",
         "Griffin",
         10,
         5,
         999,
         10,
         100000,
         {"Griffin", false, false, false, false}},
        {"evolution 4 of 5: shards buy no level, but evolution 5",
         "Griffin",
         1,
         4,
         200,
         10,
         100000,
         {"Griffin", false, true, true, false}},
        {"evolution 4 without the shards of evolution 5",
         "Griffin",
         1,
         4,
         199,
         10,
         100000,
         {"Griffin", false, true, false, false}},
        {"fully evolved: shards level it up", "Griffin", 1, 5, 5, 10, 0, {"Griffin", true, false, false, false}},
        {"gold short of the next level", "Griffin", 1, 5, 0, 10, 99, {"Griffin", false, false, false, false}},
        {"start evolution 3 counts over a stored 1", "Orc", 1, 1, 100000, 10, 0, {"Orc", false, false, true, false}},
        {"shards of the start evolutions summon a die not owned",
         "Griffin",
         1,
         0,
         10,
         10,
         0,
         {"Griffin", false, false, false, true}},
        {"too few shards to summon", "Griffin", 1, 0, 9, 10, 0, {"Griffin", false, false, false, false}},
    };
    for (const Case& c : cases) {
        // The dice pile up in the record otherwise, and an earlier case's Griffin would still be
        // there for the next one.
        record->dice.clear();
        record->playerLevel = c.playerLevel;
        record->resources = GameResources(c.gold, 0);
        Own(c.name, c.level, c.evolution, c.shards);
        // CheckStatus works from the record as it is now, so no signal or timer is needed before
        // asking.
        EXPECT_EQ(service->CheckStatus(c.name), c.expected) << c.what;
    }
    // A name the catalogue lacks is no error: it comes back with all four answers false.
    EXPECT_EQ(service->CheckStatus("NoSuchDie"), (DiceUpgradeArgs{"NoSuchDie"}));
}

TEST_F(UpgradeServiceTest, TheCollectionAnswersWhatAnyDieCan) {
    Own("Griffin", 1, 5, 5);  // shards level-up
    Own("Orc", 1, 1, 0);      // gold level-up
    Own("Knight", 1, 0, 10);  // summon
    // Without a name the answers are joined over all dice, and the name stays empty. Each true
    // flag comes from a different rule. Evolving stays false: Griffin is at its last evolution,
    // Orc has no shards, and Knight is not owned yet.
    EXPECT_EQ(service->CheckStatus(), (DiceUpgradeArgs{"", true, true, false, true}));
}

TEST_F(UpgradeServiceTest, ListenersHearAtOnceThenOnlyChangesOncePerBurst) {
    std::vector<DiceUpgradeArgs> heard;
    // The callback is tied to this object, so it has to live as long as the test expects calls.
    auto owner = plat::New<plat::Object>();
    IDiceUpgradeService::Callback callback(owner.Get(), [&heard](DiceUpgradeArgs args) { heard.push_back(args); });
    service->Listen("Griffin", callback);
    service->Listen("Griffin", callback);
    EXPECT_EQ(service->ListenerCount(), 1u) << "the same callback registers once";
    ASSERT_EQ(heard.size(), 1u) << "a new listener hears at once";
    // The record holds no dice yet, so the first answer is all false. Later answers are compared
    // with it.
    EXPECT_EQ(heard[0], (DiceUpgradeArgs{"Griffin"}));

    RunTimers();  // the refresh the catalogue's arrival scheduled
    for (int i = 0; i < 10; ++i) shards->Dispatch();
    EXPECT_EQ(timers->timers.size(), 1u) << "ten triggers schedule one refresh";
    // A refresh that finds the same answer as the last one told calls nobody, however many
    // triggers led to it.
    RunTimers();
    EXPECT_EQ(heard.size(), 1u) << "nothing changed, nobody called";

    // 20 shards are just the price of Griffin's evolution 2, so the answer changes.
    Own("Griffin", 1, 1, 20);
    shards->Dispatch();
    RunTimers();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].canEvolve);

    service->Unlisten(callback);
    // Without its die the answer would fall back to all false. That is a change, so the silence
    // comes from the removal and not from an equal answer.
    record->dice.clear();
    shards->Dispatch();
    RunTimers();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UpgradeServiceTest, AListenerRemovedDuringARefreshIsSkipped) {
    auto owner = plat::New<plat::Object>();
    int second = 0;
    IDiceUpgradeService::Callback secondCallback(owner.Get(), [&second](DiceUpgradeArgs) { ++second; });
    // Listen calls back at once, so the first callback already runs while it is being registered.
    // The flag keeps it from removing anything until both are in place.
    bool armed = false;
    IDiceUpgradeService::Callback first(owner.Get(), [&, this](DiceUpgradeArgs) {
        if (armed) service->Unlisten(secondCallback);
    });
    service->Listen(first);
    service->Listen(secondCallback);
    ASSERT_EQ(second, 1);
    armed = true;
    // The new die changes the answer for the whole collection, so both listeners are due in the
    // same refresh. The first, registered earlier, removes the second before its turn.
    Own("Griffin", 1, 1, 20);
    service->InvokeAllNow();
    // Still the one call from its registration. A refresh that walked a copy of the list without
    // checking it again would make this 2.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(service->ListenerCount(), 1u);
}

}  // namespace
}  // namespace Harrowdel::testing
