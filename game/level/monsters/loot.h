// The loot of this edition: gold and diamonds, drawn by the looter from an occupant's entries and credited by the
// resource collector, which gathers grid drops into the level's running loot and shows each one flying into the
// HUD counter.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/util/random.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/data/rewards.h"
#include "game/effects/animated_text.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/loot.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/targeting.h"
#include "game/player/inventory.h"
#include "game/player/sync/resource_container.h"
#include "platform/inject/inject.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

class IResourceLoot : public virtual ILoot {
  public:
    // The template of the number that flies out of the occupant.
    virtual const kestrel::io::PrefabHandle<AnimatedText>& CreateLootNumber(const IResourceLoot& loot) const = 0;
    virtual ResourceType Resource() const = 0;
    virtual plat::Color NumberColor() const = 0;
};

class ResourceLoot : public Loot, public IResourceLoot, public IDrawnLoot {
  public:
    // One of the variants when there are some, drawn afresh on every call; else this record.
    plat::Ref<ILoot> Instance() override { return Instance(kestrel::util::PlayRandom()); }
    plat::Ref<ILoot> Instance(kestrel::util::RandomSource& draws) override;
    GameResources AsResources(int amount) const override;
    const kestrel::io::PrefabHandle<AnimatedText>& CreateLootNumber(const IResourceLoot&) const override {
        return lootNumber;
    }
    ResourceType Resource() const override { return resource; }
    plat::Color NumberColor() const override { return numberColor; }

    kestrel::io::PrefabHandle<AnimatedText> lootNumber;
    plat::Color numberColor{1.0f, 0.85f, 0.3f, 1.0f};
    ResourceType resource = ResourceType::Gold;
    std::vector<plat::Ref<ResourceLoot>> random;
};

class Looter : public plat::Object, public ILooter {
  public:
    Looter(plat::Ref<LootCollectorProvider> collectors,
           plat::Ref<plat::Promise<plat::Ref<IRewardSettings>>> rewardSettings);

    std::vector<plat::Ref<LootCallback>> Loot(const plat::Ref<ITileOccupantView>& occupant, bool grid) override;
    std::vector<plat::Ref<LootCallback>> Loot(const plat::Ref<ITileOccupantView>& occupant, glm::vec3 startLocation,
                                              bool grid) override;
    plat::Ref<ILootCollector> GetCollector(const IHasLoot& hasLoot) override;

    // The entry a draw of v picks among the entries: the first whose running sum of chances exceeds v (entries
    // without amount skipped); with loot forced and nothing drawn, the last entry with an amount, else the last.
    static const HasLoot* Draw(const std::vector<HasLoot>& loots, float v, bool forceLoot);

  private:
    // The draws of one drop: keyed by the cell the occupant stands on and how many drops that cell has had since
    // the start of play, so that a drop does not depend on when the hit lands against other draws of the game.
    kestrel::util::RandomSource DropDraws(const ITileOccupantView& occupant);

    plat::Ref<LootCollectorProvider> lootCollectorProvider;
    std::unordered_map<kestrel::geom::Coordinate, int> dropsAt_;
    std::uint64_t dropsPlayStart_ = 0;
    plat::Ref<IRewardSettings> rewardSettings;
};

// Credits one drop at a time; each collection replaces the drop and starts it not done.
template <class L>
class LootCollector : public AbstractExecutor<L>, public virtual ILootCollector {
  public:
    plat::InjectOptional<ILevelParameters> levelParameters;

    void Visualize(const plat::Ref<LootCallback>& callback, glm::vec3 startPosition) override {
        if (!PrepareLoot(callback)) return;
        callback->SetStartLoc(startPosition);
        DoVisualize(Typed(callback));
    }
    void Collect(const plat::Ref<LootCallback>& callback, bool visualize) override {
        if (!PrepareLoot(callback)) return;
        DoCollect(Typed(callback), visualize);
    }
    bool Done() const override { return done; }
    GameResources LootResources() override { return {}; }

  protected:
    virtual void DoCollect(const L& loot, bool visualize) = 0;
    virtual void DoVisualize(const L& loot) = 0;

    bool PrepareLoot(const plat::Ref<LootCallback>& callback) {
        if (!callback) return false;
        // A drop the level refuses is over at once: whoever waits for it to be shown must not wait forever.
        if (levelParameters && !levelParameters->AllowLoot(callback->Loot())) {
            done = true;
            return false;
        }
        loot = callback;
        done = false;
        return true;
    }
    int Amount() const { return loot->Amount(); }
    glm::vec3 StartLoc() const { return loot->StartLoc(); }
    static const L& Typed(const plat::Ref<LootCallback>& callback) { return dynamic_cast<const L&>(*callback->Loot()); }

    bool done = false;
    plat::Ref<LootCallback> loot;
};

class ResourceLootCollector : public LootCollector<IResourceLoot> {
  public:
    plat::InjectOptional<plat::Provider<std::optional<SelectedLevel>>> selectedLevelProvider;
    plat::InjectOptional<IGameRecorder> gameRecorder;
    plat::InjectOptional<IInventoryController> inventoryController;
    plat::InjectOptional<AnimatedTextSignal> animatedTextSignal;
    plat::InjectOptional<ITargeting> targeting;
    // Where the level has no counters of its own (a scene without them), the bound resource panel counts instead.
    plat::InjectOptional<IResourceContainer> resourceContainer;

    // The drop's amount through every reward factor: the drop's multiplier, the episode's and the level's, and for
    // gold the level type's; rounded up.
    virtual int MultiplyAmount(int amount, const IResourceLoot& loot);

  protected:
    void DoCollect(const IResourceLoot& loot, bool visualize) override;
    void DoVisualize(const IResourceLoot& loot) override;

  private:
    void Animate(int amount, const IResourceLoot& loot);
    plat::Ref<ISingleResource> Counter(const IResourceLoot& loot) const;
    plat::Ref<IHideableSingleResource> HudCounter(const IResourceLoot& loot) const;
};

}  // namespace Harrowdel
