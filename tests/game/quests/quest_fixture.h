// A quest service over a small quest record, a player record and a server clock set by the test, with the real
// controllers of the quest types bound as the root binds them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/core/executor_binding.h"
#include "framework/engine/engine_services.h"
#include "game/data/meta_settings.h"
#include "game/localization/lang.h"
#include "game/player/json_adapter.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/quest_feature.h"
#include "game/quests/service/quest_binder.h"
#include "game/quests/service/quest_controller_bases.h"
#include "game/quests/service/quest_service_impl.h"
#include "platform/scene/engine.h"

namespace Harrowdel::quest_test {

// Builds a group with a single gold reward, so Step(5, 120) is a count of 5 that pays 120 gold.
inline QuestRewardGroup Step(int count, int gold) {
    QuestRewardGroup group;
    group.count = count;
    QuestReward reward;
    reward.rewardType = RewardType::Gold;
    reward.amount = gold;
    group.rewards = {reward};
    return group;
}

// The handle takes a path below "dice/", so the caller gives the bare name: "Knight" becomes
// "dice/Knight".
inline plat::Ref<PlayWithDiceSubQuest> WithDie(const std::string& die, const std::string& id) {
    auto sub = plat::New<PlayWithDiceSubQuest>();
    sub->id = id;
    sub->dice = DiceHandle("dice/" + die);
    return sub;
}

class QuestFixture : public ::testing::Test {
  protected:
    // Settings come first, then the bindings, then the record and the clock, and Make last,
    // because the service starts on all of them at once.
    QuestFixture() {
        // The record's progress of 5, set further down, lies past both of these levels.
        meta->questsLevel = {2, ProgressionMode::Normal};
        meta->dailyLevelLevel = {0, ProgressionMode::Normal};
        // A constant quest, three random ones, and a progress quest computed from the dice.
        feature->dailyLevelQuest = plat::New<DailyLevelQuest>();
        feature->dailyLevelQuest->rewardGroups = {Step(2, 50)};
        feature->playWithDice = plat::New<PlayWithDiceQuest>();
        feature->playWithDice->rewardGroups = {Step(5, 120)};
        feature->playWithDice->subQuests = {WithDie("Knight", "knight"), WithDie("Wizard", "wizard")};
        feature->defeatWithSkills = plat::New<DefeatWithSkillsQuest>();
        feature->defeatWithSkills->rewardGroups = {Step(3, 60)};
        feature->useSkills = plat::New<UseSkillsQuest>();
        feature->useSkills->id = "sk";
        feature->useSkills->rewardGroups = {Step(4, 70)};
        feature->levelUpDiceQuest = plat::New<LevelUpDiceQuest>();
        feature->levelUpDiceQuest->rewardGroups = {Step(3, 10), Step(10, 20), Step(25, 30)};
        // Fewer than the three random quests set up above.
        feature->numAdditionalQuests = 2;

        auto& binder = *injection;
        binder.Bind<ILang>().ToValue(plat::Ref<ILang>(plat::New<Lang>()));
        // Handed out as it is: the synced record of a test has no sync service to be injected with.
        binder.Bind<Harrowdel::QuestPlayer>().ToProvider([this] { return plat::Ref<Harrowdel::QuestPlayer>(synced); });
        binder.Bind<IMetaSettings>().ToValue(plat::Ref<IMetaSettings>(meta));
        controllers = plat::New<kestrel::context::ExecutorBinding>(injection, true);
        controllers->BindFunction<IQuestController, IQuest>();
        // Runs after the language, the player and the settings are bound, as the controllers draw
        // on the same binder.
        QuestBinder::BindControllers(*controllers, binder);

        record = std::make_shared<Player>();
        record->progression.SetProgress(ProgressionMode::Normal, 5);
        // The record owns the Knight but not the Wizard, though both have a sub-quest above.
        record->dice = {std::make_shared<Dice>("Knight", 1, 1, 0)};
        synced->Initialize(record);
        // The clock must have its time before Make, which hands it to the service.
        clock->SetSynchTime(Day(1));
        Make();
    }

    // A new service over the same record, as after a restart.
    void Make() {
        // The promises are resolved after the service is built and bound. Whatever the service
        // does once its data arrives, IQuestService already names this new one and not the one
        // before it.
        auto metaPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
        auto featurePromise = plat::MakePromise<plat::Ref<IQuestFeature>>();
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto playerPromise = plat::MakePromise<plat::Ref<Harrowdel::QuestPlayer>>();
        service = plat::New<QuestService>(injection->GetInstance<QuestControllerProvider>(), metaPromise,
                                          featurePromise, timePromise, playerPromise, nullptr, nullptr);
        injection->Bind<IQuestService>().ToValue(plat::Ref<IQuestService>(service));
        metaPromise->Resolve(plat::Ref<IMetaSettings>(meta));
        featurePromise->Resolve(plat::Ref<IQuestFeature>(feature));
        timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
        playerPromise->Resolve(plat::Ref<Harrowdel::QuestPlayer>(synced));
    }

    // One fixed month, at ten o'clock unless told otherwise. Day(1, 23) is still the same day as
    // Day(1), and Day(2) is the next.
    static plat::DateTime Day(int day, int hour = 10) { return plat::DateTime::FromCivil(2026, 3, day, hour); }
    void At(plat::DateTime time) { clock->SetSynchTime(time); }
    // A reference into the record, so a test can change the quests behind the service. Restore
    // assigns into the same Player, which keeps it valid.
    PlayerQuests& State() { return record->quests; }
    // The progress key offered under the quest id, or empty.
    std::string Key(const std::string& questId) {
        // HasProgress is asked first, so an id that is not on offer gives an empty string and is
        // not looked up.
        return State().HasProgress(questId) ? State().GetFullQuestId(questId) : std::string();
    }
    // Looks up each progress key through the service. Quests that are not daily fail the cast and
    // constant ones are passed over, so one constant and two random quests give 2.
    int RandomOnOffer() {
        int count = 0;
        for (const auto& [key, value] : State().Progress) {
            auto quest = plat::Cast<IDailyQuest>(service->GetQuest(key, false));
            if (quest && !quest->Constant()) ++count;
        }
        return count;
    }
    // The record as the last save left it, read back.
    std::string Saved() { return json.Serialize(*record); }
    // The player is emptied first, so a value that the text lacks comes back as its default and
    // not as what was there before. The assignment is made in place: synced and the service keep
    // the same object. Call Make afterwards for a service that starts from the restored state.
    void Restore(const std::string& saved) {
        *record = Player{};
        json.DeserializeInto(saved, *record);
    }

    // Engine time stands still at 1.0; a test that needs another moment sets it with At. Declared
    // first, the engine is there before the other members are made and goes after them.
    std::unique_ptr<plat::Engine> engine = std::make_unique<plat::Engine>(plat::EngineOptions{[] { return 1.0; }});
    plat::Ref<plat::InjectionBinder> injection = plat::New<plat::InjectionBinder>();
    plat::Ref<kestrel::context::ExecutorBinding> controllers;
    plat::Ref<QuestFeature> feature = plat::New<QuestFeature>();
    plat::Ref<MetaSettingsFeature> meta = plat::New<MetaSettingsFeature>();
    plat::Ref<kestrel::network::ServerTime> clock =
        plat::New<kestrel::network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    // Shared with synced, so the tests and the service work on one Player.
    std::shared_ptr<Player> record;
    plat::Ref<QuestService> service;
    JsonLibJson json;
};

}  // namespace Harrowdel::quest_test
