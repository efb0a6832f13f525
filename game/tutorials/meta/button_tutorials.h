// The menu-button tutorials this edition runs: the fortune teller's and the quest widget's, taught at the exact
// progress at which they unlock. The strip lays its entries out in one row, so nothing needs holding in place
// meanwhile.
#pragma once

#include "framework/backend/platform/integration.h"
#include "game/meta/core/main_menu.h"
#include "game/quests/screens/quests_menu_ui.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

class FortuneTellerTutorialExecutor : public MetaButtonTutorialExecutor<IFortuneTellerTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
};

// The quest widget, once quests unlock: the hand on the claim button of the row the widget shows as the lesson
// starts, and the widget's way into the quest dialog closed until it is pressed.
class QuestTutorialExecutor : public MetaButtonTutorialExecutor<IQuestTutorial> {
  public:
    plat::InjectOptional<IQuestsMenuUI> questsMenu;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
    bool CanActivate() override { return questsMenu.Get() != nullptr; }
    plat::Transform* ScrollToObject() override;
    plat::GameObject* HighlightObject() override;
    plat::GameObject* HandTarget() override;
    void Complete() override;

  protected:
    plat::Routine DoActivate() override;

  private:
    plat::Ref<plat::Button> claimButton_;
};

// TODO(events): CalendarTutorialExecutor on the calendar's menu button (ICalendarButton, CalendarLevel).
// TODO(events): DailyLevelTutorialExecutor on the events menu button (IEventsMenuUI, DailyLevelLevel).
// The guild's menu entry, once guilds unlock. Only where the full guild services run: the edition's entry stays
// locked and takes no taps, so there is nothing to point at.
class GuildWidgetTutorialExecutor : public MetaButtonTutorialExecutor<IGuildWidgetTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;
    plat::InjectOptional<kestrel::integration::IIntegration> integration;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
    bool CanActivate() override { return integration.Get() && integration->FullGuildServices(); }
};

}  // namespace Harrowdel
