/*
 * Runs the events dialog and the menu entry that opens it. The dialog's mediator builds rows for
 * the special, recurring and daily events; a tap on a row fills the slots page, and a tap on a
 * slot records the level's parameters and opens the prelevel dialog. Each row's countdown, when it
 * ends, has the whole list rebuilt through OnDayChange. The menu's mediator waits for the unlock
 * and its services, then sets the day's picture and the showcase banners, and refreshes them when
 * the daily countdown ends.
 */
#include "game/timed/hub/events_hub.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "game/timed/events/level/event_level_run.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DailyLevelEntry, kestrel::engine::EngineComponent, title, timerTitle, timeLeft, playButton, disableLayer,
              infoButton);
PLAT_REGISTER(PlayDailyLevel, kestrel::engine::EngineComponent, playButton, levelNum, rewardAmount, rewardIcon,
              energyCost, disableLayer, completed, difficulty11th, specialFrame, rewardSprites);
PLAT_REGISTER(DailyLevelDialog, Dialog, pages, eventsContainer, levelsContainer, levelsTitle, backButton, dayRowProto,
              slotProto, missionsContainer, stepsContainer, stepsTitle, eventsTab, adventuresTab, adventuresMark,
              tabLabelColours);
PLAT_REGISTER(EventsMenuUI, kestrel::engine::EngineComponent, button, hand, handShadow, fingerAngleOffset, fingerTween,
              hideDay, showDay, daySlots, showcaseContainer, dailyShowcaseBannerPrefabs);
PLAT_REGISTER(EventsShowcaseBanner, kestrel::engine::EngineComponent, eventName, timerTitle, remainingTime);

namespace {

// References to a view's parts may be unset, and this helper and the next pass over such a part.
void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// A row has at most one countdown, so the former one is let go before the new one is taken. With a
// null counter the row does not tick and onComplete is not run.
void DailyLevelEntry::Attach(plat::Ref<kestrel::util::ICounter> counter, std::function<void()> onComplete) {
    Detach();
    counter_ = std::move(counter);
    onComplete_ = std::move(onComplete);
    if (!counter_) return;
    counter_->OnRemainingTimeChanged(this, &DailyLevelEntry::OnTimeChanged);
    counter_->OnComplete(this, [this] {
        // The countdown is done with this row; the action may rebuild the rows.
        counter_ = nullptr;
        // Run from a local copy, because a rebuild may destroy this row, and onComplete_ with it,
        // while the action is still running. As counter_ is already null, a Detach in the meantime
        // has nothing to cancel.
        if (auto action = onComplete_) action();
    });
}

// A second call does nothing, as counter_ is null by then; SortEntries can therefore detach a row
// whose countdown has already ended.
void DailyLevelEntry::Detach() {
    if (counter_) {
        counter_->RemoveTimeChanged(this, &DailyLevelEntry::OnTimeChanged);
        counter_->Cancel(false);
    }
    counter_ = nullptr;
}

void DailyLevelEntry::OnTimeChanged(const std::string& text) {
    SetText(timeLeft, text);
    if (ShownInLastWeekOnly && counter_) {
        constexpr int kWeek = 7 * 24 * 3600;
        // The row shows once less than a week is left: at 604800 seconds it is still hidden, at
        // 604799 it appears.
        const bool shown = counter_->RemainingSeconds() < kWeek;
        if (GameObject().ActiveSelf() != shown) GameObject().SetActive(shown);
    }
}

std::string DailyLevelEntry::LocalizedTitle() const {
    return title ? title->Content() : std::string();
}

// The number counts from 1, since ShowSlots passes its index plus 1. The gold range comes from the
// caller, which may have had it worked out by the daily service; another kind of reward shows the
// slot's own range.
void PlayDailyLevel::Populate(const DailyLevelSlot& slot, int number, int goldMin, int goldMax) {
    SetText(energyCost, std::to_string(slot.EnergyCost()));
    // The eleventh slot shows its own mark and frame in place of a number.
    const bool eleventh = number == 11;
    SetText(levelNum, eleventh ? std::string() : std::to_string(number));
    SetShown(difficulty11th, eleventh);
    SetShown(specialFrame, eleventh);
    const bool gold = slot.RewardType() == DailyLevelReward::Gold;
    const int min = gold ? goldMin : slot.MinReward();
    const int max = gold ? goldMax : slot.MaxReward();
    // Equal ends still print as a range, so 5 and 5 give "5-5"; a minimum above the maximum clears
    // the text.
    SetText(rewardAmount, min <= max ? fmt::format("{0}-{1}", min, max) : std::string());
    // The reward type's number is the index into rewardSprites, so that list has to follow the
    // order of the enum. A type beyond the end of the list leaves the icon as it is.
    const auto kind = static_cast<std::size_t>(slot.RewardType());
    if (rewardIcon && kind < rewardSprites.size()) SetSpriteByName(*rewardIcon, rewardSprites[kind]);
}

void PlayDailyLevel::SetPlayable(bool playable) {
    if (playButton) playButton->SetInteractable(playable);
    SetShown(disableLayer, !playable);
}

void DailyLevelDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (view->backButton) {
        // Former listeners go first, so that one tap runs OnBackButtonPressed alone.
        view->backButton->onClick.RemoveAllListeners();
        view->backButton->onClick.AddListener(this, [this] { OnBackButtonPressed(); });
    }
    if (view->eventsTab) view->eventsTab->onClick.AddListener(this, [this] { Select(DailyLevelDialogPage::Events); });
    if (view->adventuresTab)
        view->adventuresTab->onClick.AddListener(this, [this] { Select(DailyLevelDialogPage::SideMissions); });
}

// The returned promise resolves when the services have settled, the page is chosen and the base
// class's opening has finished. A reshow keeps the rows and the page as they were and follows the
// base class alone.
plat::Ref<plat::Promise<>> DailyLevelDialogMediator::OnPreOpen(bool reshow) {
    auto base = DialogMediator::OnPreOpen(reshow);
    if (reshow) return base;
    auto done = plat::MakePromise<>();
    // The rows wait for the events as for the days; a failed service leaves its rows out.
    std::vector<plat::Ref<plat::Promise<>>> ready{DailyLevelService->Ready()};
    if (SpecialEventService) ready.push_back(SpecialEventService->Ready());
    if (RecurringEventService) ready.push_back(RecurringEventService->Ready());
    if (SideMissionsService) ready.push_back(SideMissionsService->Ready());
    // Counts the services still outstanding. With all four present it goes from 4 to 0, one step
    // for each that resolves or fails; the daily service is in the list in any case, so the count
    // starts at 1 or more.
    auto settled = std::make_shared<std::size_t>(ready.size());
    auto all = plat::MakePromise<>();
    for (const auto& promise : ready)
        promise->Finally(all.Get(), [all, settled] {
            if (--*settled == 0 && all->IsPending()) all->Resolve();
        });
    all->Finally(this, [this, done, base] {
        const DailyLevelDialogArgs& args = view->Args();
        SortEntries();
        // Each opening lists the missions afresh and takes its mission from the arguments once.
        for (const auto& row : missionRows_) row->GameObject().Destroy();
        missionRows_.clear();
        for (const auto& row : stepRows_) row->GameObject().Destroy();
        stepRows_.clear();
        firstPageChange_ = true;
        // The events page is chosen first whatever the arguments ask for, so the dialog rests on
        // it when the wanted row is missing or cannot be played.
        Select(DailyLevelDialogPage::Events);
        // The mission decides between the two pages: with one its levels open, without one the
        // list of missions does, whichever of the two was asked for.
        if (args.page == DailyLevelDialogPage::SideMissions || args.page == DailyLevelDialogPage::SideMissionLevels)
            Select(args.mission ? DailyLevelDialogPage::SideMissionLevels : DailyLevelDialogPage::SideMissions);
        if (args.page == DailyLevelDialogPage::EventLevels) {
            for (const auto& row : rows_) {
                // Two rows can be of the recurring type. Next week's has its button off, so this
                // test passes over it and finds the current one.
                if (row->Type != args.evtType || !row->playButton || !row->playButton->Interactable()) continue;
                ShowSlots(row);
                Select(DailyLevelDialogPage::EventLevels);
                break;
            }
        }
        // Finally and not Then, so that a base opening that fails still lets the caller of this
        // one go on.
        base->Finally(done.Get(), [done] {
            if (done->IsPending()) done->Resolve();
        });
    });
    return done;
}

// Shows one page and brings the tabs, their colours and the back button into line with it. It does
// not fill the slots page, so ShowSlots has to run before EventLevels is selected.
void DailyLevelDialogMediator::Select(DailyLevelDialogPage page) {
    current_ = page;
    const bool adventures =
        page == DailyLevelDialogPage::SideMissions || page == DailyLevelDialogPage::SideMissionLevels;
    // True for the first adventures page after an opening. An events page leaves firstPageChange_
    // set, so the Select of the events page in OnPreOpen does not use it up.
    const bool first = adventures && firstPageChange_;
    if (adventures) firstPageChange_ = false;
    OnPageShown(page, first);
    // A page's number in the enum is its index in the view's list, so the two have to keep the
    // same order.
    for (std::size_t i = 0; i < view->pages.size(); ++i)
        SetShown(view->pages[i], static_cast<int>(i) == static_cast<int>(page));
    // The tab of the shown side is the lit one.
    if (view->eventsTab) view->eventsTab->SetInteractable(adventures);
    // On a mission's levels the adventures tab still takes a tap: it leads back to the list of
    // missions, where the back button is hidden.
    if (view->adventuresTab)
        view->adventuresTab->SetInteractable(!adventures || page == DailyLevelDialogPage::SideMissionLevels);
    // Both colours are needed, index 0 for a lit tab and 1 for one that can be tapped; with fewer
    // the labels keep the colour they have.
    if (view->tabLabelColours.size() >= 2) {
        // A lit tab (one that takes no tap) wears the first colour.
        auto colour = [this](const plat::Ref<Button2>& tab) {
            if (!tab) return;
            if (plat::Ref<plat::Text> label = tab->GameObject().GetComponentInChildren<plat::Text>())
                label->SetColour(view->tabLabelColours[tab->Interactable() ? 1 : 0]);
        };
        // The colour is read off the tab's interactable state, so this has to come after both tabs
        // were set above.
        colour(view->eventsTab);
        colour(view->adventuresTab);
    }
    UpdateTabMarks();
    // The way back is only from a row's slots.
    if (view->backButton) view->backButton->GameObject().SetActive(page == DailyLevelDialogPage::EventLevels);
}

// From a slots page the way leads back to the rows; from any other page the dialog closes.
void DailyLevelDialogMediator::OnBackButtonPressed() {
    if (current_ == DailyLevelDialogPage::EventLevels) {
        Select(DailyLevelDialogPage::Events);
        return;
    }
    Close();
}

std::string DailyLevelDialogMediator::DayTitle(DayOfWeek day) const {
    if (!Lang) return DayName(day);
    return Lang->Get(std::string("DailyLevel") + DayName(day));
}

// Rebuilds the rows from what the services say now, both for an opening and after a countdown has
// ended. The order of creation matters, since the rows are added to the same container one after
// another.
void DailyLevelDialogMediator::SortEntries() {
    for (const auto& row : rows_) {
        // The countdown is given up before the object goes, so that no tick reaches a destroyed
        // row.
        row->Detach();
        row->GameObject().Destroy();
    }
    rows_.clear();
    if (!view->dayRowProto || !view->eventsContainer) return;
    // The special event first, running or coming, then the week's event, the days, and next week's event last.
    specialEvent_ = nullptr;
    // Both events are set again only together with their row, and ShowSlots and StartEventLevel do
    // nothing for an event that is null.
    recurringEvent_ = nullptr;
    if (SpecialEventService && SpecialEventService->Ready()->IsResolved()) {
        plat::Ref<ISpecialEventFeature> active = SpecialEventService->ActiveEvent();
        plat::Ref<ISpecialEventFeature> special = active ? active : SpecialEventService->NextEvent();
        if (special) {
            if (plat::Ref<DailyLevelEntry> row = CreateEventRow(special->BadgePrefabHandle(), bool(active),
                                                                special->RulesTitle(), special->Rules())) {
                specialEvent_ = special;
                row->Type = DailyLevelEventsType::Special;
                // Set before InitRow attaches the countdown, so that the first tick can already
                // hide a row that is more than a week early.
                row->ShownInLastWeekOnly = !active;
                // An event that is over has no countdown: its row simply shows none.
                InitRow(row, active ? DailyLevelPlayable::Yes : DailyLevelPlayable::No,
                        SpecialEventService->GetEventCounter(*special));
            }
        }
    }
    const bool recurring = RecurringEventService && RecurringEventService->Ready()->IsResolved();
    IRecurringEvent* current = recurring ? RecurringEventService->Current() : nullptr;
    if (current) {
        if (plat::Ref<DailyLevelEntry> row =
                CreateEventRow(current->BadgePrefabHandle(), true, current->RulesTitle(), current->Rules())) {
            recurringEvent_ = current;
            row->Type = DailyLevelEventsType::Recurring;
            InitRow(row, DailyLevelPlayable::Yes, RecurringEventService->GetEventCounter());
        }
    }
    AddDayRows();
    // Asked for only beside a current event, whose countdown this row shares. In a rotation of one
    // event, the same event appears here once more.
    if (IRecurringEvent* next = current ? RecurringEventService->Next() : nullptr) {
        if (plat::Ref<DailyLevelEntry> row =
                CreateEventRow(next->BadgePrefabHandle(), false, next->RulesTitle(), next->Rules())) {
            row->Type = DailyLevelEventsType::Recurring;
            // Comes when this week's ends; nothing to play yet.
            InitRow(row, DailyLevelPlayable::No, RecurringEventService->GetEventCounter());
        }
    }
}

// An event's row comes from the event's own badge prefab and not from dayRowProto, so the row
// component has to be looked up in the copy. Without a resource manager, a badge path or that
// component the result is null, and the caller leaves the row out.
plat::Ref<DailyLevelEntry> DailyLevelDialogMediator::CreateEventRow(const kestrel::io::PrefabHandle<>& badge,
                                                                    bool infoShown, const std::string& rulesTitle,
                                                                    const std::vector<std::string>& rules) {
    if (!ResourceManager || badge.Empty()) return {};
    kestrel::io::PrefabHandle<> loaded = ResourceManager->LoadPrefab(badge.Path());
    plat::Ref<plat::GameObject> copy = loaded.Get(true, view->eventsContainer.Get());
    plat::Ref<DailyLevelEntry> row = copy ? copy->GetComponent<DailyLevelEntry>() : nullptr;
    if (!row) {
        // The copy already sits in the container, so it has to go when it is of no use as a row.
        if (copy) copy->Destroy();
        kestrel::debug::Log::Error(fmt::format("[DailyLevelDialog] {} holds no event row.", badge.Path()));
        return {};
    }
    copy->SetActive(true);
    if (row->infoButton) {
        row->infoButton->GameObject().SetActive(infoShown);
        row->infoButton->onClick.RemoveAllListeners();
        RulesDialogArgs args{rulesTitle, rules, true, std::nullopt};
        // The listener holds its own copy of the rules, since the strings passed in by reference
        // need not outlive this call.
        row->infoButton->onClick.AddListener(this, [this, args] {
            if (RulesDialog) RulesDialog->DirectOpen(args);
        });
    }
    return row;
}

// The last step for each kind of row. A row opens its slots in the states Yes and NotPlayedToday;
// one on cooldown takes no tap but is not covered, while No also gets the disable layer.
void DailyLevelDialogMediator::InitRow(const plat::Ref<DailyLevelEntry>& row, DailyLevelPlayable state,
                                       plat::Ref<kestrel::util::ICounter> counter) {
    row->State = state;
    const bool open = state == DailyLevelPlayable::Yes || state == DailyLevelPlayable::NotPlayedToday;
    SetShown(row->disableLayer, state == DailyLevelPlayable::No);
    if (Lang) {
        // The label says what the countdown runs to: the end of a rest on cooldown, the start for
        // a row that is not playable yet, and the end for the others.
        const char* key = state == DailyLevelPlayable::OnCooldown ? "AvailableIn"
                          : state != DailyLevelPlayable::No       ? "EndsIn"
                                                                  : "StartsIn";
        SetText(row->timerTitle, Lang->Get(key));
    }
    // Tested before the next line moves the counter away, after which it could no longer be told
    // apart from a missing one.
    if (!counter) SetText(row->timeLeft, std::string());
    // The whole list is rebuilt and not just this row, because the end of one entry can change
    // which others are shown or playable.
    row->Attach(std::move(counter), [this] { OnDayChange(); });
    if (row->playButton) {
        row->playButton->SetInteractable(open);
        row->playButton->onClick.RemoveAllListeners();
        if (open)
            row->playButton->onClick.AddListener(this, [this, row] {
                ShowSlots(row);
                Select(DailyLevelDialogPage::EventLevels);
            });
    }
    // The row joins the list here, which is how OnPreOpen finds it and how SortEntries later
    // detaches and destroys it.
    rows_.push_back(row);
}

void DailyLevelDialogMediator::AddDayRows() {
    const std::vector<IDailyLevel*> sorted = DailyLevelService->SortedLevels();
    const bool todayAvailable = DailyLevelService->TodayAvailable();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // The first of the sorted levels gets a row, and the second joins it while today's level
        // is available, so there are one or two day rows and not one for each day of the week.
        if (!(i == 0 || (i == 1 && todayAvailable))) continue;
        IDailyLevel* level = sorted[i];
        plat::Ref<DailyLevelEntry> row = view->dayRowProto->GameObject().Clone<DailyLevelEntry>(
            {.parent = view->eventsContainer.Get(), .name = std::string("Day") + DayName(level->GetDayOfWeek())});
        row->GameObject().SetActive(true);
        row->Type = DailyLevelEventsType::Daily;
        row->Day = level->GetDayOfWeek();
        SetText(row->title, DayTitle(row->Day));
        InitRow(row, level->Playable(), DailyLevelService->RegisterCounter(*level));
    }
}

// Fills the slots page for one row. The three types differ in where the title, the progress and
// the slots come from, and the badges are then made alike. The old badges go first, so an early
// return leaves the page empty and not with another row's slots.
void DailyLevelDialogMediator::ShowSlots(const plat::Ref<DailyLevelEntry>& row) {
    for (const auto& badge : slots_) badge->GameObject().Destroy();
    slots_.clear();
    // Kept for StartEventLevel, which takes the level's title from this row.
    selected_ = row;
    if (!view->slotProto || !view->levelsContainer) return;
    const std::vector<DailyLevelSlot>* slots = nullptr;
    // Stays null for an event's row, and so decides further down whether the daily service is
    // asked for the gold range.
    IDailyLevel* level = nullptr;
    int progress = 0;
    switch (row->Type) {
        case DailyLevelEventsType::Daily:
            level = DailyLevelService->DailyLevelFeature()->GetLevel(row->Day);
            if (!level) return;
            SetText(view->levelsTitle, DayTitle(row->Day));
            progress = DailyLevelService->GetProgress(*level);
            slots = &level->Slots();
            break;
        case DailyLevelEventsType::Special:
            if (!specialEvent_ || !SpecialEventService) return;
            SetText(view->levelsTitle, row->LocalizedTitle());
            progress = SpecialEventService->GetProgress(specialEvent_->ShortId());
            slots = &specialEvent_->EventConfig()->Slots();
            break;
        case DailyLevelEventsType::Recurring:
            if (!recurringEvent_ || !RecurringEventService) return;
            SetText(view->levelsTitle, row->LocalizedTitle());
            progress = RecurringEventService->Progression();
            slots = &recurringEvent_->EventConfig()->Slots();
            break;
    }
    const DailyLevelEventsType type = row->Type;
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const int index = static_cast<int>(i);
        const DailyLevelSlot& slot = (*slots)[i];
        plat::Ref<PlayDailyLevel> badge = view->slotProto->GameObject().Clone<PlayDailyLevel>(
            {.parent = view->levelsContainer.Get(), .name = fmt::format("Slot{}", index + 1)});
        badge->GameObject().SetActive(true);
        int min = slot.MinReward();
        int max = slot.MaxReward();
        if (level) DailyLevelService->GetGoldReward(slot, *level, min, max);
        badge->Populate(slot, index + 1, min, max);
        // The progress is the number of difficulties completed in order. With a progress of 2,
        // slots 0 and 1 are marked completed, slots 0 to 2 can be played and slot 3 onward is
        // locked; a completed slot may be played again.
        SetShown(badge->completed, index < progress);
        badge->SetPlayable(progress >= index);
        if (badge->playButton) {
            badge->playButton->onClick.RemoveAllListeners();
            if (type == DailyLevelEventsType::Daily)
                badge->playButton->onClick.AddListener(this, [this, badge, index] { StartDailyLevel(badge, index); });
            else
                badge->playButton->onClick.AddListener(
                    this, [this, badge, type, index] { StartEventLevel(badge, type, index); });
        }
        slots_.push_back(badge);
    }
}

void DailyLevelDialogMediator::StartDailyLevel(const plat::Ref<PlayDailyLevel>& badge, int difficulty) {
    // Asked for anew and not taken from the open row, since the day may have changed while the
    // slots were on screen. The difficulty is then checked against the slots of the day that is
    // found.
    IDailyLevel* today = DailyLevelService->Today();
    if (!today || difficulty >= static_cast<int>(today->Slots().size())) return;
    const DailyLevelSlot slot = today->GetSlot(difficulty);
    plat::Ref<LevelMeta> level = DailyLevelService->GetLevel();
    if (!level) {
        kestrel::debug::Log::Warning("[DailyLevelDialog] No completed level to play the daily level on.");
        return;
    }
    // Off until the prelevel dialog has finished, so that a second tap does not open it twice.
    if (badge->playButton) badge->playButton->SetInteractable(false);
    LevelBalancer->SetForceMultiplier(slot.ForceMultiplier());
    // StartEventLevel may have switched this on for an earlier level, so it is set at each start
    // and not only when it is needed.
    LevelBalancer->SetNormalized(false);
    // A slot with a relative team force above 0 favours no element; at 0 or below the day's
    // element is favoured, both in the team's positioner and in the bonus handed to the prelevel
    // dialog.
    const ElementType favoured = slot.TeamRelativeForce() <= 0.0f ? today->FortunesFavor() : ElementType::NoElement;
    const std::string title = DayTitle(today->GetDayOfWeek());
    plat::Ref<IDailyLevelService> service = DailyLevelService.Get();
    const int number = level->SagaMapNumber();
    // Start is called from this function and not here, so opening the prelevel dialog does not by
    // itself start the day's level. The function holds the service and the numbers by value
    // instead of this mediator, and so does not need the dialog to live on.
    StartLevelFunction onStart = [service, number, difficulty](plat::Ref<ILevelStrength>, int) {
        service->Start(number, difficulty);
        return false;
    };
    PrelevelOptions options(title, level, plat::New<DailyLevelDicePositioner>(favoured), LevelBalancer.Get(),
                            LevelType::DailyEvent, ResourceSink::PLAYDAILYLEVEL, PlayCost(slot.EnergyCost(), 0),
                            onStart, -1, true, std::make_shared<DailyLevelFortunesFavor>(favoured),
                            slot.TeamRelativeForce());
    plat::Ref<IDailyLevelFeature> feature = service->DailyLevelFeature();
    plat::Ref<ILevelChallenge> challenge = plat::Cast<ILevelChallenge>(feature);
    auto parameters = plat::New<DailyLevelParameters>(title, difficulty, challenge, today, slot,
                                                      service->GetRewardDice(), service->Now());
    MetaRecorder->SelectLevel(LevelType::DailyEvent, level, parameters, slot.EnergyCost(), nullptr);
    // The slots may have been rebuilt by the time this runs, so the badge and its button are
    // tested again before the button is switched on.
    PrelevelDialog->DirectOpen(options)->Finally(this, [badge] {
        if (badge && badge->playButton) badge->playButton->SetInteractable(true);
    });
}

// The counterpart of StartDailyLevel for both kinds of event. They differ in the parameters, the
// team's positioner and the dice level, and share the rest. The level played comes from the
// event's own episode and not from the daily service.
void DailyLevelDialogMediator::StartEventLevel(const plat::Ref<PlayDailyLevel>& badge, DailyLevelEventsType type,
                                               int difficulty) {
    // What the row showed may have ended since: the row list is rebuilt then, and nothing starts.
    const bool special = type == DailyLevelEventsType::Special;
    if (special ? !specialEvent_ : !recurringEvent_) return;
    IDailyLevel* config = special ? specialEvent_->EventConfig() : recurringEvent_->EventConfig();
    plat::Ref<IEpisode> episode = special ? specialEvent_->Episode() : recurringEvent_->Episode();
    if (!config || !episode || difficulty >= static_cast<int>(config->Slots().size())) return;
    const std::vector<plat::Ref<LevelMeta>> levels = episode->Levels();
    if (levels.empty()) return;
    const DailyLevelSlot slot = config->GetSlot(difficulty);
    const std::string title = selected_ ? selected_->LocalizedTitle() : std::string();
    plat::Ref<ILevelChallenge> challenge = plat::Cast<ILevelChallenge>(DailyLevelService->DailyLevelFeature());
    plat::Ref<ILevelParameters> parameters;
    plat::Ref<IDicePositioner> positioner;
    int normalized = 0;
    if (special) {
        parameters = plat::New<SpecialEventLevelParameters>(specialEvent_, title, difficulty, challenge, config, slot);
        positioner = plat::New<SpecialEventDicePositioner>();
        normalized = specialEvent_->NormalizedDiceLevel();
    } else {
        parameters =
            plat::New<RecurringEventLevelParameters>(recurringEvent_, title, difficulty, challenge, config, slot);
        positioner = plat::New<RecurringEventDicePositioner>();
        // Taken from the rule of the class that builds the dice in the level, so that the prelevel
        // dialog and the level work from one dice level.
        normalized = RecurringEventDiceBuilder::NormalizedLevel(*RecurringEventService);
    }
    // Done before the prelevel dialog opens, since that dialog is given the same positioner and
    // would otherwise find an empty team on the first visit.
    if (PlayerRecord && PlayerRecord->Data()) SeedEventTeam(*PlayerRecord->Data(), *positioner);
    if (Episodes) Episodes->RegisterEpisode(episode);
    // Each difficulty plays the level at its own index, and the last level serves the difficulties
    // beyond the list: with 5 levels, difficulty 7 plays index 4. The list is not empty here,
    // which keeps the upper bound at 0 or more, as clamp needs.
    plat::Ref<LevelMeta> level = levels[static_cast<std::size_t>(std::clamp(difficulty, 0, int(levels.size()) - 1))];
    if (badge->playButton) badge->playButton->SetInteractable(false);
    LevelBalancer->SetForceMultiplier(slot.ForceMultiplier());
    // A dice level above 0 turns normalising on; with 0 it is switched off, also when the level
    // before had it on.
    LevelBalancer->SetNormalized(normalized > 0);
    const LevelType levelType = special ? LevelType::SpecialEvent : LevelType::RecurringEvent;
    // Nothing is counted when an event level starts; its progression is the business of the level
    // ender named in the parameters.
    StartLevelFunction onStart = [](plat::Ref<ILevelStrength>, int) { return false; };
    PrelevelOptions options(
        title, level, positioner, LevelBalancer.Get(), levelType,
        special ? ResourceSink::SPECIALEVENT : ResourceSink::RECURRINGEVENT, PlayCost(slot.EnergyCost(), 0), onStart,
        normalized, true, std::make_shared<DailyLevelFortunesFavor>(ElementType::NoElement), slot.TeamRelativeForce());
    MetaRecorder->SelectLevel(levelType, level, parameters, slot.EnergyCost(), episode);
    PrelevelDialog->DirectOpen(options)->Finally(this, [badge] {
        if (badge && badge->playButton) badge->playButton->SetInteractable(true);
    });
}

void DailyLevelDialogMediator::OnDayChange() {
    // Several rows can end in the same moment, and each of them calls this. The first call starts
    // the delay and the others return, so the list is rebuilt once.
    if (dayChange_.IsRunning()) return;
    // The delay also moves the rebuild out of the completion call of the counter that asked for
    // it, whose row is destroyed by SortEntries.
    dayChange_ = plat::Tweens()
                     .DelayedCall(1.0f, this,
                                  [this] {
                                      // Cleared before the rebuild, so that a countdown ending
                                      // from now on can ask for another one.
                                      dayChange_ = plat::Tween();
                                      if (IsDestroyed() || !view) return;
                                      SortEntries();
                                      // The slots on screen belong to a row that has just been
                                      // destroyed, so the dialog goes back to the rows. The
                                      // mission pages do not depend on the rows and stay.
                                      if (current_ == DailyLevelDialogPage::EventLevels)
                                          Select(DailyLevelDialogPage::Events);
                                  })
                     .SetRealTime();
}

// ---- The menu's events entry

void EventsShowcaseBanner::SetTimerTitle(const std::string& text) {
    SetText(timerTitle, text);
}

void EventsShowcaseBanner::SetRemainingTime(const std::string& text) {
    SetText(remainingTime, text);
}

// With every day's picture off, the first SetToday finds no previous one to fade out.
void EventsMenuUI::Init() {
    for (const auto& slot : daySlots)
        if (slot) slot->GameObject().SetActive(false);
}

void EventsMenuUI::ClearBanners() {
    // The container is reset while its banners still exist, and they are destroyed after that.
    if (showcaseContainer) showcaseContainer->Init();
    for (const auto& banner : banners_)
        if (banner) banner->GameObject().Destroy();
    banners_.clear();
}

plat::Ref<EventsShowcaseBanner> EventsMenuUI::MakeBanner(const kestrel::io::PrefabHandle<>& banner,
                                                         kestrel::io::IResourceManager* resources) {
    if (!showcaseContainer || banner.handle.empty()) return {};
    // The cast lets the loaded prefab stay in the event's own handle, so that a later refresh
    // finds it loaded and does not load it again.
    auto& handle = const_cast<kestrel::io::PrefabHandle<>&>(banner);
    if (!handle.Loaded() && resources) resources->LoadPrefab(handle);
    plat::Ref<plat::GameObject> made = handle.Get(false, showcaseContainer->Container());
    if (!made) return {};
    plat::Ref<EventsShowcaseBanner> view = made->GetComponent<EventsShowcaseBanner>();
    if (!view) {
        made->Destroy();
        return {};
    }
    // Handed on switched off, since showing the banners in turn is the container's part.
    made->SetActive(false);
    banners_.push_back(view);
    return view;
}

// Both indexes count in the order of the feature's list of days, which daySlots and
// dailyShowcaseBannerPrefabs have to follow. An index of -1 stands for no day: without today the
// pictures stay as they are, and without a next level no daily banner is made.
void EventsMenuUI::SetToday(int todayIndex, int nextPlayableIndex, const plat::Ref<kestrel::util::ICounter>& counter,
                            bool onCooldown, ILang* lang, kestrel::io::IResourceManager* resources) {
    const int days = static_cast<int>(daySlots.size());
    if (todayIndex >= 0 && todayIndex < days) {
        // Steps back one day with a wrap: of 7 slots, today 3 gives 2 and today 0 gives (0 + 6) %
        // 7 = 6. A single slot gives itself, which the test below keeps from fading out.
        const int previousIndex = (todayIndex + days - 1) % days;
        // Only yesterday's picture gets a fade; the others go at once, which also clears up after
        // a jump of several days.
        for (int i = 0; i < days; ++i)
            if (i != todayIndex && i != previousIndex && daySlots[static_cast<std::size_t>(i)])
                daySlots[static_cast<std::size_t>(i)]->GameObject().SetActive(false);
        const plat::Ref<plat::Image>& previous = daySlots[static_cast<std::size_t>(previousIndex)];
        if (previous && previousIndex != todayIndex && previous->GameObject().ActiveSelf()) {
            glm::vec4 gone = previous->Colour();
            gone.w = 0.0f;
            hideDay.Color(previous->GameObject(), gone);
        }
        const plat::Ref<plat::Image>& current = daySlots[static_cast<std::size_t>(todayIndex)];
        if (current) {
            current->GameObject().SetActive(true);
            glm::vec4 colour = current->Colour();
            colour.w = 0.0f;
            // Made transparent first, so that the tween has something to fade in from even when
            // the picture was already showing.
            current->SetColour(colour);
            colour.w = 1.0f;
            showDay.Color(current->GameObject(), colour);
            if (hand) {
                const glm::vec3 from = hand->Position();
                const glm::vec3 to = current->GameObject().Transform().Position();
                // The direction from the hand to the day's picture, turned from radians into
                // degrees. A picture straight above the hand gives 90 degrees, to which the view's
                // offset is added.
                const float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f + fingerAngleOffset;
                fingerTween.RotateZ(hand->GameObject(), angle);
                if (handShadow) fingerTween.RotateZ(handShadow->GameObject(), angle);
            }
        }
    }
    ClearBanners();
    if (nextPlayableIndex < 0 || nextPlayableIndex >= static_cast<int>(dailyShowcaseBannerPrefabs.size())) return;
    plat::Ref<EventsShowcaseBanner> banner =
        MakeBanner(dailyShowcaseBannerPrefabs[static_cast<std::size_t>(nextPlayableIndex)], resources);
    if (!banner) return;
    // The banner belongs to the next playable level. With today 2 and next 3 it says when that
    // level starts; when both are the same day it tells the end of the cooldown, or else the end
    // of the level.
    const char* title = todayIndex != nextPlayableIndex ? "StartsIn" : onCooldown ? "AvailableIn" : "EndsIn";
    banner->SetTimerTitle(lang ? lang->Get(title) : title);
    if (counter) counter->OnRemainingTimeChanged(banner.Get(), &EventsShowcaseBanner::SetRemainingTime);
    if (showcaseContainer) showcaseContainer->AddShowcaseBanner(banner->GameObject());
}

// Unlike SetToday this sets no timer title, so the text in the banner's own prefab stays.
void EventsMenuUI::AddShowcaseBanner(const kestrel::io::PrefabHandle<>& banner,
                                     const plat::Ref<kestrel::util::ICounter>& counter,
                                     kestrel::io::IResourceManager* resources) {
    plat::Ref<EventsShowcaseBanner> made = MakeBanner(banner, resources);
    if (!made) return;
    if (counter) counter->OnRemainingTimeChanged(made.Get(), &EventsShowcaseBanner::SetRemainingTime);
    if (showcaseContainer) showcaseContainer->AddShowcaseBanner(made->GameObject());
}

void EventsMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (view->button) view->button->onClick.AddListener(this, &EventsMenuUIMediator::Open);
    plat::Ref<UnlockableFeature> unlockable = view->GameObject().GetComponent<UnlockableFeature>();
    if (unlockable) unlockable->OnUnlocked().AddListener(this, &EventsMenuUIMediator::OnUnlocked);
    // An entry without an unlockable feature counts as unlocked, and one that is already unlocked
    // goes ahead without waiting for the signal.
    if (!unlockable || unlockable->Unlocked()) OnUnlocked();
}

void EventsMenuUIMediator::OnUnlocked() {
    if (!DailyLevelService || !RecurringEventService) return;
    // The special events are not waited for here. Refresh adds their banner only if their service
    // is ready by then, so a slow one does not hold up the rest.
    kestrel::promise::PromiseUtil::All(
        std::vector<plat::Ref<plat::Promise<>>>{DailyLevelService->Ready(), RecurringEventService->Ready()})
        ->Then(this, [this] {
            if (IsDestroyed() || !view) return;
            view->Init();
            Refresh();
        });
}

void EventsMenuUIMediator::DropCounters() {
    // Dropped before they are cancelled: this may run inside a counter's own completion.
    std::vector<plat::Ref<kestrel::util::ICounter>> counters = std::move(eventCounters_);
    eventCounters_.clear();
    if (counter) counters.push_back(counter);
    counter = nullptr;
    for (const auto& each : counters)
        if (each) each->Cancel(false);
}

void EventsMenuUIMediator::Refresh() {
    if (IsDestroyed() || !view || !DailyLevelService) return;
    // The countdowns go before SetToday destroys the banners they write to.
    DropCounters();
    const std::vector<IDailyLevel*>& sorted = DailyLevelService->SortedLevels();
    plat::Ref<IDailyLevelFeature> feature = DailyLevelService->DailyLevelFeature();
    IDailyLevel* next = sorted.empty() ? nullptr : sorted.front();
    if (!feature || !next) return;
    counter = DailyLevelService->RegisterCounter(*next);
    const std::vector<IDailyLevel*>& all = feature->All();
    // Gives a level's place in the feature's list. A level that is not there, such as a null one
    // when there is no today, gives -1, which SetToday takes as no day.
    auto indexOf = [&all](const IDailyLevel* level) {
        auto found = std::find(all.begin(), all.end(), level);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    };
    kestrel::io::IResourceManager* resources = ResourceManager ? ResourceManager.Get().Peek() : nullptr;
    view->SetToday(indexOf(DailyLevelService->Today()), indexOf(next), counter,
                   DailyLevelService->Playable() == DailyLevelPlayable::OnCooldown, Lang.Get().Peek(), resources);
    if (RecurringEventService)
        if (IRecurringEvent* current = RecurringEventService->Current()) {
            plat::Ref<kestrel::util::ICounter> events = RecurringEventService->GetEventCounter();
            if (events) eventCounters_.push_back(events);
            view->AddShowcaseBanner(current->ShowcaseBannerHandle(), events, resources);
        }
    plat::Ref<ISpecialEventFeature> special;
    plat::Ref<kestrel::util::ICounter> events;
    if (SpecialEventService && SpecialEventService->Ready()->IsResolved()) special = SpecialEventService->ActiveEvent();
    if (special) events = SpecialEventService->GetEventCounter(*special);
    // An event without a countdown or a banner gets no particles either, and the branch below then
    // takes off those of an earlier event.
    if (special && events && !special->ShowcaseBannerHandle().handle.empty()) {
        eventCounters_.push_back(events);
        view->AddShowcaseBanner(special->ShowcaseBannerHandle(), events, resources);
        kestrel::io::PrefabHandle<> particles = special->MainMenuParticles();
        if (!particles.handle.empty() && !particles.Loaded() && resources) resources->LoadPrefab(particles);
        if (MetaCanvas) MetaCanvas->SetMainMenuParticles(particles.handle.empty() ? nullptr : &particles);
    } else if (MetaCanvas) {
        MetaCanvas->SetMainMenuParticles(nullptr);
    }
    // Started once the daily, recurring and special banners are all in the container.
    if (view->showcaseContainer) view->showcaseContainer->StartBannerRotation();
    if (counter)
        counter->OnComplete(this, [this] {
            // The finished counter is forgotten before Refresh runs, so that DropCounters does not
            // cancel it.
            counter = nullptr;
            // A second later the next day's level, or the rest's end, is read again.
            refresh_ = plat::Tweens().DelayedCall(1.0f, this, [this] { Refresh(); });
        });
}

void EventsMenuUIMediator::OnDestroy() {
    // The countdowns would otherwise go on towards a view that is being taken down, so they are
    // dropped before the base class does its part.
    DropCounters();
    ViewMediator::OnDestroy();
}

void EventsMenuUIMediator::Open() {
    if (!EventDialog || !view->button) return;
    // Off while the dialog is up, so that a second tap does not open another; Finally switches it
    // on again even if the opening fails.
    view->button->SetInteractable(false);
    EventDialog->DirectOpen(DailyLevelDialogArgs{})->Finally(this, [this] {
        if (view && view->button) view->button->SetInteractable(true);
    });
}

}  // namespace Harrowdel
