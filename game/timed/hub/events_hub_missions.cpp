// The events hub's adventures: the missions' page, the chosen mission's steps, and the menu's adventure entry.
#include <algorithm>

#include <fmt/format.h>

#include "framework/core/log.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/timed/events/level/event_level_run.h"
#include "game/timed/hub/events_hub.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// Fills the hub's adventure pages and the menu's adventure buttons from the side missions service,
// and moves the player along a mission's steps. A mission's progress is the index of the step the
// player stands at, negative until the mission is first listed or opened; step rows get their look
// by comparing their own index with it. Tapping a mission builds its step rows, and a step row
// starts a level through the prelevel dialog or collects a reward, after which the rows are
// rebuilt. The service must be ready before anything is filled, and missions must outlive the
// rows, which keep bare pointers to them.
PLAT_RECORD(RequirementText, type, localizationKey);
PLAT_REGISTER(SideMissionItem, kestrel::engine::EngineComponent, title, button, lockLayer, lockLabel, status,
              lockTexts);
PLAT_REGISTER(SideMissionLevelItem, kestrel::engine::EngineComponent, button, lockLayer, levelRoot, energyRoot,
              energyCostLabel, levelLabel, completionTag, rewardRoot, wyrdlotsLabel, wyrdlotsRoot, xpLabel);
PLAT_REGISTER(AdventureButton, kestrel::engine::EngineComponent, element, button, status, title, lockLayer,
              notification);
PLAT_REGISTER(AdventureMenuUI, kestrel::engine::EngineComponent, buttons);

using SideMissions::ISideMission;
using SideMissions::MissionReward;
using SideMissions::MissionStep;
using SideMissions::MissionStepType;

namespace {

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Old listeners go first, so a button set up twice still answers a tap once. An empty function
// leaves the button without a listener, which CollectReward uses to silence the rows.
void SetClick(const plat::Ref<Button2>& button, plat::Object* owner, std::function<void()> onClick) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (onClick) button->onClick.AddListener(owner, [onClick] { onClick(); });
}

// A row of the given template under the container, shown; none when the template holds no such row.
template <class T>
plat::Ref<T> MakeRow(kestrel::io::IResourceManager& resources, const kestrel::io::PrefabHandle<>& handle,
                     plat::Transform& container) {
    // An empty handle is passed over quietly, while a template without the wanted component is
    // logged. The caller gets an empty reference either way and has to skip the row.
    if (handle.Empty()) return {};
    kestrel::io::PrefabHandle<> loaded = resources.LoadPrefab(handle.Path());
    plat::Ref<plat::GameObject> copy = loaded.Get(true, &container);
    plat::Ref<T> row = copy ? copy->GetComponent<T>() : nullptr;
    if (!row) {
        // The copy already hangs under the container, so it must be destroyed here or it would
        // stay in the list as a stray entry.
        if (copy) copy->Destroy();
        kestrel::debug::Log::Error(fmt::format("[DailyLevelDialog] {} holds no adventure row.", handle.Path()));
        return {};
    }
    copy->SetActive(true);
    return row;
}

std::string StatusText(SideMissions::ISideMissionsService& service, const ISideMission& mission) {
    // A mission without levels of its own (the one that ends the story) counts none.
    if (mission.LevelCount() == 0) return std::string();
    // A level progress of 3 in a mission of 10 levels reads "3/10".
    return fmt::format("{}/{}", service.GetLevelProgress(mission), mission.LevelCount());
}

}  // namespace

void SideMissionItem::Init(const ISideMission& mission, const std::string& titleText, const std::string& statusText,
                           std::function<void()> onClick) {
    Mission = &mission;
    SetText(title, titleText);
    SetText(status, statusText);
    SetClick(button, this, std::move(onClick));
    SetShown(lockLayer, false);
    if (button) button->SetInteractable(true);
}

void SideMissionItem::Lock(const plat::Ref<ILang>& lang) {
    if (button) button->SetInteractable(false);
    if (Mission && lang) {
        const ProgressRequirement& requirement = Mission->Requirement();
        // The requirement's mode picks the text, which is given the required level less one: a
        // requirement of level 21 shows 20. If no entry fits the mode the label keeps the text it
        // had; if several do, the last one wins.
        for (const RequirementText& text : lockTexts)
            if (text.type == requirement.mode)
                SetText(lockLabel, lang->Get(text.localizationKey, {requirement.level - 1}));
    }
    // A locked mission's count says nothing yet.
    SetText(status, std::string());
    SetShown(lockLayer, true);
}

void SideMissionLevelItem::InitAsLevel(const std::string& levelText, int energyCost, bool open, bool completed,
                                       std::function<void()> onClick) {
    SetShown(energyRoot, true);
    SetText(energyCostLabel, std::to_string(energyCost));
    SetText(levelLabel, levelText);
    SetShown(completionTag, completed);
    SetClick(button, this, std::move(onClick));
    SetOpen(open);
    SetShown(levelRoot, true);
    SetShown(rewardRoot, false);
}

void SideMissionLevelItem::InitAsReward(const MissionReward& reward, bool open, std::function<void()> onClick) {
    SetText(xpLabel, std::to_string(reward.experience));
    SetText(wyrdlotsLabel, std::to_string(reward.wyrdlots));
    // A reward of 0 wyrdlots hides that part of the row, whereas the experience is written even
    // when it is 0.
    SetShown(wyrdlotsRoot, reward.wyrdlots > 0);
    SetShown(completionTag, false);
    SetClick(button, this, std::move(onClick));
    SetOpen(open);
    SetShown(levelRoot, false);
    SetShown(rewardRoot, true);
}

void SideMissionLevelItem::InitAsUnlockCondition(const std::string& text, bool completed) {
    // Costs nothing and takes no tap: the padlock stays until the quest is claimed, then the check shows.
    SetShown(energyRoot, false);
    SetText(levelLabel, text);
    SetShown(completionTag, completed);
    SetClick(button, this, {});
    // Once completed, the button becomes interactable too, but the empty click set above means
    // that a tap still does nothing.
    SetOpen(completed);
    SetShown(levelRoot, true);
    SetShown(rewardRoot, false);
}

void SideMissionLevelItem::SetOpen(bool open) {
    // Kept apart from the button's own state, because PlayMissionLevel switches the buttons off
    // while the prelevel dialog is open and restores them from this flag.
    IsUnlocked = open;
    if (button) button->SetInteractable(open);
    SetShown(lockLayer, !open);
}

void DailyLevelDialogMediator::OnPageShown(DailyLevelDialogPage page, bool first) {
    // Both pages read missions and progress from the service, so until it is ready the rows are
    // left as they are.
    if (!SideMissionsService || !SideMissionsService->Ready()->IsResolved()) return;
    switch (page) {
        case DailyLevelDialogPage::SideMissions:
            if (missionRows_.empty()) FillMissions();
            break;
        case DailyLevelDialogPage::SideMissionLevels: {
            const DailyLevelDialogArgs& args = view->Args();
            // The mission in the arguments counts only on the first showing. Later visits keep the
            // rows of the chosen mission and build them only when there are none.
            if (first && args.mission) {
                // The level that brought the player back is handled: the hub shows where the mission stands now.
                selectedMission_ = args.mission;
                FillSteps(*selectedMission_);
                SideMissionsService->ClearSelectedMissionAndLevel();
            } else if (selectedMission_ && stepRows_.empty()) {
                FillSteps(*selectedMission_);
            }
            break;
        }
        default:
            break;
    }
}

void DailyLevelDialogMediator::FillMissions() {
    for (const auto& row : missionRows_) row->GameObject().Destroy();
    missionRows_.clear();
    if (!view->missionsContainer || !ResourceManager) return;
    std::vector<const ISideMission*> missions;
    SideMissionsService->GetMissions(false, missions);
    for (const ISideMission* mission : missions) {
        // Listed now: the mission is no longer new, locked or not.
        if (SideMissionsService->GetProgress(*mission) < 0) SideMissionsService->ChangeProgress(*mission, 1);
        plat::Ref<SideMissionItem> row =
            MakeRow<SideMissionItem>(*ResourceManager, mission->MissionPrefab(), *view->missionsContainer);
        if (!row) continue;
        row->GameObject().SetName("Mission_" + mission->Name());
        const std::string title = Lang ? Lang->Get(mission->TitleKey()) : mission->TitleKey();
        row->Init(*mission, title, StatusText(*SideMissionsService, *mission), [this, mission] {
            // The steps are rebuilt only for another mission or when no rows exist; choosing the
            // same mission again just turns to the rows already there.
            if (mission != selectedMission_ || stepRows_.empty()) {
                selectedMission_ = mission;
                FillSteps(*mission);
            }
            Select(DailyLevelDialogPage::SideMissionLevels);
        });
        // Lock has to follow Init, which hides the lock layer, enables the button and writes the
        // count that Lock blanks.
        if (!SideMissionsService->IsUnlocked(*mission)) row->Lock(Lang.Get());
        missionRows_.push_back(row);
    }
    // The loop above may have moved new missions to progress 0, so the tab's mark is worked out
    // again afterwards.
    UpdateTabMarks();
}

void DailyLevelDialogMediator::FillSteps(const ISideMission& mission) {
    // This also runs again after a collected reward, so the rows of the previous pass are
    // destroyed before new ones join the container.
    for (const auto& row : stepRows_) row->GameObject().Destroy();
    stepRows_.clear();
    if (!view->stepsContainer || !ResourceManager) return;
    SetText(view->stepsTitle, Lang ? Lang->Get(mission.TitleKey()) : mission.TitleKey());
    std::vector<MissionStep> steps;
    mission.GetSteps(steps);
    // ChangeProgress takes a difference, not a value: taking away the negative progress lands on
    // 0, the first step, so -1 is changed by 1.
    if (SideMissionsService->GetProgress(mission) < 0)
        SideMissionsService->ChangeProgress(mission, -SideMissionsService->GetProgress(mission));
    int progress = SideMissionsService->GetProgress(mission);
    const plat::Ref<IDailyLevelConfiguration> config = mission.LevelConfig();
    const int slotCount = config ? static_cast<int>(config->Slots().size()) : 0;
    int number = 1;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const MissionStep& step = steps[static_cast<std::size_t>(i)];
        plat::Ref<SideMissionLevelItem> row;
        if (step.Type() == MissionStepType::Level) {
            row = MakeRow<SideMissionLevelItem>(*ResourceManager, mission.LevelPrefab(), *view->stepsContainer);
            if (!row) continue;
            // The number counts level steps only, while i counts every step. With the steps level,
            // level, reward, level, the last one has i = 3 but number 3 and level index 2.
            const int levelIndex = number - 1;
            // Levels beyond the configured slots share the last slot: with 3 slots, level index 4
            // is clamped to 2. Without slots the cost is 0. PlayMissionLevel picks its slot in the
            // same way, and the two must agree for the row to show the cost that is charged.
            const int energy =
                slotCount > 0
                    ? config->Slots()[static_cast<std::size_t>(std::clamp(levelIndex, 0, slotCount - 1))].EnergyCost()
                    : 0;
            const std::string text = Lang ? Lang->Get(mission.LevelKey(), {number}) : std::to_string(number);
            const ISideMission* chosen = &mission;
            // At progress 2, steps 0 and 1 are completed and still open to be played again, step 2
            // is open, and step 3 is locked.
            row->InitAsLevel(text, energy, i <= progress, i < progress,
                             [this, chosen, levelIndex] { PlayMissionLevel(chosen, levelIndex); });
            ++number;
        } else if (step.Type() == MissionStepType::Reward) {
            // A collected reward leaves no row.
            if (i < progress) continue;
            row = MakeRow<SideMissionLevelItem>(*ResourceManager, mission.LevelPrefab(), *view->stepsContainer);
            if (!row) continue;
            const MissionReward reward = step.Reward();
            row->InitAsReward(reward, i == progress, nullptr);
            plat::Ref<SideMissionLevelItem> self = row;
            // The click needs the finished row, so it is set here and not in InitAsReward.
            // CollectReward reads the row's mission and index only at the tap, when the lines at
            // the end of the loop have filled them in.
            SetClick(row->button, row.Get(), [this, self, reward] { CollectReward(self, reward); });
        } else {
            // The chain goes on once the quest is claimed: the step passes as soon as the player stands at it.
            plat::Ref<IQuest> quest = QuestService ? QuestService->GetQuest(step.UnlockCondition(), false) : nullptr;
            const bool claimed = quest && QuestService->IsClaimed(quest);
            const int before = SideMissionsService->GetProgress(mission);
            // Only the step the player stands at may pass. A quest claimed early changes nothing
            // until the steps before it are done.
            if (claimed && i == before) {
                // Saved at once, so that the record a restart loads holds the step passed.
                SideMissionsService->ChangeProgress(mission, 1);
                if (PlayerRecord) PlayerRecord->SaveNow(kestrel::network::RetryPolicy::Always());
            }
            // The loop's own progress is refreshed too, so later rows of this pass see the change.
            // If step 3 passes here, progress goes from 3 to 4 and a level at step 4 is already
            // built open.
            const int now = progress = SideMissionsService->GetProgress(mission);
            row =
                MakeRow<SideMissionLevelItem>(*ResourceManager, mission.UnlockConditionPrefab(), *view->stepsContainer);
            if (!row) continue;
            const std::string title = quest ? QuestService->GetTitle(quest) : step.UnlockCondition();
            const std::string text = Lang ? Lang->SideMissionUnlockCondition(title) : title;
            row->InitAsUnlockCondition(text, i < now && claimed);
        }
        // The name counts rows and ProgressIndex counts steps, and they drift apart once a reward
        // is collected. With step 2 collected, step 3 becomes the third row, named "Step3", with
        // index 3. Progress checks must use the index.
        row->GameObject().SetName(fmt::format("Step{}", stepRows_.size() + 1));
        row->ProgressIndex = i;
        row->Mission = &mission;
        stepRows_.push_back(row);
    }
}

void DailyLevelDialogMediator::CollectReward(const plat::Ref<SideMissionLevelItem>& row, MissionReward reward) {
    if (collecting_.IsRunning() || !row || !row->Mission) return;
    const ISideMission& mission = *row->Mission;
    // The row pays only while the player stands at its step. A row with index 4 pays at progress
    // 4; the change below makes that 5, so the same row cannot pay twice, and a reward further on
    // pays nothing yet.
    if (SideMissionsService->GetProgress(mission) != row->ProgressIndex) return;
    // The grant and the step passed are one change of the record, saved at once: a quit during the animation
    // neither loses the reward nor pays it again.
    if (PlayerController) {
        if (reward.experience > 0) PlayerController->AddExperience(reward.experience);
        if (reward.wyrdlots > 0) PlayerController->AddFreeHunts(reward.wyrdlots);
    }
    SideMissionsService->ChangeProgress(mission, 1);
    if (PlayerRecord) PlayerRecord->SaveNow(kestrel::network::RetryPolicy::Always());
    // No row takes a tap while the reward shrinks away. The clicks are not put back on these rows,
    // since FillSteps replaces them when the animation ends.
    for (const auto& other : stepRows_) SetClick(other->button, other.Get(), {});
    plat::Ref<SideMissionLevelItem> collected = row;
    collecting_ = plat::tween::Scale(plat::Tweens(), collected->GameObject().Transform(), glm::vec3(0.0f), 0.2f)
                      .SetEase(plat::Ease::InQuad)
                      .OnComplete(this,
                                  [this] {
                                      // The running tween is what blocks collecting and playing,
                                      // so the handle is emptied before the new rows appear. The
                                      // rebuild then leaves out the collected reward and opens the
                                      // next step.
                                      collecting_ = plat::Tween();
                                      if (selectedMission_) FillSteps(*selectedMission_);
                                  })
                      .SetRealTime();
}

void DailyLevelDialogMediator::PlayMissionLevel(const ISideMission* mission, int levelIndex) {
    if (!mission || collecting_.IsRunning()) return;
    plat::Ref<IEpisode> episode = mission->Episode();
    const std::vector<plat::Ref<LevelMeta>> levels = episode ? episode->Levels() : std::vector<plat::Ref<LevelMeta>>();
    // The index comes from counting the mission's level steps, which may be more than the levels
    // its episode holds, or there may be no episode. Such a level is logged and nothing is
    // selected or opened.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) {
        kestrel::debug::Log::Error(fmt::format("[DailyLevelDialog] {} has no level {}.", mission->Name(), levelIndex));
        return;
    }
    if (Episodes) Episodes->RegisterEpisode(episode);
    // The selection outlasts this dialog, so that the hub can return to the mission; OnPageShown
    // clears it once the steps are shown again.
    SideMissionsService->SetSelectedMissionAndLevel(mission, levelIndex);
    const plat::Ref<IDailyLevelConfiguration> config = mission->LevelConfig();
    const int slotCount = config ? static_cast<int>(config->Slots().size()) : 0;
    const DailyLevelSlot slot =
        slotCount > 0 ? config->Slots()[static_cast<std::size_t>(std::clamp(levelIndex, 0, slotCount - 1))]
                      : DailyLevelSlot{};
    const plat::Ref<LevelMeta>& level = levels[static_cast<std::size_t>(levelIndex)];
    plat::Ref<IDicePositioner> positioner = plat::New<GenericDicePositioner>(mission->PositionType(levelIndex));
    if (PlayerRecord && PlayerRecord->Data()) SeedEventTeam(*PlayerRecord->Data(), *positioner);
    if (MissionBalancer) MissionBalancer->SetForceMultiplier(slot.ForceMultiplier());
    const std::string title = Lang ? Lang->Get(mission->LevelKey(), {levelIndex + 1}) : mission->Name();
    // The level's own favour; a level that names none takes the mission's.
    std::shared_ptr<const IFortunesFavor> favour;
    std::vector<ElementType> active;
    level->GetFortunesFavor().GetActive(active);
    if (active.empty()) mission->FortunesFavor().GetActive(active);
    // Only the first active element is used, whether it came from the level or the mission. With
    // none in either, the favour is NoElement and the blocking of other elements below stays off.
    favour = std::make_shared<DailyLevelFortunesFavor>(active.empty() ? ElementType::NoElement : active.front());
    StartLevelFunction onStart = [](plat::Ref<ILevelStrength>, int) { return false; };
    plat::Ref<ILevelBalancer> balancer = plat::Cast<ILevelBalancer>(MissionBalancer.Get());
    PrelevelOptions options(title, level, positioner, balancer, LevelType::Adventure, ResourceSink::SIDEMISSION,
                            PlayCost(slot.EnergyCost(), 0), onStart, -1, true, favour, -1.0f);
    options.BlockNonFavoredElements = !active.empty();
    auto parameters = plat::New<SideMissions::SideMissionLevelParameters>(
        plat::New<SideMissions::SideMissionLevelChallenge>(), slot.GoldMultiplier(), title);
    MetaRecorder->SelectLevel(LevelType::Adventure, level, parameters, slot.EnergyCost(), episode);
    // The buttons go off before the prelevel dialog opens, so that a second tap cannot start
    // another level behind it.
    for (const auto& row : stepRows_)
        if (row->button) row->button->SetInteractable(false);
    PrelevelDialog->DirectOpen(options)->Finally(this, [this] {
        // The dialog may finish after this mediator or its view is gone, so both are checked
        // before the rows are touched. Each button then returns to its own state, and locked steps
        // stay locked.
        if (IsDestroyed() || !view) return;
        for (const auto& row : stepRows_)
            if (row->button) row->button->SetInteractable(row->IsUnlocked);
    });
}

void DailyLevelDialogMediator::UpdateTabMarks() {
    // Without a service, or before it is ready, the mark is switched off instead of keeping its
    // last state.
    if (view->adventuresMark)
        view->adventuresMark->SetActive(SideMissionsService && SideMissionsService->Ready()->IsResolved() &&
                                        SideMissionsService->HasNewMissions());
}

void AdventureButton::Initialize(const std::string& titleText, const std::string& statusText, bool unlocked,
                                 bool started, std::function<void()> onClick) {
    SetText(status, statusText);
    SetText(title, titleText);
    SetShown(lockLayer, !unlocked);
    // Fill calls this again whenever the hub closes, so the old listener is removed or one tap
    // would open the hub several times. An unlocked button needs a real function, as the listener
    // calls it unchecked.
    if (unlocked && button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [onClick] { onClick(); });
    }
    Unlocked = unlocked;
    SetShown(notification, unlocked && !started);
    if (button) button->SetInteractable(unlocked);
}

void AdventureMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    // The buttons keep their template look until the missions can be read.
    if (SideMissionsService) SideMissionsService->Ready()->Then(this, [this] { Fill(); });
}

void AdventureMenuUIMediator::Fill() {
    if (!view || !SideMissionsService) return;
    for (const auto& button : view->buttons) {
        if (!button) continue;
        // The button's element decides which mission it stands for; a button whose element has no
        // mission is left untouched.
        const ISideMission* mission = SideMissionsService->FindSideMission(button->element);
        if (!mission) continue;
        const std::string title = Lang ? Lang->Get(mission->TitleKey()) : mission->TitleKey();
        // A mission counts as started once the hub has listed it.
        const bool started = SideMissionsService->GetProgress(*mission) >= 0;
        // Passing the mission along makes the hub open straight on its steps. Closing the hub
        // fills the buttons again, because counts, locks and the notification may have changed
        // inside it.
        button->Initialize(title, StatusText(*SideMissionsService, *mission), SideMissionsService->IsUnlocked(*mission),
                           started, [this, mission] {
                               if (!EventDialog) return;
                               EventDialog
                                   ->DirectOpen(DailyLevelDialogArgs{DailyLevelDialogPage::SideMissionLevels,
                                                                     DailyLevelEventsType::Special, mission})
                                   ->Finally(this, [this] { Fill(); });
                           });
    }
}

}  // namespace Harrowdel
