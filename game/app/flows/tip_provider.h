// The loading scene's tips: the player's state goes to the tips record, which picks a key, and the key becomes text
// in the current language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/game_context.h"
#include "game/data/feature_records.h"
#include "game/data/progression.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class ITipProvider {
  public:
    virtual ~ITipProvider() = default;
    // A tip for a map level number (-1 for none), or null.
    virtual std::optional<std::string> GetByLevel(int level, bool includeBuyToRemoveAdsTip) = 0;
    // The enter or exit tip of tutorial level 1 to 5, or null.
    virtual std::optional<std::string> GetTutorialTip(int level, bool enter) = 0;
    // The text of the key at that place of the tips' own text list, or null.
    virtual std::optional<std::string> GetByIndex(int index) = 0;
};

class TipProvider : public plat::Object, public ITipProvider {
  public:
    plat::Inject<ILang> lang;
    plat::Inject<plat::Promise<plat::Ref<ITips>>> tipsPromise;
    plat::Inject<plat::Promise<plat::Ref<IDiceFeature>>> diceFeaturePromise;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> player;

    void PostConstruct();

    std::optional<std::string> GetByLevel(int level, bool includeBuyToRemoveAdsTip) override;
    std::optional<std::string> GetTutorialTip(int level, bool enter) override;
    std::optional<std::string> GetByIndex(int index) override;

  private:
    std::optional<std::string> Localize(const std::string& key) const;

    plat::Ref<ITips> tips_;
    // Stands in for the record's list while no record is bound.
    std::vector<std::string> seenTips_;
};

}  // namespace Harrowdel
