/*
 * Moves one patrol's stored state through its cycle. Init writes the offer and sizes the empty
 * dice slots, Start fills them and stamps the time, Ends and IsClaimable compare a given time with
 * that stamp, and Claim clears stamp and dice. Init leaves the stamp alone, so Claim has to come
 * first when a finished patrol is replaced.
 */
#include "game/timed/patrol_state.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(PatrolCategory, Short, Medium, Long);
PLAT_RECORD(PatrolState, category, name, energy, chests, dice, elements, activationTime, duration, rerollTime);

kestrel::util::DateTime PatrolState::RerollTime() const {
    return kestrel::util::DateTime{rerollTime};
}

void PatrolState::Init(PatrolCategory category, std::string name, int energy, int chests, int diceSlots,
                       std::vector<ElementType> elements, kestrel::util::TimeSpan duration,
                       kestrel::util::DateTime rerollTime) {
    this->category = category;
    this->name = std::move(name);
    this->energy = energy;
    this->chests = chests;
    // A negative count becomes no slots; cast straight to an unsigned size it would ask for a huge
    // vector.
    dice = std::vector<std::optional<std::string>>(static_cast<std::size_t>(diceSlots < 0 ? 0 : diceSlots));
    this->elements = std::move(elements);
    this->duration = duration.count();
    this->rerollTime = rerollTime.ticks;
}

void PatrolState::Start(const std::vector<std::optional<std::string>>& sent, kestrel::util::DateTime startTime) {
    // A patrol that was never given its slots has none to fill.
    if (dice) {
        // Dice beyond the slots are dropped and missing ones leave none: 2 dice sent to 3 slots
        // leave the last slot empty.
        for (std::size_t i = 0; i < dice->size(); ++i) (*dice)[i] = i < sent.size() ? sent[i] : std::nullopt;
    }
    activationTime = startTime.ticks;
}

kestrel::util::TimeSpan PatrolState::Ends(kestrel::util::DateTime now) const {
    // Goes negative once the end has passed.
    return kestrel::util::TimeSpan(activationTime + duration - now.ticks);
}

void PatrolState::Claim() {
    activationTime = 0;
    dice.reset();
}

bool PatrolState::IsClaimable(kestrel::util::DateTime now) const {
    // The end instant itself counts. An unstarted patrol, with 0 here, needs the first test, or
    // any present date would pass.
    return activationTime >= 1 && now.ticks >= activationTime + duration;
}

}  // namespace Harrowdel
