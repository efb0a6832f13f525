// The menu-button tutorials this edition runs: the fortune teller's, taught at the exact progress at which it
// unlocks. The strip lays its entries out in one row, so nothing needs holding in place meanwhile.
#pragma once

#include "game/meta/core/main_menu.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

class FortuneTellerTutorialExecutor : public MetaButtonTutorialExecutor<IFortuneTellerTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
};

// TODO(events): CalendarTutorialExecutor on the calendar's menu button (ICalendarButton, CalendarLevel).
// TODO(events): DailyLevelTutorialExecutor on the events menu button (IEventsMenuUI, DailyLevelLevel).
// TODO(guilds): GuildWidgetTutorialExecutor on the guild menu button (GuildMenuUi, GuildLevel).

}  // namespace Harrowdel
