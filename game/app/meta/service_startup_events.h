// The start-up steps that bring services up to date without dialogs of their own.
#pragma once

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/engine/loading_overlay.h"
#include "game/app/bind_keys.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/meta_settings.h"
#include "game/guilds/guild_service.h"
#include "game/localization/lang.h"
#include "game/notifications/notification_scheduler.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/journal/journal_service.h"
#include "game/quests/quest_feature.h"
#include "game/quests/quest_service.h"
#include "game/social/social_service.h"

namespace Harrowdel {

// Waits for the social service; after 3 s of real time the loading overlay says the network is retrying.
class SocialStartup : public MetaStartupEvent {
  public:
    static constexpr float kOverlaySeconds = 3.0f;

    plat::Inject<ISocialService> socialService;
    // Kept for the guild's own start-up, which follows; this event asks nothing of it.
    plat::Inject<IGuildService> guildService;
    plat::Inject<ILoadingOverlay> loadingOverlay;
    plat::Inject<ILang> lang;

    // Records the player's activity once per visit, as soon as the profile exists.
    void OnPlayerProfileDispatched(const ProfileRef& profile);

  protected:
    plat::Routine DoMetaStart() override;
};

// Days from one date to another, fractions kept; counted in ticks, so the year-1 "never" date does not overflow.
double DaysBetween(plat::DateTime from, plat::DateTime to);

// Moves end-of-level issue lines into the record, sends the user segments at most once a day and counts the
// retention day; the changed fields travel with the record's next save.
class AnalyticsStartup : public MetaStartupEvent {
  public:
    plat::Inject<IRunewardEngineAnalytics> Analytics;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    // Absent only where the scene is built without the live features (the content check).
    plat::InjectOptional<IMetaSettings> MetaSettings;
    plat::Inject<ILocalDeviceData> LocalDeviceData;

    // No activity date on a player who already has progress: a record from before the days were counted.
    bool DoNotTrackRetentionDays() const;
    void ReportLevelEndIssues();

  protected:
    plat::Routine DoMetaStart() override;

  private:
    void SendUserSegments(Harrowdel::Player& record, plat::DateTime now);
    static void CountRetentionDay(Harrowdel::Player& record, plat::DateTime now, bool doNotTrack);
};

// Registers local notifications once the player's progress has reached the notification feature's level.
class NotificationsStartup : public MetaStartupEvent {
  public:
    plat::Inject<INotificationScheduler> notificationScheduler;

  protected:
    plat::Routine DoMetaStart() override;
};

// Refreshes the quests once the quest service is ready, then hands over the daily-level progress that a level end
// could not store; a failure is logged and the start-up goes on.
class QuestStartup : public MetaStartupEvent {
  public:
    plat::Inject<IQuestService> questService;
    plat::Inject<plat::Promise<plat::Ref<IQuestFeature>>> questFeature;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> player;
    plat::InjectOptional<plat::Promise<>> startPromise{BindKeys::Start};

  protected:
    plat::Routine DoMetaStart() override;
};

// Brings the journal's found pages up to the player's progress on the map and to the story pages that claimed quest
// steps gave, at every entry to the map.
class JournalStartup : public MetaStartupEvent {
  public:
    plat::Inject<IJournalService> journalService;
    plat::Inject<IQuestService> questService;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
