// The dice catalogue of the run: which dice exist, where their templates are, their elements and the shard
// arithmetic of their tables. Bound once at the root under both faces; each scene that shows dice loads the
// templates it needs through Load.
#pragma once

#include <memory>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/data/player_facts.h"
#include "platform/core/promise.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

class AvailableDice : public plat::Object,
                      public IAvailableDice,
                      public IAvailableDiceLoader,
                      public plat::IPostConstruct {
  public:
    static constexpr int DiceSlots = 6;

    // Waits for the feature, then the player, then the settings, one after another, then refreshes and is ready.
    AvailableDice(plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>> diceFeature,
                  plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>> player,
                  plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings);
    // The start step: once injection is complete.
    void PostConstruct() override;
    // Sets the feature at once, for a catalogue that needs no waiting.
    void Populate(plat::Ref<IDiceFeature> feature);
    void SetPlayer(std::shared_ptr<const IPlayerFacts> value) { player = std::move(value); }
    void SetMetaSettings(plat::Ref<IMetaSettings> value) { metaSettings = std::move(value); }
    // The manager that loads a template the shard arithmetic needs when no scene has loaded it.
    void SetResourceManager(plat::Ref<kestrel::io::IResourceManager> resources) {
        rootResources = std::move(resources);
    }

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    int GetMaxEvo(const IDiceView&) const override { return Dice::MaxEvolution; }
    const std::vector<DiceHandle>& DiceHandles() const override;
    const DiceHandle& CommonDiceHandle() const override;
    const DiceHandle& GachaDiceHandle() const override;
    const DiceHandle& TutorialDiceHandle() const override;
    const DiceHandle& ZadozevaDiceHandle() const override;
    void RefreshExcludedDice() override;
    const DiceHandle* Find(const std::string& name) const override;
    plat::Ref<plat::Promise<plat::Ref<IDiceView>>> LoadDiceHandle(kestrel::io::IResourceManager& resources,
                                                                  const DiceHandle& handle, bool loadSkillResources,
                                                                  bool loadInfoLayer, bool loadProperties,
                                                                  bool loadThumbnail, bool async) override;
    std::map<ElementType, std::vector<const DiceHandle*>> DiceByElement() const override;
    bool HasLocked(const std::vector<std::shared_ptr<Dice>>& dice) const override;
    void GetDice(std::vector<const DiceHandle*>& result,
                 const std::function<bool(const DiceHandle&)>& condition) const override;
    int ShardsToMaxEvo(const std::string& diceName, int currentEvo, int shards) const override;
    int ShardsToMaxLevel(const std::string& diceName, int currentLevel, int shards) const override;
    int ShardsToMaxAll(const std::string& diceName, int level, int evolution, int shards) const override;
    int CostOfEvo(const std::string& diceName, int evo) const override;
    int StartEvolution(const std::string& diceName) const override;
    int ShardsToNextEvo(const std::string& diceName, int nextEvo, int shards) const override;
    int ShardsToSummon(const std::string& diceName, int shards) const override;
    const IDiceEvolution* GetDiceEvolution(const std::string& diceName, int evo) const override;
    ElementType Element(const std::string& diceName) const override;
    const IDiceProgression* Progression() const override;
    int TotalDiceCount() const override;

    plat::Ref<plat::Promise<>> Load(kestrel::io::IResourceManager& resources,
                                    const std::vector<std::shared_ptr<Dice>>* diceInUse) override;

  private:
    // The template's view of a catalogue name, or null when the name or its template is unknown.
    const IDiceView* Template(const std::string& diceName) const;
    std::vector<DiceHandle>& Handles() const;

    plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>> diceFeaturePromise;
    plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>> playerPromise;
    plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettingsPromise;
    plat::Ref<IDiceFeature> diceFeature;
    std::shared_ptr<const IPlayerFacts> player;
    plat::Ref<IMetaSettings> metaSettings;
    plat::Ref<kestrel::io::IResourceManager> rootResources;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
    mutable std::unique_ptr<std::vector<DiceHandle>> diceHandles;
    bool started = false;
};

}  // namespace Harrowdel
