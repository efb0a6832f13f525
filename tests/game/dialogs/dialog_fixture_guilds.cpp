// The fixture's guild screens: the banner editor over a few parts of each kind, and a titan battle's chests over a
// titan whose collections hold gold, diamonds and shards.
#include "dialog_fixture.h"

#include "game/data/rewards.h"
#include "game/guilds/screens/banner_select_dialog.h"
#include "game/titans/screens/titan_reward.h"
#include "game/titans/titans_service_impl.h"

namespace Harrowdel::testing {
namespace {

// One titan, current at any time, with five chests in its one-star collections.
class ProbeTitans : public TitansFeature {
  public:
    // One titan and one tier go in, both at index 0, which is the index GetCurrentTitan asks for.
    // Only the titan's name is set.
    ProbeTitans() {
        TitanData& titan = titans.list.emplace_back();
        titan.titanName = "TitanFortune";
        tiers.list.emplace_back();
        const std::vector<TitanRewardInfo> chests = {{RewardType::Gold, 1200, 1200},
                                                     {RewardType::Diamond, 15, 15},
                                                     {RewardType::Shard, 25, 25},
                                                     {RewardType::Gold, 800, 800},
                                                     {RewardType::Shard, 10, 10}};
        // The won and the lost collection get copies of the same five chests, so the chests don't
        // depend on the outcome. Only the status from ProbeTitanBattle tells the two cases apart.
        victoryNonElementalRewards.list.push_back({chests});
        defeatNonElementalRewards.list.push_back({chests});
    }
    // The date is ignored, so the titan shown doesn't change with the clock. The period is an out
    // parameter and is set to 0 on every call.
    const ITitanData* GetCurrentTitan(DateTime, int& period) const override {
        period = 0;
        return GetTitan(0);
    }
};

// Pays nothing, and gives every shard chest to the same die.
class ProbeTitansService : public DummyTitansService {
  public:
    using DummyTitansService::DummyTitansService;
    // Works on a copy and touches no player record: 1200 gold comes back as it went in, while 25
    // shards come back with the die's name filled in.
    TitanReward GiveTitanChestReward(const TitanReward& reward, ElementType) override {
        TitanReward paid = reward;
        if (paid.rewardType == RewardType::Shard) paid.dice = "Panda";
        return paid;
    }
};

}  // namespace

TitanBattleStatus ProbeTitanBattle(bool victory) {
    TitanBattleStatus status;
    status.id = "probe";
    status.hp = 100000;
    // A win deals the full 100000 hit points, a loss a third of them, about 33333, which leaves
    // the titan standing.
    status.dmg = victory ? status.hp : status.hp / 3;
    return status;
}

void DialogsContext::BindGuildDialogs() {
    auto banners = plat::New<BannerFeature>();
    banners->patterns.list = {
        {"guilds/pattern_chevron", "chevron"}, {"guilds/pattern_pale", "pale"}, {"guilds/pattern_bend", "bend"}};
    const plat::Color ember{0.69f, 0.25f, 0.11f, 1.0f}, tide{0.34f, 0.56f, 0.8f, 1.0f}, gold{0.89f, 0.68f, 0.0f, 1.0f};
    // The three colour lists hold the same colours in different orders, so a banner made from the
    // first entry of each has ember, gold and tide and its layers can be told apart.
    banners->primaryColors.list = {{ember, "ember"}, {tide, "tide"}, {gold, "gold"}};
    banners->secondaryColors.list = {{gold, "gold"}, {tide, "tide"}, {ember, "ember"}};
    banners->iconColors.list = {{tide, "tide"}, {gold, "gold"}, {ember, "ember"}};
    banners->icons.list = {{"guilds/icon_tower", "guilds/icon_tower_fill", "tower"},
                           {"guilds/icon_stag", "guilds/icon_stag_fill", "stag"},
                           {"guilds/icon_keys", "guilds/icon_keys_fill", "keys"}};
    // Resolved before it is bound, so whoever waits on the feature finds it ready.
    auto promise = plat::MakePromise<plat::Ref<IBannerFeature>>();
    promise->Resolve(plat::Ref<IBannerFeature>(banners));
    Injection().Bind<plat::Promise<plat::Ref<IBannerFeature>>>().ToValue(promise);
    dialogs.BindDialog<IBannerSelectDialog, BannerSelectDialog, BannerSelectDialogMediator, BannerSelectDialogProxy>(
        "Dialogs/Guilds/BannerSelectDialog");

    auto titans = plat::MakePromise<plat::Ref<ITitansFeature>>();
    titans->Resolve(plat::Ref<ITitansFeature>(plat::New<ProbeTitans>()));
    auto rewards = plat::MakePromise<plat::Ref<IRewardSettings>>();
    rewards->Resolve(plat::Ref<IRewardSettings>(plat::New<RewardSettings>()));
    auto player = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    // The player is fetched here and not when the dialog opens, so the syncable player must be
    // bound before this method runs.
    player->Resolve(Injection().GetInstance<kestrel::sync::ISyncable<Player>>());
    Injection().Bind<plat::Promise<plat::Ref<ITitansFeature>>>().ToValue(titans);
    Injection().Bind<plat::Promise<plat::Ref<IRewardSettings>>>().ToValue(rewards);
    // The service shares the titans promise bound above, so both lead to one ProbeTitans.
    Injection().Bind<ITitansService>().ToValue(
        plat::Ref<ITitansService>(plat::New<ProbeTitansService>(titans, player)));
    dialogs.BindDialog<ITitanRewardDialog, TitanRewardDialog, TitanRewardDialogMediator, TitanRewardDialogProxy>(
        "Dialogs/Guilds/TitanRewardDialog");
}

}  // namespace Harrowdel::testing
