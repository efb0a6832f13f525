// What the quest screens pay into in the fixture: each change of the record as it is asked for, and at each save
// how many claims the quest service had recorded by then.
#pragma once

#include <string>
#include <vector>

#include "../quests/stub_quest_service.h"
#include "game/player/sync/player_modifications.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {

class RecordingPlayerChanges : public plat::Object, public IPlayerModificationController {
  public:
    plat::Ref<StubQuestService> quests;
    int gold = 0;
    int diamonds = 0;
    int energy = 0;
    int xp = 0;
    std::vector<std::string> changes;  // "gold 120", "xp 30", ... with the claims recorded before each
    std::vector<int> claimsAtSave;

    void Note(const std::string& what) {
        changes.push_back(what + " after " + std::to_string(quests ? quests->claims : 0) + " claims");
    }
    void Add(int g, int d, ResourceSource) override {
        gold += g;
        diamonds += d;
        Note("gold " + std::to_string(g) + " diamonds " + std::to_string(d));
    }
    bool Consume(int, int, ResourceSink) override { return false; }
    ExperienceLevelUpInfo AddExperience(int amount) override {
        xp += amount;
        Note("xp " + std::to_string(amount));
        return {};
    }
    std::shared_ptr<IPlayerModification> AddDice(const std::string&, int, int) override { return nullptr; }
    void AddShards(const std::string& dice, int shards, ResourceSource) override {
        Note("shards " + dice + " " + std::to_string(shards));
    }
    void RollGacha(bool) override {}
    void AddFreeHunts(int hunts) override { Note("rolls " + std::to_string(hunts)); }
    void CollectDailyReward(kestrel::util::DateTime, int) override {}
    void AddEnergy(int amount, ResourceSource) override {
        energy += amount;
        Note("energy " + std::to_string(amount));
    }
    void ConsumeEnergy(int, ResourceSink) override {}
    plat::Ref<plat::Promise<>> SaveNow() override {
        claimsAtSave.push_back(quests ? quests->claims : 0);
        return plat::ResolvedPromise();
    }
};

}  // namespace Harrowdel::testing
