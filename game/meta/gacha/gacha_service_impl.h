// The Wyrdlot's rolls: a roll is prepared with every outcome and its weight (the scripted opening, the element of
// the day, shard packs of owned dice), then drawn, paid and granted in one step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/data/gacha_settings.h"
#include "game/data/meta_settings.h"
#include "game/gacha/gacha_service.h"
#include "game/player/experience.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/sync/syncable.h"
#include "game/social/social_service.h"

namespace Harrowdel {

// What a roll needs of a die's template.
struct GachaDiceLooks {
    std::string badge;
    ElementType element = ElementType::NoElement;
    kestrel::io::PrefabHandle<> teaser;
    int levelCount = 0;
};

class GachaService : public plat::Object, public IGachaService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;
    using ServerTime = kestrel::network::IServerTime;

    GachaService(plat::Ref<IPlayerModificationController> playerController, plat::Ref<IAvailableDice> availableDice,
                 plat::Ref<SyncablePlayerPromise> playerPromise,
                 plat::Ref<plat::Promise<plat::Ref<IGachaSettingsFeature>>> settingsPromise,
                 plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettingsPromise,
                 plat::Ref<plat::Promise<plat::Ref<ServerTime>>> serverTimePromise,
                 plat::Ref<ISocialService> socialService);

    int PriceToRoll() const override;
    int FreeRolls() const override;
    bool Hunt(GachaRollInfo& roll) override;
    std::shared_ptr<GachaRollInfo> GenerateRoll(int minItems) override;
    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    bool CanGacha() override;
    const std::vector<kestrel::io::PrefabHandle<>>& BoostPreviews() const override { return boostPreviews; }

    // The weighted draw: the first item whose running weight reaches a uniform draw in [0, 1] of the total, else
    // the last item; null for an empty list.
    template <class T>
    static T ChooseWeighted(const std::vector<T>& items);

    // The pool of the scripted opening: the first die for a player with none, then dice of the elements still
    // missing (or, once five are covered, any die not owned) until six dice are owned.
    std::vector<std::shared_ptr<GachaRewardItem>> ScriptedDice(const IGachaSettings* settings = nullptr);

    // Opens the diamond shop when a roll cannot be paid; empty until the shop arrives.
    std::function<void()> openDiamondShop;
    // Reads a die's template; replaceable where no templates are loaded.
    std::function<GachaDiceLooks(const DiceHandle&)> looksOf;
    // Where the templates are read from when looksOf is left as it is.
    plat::Ref<kestrel::io::IResourceManager> resources;
    // The scene's experience, which takes the bonus experience where the resource bar shows none.
    void UseExperience(plat::Ref<IExperience> value) { experience = std::move(value); }

  private:
    Player& PlayerRecord() const;
    bool BoostsOn() const;
    GachaDiceLooks Looks(const DiceHandle& handle) const;

    plat::Ref<IPlayerModificationController> playerController;
    plat::Ref<IAvailableDice> availableDice;
    plat::Ref<SyncablePlayer> player;
    const IGachaSettings* settings = nullptr;
    plat::Ref<IGachaSettingsFeature> settingsFeature;
    plat::Ref<IMetaSettings> metaSettings;
    plat::Ref<ServerTime> serverTime;
    plat::Ref<ISocialService> socialService;
    plat::Ref<IExperience> experience;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
    std::vector<kestrel::io::PrefabHandle<>> boostPreviews;
};

template <class T>
T GachaService::ChooseWeighted(const std::vector<T>& items) {
    if (items.empty()) return T{};
    float r = kestrel::util::GlobalRandom().Value();
    float total = 0.0f;
    for (const T& item : items) total += static_cast<float>(item->Weight());
    int running = 0;
    for (const T& item : items) {
        running += item->Weight();
        // 0 / 0 is NaN and never passes, so a list of zero weights falls through to its last item.
        if (r <= static_cast<float>(running) / total) return item;
    }
    return items.back();
}

}  // namespace Harrowdel
