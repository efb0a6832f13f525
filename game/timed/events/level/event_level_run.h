// A special or recurring event level's run: the parameters the events hub records for it, and the strategies the
// level scene binds from them (the dice builder that plays the team at the event's level, the team kept for the
// event, and the ender that counts the event's progression and quests).
#pragma once

#include "game/level/board/dice/dice_builder.h"
#include "game/timed/daily/level/daily_level_run.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"

namespace Harrowdel {

// The parameters of a special event's level: the daily form of the event's slot, and the event.
class SpecialEventLevelParameters : public DailyLevelParameters {
  public:
    SpecialEventLevelParameters(plat::Ref<ISpecialEventFeature> activeEvent, std::string title, int levelIndex,
                                plat::Ref<ILevelChallenge> challenge, IDailyLevel* dailyLevel,
                                DailyLevelSlot levelSlot);

    std::string DiceBuilderType() const override { return "SpecialEventDiceBuilder"; }
    std::string LevelEnderType() const override { return "SpecialEventLevelEnder"; }
    // Binds the event; the level ends in the ordinary win dialog, not the daily one.
    void InjectExtra(plat::Context& sceneContext) override;
    const plat::Ref<ISpecialEventFeature>& Event() const { return event_; }

  private:
    plat::Ref<ISpecialEventFeature> event_;
};

// The parameters of a recurring event's level, and the event that was current when it started.
class RecurringEventLevelParameters : public DailyLevelParameters {
  public:
    RecurringEventLevelParameters(IRecurringEvent* recurringEvent, std::string title, int levelIndex,
                                  plat::Ref<ILevelChallenge> challenge, IDailyLevel* dailyLevel,
                                  DailyLevelSlot levelSlot);

    std::string DiceBuilderType() const override { return "RecurringEventDiceBuilder"; }
    std::string LevelEnderType() const override { return "RecurringEventLevelEnder"; }
    void InjectExtra(plat::Context& sceneContext) override;
    // Owned by the recurring event's record, which lives for the whole run.
    IRecurringEvent* Event() const { return event_; }

  private:
    IRecurringEvent* event_;
};

// The event's team plays at the event's own dice level.
class SpecialEventDiceBuilder : public DiceBuilder {
  public:
    plat::Inject<ISpecialEventFeature> specialEvent;

    using DiceBuilder::CreateDiceInUse;
    void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                         int normalizedDiceLevel) override;
};

// The current event's own dice level when it sets one, else the rotation's.
class RecurringEventDiceBuilder : public DiceBuilder {
  public:
    plat::Inject<IRecurringEventService> recurringEventService;

    using DiceBuilder::CreateDiceInUse;
    void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                         int normalizedDiceLevel) override;
    static int NormalizedLevel(IRecurringEventService& service);
};

// Each event keeps its own team.
class SpecialEventDicePositioner : public plat::Object, public IDicePositioner {
  public:
    int GetPosition(const Dice& dice) const override { return dice.GetPosition(DicePosition::SpecialEvent); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetPosition(DicePosition::SpecialEvent, slot); }
};

class RecurringEventDicePositioner : public plat::Object, public IDicePositioner {
  public:
    int GetPosition(const Dice& dice) const override { return dice.GetPosition(DicePosition::RecurringEvent); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetPosition(DicePosition::RecurringEvent, slot); }
};

// An event's team that holds no die yet starts as the map's team, so that the first visit does not meet an empty
// team of plain dice.
void SeedEventTeam(Player& player, const IDicePositioner& eventTeam);

// Counts every play, and a difficulty won for the first time, in the event's progression and quests.
class SpecialEventLevelEnder : public LevelEnderDelegate {
  public:
    plat::Inject<ILevelParameters> levelParams;
    plat::InjectOptional<IQuestService> questService;
    plat::Inject<ISpecialEventFeature> activeEvent;

    void EndLevel(bool win) override;
};

// Counts a difficulty won for the first time in the current period's progression and completion quest; a level
// whose event stopped being current while it played counts nothing and lets the next look pick the period's event.
class RecurringEventLevelEnder : public LevelEnderDelegate {
  public:
    plat::Inject<ILevelParameters> levelParams;
    plat::InjectOptional<IQuestService> questService;
    plat::Inject<IRecurringEventService> recurringEventService;
    // The event the level started with.
    plat::Inject<std::shared_ptr<IRecurringEvent>> startedPlayingEvent;

    void EndLevel(bool win) override;
};

}  // namespace Harrowdel
