// The start-up steps that open dialogs while the meta scene starts; waits on dialogs the player reads are not
// tracked.
#pragma once

#include "game/app/bind_keys.h"
#include "game/app/meta/meta_context.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/rate_dialog.h"
#include "game/dialogs/version_notice_dialog.h"
#include "game/shop/boosters/boosters.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "game/timed/calendar/calendar_service.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"

namespace Harrowdel {

// Asks for a rating at the authored progress values; never in this edition, whose store takes no ratings.
class RatingStartup : public MetaStartupEvent {
  public:
    plat::Inject<IRateDialog> rateDialog;
    plat::InjectOptional<IMetaSettings> metaSettings;
    // Read only where an edition asks for ratings.
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;

  protected:
    plat::Routine DoMetaStart() override;
};

// Opens the reward calendar when today's reward can be taken, past the calendar's level; while no booster runs it
// offers the booster with it, at most once every few days.
class CalendarRewardStartup : public MetaStartupEvent {
  public:
    plat::Inject<ICalendarDialog> calendarDialog;
    plat::Inject<ICalendarService> calendarService;
    plat::Inject<IBoosterService> boosterService;
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    plat::InjectOptional<plat::Promise<>> startPromise{BindKeys::Start};

  protected:
    plat::Routine DoMetaStart() override;
};

// Whether the booster is offered with the calendar: a whole number of days, the fraction cut off, since the last
// offer, at least the cooldown.
bool CalendarBoosterOfferDue(kestrel::util::DateTime lastPopup, kestrel::util::DateTime now, int cooldownDays);

// Shows the prize of a finished tournament part that waits, then tells the tournament menu the start-up passed it.
class TournamentRewardStartup : public MetaStartupEvent {
  public:
    plat::Inject<ITournamentService> tournamentService;
    plat::Inject<ITournamentRewardDialog> rewardDialog;
    plat::Inject<TournamentRewardStartupSignal> startupSignal;
    plat::InjectOptional<plat::Promise<>> startPromise{BindKeys::Start};

  protected:
    plat::Routine DoMetaStart() override;
};

// Greets a player whose record was last read by an older client with the notice of the running version, once.
class VersionNoticeStartup : public MetaStartupEvent {
  public:
    plat::Inject<IVersionNoticeDialog> noticeDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    plat::InjectOptional<ILang> lang;
    plat::InjectOptional<plat::Promise<>> startPromise{BindKeys::Start};

  protected:
    plat::Routine DoMetaStart() override;
};

// The step after a titan fight: it gives the scene one frame and opens nothing, so no titan chest is offered here.
class TitanFightStartup : public MetaStartupEvent {
  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
