/*
 * Gathers the promises that the start of the game depends on and folds them into one.
 * StartRequirementsOf asks the binder for the promises and strips them of their values, so that
 * differently typed records fit in one list. CombineStartRequirements turns such a list into a
 * single promise. GetStartPromise reads the promise bound under the start key, which is how a
 * scene reaches the result without building the list again.
 */
#include "game/app/start_requirements.h"

#include "framework/backend/identity/server_time.h"
#include "framework/core/promise_all.h"
#include "framework/core/promise_util.h"
#include "game/app/bind_keys.h"
#include "game/data/blacklist_feature.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/in_game_settings.h"
#include "game/data/meta_settings.h"
#include "game/data/rewards.h"
#include "game/data/shop_catalogue.h"
#include "game/data/side_missions_feature.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/quests/quest_feature.h"
#include "game/shop/offers/offer_feature.h"
#include "game/timed/events/event_features.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

namespace {

template <class I>
plat::Ref<plat::Promise<>> Requirement(plat::InjectionBinder& binder) {
    return kestrel::promise::PromiseUtil::Done(binder.GetInstance<plat::Promise<plat::Ref<I>>>());
}

}  // namespace

// Takes the list as given and adds nothing to it, so a caller may combine a different set from the
// one StartRequirementsOf builds.
StartPromise CombineStartRequirements(const std::vector<plat::Ref<plat::Promise<>>>& requirements) {
    return kestrel::promise::All<>::Of(requirements);
}

// Only collects; it waits for nothing. A new feature that game logic reads at start belongs in
// this list, or that logic may run before the feature's record has arrived.
std::vector<plat::Ref<plat::Promise<>>> StartRequirementsOf(plat::InjectionBinder& binder) {
    std::vector<plat::Ref<plat::Promise<>>> requirements;
    // The player is held by shared_ptr and not by Ref, so the Requirement helper, which looks up a
    // promise of a Ref, does not fit it.
    requirements.push_back(
        kestrel::promise::PromiseUtil::Done(binder.GetInstance<plat::Promise<std::shared_ptr<Player>>>()));
    requirements.push_back(kestrel::promise::PromiseUtil::Done(binder.GetInstance<SyncablePlayerPromise>()));
    requirements.push_back(Requirement<kestrel::network::IServerTime>(binder));
    requirements.push_back(Requirement<IEnergySettings>(binder));
    // The episode list is itself at hand from the binder and offers its own readiness promise. It
    // is used straight away, so it has to be bound before this runs.
    requirements.push_back(binder.GetInstance<IEpisodeList>()->Ready());
    requirements.push_back(Requirement<IIAPCatalogFeature>(binder));
    requirements.push_back(Requirement<IHardCurrencyPriceSettings>(binder));
    requirements.push_back(Requirement<IBlacklistFeature>(binder));
    requirements.push_back(Requirement<IMetaSettings>(binder));
    requirements.push_back(Requirement<ITournamentFeature>(binder));
    requirements.push_back(Requirement<IResourcePriceSettings>(binder));
    requirements.push_back(Requirement<IRewardSettings>(binder));
    requirements.push_back(Requirement<ITips>(binder));
    requirements.push_back(Requirement<ITutorialsFeature>(binder));
    requirements.push_back(Requirement<IOccupantsFeature>(binder));
    requirements.push_back(Requirement<IDiceFeature>(binder));
    requirements.push_back(Requirement<IGachaSettingsFeature>(binder));
    requirements.push_back(Requirement<ISkillFeature>(binder));
    requirements.push_back(Requirement<IPlayerLevelsFeature>(binder));
    requirements.push_back(Requirement<IBoosterFeature>(binder));
    requirements.push_back(Requirement<IMapFeature>(binder));
    requirements.push_back(Requirement<IOfferFeature>(binder));
    requirements.push_back(Requirement<IHardModeFeature>(binder));
    requirements.push_back(Requirement<ILangFeature>(binder));
    requirements.push_back(Requirement<ISideMissionsFeature>(binder));
    requirements.push_back(Requirement<IEnabledFeature>(binder));
    requirements.push_back(Requirement<IDialogsFeature>(binder));
    requirements.push_back(Requirement<IChallengeModeFeature>(binder));
    // The player-state migrations look quests up by id, and rename the recurring event's by its rotation.
    requirements.push_back(Requirement<IQuestFeature>(binder));
    requirements.push_back(Requirement<IRecurringEventFeature>(binder));
    return requirements;
}

StartPromise GetStartPromise(plat::InjectionBinder& binder) {
    // The key matters: a bare promise without a value says nothing by its type about what it
    // stands for.
    return binder.GetInstance<plat::Promise<>>(BindKeys::Start);
}

}  // namespace Harrowdel
