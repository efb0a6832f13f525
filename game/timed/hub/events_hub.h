// The events hub: the events list (today's or the next playable daily level and the day after it while today
// lasts) and, for the pressed row, its difficulty slots, where a slot starts the pre-level dialog. The menu's events
// entry opens it, and so does the meta start after a daily level.
#pragma once

#include <map>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_service.h"
#include "game/shop/currency/shop_menu.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/timed/daily/level/daily_level_run.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "game/timed/side_missions/level/side_mission_level_run.h"

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace Harrowdel {

enum class DailyLevelDialogPage { Events = 0, EventLevels = 1, SideMissions = 2, SideMissionLevels = 3 };
enum class DailyLevelEventsType { Special = 0, Recurring = 1, Daily = 2 };

struct DailyLevelDialogArgs {
    DailyLevelDialogPage page = DailyLevelDialogPage::Events;
    DailyLevelEventsType evtType = DailyLevelEventsType::Special;
    const SideMissions::ISideMission* mission = nullptr;
};

class IDailyLevelDialog : public virtual IDirectOpenDialog<DailyLevelDialogArgs> {};

// One row of the events list.
class DailyLevelEntry : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> timerTitle;
    plat::Ref<plat::Text> timeLeft;
    plat::Ref<Button2> playButton;
    plat::Ref<plat::GameObject> disableLayer;
    // An event's rules; none on the day rows.
    plat::Ref<Button2> infoButton;

    DailyLevelEventsType Type = DailyLevelEventsType::Daily;
    // An upcoming special event's row shows only in its last week before the start.
    bool ShownInLastWeekOnly = false;
    DayOfWeek Day = DayOfWeek::Monday;
    DailyLevelPlayable State = DailyLevelPlayable::No;

    // Follows the countdown's text; the completion runs the action. A row follows one countdown at a time.
    void Attach(plat::Ref<kestrel::util::ICounter> counter, std::function<void()> onComplete);
    void Detach();
    void OnTimeChanged(const std::string& text);
    // The title once its localiser has run.
    std::string LocalizedTitle() const;

  protected:
    void OnDestroy() override { Detach(); }

  private:
    plat::Ref<kestrel::util::ICounter> counter_;
    std::function<void()> onComplete_;
};

// One difficulty slot of a row.
class PlayDailyLevel : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Button2> playButton;
    plat::Ref<plat::Text> levelNum;
    plat::Ref<plat::Text> rewardAmount;
    plat::Ref<plat::Image> rewardIcon;
    plat::Ref<plat::Text> energyCost;
    plat::Ref<plat::GameObject> disableLayer;
    plat::Ref<plat::GameObject> completed;
    plat::Ref<plat::GameObject> difficulty11th;
    plat::Ref<plat::GameObject> specialFrame;
    // The reward's icon by kind: shards, gold, diamonds.
    std::vector<std::string> rewardSprites;

    void Populate(const DailyLevelSlot& slot, int number, int goldMin, int goldMax);
    void SetPlayable(bool playable);
};

// The lock text of a mission row for one progression mode; {0} is the requirement's level less one.
struct RequirementText {
    ProgressionMode type = ProgressionMode::Normal;
    std::string localizationKey;
};

// One adventure's row on the adventures page.
class SideMissionItem : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> title;
    plat::Ref<Button2> button;
    plat::Ref<plat::GameObject> lockLayer;
    plat::Ref<plat::Text> lockLabel;
    plat::Ref<plat::Text> status;
    std::vector<RequirementText> lockTexts;

    // A mission of the feature record, which lives for the whole run.
    const SideMissions::ISideMission* Mission = nullptr;

    void Init(const SideMissions::ISideMission& mission, const std::string& titleText, const std::string& statusText,
              std::function<void()> onClick);
    void Lock(const plat::Ref<ILang>& lang);
};

// A step row of an adventure: a level to play, a reward to collect, or a quest to claim before the chain goes on.
class SideMissionLevelItem : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Button2> button;
    plat::Ref<plat::GameObject> lockLayer;
    plat::Ref<plat::GameObject> levelRoot;
    plat::Ref<plat::GameObject> energyRoot;
    plat::Ref<plat::Text> energyCostLabel;
    plat::Ref<plat::Text> levelLabel;
    plat::Ref<plat::GameObject> completionTag;
    plat::Ref<plat::GameObject> rewardRoot;
    plat::Ref<plat::Text> wyrdlotsLabel;
    plat::Ref<plat::GameObject> wyrdlotsRoot;
    plat::Ref<plat::Text> xpLabel;

    bool IsUnlocked = false;
    const SideMissions::ISideMission* Mission = nullptr;
    // The row's place in the mission's expanded steps.
    int ProgressIndex = 0;

    void InitAsLevel(const std::string& levelText, int energyCost, bool open, bool completed,
                     std::function<void()> onClick);
    void InitAsReward(const SideMissions::MissionReward& reward, bool open, std::function<void()> onClick);
    // The condition's text in the level part, ticked once the quest is claimed; the row takes no taps.
    void InitAsUnlockCondition(const std::string& text, bool completed);
    void SetOpen(bool open);
};

class DailyLevelDialog : public DirectOpenDialog<DailyLevelDialogArgs>, public IDailyLevelDialog {
  public:
    // The pages by DailyLevelDialogPage; only the shown one is active.
    std::vector<plat::Ref<plat::GameObject>> pages;
    plat::Ref<plat::Transform> eventsContainer;
    plat::Ref<plat::Transform> levelsContainer;
    plat::Ref<plat::Text> levelsTitle;
    plat::Ref<Button2> backButton;
    // Inactive prototypes of a day row and of a slot badge.
    plat::Ref<DailyLevelEntry> dayRowProto;
    plat::Ref<PlayDailyLevel> slotProto;
    // The adventures' pages: the missions' rows and the chosen mission's steps, and the two tabs over the pages.
    plat::Ref<plat::Transform> missionsContainer;
    plat::Ref<plat::Transform> stepsContainer;
    plat::Ref<plat::Text> stepsTitle;
    plat::Ref<Button2> eventsTab;
    plat::Ref<Button2> adventuresTab;
    // The tabs' marks: the events tab shows while today's level waits, the adventures tab while a mission is new.
    plat::Ref<plat::GameObject> adventuresMark;
    // The tab labels' colours: the shown side's, then the other's.
    std::vector<glm::vec4> tabLabelColours;

    const DailyLevelDialogArgs& Args() const { return args_; }

  protected:
    void DoDirectOpen(DailyLevelDialogArgs args) override { args_ = args; }

  private:
    DailyLevelDialogArgs args_;
};

class DailyLevelDialogMediator : public DialogMediator<DailyLevelDialog> {
  public:
    plat::Inject<IDailyLevelService> DailyLevelService;
    plat::Inject<IDailyLevelBalancer> LevelBalancer;
    plat::Inject<IPrelevelDialog> PrelevelDialog;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<ISpecialEventService> SpecialEventService;
    plat::InjectOptional<IRecurringEventService> RecurringEventService;
    plat::InjectOptional<IRulesDialog> RulesDialog;
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> PlayerRecord;
    plat::InjectOptional<SideMissions::ISideMissionsService> SideMissionsService;
    plat::InjectOptional<SideMissions::ISideMissionLevelBalancer> MissionBalancer;
    plat::InjectOptional<IPlayerModificationController> PlayerController;
    plat::InjectOptional<IQuestService> QuestService;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    DailyLevelDialogPage Current() const { return current_; }
    void Select(DailyLevelDialogPage page);
    // The rows shown, top to bottom, and the slots of the selected row.
    const std::vector<plat::Ref<DailyLevelEntry>>& Rows() const { return rows_; }
    const std::vector<plat::Ref<PlayDailyLevel>>& Slots() const { return slots_; }
    const std::vector<plat::Ref<SideMissionItem>>& MissionRows() const { return missionRows_; }
    const std::vector<plat::Ref<SideMissionLevelItem>>& StepRows() const { return stepRows_; }

  protected:
    void OnBackButtonPressed() override;
    // Builds the rows again from the service's order.
    void SortEntries();

  private:
    void AddDayRows();
    // An event's row from its badge template, with its rules behind the info button; none without a template.
    plat::Ref<DailyLevelEntry> CreateEventRow(const kestrel::io::PrefabHandle<>& badge, bool infoShown,
                                              const std::string& rulesTitle, const std::vector<std::string>& rules);
    // Gives a row its state, countdown and press; an open row shows its slots when pressed.
    void InitRow(const plat::Ref<DailyLevelEntry>& row, DailyLevelPlayable state,
                 plat::Ref<kestrel::util::ICounter> counter);
    void ShowSlots(const plat::Ref<DailyLevelEntry>& row);
    void StartDailyLevel(const plat::Ref<PlayDailyLevel>& badge, int difficulty);
    void StartEventLevel(const plat::Ref<PlayDailyLevel>& badge, DailyLevelEventsType type, int difficulty);
    void OnDayChange();
    std::string DayTitle(DayOfWeek day) const;
    // The adventures' pages.
    void OnPageShown(DailyLevelDialogPage page, bool first);
    void FillMissions();
    void FillSteps(const SideMissions::ISideMission& mission);
    void CollectReward(const plat::Ref<SideMissionLevelItem>& row, SideMissions::MissionReward reward);
    void PlayMissionLevel(const SideMissions::ISideMission* mission, int levelIndex);
    void UpdateTabMarks();

    DailyLevelDialogPage current_ = DailyLevelDialogPage::Events;
    std::vector<plat::Ref<DailyLevelEntry>> rows_;
    std::vector<plat::Ref<PlayDailyLevel>> slots_;
    plat::Ref<DailyLevelEntry> selected_;
    plat::Tween dayChange_;
    // The events the rows show: the special event (running or next), the current and next recurring ones.
    plat::Ref<ISpecialEventFeature> specialEvent_;
    IRecurringEvent* recurringEvent_ = nullptr;
    std::vector<plat::Ref<SideMissionItem>> missionRows_;
    std::vector<plat::Ref<SideMissionLevelItem>> stepRows_;
    // Of the feature record, which lives for the whole run.
    const SideMissions::ISideMission* selectedMission_ = nullptr;
    bool firstPageChange_ = true;
    plat::Tween collecting_;
};

class DailyLevelDialogProxy : public DialogProxyOf<DailyLevelDialog, DailyLevelDialogArgs>, public IDailyLevelDialog {};

// A banner of the events entry's showcase: what it shows and how long it has left.
class EventsShowcaseBanner : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> eventName;
    plat::Ref<plat::Text> timerTitle;
    plat::Ref<plat::Text> remainingTime;

    void SetTimerTitle(const std::string& text);
    void SetRemainingTime(const std::string& text);
};

// The menu's events entry: a week's row of days with a hand pointing at today, and banners that take turns: the
// next playable daily level with its countdown, the week's event and the special event running. A tap opens the hub
// on the events list.
class EventsMenuUI : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Button2> button;
    plat::Ref<plat::RectTransform> hand;
    plat::Ref<plat::RectTransform> handShadow;
    float fingerAngleOffset = 0.0f;
    kestrel::util::Tween fingerTween;
    kestrel::util::Tween hideDay;
    kestrel::util::Tween showDay;
    // Monday to Sunday, the daily-level record's order; today's mark shows.
    std::vector<plat::Ref<plat::Image>> daySlots;
    plat::Ref<ShowcaseContainer> showcaseContainer;
    // In the same weekday order: the banner of each day's daily level.
    std::vector<kestrel::io::PrefabHandle<>> dailyShowcaseBannerPrefabs;

    void Init();
    // Marks today's slot, points the hand at it, and starts the showcase again with the next playable day's banner.
    void SetToday(int todayIndex, int nextPlayableIndex, const plat::Ref<kestrel::util::ICounter>& counter,
                  bool onCooldown, ILang* lang, kestrel::io::IResourceManager* resources);
    // A banner made from its template, following the countdown.
    void AddShowcaseBanner(const kestrel::io::PrefabHandle<>& banner, const plat::Ref<kestrel::util::ICounter>& counter,
                           kestrel::io::IResourceManager* resources);
    int BannerCount() const { return static_cast<int>(banners_.size()); }
    const std::vector<plat::Ref<EventsShowcaseBanner>>& Banners() const { return banners_; }

  private:
    plat::Ref<EventsShowcaseBanner> MakeBanner(const kestrel::io::PrefabHandle<>& banner,
                                               kestrel::io::IResourceManager* resources);
    void ClearBanners();

    std::vector<plat::Ref<EventsShowcaseBanner>> banners_;
};

class EventsMenuUIMediator : public ViewMediator<EventsMenuUI> {
  public:
    plat::InjectOptional<IDailyLevelDialog> EventDialog;
    plat::InjectOptional<IDailyLevelService> DailyLevelService;
    plat::InjectOptional<IRecurringEventService> RecurringEventService;
    plat::InjectOptional<ISpecialEventService> SpecialEventService;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<ILang> Lang;
    // The menu, over which a running special event plays its particles.
    plat::InjectOptional<IMetaUICanvas> MetaCanvas;

    void OnRegister() override;
    // Fills the week and the banners again from the services.
    void Refresh();

  protected:
    void OnDestroy() override;

  private:
    void Open();
    void OnUnlocked();
    void DropCounters();

    plat::Ref<kestrel::util::ICounter> counter;
    std::vector<plat::Ref<kestrel::util::ICounter>> eventCounters_;
    plat::Tween refresh_;
};

// One element's button of the menu's adventure entry: the mission's title and its levels won.
class AdventureButton : public kestrel::engine::EngineComponent {
  public:
    ElementType element = ElementType::Fire;
    plat::Ref<Button2> button;
    plat::Ref<plat::Text> status;
    plat::Ref<plat::Text> title;
    plat::Ref<plat::GameObject> lockLayer;
    plat::Ref<plat::GameObject> notification;

    bool Unlocked = false;

    void Initialize(const std::string& titleText, const std::string& statusText, bool unlocked, bool started,
                    std::function<void()> onClick);
};

// The menu's adventure entry: one button per element.
class AdventureMenuUI : public kestrel::engine::EngineComponent {
  public:
    std::vector<plat::Ref<AdventureButton>> buttons;
};

class AdventureMenuUIMediator : public ViewMediator<AdventureMenuUI> {
  public:
    plat::InjectOptional<IDailyLevelDialog> EventDialog;
    plat::InjectOptional<SideMissions::ISideMissionsService> SideMissionsService;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    // Writes every button from the missions; the hub calls it again when it closes.
    void Fill();
};

}  // namespace Harrowdel
