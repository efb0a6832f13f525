#include "game/timed/hub/events_hub.h"

#include <fmt/format.h>

#include "framework/core/log.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DailyLevelEntry, kestrel::engine::EngineComponent, title, timerTitle, timeLeft, playButton, disableLayer);
PLAT_REGISTER(PlayDailyLevel, kestrel::engine::EngineComponent, playButton, levelNum, rewardAmount, rewardIcon,
              energyCost, disableLayer, completed, difficulty11th, specialFrame, rewardSprites);
PLAT_REGISTER(DailyLevelDialog, Dialog, pages, eventsContainer, levelsContainer, levelsTitle, backButton, dayRowProto,
              slotProto);
PLAT_REGISTER(EventsMenuUI, kestrel::engine::EngineComponent, button);

namespace {

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void DailyLevelEntry::Attach(plat::Ref<kestrel::util::ICounter> counter, std::function<void()> onComplete) {
    Detach();
    counter_ = std::move(counter);
    onComplete_ = std::move(onComplete);
    if (!counter_) return;
    counter_->OnRemainingTimeChanged(this, &DailyLevelEntry::OnTimeChanged);
    counter_->OnComplete(this, [this] {
        // The countdown is done with this row; the action may rebuild the rows.
        counter_ = nullptr;
        if (auto action = onComplete_) action();
    });
}

void DailyLevelEntry::Detach() {
    if (counter_) {
        counter_->RemoveTimeChanged(this, &DailyLevelEntry::OnTimeChanged);
        counter_->Cancel(false);
    }
    counter_ = nullptr;
}

void DailyLevelEntry::OnTimeChanged(const std::string& text) {
    SetText(timeLeft, text);
}

void PlayDailyLevel::Populate(const DailyLevelSlot& slot, int number, int goldMin, int goldMax) {
    SetText(energyCost, std::to_string(slot.EnergyCost()));
    const bool eleventh = number == 11;
    SetText(levelNum, eleventh ? std::string() : std::to_string(number));
    SetShown(difficulty11th, eleventh);
    SetShown(specialFrame, eleventh);
    const bool gold = slot.RewardType() == DailyLevelReward::Gold;
    const int min = gold ? goldMin : slot.MinReward();
    const int max = gold ? goldMax : slot.MaxReward();
    SetText(rewardAmount, min <= max ? fmt::format("{0}-{1}", min, max) : std::string());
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
        view->backButton->onClick.RemoveAllListeners();
        view->backButton->onClick.AddListener(this, [this] { OnBackButtonPressed(); });
    }
}

plat::Ref<plat::Promise<>> DailyLevelDialogMediator::OnPreOpen(bool reshow) {
    auto base = DialogMediator::OnPreOpen(reshow);
    if (reshow) return base;
    auto done = plat::MakePromise<>();
    DailyLevelService->Ready()->Finally(this, [this, done, base] {
        const DailyLevelDialogArgs& args = view->Args();
        SortEntries();
        Select(DailyLevelDialogPage::Events);
        if (args.page == DailyLevelDialogPage::EventLevels) {
            for (const auto& row : rows_) {
                if (row->Type != args.evtType || !row->playButton || !row->playButton->Interactable()) continue;
                ShowSlots(row);
                Select(DailyLevelDialogPage::EventLevels);
                break;
            }
        }
        base->Finally(done.Get(), [done] {
            if (done->IsPending()) done->Resolve();
        });
    });
    return done;
}

void DailyLevelDialogMediator::Select(DailyLevelDialogPage page) {
    current_ = page;
    for (std::size_t i = 0; i < view->pages.size(); ++i)
        SetShown(view->pages[i], static_cast<int>(i) == static_cast<int>(page));
    // The way back is only from a row's slots.
    if (view->backButton) view->backButton->GameObject().SetActive(page == DailyLevelDialogPage::EventLevels);
}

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

void DailyLevelDialogMediator::SortEntries() {
    for (const auto& row : rows_) {
        row->Detach();
        row->GameObject().Destroy();
    }
    rows_.clear();
    if (!view->dayRowProto || !view->eventsContainer) return;
    // TODO(events): the special event's row first and the current recurring event's, the next one's last.
    const std::vector<IDailyLevel*> sorted = DailyLevelService->SortedLevels();
    const bool todayAvailable = DailyLevelService->TodayAvailable();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!(i == 0 || (i == 1 && todayAvailable))) continue;
        IDailyLevel* level = sorted[i];
        plat::Ref<DailyLevelEntry> row = view->dayRowProto->GameObject().Clone<DailyLevelEntry>(
            {.parent = view->eventsContainer.Get(), .name = std::string("Day") + DayName(level->GetDayOfWeek())});
        row->GameObject().SetActive(true);
        row->Type = DailyLevelEventsType::Daily;
        row->Day = level->GetDayOfWeek();
        row->State = level->Playable();
        SetText(row->title, DayTitle(row->Day));
        const bool open = row->State == DailyLevelPlayable::Yes || row->State == DailyLevelPlayable::NotPlayedToday;
        SetShown(row->disableLayer, row->State == DailyLevelPlayable::No);
        if (Lang) {
            const char* key = row->State == DailyLevelPlayable::OnCooldown ? "AvailableIn"
                              : row->State != DailyLevelPlayable::No       ? "EndsIn"
                                                                           : "StartsIn";
            SetText(row->timerTitle, Lang->Get(key));
        }
        row->Attach(DailyLevelService->RegisterCounter(*level), [this] { OnDayChange(); });
        if (row->playButton) {
            row->playButton->SetInteractable(open);
            row->playButton->onClick.RemoveAllListeners();
            if (open)
                row->playButton->onClick.AddListener(this, [this, row] {
                    ShowSlots(row);
                    Select(DailyLevelDialogPage::EventLevels);
                });
        }
        rows_.push_back(row);
    }
}

void DailyLevelDialogMediator::ShowSlots(const plat::Ref<DailyLevelEntry>& row) {
    for (const auto& badge : slots_) badge->GameObject().Destroy();
    slots_.clear();
    selected_ = row;
    IDailyLevel* level = DailyLevelService->DailyLevelFeature()->GetLevel(row->Day);
    if (!level || !view->slotProto || !view->levelsContainer) return;
    SetText(view->levelsTitle, DayTitle(row->Day));
    const int progress = DailyLevelService->GetProgress(*level);
    const auto& slots = level->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int index = static_cast<int>(i);
        plat::Ref<PlayDailyLevel> badge = view->slotProto->GameObject().Clone<PlayDailyLevel>(
            {.parent = view->levelsContainer.Get(), .name = fmt::format("Slot{}", index + 1)});
        badge->GameObject().SetActive(true);
        int min = 0;
        int max = 0;
        DailyLevelService->GetGoldReward(slots[i], *level, min, max);
        badge->Populate(slots[i], index + 1, min, max);
        SetShown(badge->completed, index < progress);
        badge->SetPlayable(progress >= index);
        if (badge->playButton) {
            badge->playButton->onClick.RemoveAllListeners();
            badge->playButton->onClick.AddListener(this, [this, badge, index] { StartDailyLevel(badge, index); });
        }
        slots_.push_back(badge);
    }
}

void DailyLevelDialogMediator::StartDailyLevel(const plat::Ref<PlayDailyLevel>& badge, int difficulty) {
    IDailyLevel* today = DailyLevelService->Today();
    if (!today || difficulty >= static_cast<int>(today->Slots().size())) return;
    const DailyLevelSlot slot = today->GetSlot(difficulty);
    plat::Ref<LevelMeta> level = DailyLevelService->GetLevel();
    if (!level) {
        kestrel::debug::Log::Warning("[DailyLevelDialog] No completed level to play the daily level on.");
        return;
    }
    if (badge->playButton) badge->playButton->SetInteractable(false);
    LevelBalancer->SetForceMultiplier(slot.ForceMultiplier());
    LevelBalancer->SetNormalized(false);
    const ElementType favoured = slot.TeamRelativeForce() <= 0.0f ? today->FortunesFavor() : ElementType::NoElement;
    const std::string title = DayTitle(today->GetDayOfWeek());
    plat::Ref<IDailyLevelService> service = DailyLevelService.Get();
    const int number = level->SagaMapNumber();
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
    PrelevelDialog->DirectOpen(options)->Finally(this, [badge] {
        if (badge && badge->playButton) badge->playButton->SetInteractable(true);
    });
}

void DailyLevelDialogMediator::OnDayChange() {
    if (dayChange_.IsRunning()) return;
    dayChange_ = plat::Tweens()
                     .DelayedCall(1.0f, this,
                                  [this] {
                                      dayChange_ = plat::Tween();
                                      if (IsDestroyed() || !view) return;
                                      SortEntries();
                                      if (current_ == DailyLevelDialogPage::EventLevels)
                                          Select(DailyLevelDialogPage::Events);
                                  })
                     .SetRealTime();
}

void EventsMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (view->button) view->button->onClick.AddListener(this, &EventsMenuUIMediator::Open);
}

void EventsMenuUIMediator::Open() {
    if (!EventDialog || !view->button) return;
    view->button->SetInteractable(false);
    EventDialog->DirectOpen(DailyLevelDialogArgs{})->Finally(this, [this] {
        if (view && view->button) view->button->SetInteractable(true);
    });
}

}  // namespace Harrowdel
