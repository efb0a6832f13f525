// What the player can do to improve a die right now (level up with gold or shards, evolve, summon), for one die or
// for the whole collection, and the listeners that hear whenever an answer changes. Refreshes are coalesced: many
// triggers in one frame lead to one refresh, run by a short timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/timer.h"
#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/dice/dice_signals.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class IDiceView;

// One answer: the die it is about (empty for the whole collection) and the four possibilities.
struct DiceUpgradeArgs {
    std::string diceName;
    bool canLevelUpWithShards = false;
    bool canLevelUpWithGold = false;
    bool canEvolve = false;
    bool canSummon = false;

    bool operator==(const DiceUpgradeArgs&) const = default;
};

class IDiceUpgradeService {
  public:
    using Callback = plat::Callback<DiceUpgradeArgs>;

    virtual ~IDiceUpgradeService() = default;
    // Schedules a refresh of every listener.
    virtual void ForceRefresh() = 0;
    // The collection-wide answers.
    virtual DiceUpgradeArgs CheckStatus() const = 0;
    // The answers for one die; all false for a name the catalogue does not know.
    virtual DiceUpgradeArgs CheckStatus(const std::string& diceName) const = 0;
    // Registers for the collection-wide answers; the callback hears its first answers at once.
    virtual void Listen(Callback callback) = 0;
    // Registers for one die's answers; the callback hears its first answers at once.
    virtual void Listen(const std::string& diceName, Callback callback) = 0;
    // Removes the first listener with an equal callback.
    virtual void Unlisten(const Callback& callback) = 0;
};

class DiceUpgradeService : public plat::Object, public IDiceUpgradeService, public plat::IPostConstruct {
  public:
    static constexpr float CALLBACK_DELAY = 0.001f;

    struct Listener {
        std::uint64_t uid = 0;
        std::optional<std::string> diceName;
        Callback callback;
        std::optional<bool> levelUpWithShards;
        std::optional<bool> levelUpWithGold;
        std::optional<bool> evolve;
        std::optional<bool> summon;
    };

    plat::InjectOptional<kestrel::timer::ITimerService> timerService;
    // Runs the deferred refresh a frame later where the scene has no timer service.
    plat::InjectOptional<kestrel::context::IRootCoroutineStarter> coroutineStarter;
    plat::Inject<kestrel::sync::ISyncable<Player>> player;
    plat::Inject<IAvailableDice> availableDice;
    // Loads a die's template that no scene has loaded yet.
    plat::InjectOptional<kestrel::io::IResourceManager> resources;
    plat::InjectOptional<ResourcesChangedSignal> resourcesChanged;
    plat::InjectOptional<DiceShardsChangedSignal> shardsChanged;
    plat::InjectOptional<DiceLevelChangedSignal> levelChanged;
    plat::InjectOptional<DiceAvailabilitySignal> availability;
    plat::InjectOptional<DiceEvolutionChangedSignal> evolutionChanged;
    plat::InjectOptional<PlayerLevelSignal> playerLevel;

    // Follows the triggers, and refreshes once the catalogue is ready.
    void PostConstruct() override;
    ~DiceUpgradeService() override;

    void ForceRefresh() override;
    DiceUpgradeArgs CheckStatus() const override;
    DiceUpgradeArgs CheckStatus(const std::string& diceName) const override;
    void Listen(Callback callback) override;
    void Listen(const std::string& diceName, Callback callback) override;
    void Unlisten(const Callback& callback) override;

    // The rules for one die of that name, given its template, against a player record.
    static bool CanLevelUp(const Player& player, const std::string& name, const IDiceView& dice);
    static bool CanLevelUpWithGold(const Player& player, const std::string& name, const IDiceView& dice);
    static bool CanLevelUpWithShards(const Player& player, const std::string& name, const IDiceView& dice);
    static bool CanEvolve(const Player& player, const std::string& name, const IDiceView& dice);
    static bool CanSummon(const Player& player, const IAvailableDice& catalogue, const std::string& name);

    // Runs every listener now, as the scheduled refresh does.
    void InvokeAllNow();
    std::size_t ListenerCount() const { return listeners.size(); }

  private:
    void InvokeAllDeferred();
    static plat::Routine InvokeLater(plat::Ref<DiceUpgradeService> self);
    void InvokeNow(std::uint64_t uid);
    void AddListener(std::optional<std::string> diceName, Callback callback);
    const Player* Data() const;
    plat::Ref<IDiceView> Template(const DiceHandle& handle) const;

    std::vector<Listener> listeners;
    std::uint64_t nextUid = 0;
    bool invokeScheduled = false;
    bool diceReady = false;
};

}  // namespace Harrowdel
