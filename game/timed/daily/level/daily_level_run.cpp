/*
 * Carries one daily level through its scene, from the parameters it is opened with to the reward
 * for a win. Static registration makes the ender and the challenger known, and the parameters bind
 * themselves and the daily win mediator into the scene. When the level ends, the ender passes the
 * slot number to a quest or parks it in the player record if the quests cannot take it. The win
 * mediator records the progress, pays and saves while the dialog is opening, so the chest tapped
 * later only shows an amount that has already been added.
 */
#include "game/timed/daily/level/daily_level_run.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/core/log.h"
#include "framework/engine/transform.h"
#include "framework/util/random.h"
#include "game/app/level/level_strategies.h"
#include "game/dice/dice_badge.h"
#include "game/level/core/hideable_resource.h"
#include "game/timed/daily_level_markers.h"
#include "platform/inject/context.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

using kestrel::debug::Log;

namespace {

// Every factor 1.
RewardModifiers Neutral() {
    return RewardModifiers{};
}

// Runs during static initialization, so the ender's name and the challenger are registered without
// a call from elsewhere. A challenge of another type gets an empty reference.
const bool kStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "DailyLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<DailyLevelEnder>().ToSingleton();
    });
    RegisterLevelChallenger([](const plat::Ref<ILevelChallenge>& challenge) -> plat::Ref<LevelChallenger> {
        if (!dynamic_cast<const DailyLevelFeature*>(challenge.Get())) return {};
        return plat::New<DailyLevelChallenger>();
    });
    return true;
}();

}  // namespace

// Slot and die are copied, which keeps the reward fixed for this run although GetRewardDice may
// answer differently next time. The weekday entry is only pointed to and has to outlive the
// parameters.
DailyLevelParameters::DailyLevelParameters(std::string title, int levelIndex, plat::Ref<ILevelChallenge> challenge,
                                           IDailyLevel* dailyLevel, DailyLevelSlot levelSlot,
                                           const DiceHandle* rewardDice, DateTime playTime)
    : LevelParameters(std::move(challenge), levelSlot.GoldMultiplier(), false, Neutral(), Neutral()),
      title(std::move(title)),
      levelIndex(levelIndex),
      levelSlot(levelSlot),
      rewardDice(rewardDice ? std::optional<DiceHandle>(*rewardDice) : std::nullopt),
      dailyLevel(dailyLevel),
      playTime(playTime) {}

void DailyLevelParameters::InjectExtra(plat::Context& sceneContext) {
    sceneContext.Injection().Bind<DailyLevelParameters>().ToValue(plat::Ref<DailyLevelParameters>(this));
    // The level's dialogs were mapped before the parameters are asked: this mapping replaces the ordinary one.
    sceneContext.Mediation().Bind<LevelWinDialog>().To<DailyLevelWinDialogMediator>();
}

plat::Ref<ILevelStrength> DailyLevelBalancer::CalculateLevelStrength(const plat::Ref<LevelMeta>&,
                                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                                     const std::vector<ElementType>* fortuneFavors,
                                                                     float extraStrengthMultiplier,
                                                                     float levelNormalizer) {
    // The slot's force, not the level's own.
    const float force = forceMultiplier * extraStrengthMultiplier;
    // Rounds up, so a fractional product is not cut: 100.2 becomes 101. The unrounded force is
    // passed along beside the total.
    const int total = static_cast<int>(std::ceil(force * static_cast<float>(IStatCounter::BaseStrength)));
    plat::Ref<IConfigurableLevelStrength> strength =
        StatCounter->GetLevelStrength(total, dice, fortuneFavors, force, normalized, levelNormalizer);
    return strength;
}

std::optional<DicePosition> DailyLevelDicePositioner::TeamOf(ElementType element) {
    switch (element) {
        case ElementType::NoElement:
            return DicePosition::Resource;
        case ElementType::Fire:
            return DicePosition::Fire;
        case ElementType::Water:
            return DicePosition::Water;
        case ElementType::Earth:
            return DicePosition::Earth;
        case ElementType::Air:
            return DicePosition::Air;
        case ElementType::Chaos:
            return DicePosition::Misfortune;
    }
    // Reached only by a value that none of the cases names; GetPosition then answers -1 and
    // SetPosition writes nothing.
    return std::nullopt;
}

// The favoured element selects which of the die's positions is used, and SetPosition writes
// through the same mapping, so the two agree.
int DailyLevelDicePositioner::GetPosition(const Dice& dice) const {
    std::optional<DicePosition> team = TeamOf(fortunesFavor);
    return team ? dice.GetPosition(*team) : -1;
}

void DailyLevelDicePositioner::SetPosition(Dice& dice, int slot) const {
    if (std::optional<DicePosition> team = TeamOf(fortunesFavor)) dice.SetPosition(*team, slot);
}

// NoElement leaves the list empty, so IsActive is false for every element, NoElement included.
DailyLevelFortunesFavor::DailyLevelFortunesFavor(ElementType element) {
    if (element != ElementType::NoElement) elements.push_back(element);
}

bool DailyLevelFortunesFavor::IsActive(ElementType element) const {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

// The slot index counts from 0 and the quest from 1, so index 2 reports 3. CountQuest turns
// standard exceptions into false, so a failing quest service parks the number and the level still
// ends through the delegate.
void DailyLevelEnder::EndLevel(bool win) {
    if (EndOfLevelIssueTracker)
        EndOfLevelIssueTracker->RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DailyLevelEnderStart);
    const int newProgress = levelParameters->LevelIndex() + 1;
    if (!CountQuest(newProgress)) ParkProgress(newProgress);
    if (EndOfLevelIssueTracker)
        EndOfLevelIssueTracker->RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DailyLevelEnderEnd);
    LevelEnderDelegate::EndLevel(win);
}

// The quest "dl" goes to the larger of the slot number and its progress. False when the quests could not take it:
// the markers and the error stay in the issue tracker's trail.
bool DailyLevelEnder::CountQuest(int newProgress) {
    auto& tracker = EndOfLevelIssueTracker;
    auto ready = questService->Ready();
    // Does not wait for quests that are still loading: a pending readiness is treated like a
    // failed one, and the caller parks the number.
    if (!ready || !ready->IsResolved()) {
        if (tracker) {
            tracker->RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DailyLevelEnderFail);
            tracker->ForceWriteLog();
        }
        return false;
    }
    if (tracker) tracker->RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DailyLevelEnderContinue);
    int progress = 0;
    try {
        // Cleared before the call, so that the value in the error text cannot be left over from an
        // earlier one.
        DailyLevelEnderMarkers::QuestContextA = 0;
        progress = questService->GetProgress("dl");
    } catch (const std::exception& e) {
        if (tracker) {
            tracker->RecordError(fmt::format("getqp[{}|?>{}]", DailyLevelEnderMarkers::QuestContextA, newProgress), e);
            tracker->ForceWriteLog();
        }
        kestrel::debug::Log::Error(e.what());
        return false;
    }
    // With a stored progress of 5 and a new one of 3, 5 is written again: replaying a lower slot
    // does not set the quest back.
    try {
        DailyLevelEnderMarkers::QuestContextB = 0;
        questService->SetProgress("dl", std::max(newProgress, progress), false);
    } catch (const std::exception& e) {
        if (tracker) {
            tracker->RecordError(
                fmt::format("setqp[{}|{}>{}]", DailyLevelEnderMarkers::QuestContextB, progress, newProgress), e);
            tracker->ForceWriteLog();
        }
        kestrel::debug::Log::Error(e.what());
        return false;
    }
    return true;
}

// Keeps only the highest number waiting: with 4 parked, a 3 or another 4 returns without a save,
// and a 5 replaces it and is saved at once.
void DailyLevelEnder::ParkProgress(int progress) {
    Harrowdel::Player& record = *player->Data();
    if (record.pendingDailyLevelQuestProgress >= progress) return;
    record.pendingDailyLevelQuestProgress = progress;
    player->SaveNow(nullptr);
}

// Paying in OnPreOpen and showing in Claim both ask here, so the kind shown is the kind paid.
// Shards are returned only when there is a die to receive them.
DailyLevelReward DailyLevelWinDialogMediator::RewardKind(const DailyLevelParameters& parameters) {
    DailyLevelReward kind = parameters.Slot().RewardType();
    if (kind == DailyLevelReward::Shards && !parameters.RewardDice()) return DailyLevelReward::Gold;
    return kind;
}

// The upper end is not drawn: 10 to 21 gives at most 20. Shards without a die are converted to
// gold and the fraction is cut, so 7 at a rate of 1.5 pays 10. Each call rolls anew.
int DailyLevelWinDialogMediator::RollAmount(const DailyLevelParameters& parameters, float shardToGold) {
    const DailyLevelSlot& slot = parameters.Slot();
    int rolled = kestrel::util::GlobalRandom().Range(slot.MinReward(), slot.MaxReward());
    if (slot.RewardType() == DailyLevelReward::Shards && !parameters.RewardDice())
        rolled = static_cast<int>(static_cast<float>(rolled) * shardToGold);
    return rolled;
}

plat::Ref<plat::Promise<>> DailyLevelWinDialogMediator::OnPreOpen(bool reshow) {
    // A reshow of the same win pays nothing again.
    if (reshow) return PreOpenWinDialog(reshow, false);
    DailyLevelParameters& parameters = *DailyLevelParams;
    Harrowdel::Player& record = *Player->Data();
    // Uses the weekday and time the level was started with, not the present ones, so a win
    // finished after midnight counts for the ladder it was played on.
    if (IDailyLevel* level = parameters.Level())
        record.dailyLevel.Progress(static_cast<int>(level->GetDayOfWeek()), parameters.PlayTime());
    const DailyLevelReward kind = RewardKind(parameters);
    // Rolled once and kept in the member, because ShowBonus later displays this same number.
    // Without reward settings, shards turn into gold one for one.
    amount = RollAmount(parameters, RewardSettings ? RewardSettings->ShardToGoldMultiplier() : 1.0f);
    plat::Ref<plat::Promise<>> base = PreOpenWinDialog(reshow, false);
    if (Inventory) {
        switch (kind) {
            case DailyLevelReward::Diamonds:
                Inventory->Add(RewardType::Diamond, amount, ResourceSource::DAILYLEVEL);
                break;
            case DailyLevelReward::Gold:
                Inventory->Add(RewardType::Gold, amount, ResourceSource::DAILYLEVEL);
                break;
            case DailyLevelReward::Shards:
                Inventory->AddShardsToDice(parameters.RewardDice()->DiceName(), amount, ResourceSource::DAILYLEVEL);
                break;
        }
    } else {
        Log::Error("[DailyLevelWinDialog] No inventory: the daily reward is not paid.");
    }
    // The win and the reward are kept before the dialog goes on.
    auto done = plat::MakePromise<>();
    // The opening goes on once both the save and the base dialog have finished, whether they
    // succeeded or not, so a failure in either does not hold the dialog shut.
    Player->SaveNow(kestrel::network::RetryPolicy::Always())->Finally(this, [done, base] {
        base->Finally(done.Get(), [done] {
            if (done->IsPending()) done->Resolve();
        });
    });
    return done;
}

void DailyLevelWinDialogMediator::GetBonusReward() {
    plat::Ref<ResourceBonusChest> chest = view->resourceBonusChest;
    if (!chest || !chest->claimButton) {
        // A dialog without the chest still goes on to the experience; the reward was paid as it opened.
        CollectXp()->Then(this, [this] { StartRoutine(CompleteCollectionAndExit()); });
        return;
    }
    claimed = false;
    plat::Ref<plat::Button> button = chest->claimButton;
    // Earlier listeners are removed so that one tap calls Claim once, and the new one is added
    // only after the button has finished appearing.
    button->onClick.RemoveAllListeners();
    Appear(button->GameObject(), 0.0f, view->treasureAppearEasing, view->treasureAppearDuration, 1.0f, [this, button] {
        button->SetInteractable(true);
        button->onClick.AddListener(this, [this] { Claim(); });
    });
}

void DailyLevelWinDialogMediator::Claim() {
    // The first tap opens the chest; a second one would pay the show twice.
    if (claimed) return;
    claimed = true;
    plat::Ref<ResourceBonusChest> chest = view->resourceBonusChest;
    chest->claimButton->SetInteractable(false);
    const DailyLevelReward kind = RewardKind(*DailyLevelParams);
    if (chest->pedestal) plat::tween::Scale(plat::Tweens(), chest->pedestal->Transform(), glm::vec3(0.0f), 0.2f);
    // Joins the callback of the collect effect to the steps after it: the chest opens, the bonus
    // is shown, the experience is collected, and only then does the exit routine start.
    auto bonus = plat::MakePromise<>();
    PlayCollectEffect(
        chest->bonusChest,
        [this, kind, bonus] {
            ShowBonus(kind)->Then(this, [bonus] {
                if (bonus->IsPending()) bonus->Resolve();
            });
        },
        [chest] {
            // The opened chest is gone: its button takes no more taps.
            chest->Hide();
        });
    bonus->Then(this, [this] { CollectXp()->Then(this, [this] { StartRoutine(CompleteCollectionAndExit()); }); });
}

// The returned promise resolves when the show is over, and Claim waits for it before collecting
// the experience. Shards are shown by the chest itself, gold and diamonds through a counter.
plat::Ref<plat::Promise<>> DailyLevelWinDialogMediator::ShowBonus(DailyLevelReward kind) {
    plat::Ref<ResourceBonusChest> chest = view->resourceBonusChest;
    if (kind == DailyLevelReward::Shards) {
        const std::string dice = DailyLevelParams->RewardDice() ? DailyLevelParams->RewardDice()->DiceName() : "";
        const std::string badge =
            AvailableDice ? GachaBadgeOf(*AvailableDice, Resources ? Resources.Get().Get() : nullptr, dice) : "";
        return chest->ShardBonus(badge, Lang ? Lang->Get(dice) : dice, amount);
    }
    const bool gold = kind == DailyLevelReward::Gold;
    // Read now and captured by value, so the number and the counter start from the same spot
    // however late their callbacks run.
    const glm::vec3 from = chest->claimButton->GameObject().Transform().Position();
    auto done = plat::MakePromise<>();
    auto number = [this, chest, gold, from] {
        if (!AnimatedText || chest->bonusNumber.Empty()) return;
        auto parent = plat::New<kestrel::engine::EngineTransform>(&chest->GameObject().Transform());
        AnimatedText->Dispatch(
            std::make_shared<AnimatedTextSignalPayload>(chest->bonusNumber, from, std::to_string(amount), parent,
                                                        gold ? chest->goldTextColor : chest->diamondTextColor));
    };
    plat::Ref<IHideableSingleResource> counter =
        HideableResources::Find(gold ? ResourceType::Gold : ResourceType::Diamond);
    if (!counter) {
        // No counter in this scene: the number alone shows what was paid.
        number();
        done->Resolve();
        return done;
    }
    // The steps are chained: the counter appears, the number and the added amount play, the
    // counter hides, and only then is the show done. Resolving earlier would start the experience
    // while the counter is still busy.
    counter->SetVisible(true)->Then(this, [this, counter, number, from, done](bool) {
        number();
        counter->Add(amount, from)->Then(this, [this, counter, done] {
            counter->SetVisible(false)->Then(this, [done](bool) { done->Resolve(); });
        });
    });
    return done;
}

}  // namespace Harrowdel
