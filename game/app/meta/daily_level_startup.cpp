#include "game/app/meta/daily_level_startup.h"

namespace Harrowdel {

plat::Routine DailyLevelStartup::DoMetaStart() {
    if (!metaRecorder || !dialog) co_return;
    const auto& results = metaRecorder->LevelResults();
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
        default:
            co_return;
    }
    co_await dialog->DirectOpen(args);
}

}  // namespace Harrowdel
