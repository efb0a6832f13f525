/*
 * Runs the map's daily levels on a clock that can be shifted and opens, on a long press on the
 * events hub, a menu that moves this clock or rewrites the player's daily record. The binder
 * registered for "Meta" puts one cheat service behind both the daily level interfaces and the
 * mediator's own injection, so a shift made in the menu reaches whoever asks those interfaces.
 * After a change the mediator sorts the hub's entries again.
 */
#include "game/cheats/daily_level_cheats.h"

#include <string>
#include <vector>

#include "framework/engine/ui_toggler.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/dialogs/dialog_binder.h"
#include "platform/core/reflect.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(DailyLevelDialogCheatMediator, DailyLevelDialogMediator);

namespace {

// A development build's map runs the daily levels on the cheat clock and puts the clock's menu on the events hub.
void BindMetaCheats(AbstractSceneContext& context, DialogBinder& dialogs) {
    // The providers below capture this reference, so the context has to outlive the bindings.
    kestrel::context::GameContext& game = context;
    dialogs.BindDialog<CheatDialogSignal, CheatDialogCommand, ICheatDialog, CheatDialog, CheatDialogMediator>(
        "Dialogs/Cheats/CheatDialog");
    auto& injection = game.Injection();
    injection.Bind<DailyLevelCheatService>()
        .ToProvider([&game] {
            return plat::New<DailyLevelCheatService>(
                game.GetInstance<kestrel::util::ICountdownService>(), game.GetInstance<ICompletedLevelPicker>(),
                game.GetInstance<IAvailableDice>(), game.GetInstance<SyncablePlayerPromise>(),
                game.GetInstance<DailyLevelFeaturePromise>(), game.GetInstance<ServerTimePromise>());
        })
        .ToSingleton();
    // Both interfaces lead to the singleton above. A second instance would have a TimeDelta of its
    // own, which the menu does not move.
    injection.Bind<IDailyLevelService>().Bind<IDailyLevelStatus>().ToProvider(
        [&game] { return game.GetInstance<DailyLevelCheatService>(); });
    game.Mediation().Bind<DailyLevelDialog>().To<DailyLevelDialogCheatMediator>();
}

SceneExtensionRegistrar metaCheats("Meta", &BindMetaCheats);

}  // namespace

// TimeDelta is in milliseconds and DateTime in ticks, hence the factor. After Shift(kHour) on a
// fresh service TimeDelta is -3,600,000, and Now lies one hour behind the base service's time.
DateTime DailyLevelCheatService::Now() const {
    DateTime now = DailyLevelService::Now();
    now.ticks += TimeDelta * kestrel::util::kTicksPerMillisecond;
    return now;
}

void DailyLevelDialogCheatMediator::OnRegister() {
    DailyLevelDialogMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &DailyLevelDialogCheatMediator::OpenMenu, 0.5f);
}

void DailyLevelDialogCheatMediator::Write(DateTime started, DateTime completed) {
    auto& record = Player->Data()->dailyLevel;
    record.SetStarted(started);
    // A completed time of zero ticks means that the stored one stays.
    if (completed.ticks != 0) record.SetCompleted(completed);
    Player->SaveNow(kestrel::network::RetryPolicy::Always());
    SortEntries();
}

void DailyLevelDialogCheatMediator::OpenMenu() {
    // Server time without the shift, read once: the buttons write times based on the opening of
    // the menu, not on the tap.
    const DateTime now = ServerTime->CurrentTime();
    DateTime yesterday = now;
    yesterday.ticks -= kestrel::util::kTicksPerDay;
    const auto& record = Player->Data()->dailyLevel;
    const bool startedToday = kestrel::util::DateOf(record.Started()) == kestrel::util::DateOf(now);
    // Enables "Has Played" and, negated, "Has Not Played", so just one of the two can be tapped.
    const bool notPlayed = CheatService->Playable() == DailyLevelPlayable::NotPlayedToday;

    CheatList items;
    items.push_back(std::make_shared<CheatButton>(
        "Unstart", [this, yesterday](Cheat::CheatDialog&) { Write(yesterday, DateTime{}); }, startedToday));
    items.push_back(
        std::make_shared<CheatButton>("Has Played", [this, now](Cheat::CheatDialog&) { Write(now, now); }, notPlayed));
    items.push_back(std::make_shared<CheatButton>(
        "Has Not Played", [this, yesterday](Cheat::CheatDialog&) { Write(yesterday, yesterday); }, !notPlayed));
    // For hours, 1 gives Shift(3,600,000) and sets the clock back one hour; -5 gives
    // Shift(-18,000,000) and sets it five hours ahead. A day step closes the menu, while the
    // smaller steps leave it open and add up tap by tap.
    auto shift = [this](std::string name, std::vector<int> numbers, std::int64_t unit, bool close) {
        return NumberButtons<int>(
            name, numbers,
            [this, unit](int number, Cheat::CheatDialog&) {
                CheatService->Shift(number * unit);
                SortEntries();
            },
            close);
    };
    items.push_back(shift("Days", {-1, 1}, kDay, true));
    items.push_back(shift("Hours", {-5, -1, 1, 5}, kHour, false));
    items.push_back(shift("Minutes", {-10, -5, -1, 1, 5, 10}, kMinute, false));
    items.push_back(shift("Seconds", {-30, -15, 15, 30}, kSecond, false));
    CheatDialog->Dispatch("Change Time", std::move(items), {});
}

}  // namespace Harrowdel::Cheat
