/*
 * Maps the type of the newest level result to a page of the hub and holds the start-up until that
 * dialog's promise settles; other types end the step at once.
 */
#include "game/app/meta/daily_level_startup.h"

namespace Harrowdel {

plat::Routine DailyLevelStartup::DoMetaStart() {
    if (!metaRecorder || !dialog) co_return;
    const auto& results = metaRecorder->LevelResults();
    // The empty test comes first because back() below needs at least one result.
    if (results.empty() || metaRecorder->IsReturningFromEndFlow()) co_return;
    DailyLevelDialogArgs args;
    switch (results.back().type) {
        case LevelType::DailyEvent:
            args = {DailyLevelDialogPage::Events, DailyLevelEventsType::Daily, nullptr};
            break;
        case LevelType::SpecialEvent:
            args = {DailyLevelDialogPage::EventLevels, DailyLevelEventsType::Special, nullptr};
            break;
        case LevelType::RecurringEvent:
            args = {DailyLevelDialogPage::EventLevels, DailyLevelEventsType::Recurring, nullptr};
            break;
        case LevelType::Adventure: {
            const SideMissions::ISideMission* mission = service ? service->GetSelectedMission() : nullptr;
            args = {DailyLevelDialogPage::SideMissionLevels, DailyLevelEventsType::Special, mission};
            // Not awaited yet, as the listener below needs the dialog on the stack. The wait also
            // ends when the promise settles, so a dialog that closes early does not keep it
            // looping.
            auto closed = dialog->DirectOpen(args);
            // The adventures' lessons start once the hub is up.
            while (dialogStack && !dialogStack->Top() && closed->IsPending()) co_await plat::NextFrame();
            if (dialogStack && metaTutorialController && closed->IsPending()) {
                if (plat::Ref<IDialog> top = dialogStack->Top()) {
                    // The flag is shared with the listener, so a second opening signal starts no
                    // second round of tutorials.
                    auto started = std::make_shared<bool>(false);
                    plat::Ref<IMetaTutorialController> tutorials = metaTutorialController.Get();
                    top->OnOpen().AddListener(this, [started, tutorials] {
                        if (*started) return;
                        *started = true;
                        tutorials->StartSideMissionTutorials();
                    });
                }
            }
            co_await closed;
            co_return;
        }
        default:
            co_return;
    }
    co_await dialog->DirectOpen(args);
}

}  // namespace Harrowdel
