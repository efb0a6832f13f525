/*
 * Runs the levels of special and recurring events on top of the daily level's parameters. The
 * static block registers the dice builders and enders under names, the parameters' InjectExtra
 * binds the event being played into the level scene, the builders swap in the event's dice level,
 * and the enders settle the result. Both enders work out whether the win is a first one before
 * they raise the stored progression, and send the dialog signal last. A recurring event can change
 * while its level is played, so its ender also compares the current event with the one the level
 * began with.
 */
#include "game/timed/events/level/event_level_run.h"

#include "game/app/level/level_strategies.h"
#include "platform/inject/context.h"

namespace Harrowdel {

namespace {

// The value itself is of no interest: initialising it runs the registrations at program start,
// before a level can ask for a strategy by name.
const bool kStrategies = [] {
    // The three types are bound in one chain to one singleton, so that code asking for the dice
    // and code asking for their face images share the same builder.
    RegisterLevelStrategy(LevelStrategyRole::DiceBuilder, "SpecialEventDiceBuilder", [](plat::Context& context) {
        context.Injection()
            .Bind<DiceBuilder>()
            .Bind<IDiceBuilder>()
            .Bind<IDiceFaceImages>()
            .To<SpecialEventDiceBuilder>()
            .ToSingleton();
    });
    RegisterLevelStrategy(LevelStrategyRole::DiceBuilder, "RecurringEventDiceBuilder", [](plat::Context& context) {
        context.Injection()
            .Bind<DiceBuilder>()
            .Bind<IDiceBuilder>()
            .Bind<IDiceFaceImages>()
            .To<RecurringEventDiceBuilder>()
            .ToSingleton();
    });
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "SpecialEventLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<SpecialEventLevelEnder>().ToSingleton();
    });
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "RecurringEventLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<RecurringEventLevelEnder>().ToSingleton();
    });
    return true;
}();

}  // namespace

// Event levels pass no reward die and an empty play time, so RewardDice is none and PlayTime must
// not be read as the start of the level.
SpecialEventLevelParameters::SpecialEventLevelParameters(plat::Ref<ISpecialEventFeature> activeEvent, std::string title,
                                                         int levelIndex, plat::Ref<ILevelChallenge> challenge,
                                                         IDailyLevel* dailyLevel, DailyLevelSlot levelSlot)
    : DailyLevelParameters(std::move(title), levelIndex, std::move(challenge), dailyLevel, levelSlot, nullptr,
                           DateTime{}),
      event_(std::move(activeEvent)) {}

// Replaces the daily version without calling it, so the bindings and the daily win dialog set up
// there are not made for an event level.
void SpecialEventLevelParameters::InjectExtra(plat::Context& sceneContext) {
    // Over the scene's default provider, which gives no event.
    plat::Ref<ISpecialEventFeature> event = event_;
    // The lambda holds its own reference, so the provider keeps working after these parameters are
    // gone.
    sceneContext.Injection().Bind<plat::Provider<ISpecialEventFeature>>().ToValue(
        plat::Provider<ISpecialEventFeature>([event] { return event; }));
    sceneContext.Injection().Bind<ISpecialEventFeature>().ToValue(event);
}

RecurringEventLevelParameters::RecurringEventLevelParameters(IRecurringEvent* recurringEvent, std::string title,
                                                             int levelIndex, plat::Ref<ILevelChallenge> challenge,
                                                             IDailyLevel* dailyLevel, DailyLevelSlot levelSlot)
    : DailyLevelParameters(std::move(title), levelIndex, std::move(challenge), dailyLevel, levelSlot, nullptr,
                           DateTime{}),
      event_(recurringEvent) {}

void RecurringEventLevelParameters::InjectExtra(plat::Context& sceneContext) {
    // The record owns the event for the whole run: the binding only lends it.
    sceneContext.Injection().Bind<std::shared_ptr<IRecurringEvent>>().ToValue(
        std::shared_ptr<IRecurringEvent>(event_, [](IRecurringEvent*) {}));
    // Named, because a bare int binding would say nothing of its meaning. This is the index
    // counted from 0, whereas the ender stores the index plus 1.
    sceneContext.Injection().Bind<int>().ToName("Level").ToValue(LevelIndex());
}

// Gives the player a starting team for an event by copying the saga map team, slot for slot. A
// position of 0 or more means the die is placed: dice at saga slots 0 and 2 go to event slots 0
// and 2, and one at -1 is left out.
void SeedEventTeam(Player& player, const IDicePositioner& eventTeam) {
    const auto& dice = player.DiceList();
    // A single die already in the event team stops the copy, so a team the player has arranged is
    // never overwritten.
    for (const auto& die : dice)
        if (die && eventTeam.GetPosition(*die) >= 0) return;
    for (const auto& die : dice)
        if (die && die->GetPosition(DicePosition::SagaMap) >= 0)
            eventTeam.SetPosition(*die, die->GetPosition(DicePosition::SagaMap));
}

void SpecialEventDiceBuilder::CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result,
                                              const IDicePositioner& positioner, int) {
    // The level passed by the caller is left unnamed and unused; the event's level decides.
    DiceBuilder::CreateDiceInUse(result, positioner, specialEvent->NormalizedDiceLevel());
}

int RecurringEventDiceBuilder::NormalizedLevel(IRecurringEventService& service) {
    plat::Ref<IRecurringEventFeature> feature = service.RecurringEvents();
    // Without a feature the fallback is 0, and without a current event the fallback is the result.
    const int fallback = feature ? feature->NormalizedDiceLevel() : 0;
    IRecurringEvent* current = service.Current();
    return current ? current->NormalizedDiceLevel().GetValue(fallback) : fallback;
}

void RecurringEventDiceBuilder::CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result,
                                                const IDicePositioner& positioner, int) {
    DiceBuilder::CreateDiceInUse(result, positioner, NormalizedLevel(*recurringEventService));
}

// Every finished level counts as a play, but only the first win of a level moves the progress and
// complete quests and the stored progression.
void SpecialEventLevelEnder::EndLevel(bool win) {
    ISpecialEventFeature& event = *activeEvent;
    // Generic because the quests differ in type. A missing quest service or quest is skipped, so
    // an event need not define all three.
    auto progressQuest = [this](const auto& quest) {
        if (questService && quest) questService->Progress(quest->QuestId());
    };
    progressQuest(event.PlayLevelQuest());
    bool firstTime = false;
    const int k = levelParams->LevelIndex();
    if (win && Player() && Player()->Data()) {
        auto& progression = Player()->Data()->progression.EventProgression;
        // An event without a record starts at -1, below any level's number, so a win on index 0
        // compares -1 < 1 and counts as the first.
        if (!progression.contains(event.ShortId())) progression[event.ShortId()] = -1;
        // The record holds the highest level won, as index plus 1. With 2 stored, winning index 1
        // gives 2 < 2, a replay, while index 2 gives 2 < 3 and stores 3.
        firstTime = progression[event.ShortId()] < k + 1;
        SetCompletedFirstTime(firstTime);
        if (firstTime) {
            progressQuest(event.ProgressQuest());
            progressQuest(event.CompleteQuest());
            progression[event.ShortId()] = k + 1;
        }
    }
    UpdateQuests(win);
    MetaRecorder()->RecordResult(win, firstTime);
    if (CollectStatistics() && Player() && Player()->Data())
        GameRecorder()->Counters().CollectStatistics(StatisticsOf(*Player()->Data(), LevelType::SpecialEvent));
    DispatchDialogSignal(win, event.Episode(), k);
}

// Settles a recurring level against the event that is current now, which may no longer be the one
// the level was started in. Only a first win in the same event moves the quest and the
// progression.
void RecurringEventLevelEnder::EndLevel(bool win) {
    IRecurringEventService& service = *recurringEventService;
    Harrowdel::Progression* progression = Player() && Player()->Data() ? &Player()->Data()->progression : nullptr;
    // The level's number counted from 1, so that a progression of 0 means no level won yet.
    const int p = levelParams->LevelIndex() + 1;
    // Against the stored progression, before the look below brings the record up to the current period.
    const bool firstTime = win && progression && progression->RecurringEventProgression < p;
    SetCompletedFirstTime(firstTime);
    MetaRecorder()->RecordResult(win, firstTime);
    IRecurringEvent* current = service.Current();
    if (progression) {
        progression->RecurringEventPeriod = service.CurrentPeriod();
        if (current) progression->RecurringEvent = EpisodeKeyOf(*current);
        // Compares addresses, which works because InjectExtra lends the rotation's own entry and
        // not a copy. If the event has changed, the win belongs to the old one: progression goes
        // back to 0 and the name just written is cleared.
        if (current != startedPlayingEvent.Get().get()) {
            progression->RecurringEventProgression = 0;
            progression->RecurringEvent.reset();
        } else if (win && firstTime) {
            // Sets the quest to the level number instead of adding one, so the quest and the
            // stored progression hold the same value: a first win on index 2 puts 3 in both.
            if (questService && current) questService->SetProgress(EpisodeKeyOf(*current), p, false);
            progression->RecurringEventProgression = p;
        }
    }
    UpdateQuests(win);
    if (CollectStatistics() && Player() && Player()->Data())
        GameRecorder()->Counters().CollectStatistics(StatisticsOf(*Player()->Data(), LevelType::RecurringEvent));
    // Without a current event the dialog gets a null episode.
    DispatchDialogSignal(win, current ? current->Episode() : plat::Ref<IEpisode>(), levelParams->LevelIndex());
}

}  // namespace Harrowdel
