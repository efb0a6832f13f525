// One patrol slot's state as the player record stores it: the patrol it holds, the dice sent and when it started.
#pragma once

#include "platform/core/codec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/board_records.h"

namespace Harrowdel {

// The numbers index patrolDurations in PatrolFeature::Duration, so that list has to keep this
// order.
enum class PatrolCategory { Short = 0, Medium = 1, Long = 2 };

// The view through which the settings fill a patrol and the service starts, times and claims it.
class IPatrolState {
  public:
    virtual ~IPatrolState() = default;
    virtual PatrolCategory Category() const = 0;
    virtual const std::string& Name() const = 0;
    virtual int Energy() const = 0;
    virtual int Chests() const = 0;
    virtual int UnconditionalChests() const = 0;
    virtual int Slots() const = 0;
    virtual kestrel::util::TimeSpan Duration() const = 0;
    virtual const std::vector<ElementType>& Elements() const = 0;
    virtual const std::optional<std::vector<std::optional<std::string>>>& Dice() const = 0;
    virtual kestrel::util::DateTime RerollTime() const = 0;
    // Replaces the offer and empties the dice slots, but keeps the activation time.
    virtual void Init(PatrolCategory category, std::string name, int energy, int chests, int diceSlots,
                      std::vector<ElementType> elements, kestrel::util::TimeSpan duration,
                      kestrel::util::DateTime rerollTime) = 0;
    // The dice sent, by slot: each die's type name, or none for an empty slot.
    virtual void Start(const std::vector<std::optional<std::string>>& dice, kestrel::util::DateTime startTime) = 0;
    // Time left until the end; negative after it.
    virtual kestrel::util::TimeSpan Ends(kestrel::util::DateTime now) const = 0;
    virtual void Claim() = 0;
    virtual bool IsClaimable(kestrel::util::DateTime now) const = 0;
    virtual bool IsActivated() const = 0;
};

// The stored form behind the interface. The service also reads activationTime and dice directly
// when the player record arrives, so their meaning must stay as described on the fields.
struct PatrolState : IPatrolState {
    PatrolCategory category = PatrolCategory::Short;
    std::string name;
    int energy = 0;
    int chests = 0;
    // No value means there are no slots, as before Init and after Claim; a present list has one
    // entry per slot, none where no die was sent.
    std::optional<std::vector<std::optional<std::string>>> dice;
    std::vector<ElementType> elements;
    // Ticks of 100 ns since 1 January of year 1; 0 while not started.
    plat::WideInt activationTime = 0;
    // In the same ticks as activationTime, so that the two add up to the end.
    plat::WideInt duration = 0;
    // Ticks as well: the largest date for the tutorial patrol, a default DateTime for a drawn one.
    plat::WideInt rerollTime = 0;

    PatrolCategory Category() const override { return category; }
    const std::string& Name() const override { return name; }
    int Energy() const override { return energy; }
    int Chests() const override { return chests; }
    // Each element puts a condition on one chest, so 4 chests with 1 element leave 3 free. More
    // elements than chests would make this negative.
    int UnconditionalChests() const override { return chests - static_cast<int>(elements.size()); }
    // 0 after Claim until Init sizes the list again.
    int Slots() const override { return dice ? static_cast<int>(dice->size()) : 0; }
    kestrel::util::TimeSpan Duration() const override { return kestrel::util::TimeSpan(duration); }
    const std::vector<ElementType>& Elements() const override { return elements; }
    const std::optional<std::vector<std::optional<std::string>>>& Dice() const override { return dice; }
    kestrel::util::DateTime RerollTime() const override;
    void Init(PatrolCategory category, std::string name, int energy, int chests, int diceSlots,
              std::vector<ElementType> elements, kestrel::util::TimeSpan duration,
              kestrel::util::DateTime rerollTime) override;
    void Start(const std::vector<std::optional<std::string>>& dice, kestrel::util::DateTime startTime) override;
    kestrel::util::TimeSpan Ends(kestrel::util::DateTime now) const override;
    void Claim() override;
    bool IsClaimable(kestrel::util::DateTime now) const override;
    // Stays true past the end until Claim, so a finished patrol still counts as activated.
    bool IsActivated() const override { return activationTime > 0; }
};

}  // namespace Harrowdel
