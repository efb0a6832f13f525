// The menu-button tutorials this edition runs: the fortune teller's, the quest widget's, the calendar's, the events
// entry's and the tournament entry's, taught at the exact progress at which they unlock, and the adventure entry's
// once one is open. The
// strip lays its entries out in one row, so nothing needs holding in place meanwhile.
#pragma once

#include "framework/backend/platform/integration.h"
#include "game/data/game_settings.h"
#include "game/meta/core/main_menu.h"
#include "game/quests/screens/quests_menu_ui.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/tournaments/screens/tournament_menu.h"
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

// The reward calendar's entry, at the progress at which the calendar opens.
class CalendarTutorialExecutor : public MetaButtonTutorialExecutor<ICalendarTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
};

// The events entry, at the progress at which the daily levels open.
class DailyLevelTutorialExecutor : public MetaButtonTutorialExecutor<IDailyLevelTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
};

// The adventure entry, the first time a start finds an adventure open, whatever the progress.
class SideMissionsButtonTutorialExecutor : public MetaButtonTutorialExecutor<ISideMissionsButtonTutorial> {
  public:
    plat::Inject<IMainMenuContents> menuContents;
    plat::InjectOptional<SideMissions::ISideMissionsService> sideMissions;

    ProgressRequirement RequireLevel() override { return {0, ProgressionMode::Normal}; }
    ::Harrowdel::RequireProgress RequireProgress() const override {
        return ::Harrowdel::RequireProgress(false, 0, ProgressionMode::Normal);
    }
    bool CanActivate() override;
    // The last of the entry's mission buttons that is open: a locked one would only say when it opens.
    plat::Ref<plat::Button> TutorialButton() override;
};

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

// The tournament entry, once tournaments unlock, while the day's tournament is open: the press that ends the lesson
// shows the rules before the lobby. A day that is closing or over, or no tournament at all, ends the lesson unseen.
class TournamentTutorialExecutor : public MetaButtonTutorialExecutor<ITournamentTutorial> {
  public:
    plat::InjectOptional<ITournamentMenuUI> tournamentMenu;

    ProgressRequirement RequireLevel() override;
    plat::Ref<plat::Button> TutorialButton() override;
    bool CanActivate() override { return GameSettings::Online && tournamentMenu.Get(); }

  protected:
    void Tutor() override;

  private:
    void OnPressed();
    plat::Ref<plat::Button> pressed_;
};

}  // namespace Harrowdel
