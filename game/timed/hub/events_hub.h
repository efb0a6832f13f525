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
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/timed/daily/level/daily_level_run.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace Harrowdel {

namespace SideMissions {
class ISideMission;
}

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
    // TODO(side missions): the side-missions tab and its two pages.

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    DailyLevelDialogPage Current() const { return current_; }
    void Select(DailyLevelDialogPage page);
    // The rows shown, top to bottom, and the slots of the selected row.
    const std::vector<plat::Ref<DailyLevelEntry>>& Rows() const { return rows_; }
    const std::vector<plat::Ref<PlayDailyLevel>>& Slots() const { return slots_; }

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

    DailyLevelDialogPage current_ = DailyLevelDialogPage::Events;
    std::vector<plat::Ref<DailyLevelEntry>> rows_;
    std::vector<plat::Ref<PlayDailyLevel>> slots_;
    plat::Ref<DailyLevelEntry> selected_;
    plat::Tween dayChange_;
    // The events the rows show: the special event (running or next), the current and next recurring ones.
    plat::Ref<ISpecialEventFeature> specialEvent_;
    IRecurringEvent* recurringEvent_ = nullptr;
};

class DailyLevelDialogProxy : public DialogProxyOf<DailyLevelDialog, DailyLevelDialogArgs>, public IDailyLevelDialog {};

// The menu's events entry: opens the hub on the events list.
class EventsMenuUI : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Button2> button;
};

class EventsMenuUIMediator : public ViewMediator<EventsMenuUI> {
  public:
    plat::InjectOptional<IDailyLevelDialog> EventDialog;

    void OnRegister() override;

  private:
    void Open();
};

}  // namespace Harrowdel
