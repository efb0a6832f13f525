/*
 * Runs the end of a level, won or lost: rewards go into the player's record before the dialog
 * shows, and the taps, tweens and flying numbers that follow present them. OnPreOpen resets the
 * state, credits the loot through SaveLoot and saves; OnOpen then rolls the banner and starts the
 * visible steps. The loot callbacks that SaveLoot stores per occupant are what a treasure hands
 * out when it is tapped, so SaveLoot has to run first. A win goes through the treasures, an
 * optional bonus chest and the experience bar before it exits. A loss offers one consolation
 * treasure and then a retry or the way out.
 */
#include "game/level/dialogs/level_end_dialogs.h"

#include <algorithm>
#include <cmath>

#include "framework/backend/analytics/game_events.h"
#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "game/data/game_settings.h"
#include "game/data/level_meta.h"
#include "game/effects/effector.h"
#include "game/effects/state_effects.h"
#include "game/level/core/occupant_view.h"
#include "game/level/views/hud/xp_container.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/render/sprite_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_raise.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LevelEndDialog, Dialog, exit, dimTween, dimColor);
PLAT_REGISTER(LevelWinDialog, LevelEndDialog, treasureCollectEffect, hint, noTreasure, tapToContinue,
              treasureSlotPrefab, treasureRows, treasuresPerRow, treasureAppearEasing, treasureAppearDuration,
              treasureAppearDelay, textAppearEasing, textAppearDuration, rollingBanner, openSound, xpSource,
              resourceBonusChest, adBonusChest);
PLAT_REGISTER(AdBonusChest, kestrel::engine::EngineComponent, watchAdButton, watchAdChestSlot, watchAdChest,
              watchAdHint, watchAdBonusMultiplier);
PLAT_REGISTER(ResourceBonusChest, kestrel::engine::EngineComponent, claimButton, bonusChest, bonusNumber, goldTextColor,
              diamondTextColor, pedestal, shardsContainer, diceBadge, diceName, shardAmount, shardsAppearDuration);
PLAT_REGISTER(LevelFailDialog, LevelEndDialog, retry, rollingBanner, treasureSlotPrefab, treasureRoot, treasureText,
              treasureCollectEffect, treasureAppearEasing, treasureAppearDuration, openSound, energyCost,
              afterTreasure);
PLAT_REGISTER(LevelWinDialogMediator, plat::Component);
PLAT_REGISTER(DefaultLevelWinDialogMediator, LevelWinDialogMediator);
PLAT_REGISTER(LevelFailDialogMediator, plat::Component);

namespace {

using kestrel::debug::Log;

// Scales the target to targetScale after delay; fn runs at the end. Starts from the target's current scale.
template <class F>
void AppearTween(plat::Object* owner, plat::GameObject& target, float delay, kestrel::util::EaseType ease,
                 float duration, float targetScale, F fn) {
    plat::Tween tween = plat::tween::Scale(plat::Tweens(), target.Transform(), glm::vec3(targetScale), duration);
    // An easing without an engine counterpart leaves the tween with the ease it was created with.
    if (auto engineEase = kestrel::util::ToEngineEase(ease)) tween.SetEase(*engineEase);
    tween.SetDelay(delay).OnComplete(owner, std::move(fn));
}

// The plain sibling of AppearTween, with no delay and no ease of its own. It mostly serves to
// shrink things away, such as a pedestal going to 0 in 0.2 seconds.
template <class F>
void ScaleTo(plat::Object* owner, plat::GameObject& target, float scale, float duration, F fn) {
    plat::tween::Scale(plat::Tweens(), target.Transform(), glm::vec3(scale), duration).OnComplete(owner, std::move(fn));
}

// True for an effect event that hands over loot.
bool IsLootEvent(IEventEffect& event) {
    plat::Ref<IEventEffectPayload> payload = event.Payload();
    // A payload that can't be read counts as no loot; OpenTreasure and PlayCollectEffect then hand
    // the loot over when the effect ends.
    if (!payload.IsReadable()) return false;
    const IEventEffectPayload& marker = *payload.Get();
    // typeid compares the exact type of the object, so a payload class derived from
    // EventPayloadLoot would not match.
    return typeid(marker) == typeid(EventPayloadLoot);
}

// A fresh slot from the prototype under parent, its treasure showing the sprite and scaled to zero.
TreasureSlot MakeSlot(const plat::Ref<plat::GameObject>& prototype, plat::Transform* parent,
                      const std::string& sprite) {
    TreasureSlot slot;
    // Without a prototype the slot comes back empty. Callers test root and treasure before they
    // use it.
    if (!prototype) return slot;
    slot.root = prototype->Clone();
    // The slot's own image is only where a tap lands; it keeps the prototype's (clear) colour.
    if (auto hit = slot.root->GetComponent<plat::Image>())
        if (auto original = prototype->GetComponent<plat::Image>()) hit->SetColour(original->Colour());
    slot.root->Transform().SetParent(parent, false);
    // The slot has joined its parent by now, so the count includes it: the first child of an empty
    // row becomes Treasure1, the next Treasure2.
    slot.root->SetName("Treasure" + std::to_string(parent ? parent->Children().size() : 1));
    slot.root->Transform().SetLocalPosition(glm::vec3(0.0f));
    slot.root->Transform().SetLocalScale(glm::vec3(1.0f));
    slot.root->SetActive(true);
    slot.button = slot.root->GetComponent<plat::Button>();
    // Locked until the treasure has grown in; the end of that tween makes the button interactable.
    if (slot.button) slot.button->SetInteractable(false);
    slot.pedestal = slot.root->FindChild("Pedestal");
    slot.treasure = slot.root->FindChild("Treasure");
    if (slot.treasure) {
        // With no sprite library or an empty name, the image keeps the sprite it was cloned with.
        if (auto image = slot.treasure->GetComponent<plat::Image>())
            if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
                if (!sprite.empty()) image->SetSprite(sprites->Find(sprite));
        slot.treasure->Transform().SetLocalScale(glm::vec3(0.0f));
    }
    return slot;
}

// Plays the opening effect on the treasure; the loot flies from start at the effect's loot event, and done runs
// when the effect has ended. Without an effect both happen at once.
template <class F>
void OpenTreasure(plat::Object* owner, const EffectHandle& handle, const plat::Ref<plat::GameObject>& treasure,
                  std::vector<plat::Ref<LootCallback>> loot, glm::vec3 start, F done) {
    // The loot gets the treasure's parent rather than the treasure itself, which the fail dialog
    // switches off about a second later. Without a treasure it stays empty.
    plat::Ref<plat::GameObject> numberParent;
    if (treasure && treasure->Transform().Parent()) numberParent = &treasure->Transform().Parent()->GameObject();
    // Captures by value, because it may run from an effect callback long after OpenTreasure has
    // returned.
    auto visualize = [loot, numberParent, start] {
        for (const auto& callback : loot)
            if (callback) callback->Visualize(numberParent, start);
    };
    Effect* effect = handle.Get();
    plat::Ref<IEffector> effector = effect && treasure ? effect->Play(GameObjectRef(treasure)) : plat::Ref<IEffector>();
    // No effect, no treasure or no effector: both steps run before OpenTreasure returns, so a
    // caller must have its own state ready before the call.
    if (!effector) {
        visualize();
        done();
        return;
    }
    // Both callbacks outlive this call, so the flag they share lives on the heap. It keeps the
    // loot from flying twice when the loot event did come.
    auto shown = std::make_shared<bool>(false);
    effector->When<IEventEffect>([](IEventEffect& event) { return IsLootEvent(event); }, {EffectLifecycle::Start})
        .Once(owner, [visualize, shown] {
            *shown = true;
            visualize();
        });
    effector->Then(owner, [visualize, shown, done] {
        // An effect without a loot event still hands the loot over, so the dialog can end.
        if (!*shown) visualize();
        done();
    });
}

}  // namespace

// ---- views

void ResourceBonusChest::Awake() {
    EngineComponent::Awake();
    // Starts at zero so that ShardBonus can grow the container to full size.
    if (shardsContainer) shardsContainer->Transform().SetLocalScale(glm::vec3(0.0f));
}

// Turns a fraction into a percentage, rounded up: 0.25 shows as +25%, and 0.125 gives 12.5 and
// shows as +13%.
void AdBonusChest::SetWatchAdBonusMultiplier(float multiplier) {
    if (watchAdBonusMultiplier)
        watchAdBonusMultiplier->SetText("+" + std::to_string(static_cast<int>(std::ceil(multiplier * 100.0f))) + "%");
}

// Hides by scale and not by SetActive, so OfferWatchAdBonus can bring the parts back with a tween
// alone. The chest slot is not touched here; PreOpenWinDialog switches it off itself.
void AdBonusChest::Hide() {
    if (watchAdHint) watchAdHint->Transform().SetLocalScale(glm::vec3(0.0f));
    if (watchAdButton) {
        watchAdButton->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
        watchAdButton->SetInteractable(false);
    }
}

void ResourceBonusChest::Hide() {
    if (!claimButton) return;
    claimButton->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
    claimButton->SetInteractable(false);
}

// Fills in name, badge and amount, then grows the container; the promise resolves when that tween
// ends. Without a container it comes back already resolved, so a caller can chain on it either
// way. An empty badge name leaves the badge as it was.
plat::Ref<plat::Promise<>> ResourceBonusChest::ShardBonus(const std::string& badgeSprite,
                                                          const std::string& localizedName, int shards) {
    if (diceName) diceName->SetText(localizedName);
    if (diceBadge && !badgeSprite.empty())
        if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
            diceBadge->SetSprite(sprites->Find(badgeSprite));
    if (shardAmount) shardAmount->Localize({shards});
    auto done = plat::MakePromise<>();
    if (!shardsContainer) {
        done->Resolve();
        return done;
    }
    plat::tween::Scale(plat::Tweens(), shardsContainer->Transform(), glm::vec3(1.0f), shardsAppearDuration)
        .SetEase(plat::Ease::OutBack)
        .OnComplete(this, [done] { done->Resolve(); });
    return done;
}

// Builds the dim from the view's tween settings for CloseEndDialog. An easing the engine doesn't
// know falls back to the ease with value 0.
Dim LevelEndDialog::MakeDim() const {
    auto ease = kestrel::util::ToEngineEase(dimTween.Easing());
    return Dim(dimTween.Duration(), ease ? *ease : plat::Ease(0), dimColor);
}

// Picks the first row with space left. With treasuresPerRow at 4, the fifth treasure finds 4
// children in the first row, which is not below 4, and goes to the second. Destroyed children that
// are still listed don't take up a place. An empty result means that all rows are full, or that
// there are none.
plat::Ref<plat::GameObject> LevelWinDialog::NextRow() const {
    for (const auto& row : treasureRows) {
        if (!row) continue;
        int count = 0;
        for (auto* child : row->Transform().Children())
            if (!child->GameObject().IsDestroyed()) ++count;
        if (count < treasuresPerRow) return row;
    }
    return {};
}

void LevelWinDialog::ClearTreasures() {
    bool first = true;
    for (const auto& row : treasureRows) {
        if (!row) continue;
        // The children are copied out first, since destroying them while walking the live list
        // would change the list under the loop.
        std::vector<plat::GameObject*> children;
        for (auto* child : row->Transform().Children()) children.push_back(&child->GameObject());
        for (auto* child : children) child->DestroyImmediate();
        // Rows after the first stand aside until a treasure needs them, so that a single row sits in the middle
        // of the scroll rather than at its top.
        if (!first) row->SetActive(false);
        first = false;
    }
}

void LevelFailDialog::SetEnergyCost(int cost) {
    if (energyCost) energyCost->SetText(std::to_string(cost));
}

// ---- shared steps

bool LevelEndDialogMediatorCore::SaveLoot(const std::vector<plat::Ref<ITileOccupantView>>& collectThese) {
    // Credits the loot of these occupants to the player and tells whether there is anything to
    // save. It needs a loaded player record. The save itself is left to the caller.
    auto& player = *Player->Data();
    // Gains replace the wallet with a new sum, so this copy is the state before collection.
    const GameResources before = player.resources;
    for (const auto& occupant : collectThese) {
        // Empty entries are skipped. Without a Looter nothing is collected here, but FlushLoot
        // below still runs.
        if (!occupant || !Looter) continue;
        std::vector<plat::Ref<LootCallback>> loot = Looter->Loot(occupant, false);
        // Keyed by the occupant's address, so LootOf finds the callbacks through the same object
        // and not through an equal one. A second pass over the same occupant replaces its list.
        auto& list = collects[occupant.Peek()];
        list = loot;
        for (const auto& callback : loot) {
            // The callback's own collector goes first; the Looter's choice for that loot is the
            // fallback, and loot with neither is not collected.
            plat::Ref<ILootCollector> collector = callback->Collector();
            if (!collector) collector = Looter->GetCollector(callback->GetHasLoot());
            if (collector) collector->Collect(callback, false);
        }
    }
    // Compares the wallet before and after the loop: from 100 gold to 150 leaves 50, which is not
    // empty, so something changed.
    const bool changed = !(player.resources - before).Empty();
    // Called on a line of its own, so that the || below can't skip the flush when the wallet has
    // changed already.
    const bool flushed = GameRecorder->FlushLoot();
    return flushed || changed;
}

// Copies the current speed choice into the player's record and returns true if it differs from the
// stored one. Without a TimeChanger both values are the same and the result is false. Nothing is
// saved here.
bool LevelEndDialogMediatorCore::SaveSpeedSetting() {
    auto& player = *Player->Data();
    const bool stored = player.doubleSpeed;
    const bool now = TimeChanger ? TimeChanger->GetDoubleSpeedStatus() : stored;
    player.doubleSpeed = now;
    return stored != now;
}

// Unknown occupants get a shared empty list, so the result can be used without a check. The
// reference points into collects, which the win dialog clears for its next stage; the collect
// methods therefore take a copy.
const std::vector<plat::Ref<LootCallback>>& LevelEndDialogMediatorCore::LootOf(
    const plat::Ref<ITileOccupantView>& occupant) const {
    static const std::vector<plat::Ref<LootCallback>> none;
    auto found = collects.find(occupant.Peek());
    return found == collects.end() ? none : found->second;
}

// Empty when the recorder has no level or the level has no next one. NextStage and DoExit both
// read that as the end of the level.
plat::Ref<LevelMeta> LevelEndDialogMediatorCore::NextLevel() const {
    plat::Ref<LevelMeta> level = GameRecorder->Level();
    return level ? level->NextLevel() : plat::Ref<LevelMeta>();
}

void LevelEndDialogMediatorCore::StopMusic(float fadeOut) {
    if (!BackgroundMusic) return;
    // The track is noted before Stop, so that CloseEndDialog can start it again for a next stage.
    stoppedMusic = BackgroundMusic->CurrentMusic();
    BackgroundMusic->Stop(fadeOut);
}

void LevelEndDialogMediatorCore::PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& clip) {
    if (!AudioPlayer || !clip) return;
    if (plat::AudioClipPtr audio = clip->Clip()) AudioPlayer->Play(audio, "Sfx", 0.0f);
}

// With stopMusic the music fades out. Otherwise the track noted by StopMusic starts again and is
// then forgotten, so a second close can't restart it.
void LevelEndDialogMediatorCore::CloseEndDialog(bool stopMusic) {
    if (BackgroundMusic) {
        if (stopMusic) {
            BackgroundMusic->Stop(0.3f);
        } else if (stoppedMusic) {
            BackgroundMusic->Play(stoppedMusic, 0.0f);
            stoppedMusic.reset();
        }
    }
    CloseEndDialog();
}

// Dims the screen and moves on when the dim is done. Without a highlighter or a view there is
// nothing to wait for, and the next stage comes at once.
void LevelEndDialogMediatorCore::CloseEndDialog() {
    const LevelEndDialog* view = EndView();
    if (!Highlighter || !view) {
        NextStage();
        return;
    }
    Highlighter->HighlightNothing(view->MakeDim())->Then(&Owner(), [this] { NextStage(); });
}

// Either loads the next scene, when no stage is left, or selects the next stage and dispatches
// Start.
void LevelEndDialogMediatorCore::NextStage() {
    plat::Ref<LevelMeta> next = NextLevel();
    if (!next) {
        // The loading screen heads for the map and saves the player on its way.
        MetaRecorder->SetIsEnteringLevel(false);
        LevelLoader->Load(kNextScene, false);
        return;
    }
    const auto& selected = MetaRecorder->SelectedLevel();
    // Both values are taken before SelectNextLevel moves the selection. If the next level is the
    // selected one again, its counter survives: a Current of 2 is still 2 afterwards. A different
    // level starts from 0.
    const bool repeats = selected && selected->levelMeta && selected->levelMeta.Peek() == next.Peek();
    const int kept = repeats ? next->Current() : 0;
    MetaRecorder->SelectNextLevel();
    next->SetCurrent(kept);
    // The tracker starts its stage before Start is dispatched, so it is running when the listeners
    // react.
    if (EndOfLevelIssueTracker) EndOfLevelIssueTracker->StartStage();
    Start->Dispatch();
}

// Wraps the player's save in a promise that resolves on success and on failure alike. Callers can
// therefore chain the dialog's next step with Then and need no failure branch.
plat::Ref<plat::Promise<>> LevelEndDialogMediatorCore::SaveNow() {
    auto done = plat::MakePromise<>();
    Player->SaveNow(kestrel::network::RetryPolicy::Always())
        ->Then(&Owner(), [done] { done->Resolve(); })
        .Fail(&Owner(), [done](const plat::Error& error) {
            // The rewards are in the record and go with the next save; the dialog must still show.
            plat::Log(plat::LogLevel::Warning, "Saving the level's rewards failed; they go with the next save: {}",
                      error.What());
            done->Resolve();
        });
    return done;
}

// The first step of both dialogs' preparation; NextStage begins a new trail with StartStage.
void LevelEndDialogMediatorCore::DropIssueTrail() {
    if (EndOfLevelIssueTracker) EndOfLevelIssueTracker->Dispose();
}

// ---- win

plat::Ref<plat::Promise<>> LevelWinDialogMediator::OnPreOpen(bool reshow) {
    return PreOpenWinDialog(reshow, true);
}

// Books the rewards before anything is shown, so closing the game during the animations can't take
// them away once the save is through. Passing false for save skips just the final SaveNow; loot
// and experience still go into the record.
plat::Ref<plat::Promise<>> LevelWinDialogMediator::PreOpenWinDialog(bool reshow, bool save) {
    DropIssueTrail();
    // Shown again from the stack: the level's rewards are in already.
    if (reshow && prepared_) return DialogMediator::OnPreOpen(reshow);
    prepared_ = true;
    // Every stage of a level ends in this one dialog: the last stage's way out must not stop this one's.
    leaving = false;
    LevelWinDialog& dialog = *view;
    // The speed choice is stored before the time scale goes back to 1, so the reset can't affect
    // what is stored.
    SaveSpeedSetting();
    if (Time) Time->SetTimeScale(1.0f);
    if (dialog.hint) dialog.hint->Transform().SetLocalScale(glm::vec3(0.0f));
    if (dialog.noTreasure) dialog.noTreasure->SetActive(false);
    if (dialog.tapToContinue) {
        dialog.tapToContinue->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
        dialog.tapToContinue->SetInteractable(false);
    }
    if (dialog.resourceBonusChest) dialog.resourceBonusChest->Hide();
    if (dialog.adBonusChest) {
        dialog.adBonusChest->Hide();
        // Hide leaves the chest slot alone, so it is switched off here until ShowChestSlot brings
        // it back.
        if (plat::Ref<plat::Button> slot = dialog.adBonusChest->WatchAdChestButton()) {
            slot->GameObject().SetActive(false);
            slot->SetInteractable(false);
        }
    }
    // The mediator serves several stages, so what the last one gathered has to go. Old entries in
    // collectedLoots would be paid again by the bonus chest and waited for on the way out.
    xpCollected = false;
    collects.clear();
    collectedLoots.clear();
    continued_ = false;
    if (auto banner = dialog.Banner()) banner->RollUp();
    // Wallet and level loot are read before SaveLoot changes them. With 100 gold in the wallet, 20
    // from the level and a treasure of 50, the counter starts at 120 and the treasure's flying
    // number brings it to 170.
    const int gold = Inventory ? Inventory->GetGold() : Player->Data()->resources.Gold();
    const int diamonds = Inventory ? Inventory->GetDiamonds() : Player->Data()->resources.Diamonds();
    const GameResources levelLoot = GameRecorder->Loot();
    StopMusic(0.2f);
    PlaySound(dialog.openSound);
    const int xp = GameRecorder->RewardExperience();
    if (dialog.xpSource) {
        dialog.xpSource->SetAmount(xp);
        dialog.xpSource->GameObject().SetActive(xp > 0);
    }
    // The experience is added now, while the bar moves much later: the level-up info is kept for
    // CollectXp, which passes it to the bar.
    xpLevelUp = Experience ? Experience->AddExperience(xp, false) : ExperienceLevelUpInfo{};
    const bool changed = SaveLoot(GameRecorder->Collected());
    // Neither loot nor experience came in, so there is no signal, no change to the counters and no
    // save.
    if (!changed && xp < 1) return DialogMediator::OnPreOpen(reshow);
    // Sent before the counters are set, so that an update it may trigger there is overwritten by
    // the lower amounts below.
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    // The counters show the wallet before the treasures; their flying numbers count the rest up.
    if (ResourceContainer) {
        if (auto counter = ResourceContainer->Gold()) counter->SetAmount(gold + levelLoot.Gold());
        if (auto counter = ResourceContainer->Diamonds()) counter->SetAmount(diamonds + levelLoot.Diamonds());
    }
    return save ? SaveNow() : plat::ResolvedPromise();
}

void LevelWinDialogMediator::OnOpen() {
    LevelEndDialogMediator::OnOpen();
    // The back key never closes the win dialog.
    SetCanBackButtonClose(false);
    // The rewards were booked in PreOpenWinDialog, so leaving without the show loses nothing.
    if (view->AutoClose()) {
        DoExit();
        return;
    }
    // Count and slots of an earlier stage go before the banner rolls; a leftover count would make
    // the wrong treasure look like the last one.
    collectedCount = 0;
    view->ClearTreasures();
    auto banner = view->Banner();
    if (!banner) {
        BannerStep();
        return;
    }
    banner->Roll()->Then(this, [this] { BannerStep(); });
}

// Chooses what follows the banner: treasures if there are any, then a bonus that needs no
// treasure, and otherwise the empty-handed text with a tap to go on.
void LevelWinDialogMediator::BannerStep() {
    if (!GameRecorder->Collected().empty()) {
        ShowTreasures();
        return;
    }
    if (BonusWithoutTreasure()) {
        GetBonusReward();
        return;
    }
    // Nothing found: the scroll says so rather than standing empty.
    if (view->noTreasure) {
        view->noTreasure->Transform().SetLocalScale(glm::vec3(0.0f));
        view->noTreasure->SetActive(true);
        AppearTween(this, *view->noTreasure, 0.0f, view->textAppearEasing, view->textAppearDuration, 1.0f, [] {});
    }
    plat::Ref<plat::Button> tap = view->tapToContinue;
    // Without the button there would be no way on, so the dialog continues by itself.
    if (!tap) {
        OnContinue();
        return;
    }
    // A listener from an earlier stage would otherwise still be attached and fire along with the
    // new one.
    tap->onClick.RemoveAllListeners();
    AppearTween(this, tap->GameObject(), view->treasureAppearDelay, view->textAppearEasing, view->textAppearDuration,
                1.0f, [this, tap] {
                    tap->SetInteractable(true);
                    tap->onClick.AddListener(this, [this] { OnContinue(); });
                });
}

void LevelWinDialogMediator::OnContinue() {
    // The first tap counts: a second one would collect the experience and leave once more.
    if (continued_) return;
    continued_ = true;
    if (view->tapToContinue) view->tapToContinue->SetInteractable(false);
    CollectXp()->Then(this, [this] { DoExit(); });
}

// Lets the collected treasures appear one after another: with a delay of 0.2, the first three
// start at 0, 0.2 and 0.4 seconds. The hint follows once all of them stand, and the returned
// promise resolves after the hint.
plat::Ref<plat::Promise<>> LevelWinDialogMediator::ShowTreasures() {
    auto done = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> hidden = TreasureCollection ? TreasureCollection->HideAll() : plat::ResolvedPromise();
    hidden->Then(this, [this, done] {
        std::vector<plat::Ref<plat::Promise<>>> appeared;
        const auto& collected = GameRecorder->Collected();
        for (std::size_t i = 0; i < collected.size(); ++i)
            appeared.push_back(AddTreasure(collected[i], view->treasureAppearDelay * static_cast<float>(i)));
        kestrel::promise::PromiseUtil::All(appeared)->Then(this, [this, done] {
            if (!view->hint) {
                done->Resolve();
                return;
            }
            AppearTween(this, *view->hint, view->treasureAppearDelay, view->textAppearEasing, view->textAppearDuration,
                        1.0f, [done] { done->Resolve(); });
        });
    });
    return done;
}

// The promise tells that the treasure is visible, not that it has been taken; ShowTreasures waits
// for it before it shows the hint.
plat::Ref<plat::Promise<>> LevelWinDialogMediator::AddTreasure(const plat::Ref<ITileOccupantView>& occupant,
                                                               float delay) {
    auto appeared = plat::MakePromise<>();
    plat::Ref<plat::GameObject> row = view->NextRow();
    // Every row full: the slot joins the last row rather than vanishing.
    if (!row && !view->treasureRows.empty()) row = view->treasureRows.back();
    if (row && !row->ActiveSelf()) row->SetActive(true);
    // Without any row the slot hangs directly under the dialog.
    plat::Transform* parent = row ? &row->Transform() : &view->GameObject().Transform();
    TreasureSlot slot = MakeSlot(view->treasureSlotPrefab, parent, occupant ? occupant->CollectableImage() : "");
    // There is nothing to tap, so the treasure counts as collected at once. Otherwise
    // collectedCount could never reach the number of treasures, and the dialog would not move on.
    if (!slot.root || !slot.treasure) {
        appeared->Resolve();
        OnCollectTreasure(slot, occupant);
        return appeared;
    }
    AppearTween(this, *slot.treasure, delay, view->treasureAppearEasing, view->treasureAppearDuration, 1.0f,
                [this, slot, occupant, appeared] {
                    if (slot.button) {
                        slot.button->SetInteractable(true);
                        slot.button->onClick.AddListener(this, [this, slot, occupant] {
                            // One opening per slot. With two treasures, a double tap on one would
                            // bring the count to 2 and start the bonus while the other is still
                            // closed.
                            if (!slot.button->Interactable()) return;
                            slot.button->SetInteractable(false);
                            OnCollectTreasure(slot, occupant);
                        });
                    }
                    appeared->Resolve();
                });
    return appeared;
}

// Slot and occupant come by value, because the effect's callbacks still use them after this method
// has returned.
void LevelWinDialogMediator::OnCollectTreasure(TreasureSlot slot, plat::Ref<ITileOccupantView> occupant) {
    std::vector<plat::Ref<LootCallback>> loot = LootOf(occupant);
    if (loot.empty()) Log::Error("Treasure has no loot!");
    glm::vec3 start = slot.treasure ? slot.treasure->Transform().Position() : glm::vec3(0.0f);
    // Counting happens when the effect ends and not at the tap, so the treasure that finishes last
    // leads on to the bonus, whatever the order of the taps.
    OpenTreasure(this, view->treasureCollectEffect, slot.treasure, loot, start, [this, slot, loot] {
        collectedLoots.insert(collectedLoots.end(), loot.begin(), loot.end());
        ++collectedCount;
        // Worked out before the pedestal shrinks. If next read the count itself, two treasures
        // that end close together could both find it full and start the bonus twice.
        const bool last = collectedCount == static_cast<int>(GameRecorder->Collected().size());
        auto next = [this, last] {
            if (last) GetBonusReward();
        };
        if (slot.pedestal) {
            ScaleTo(this, *slot.pedestal, 0.0f, 0.2f, next);
        } else {
            next();
        }
    });
}

// The global setting outranks everything. After that an episode that forces ads wins over the
// level's SkipAds and even works without a level. Otherwise the level must allow ads and have a
// map number above 0.
bool AdsAllowedAfterWin(const IEpisode* episode, const LevelMeta* level) {
    if (!GameSettings::AdsAllowed()) return false;
    if (episode && episode->ForceAds()) return true;
    return level && !level->SkipAds() && level->SagaMapNumber() > 0;
}

// Decides between the bonus chest and a plain exit. An active booster replaces the video, so the
// ad service need not be ready then, but the rules of AdsAllowedAfterWin still apply.
void LevelWinDialogMediator::GetBonusReward() {
    const auto& selected = MetaRecorder->SelectedLevel();
    const IEpisode* episode = selected ? selected->episode.Get() : nullptr;
    const LevelMeta* level = GameRecorder->Level().Get();
    const bool booster = BoosterService && BoosterService->IsActive();
    if (view->adBonusChest && AdsAllowedAfterWin(episode, level) &&
        (booster || (AdsService && AdsService->IsReady("level_win")))) {
        // Without reward settings the chest is still shown, with a multiplier of 0.
        const float multiplier = RewardSettings ? RewardSettings->BonusChestMultiplier() : 0.0f;
        if (booster)
            SkipAdAndGiveBonus(multiplier);
        else
            OfferWatchAdBonus(multiplier);
        return;
    }
    CollectXp()->Then(this, [this] { StartRoutine(CompleteCollectionAndExit()); });
}

// Brings up the chest for both ways to the bonus, the booster and the watched video. The slot
// takes taps as soon as it starts to grow, and CollectAdBonusChest itself guards against a second
// one.
void LevelWinDialogMediator::ShowChestSlot(float multiplier) {
    // Every treasure is open: the chest takes the place of the hint that asked for them.
    if (view->hint) ScaleTo(this, *view->hint, 0.0f, 0.2f, [] {});
    plat::Ref<plat::Button> slot = view->adBonusChest->WatchAdChestButton();
    if (!slot) return;
    slot->GameObject().SetActive(true);
    slot->SetInteractable(true);
    slot->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
    plat::tween::Scale(plat::Tweens(), slot->GameObject().Transform(), glm::vec3(1.0f), 0.2f);
    slot->onClick.RemoveAllListeners();
    slot->onClick.AddListener(this, [this, multiplier] { CollectAdBonusChest(multiplier); });
}

void LevelWinDialogMediator::SkipAdAndGiveBonus(float multiplier) {
    // The continue button goes away, so the way on leads through the chest.
    if (view->tapToContinue) view->tapToContinue->GameObject().SetActive(false);
    ShowChestSlot(multiplier);
}

// Shows the offer in three steps: the button at once, its hint after one delay and the way past it
// after two. With a delay of 0.3 that means 0, 0.3 and 0.6 seconds. Both buttons get their
// listeners when their tween has ended, so an early tap does nothing.
void LevelWinDialogMediator::OfferWatchAdBonus(float multiplier) {
    AdBonusChest& chest = *view->adBonusChest;
    if (view->hint) ScaleTo(this, *view->hint, 0.0f, 0.2f, [] {});
    chest.SetWatchAdBonusMultiplier(multiplier);
    if (plat::Ref<plat::Button> watch = chest.watchAdButton) {
        watch->onClick.RemoveAllListeners();
        Appear(watch->GameObject(), 0.0f, view->treasureAppearEasing, view->treasureAppearDuration, 1.0f,
               [this, watch, multiplier] {
                   watch->SetInteractable(true);
                   watch->onClick.AddListener(this, [this, multiplier] { WatchAd(multiplier); });
               });
    }
    if (chest.watchAdHint)
        Appear(chest.watchAdHint->GameObject(), view->treasureAppearDelay, view->textAppearEasing,
               view->treasureAppearDuration, 1.0f, [] {});
    plat::Ref<plat::Button> tap = view->tapToContinue;
    if (!tap) return;
    tap->onClick.RemoveAllListeners();
    tap->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
    Appear(tap->GameObject(), view->treasureAppearDelay * 2.0f, view->treasureAppearEasing,
           view->treasureAppearDuration, 1.0f, [this, tap] {
               tap->GameObject().SetActive(true);
               tap->SetInteractable(true);
               tap->onClick.AddListener(this, [this] { OnAdBonusContinue(); });
           });
}

// Going on without the video: the declined offer is counted once, then the experience and the way out.
void LevelWinDialogMediator::OnAdBonusContinue() {
    plat::Ref<plat::Button> watch = view->adBonusChest ? view->adBonusChest->watchAdButton : plat::Ref<plat::Button>();
    // An interactable button means that the offer is still open. WatchAd locks it while the video
    // runs and the first decline locks it below, so neither a running video nor a repeated tap is
    // counted as a refusal.
    if (watch && watch->Interactable() && Analytics)
        Analytics->Get<AdOfferEvent>()->Send(AdPlacement::WinDialog, false);
    // Also true once the bonus chest has paid out, in which case the chest's own path does the
    // leaving.
    if (xpCollected) return;
    if (watch) watch->SetInteractable(false);
    xpCollected = true;
    if (view->tapToContinue) view->tapToContinue->SetInteractable(false);
    CollectXp()->Then(this, [this] { StartRoutine(CompleteCollectionAndExit()); });
}

// The button stays locked while the video runs, so a second one can't be started; OnAdFailed
// unlocks it again.
void LevelWinDialogMediator::WatchAd(float multiplier) {
    plat::Ref<plat::Button> watch = view->adBonusChest->watchAdButton;
    if (watch) watch->SetInteractable(false);
    if (!AdsService) {
        OnAdFailed();
        return;
    }
    AdsService->Show("level_win")
        ->Then(this, [this, multiplier] { OnAdWatched(multiplier); })
        .Fail(this, [this](const plat::Error&) { OnAdFailed(); });
}

// Tells the player and reopens the offer, so the video can be tried again or passed over. Without
// a language object the message's key is shown as its text.
void LevelWinDialogMediator::OnAdFailed() {
    if (MessageOverlay) {
        std::string text = view->Lang ? view->Lang->FortuneTellerFailedMessage() : "FortuneTellerFailedMessage";
        MessageOverlay->Show(plat::Ref<plat::Object>(this), true, text, std::nullopt, {});
    }
    if (plat::Ref<plat::Button> watch = view->adBonusChest->watchAdButton) watch->SetInteractable(true);
}

// Clears the offer away and joins the booster's path at ShowChestSlot.
void LevelWinDialogMediator::OnAdWatched(float multiplier) {
    if (Analytics) Analytics->Get<AdOfferEvent>()->Send(AdPlacement::WinDialog, true);
    if (view->tapToContinue) view->tapToContinue->GameObject().SetActive(false);
    AdBonusChest& chest = *view->adBonusChest;
    if (chest.watchAdButton) ScaleTo(this, chest.watchAdButton->GameObject(), 0.0f, 0.2f, [] {});
    if (chest.watchAdHint) ScaleTo(this, chest.watchAdHint->GameObject(), 0.0f, 0.2f, [] {});
    ShowChestSlot(multiplier);
}

void LevelWinDialogMediator::CollectAdBonusChest(float multiplier) {
    AdBonusChest& chest = *view->adBonusChest;
    if (plat::Ref<plat::Button> slot = chest.WatchAdChestButton()) {
        // The first tap opens it; a second would pay the bonus twice.
        if (!slot->Interactable()) return;
        slot->SetInteractable(false);
    }
    // The watch button has been scaled to 0 by now if a video was seen, but scaling doesn't move
    // it, so its position still serves as the starting point.
    const glm::vec3 from =
        chest.watchAdButton ? chest.watchAdButton->GameObject().Transform().Position() : glm::vec3(0.0f);
    plat::Ref<plat::GameObject> target = chest.watchAdChest
                                             ? plat::Ref<plat::GameObject>(&chest.watchAdChest->GameObject())
                                             : plat::Ref<plat::GameObject>();
    PlayCollectEffect(
        target,
        [this, from, multiplier] {
            // The largest loot first; equal ones keep their order.
            std::vector<std::size_t> order(collectedLoots.size());
            // Sorts indexes and leaves collectedLoots as it is. Amounts of 5, 20 and 5 give the
            // order 1, 0, 2; the index comparison settles the tie, since std::sort alone doesn't
            // keep equal elements in order.
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
                const int left = collectedLoots[a]->Amount();
                const int right = collectedLoots[b]->Amount();
                return left != right ? left > right : a < b;
            });
            std::vector<plat::Ref<LootCallback>> loots;
            for (std::size_t index : order) loots.push_back(collectedLoots[index]);
            for (std::size_t k = 0; k < loots.size(); ++k) {
                plat::Ref<LootCallback> loot = loots[k];
                // The bonuses start 0.4 seconds apart: three loots go at 0, 0.4 and 0.8 seconds.
                plat::Tweens().DelayedCall(0.4f * static_cast<float>(k), this,
                                           [loot, from, multiplier] { loot->Recollect(from, multiplier); });
            }
        },
        [this] {
            // Set before the bar starts, so that OnAdBonusContinue can't start a second way out.
            xpCollected = true;
            // The save in PreOpenWinDialog came before the bonus, so another one follows here.
            // Finally lets the exit go ahead however that save ends.
            CollectXp()->Then(
                this, [this] { SaveNow()->Finally(this, [this] { StartRoutine(CompleteCollectionAndExit()); }); });
        });
}

// Makes AppearTween available as a method that takes a std::function, which may be empty.
void LevelWinDialogMediator::Appear(plat::GameObject& target, float delay, kestrel::util::EaseType ease, float duration,
                                    float targetScale, std::function<void()> done) {
    AppearTween(this, target, delay, ease, duration, targetScale, [done] {
        if (done) done();
    });
}

// Works like OpenTreasure, but the caller supplies the loot step. onLoot runs once and before
// done: at the loot event, at the end of an effect that had none, or at once without an effect.
void LevelWinDialogMediator::PlayCollectEffect(const plat::Ref<plat::GameObject>& target, std::function<void()> onLoot,
                                               std::function<void()> done) {
    Effect* effect = view->treasureCollectEffect.Get();
    plat::Ref<IEffector> effector = effect && target ? effect->Play(GameObjectRef(target)) : plat::Ref<IEffector>();
    if (!effector) {
        onLoot();
        done();
        return;
    }
    auto shown = std::make_shared<bool>(false);
    effector->When<IEventEffect>([](IEventEffect& event) { return IsLootEvent(event); }, {EffectLifecycle::Start})
        .Once(this, [onLoot, shown] {
            *shown = true;
            onLoot();
        });
    effector->Then(this, [onLoot, shown, done] {
        // An effect without a loot event still hands the bonus over, so the dialog can end.
        if (!*shown) onLoot();
        done();
    });
}

// Plays the experience into the bar. With no bar, no source or an amount below 1 there is nothing
// to play, and a resolved promise lets the caller go on.
plat::Ref<plat::Promise<>> LevelWinDialogMediator::CollectXp() {
    plat::Ref<Harrowdel::XpContainer> bar = plat::Cast<Harrowdel::XpContainer>(XpContainer.Get());
    if (!bar || !view->xpSource || view->xpSource->Amount() < 1) return plat::ResolvedPromise();
    return bar->Collect(view->xpSource, bar->CreateModifier(view->xpSource->Amount()), xpLevelUp, true);
}

plat::Routine LevelWinDialogMediator::CompleteCollectionAndExit() {
    // A number that never lands must not keep the player here.
    constexpr float kLongestWait = 5.0f;
    // Adds up the requested waits and not measured time, so the limit is reached after about 50
    // rounds of 0.1 seconds. The waits use real time, which a changed time scale doesn't stretch.
    float waited = 0.0f;
    for (;;) {
        bool all = true;
        // Empty callbacks are passed over, so they can't hold up the exit; an empty list leaves on
        // the first round.
        for (const auto& callback : collectedLoots)
            if (callback && !callback->Collected()) all = false;
        if (all || waited >= kLongestWait) break;
        co_await plat::WaitRealSeconds(0.1f);
        waited += 0.1f;
    }
    DoExit();
}

void LevelWinDialogMediator::DoExit() {
    // The music goes on into a next stage.
    Exit(!NextLevel());
}

// ---- fail

void LevelFailDialogMediator::OnRegister() {
    // The listeners are attached at registration and not at each opening, so showing the dialog
    // again doesn't add a second set.
    LevelEndDialogMediator::OnRegister();
    // Which buttons show is decided when the dialog prepares.
    if (view->retry) view->retry->onClick.AddListener(this, [this] { OnRestart(); });
    if (view->exit) view->exit->onClick.AddListener(this, [this] { Exit(true); });
}

int LevelFailDialogMediator::Energy() const {
    return Player->Data() ? Player->Data()->energy : 0;
}

int LevelFailDialogMediator::Cost() const {
    return MetaRecorder->LevelEnergyCost();
}

// Retry also needs CanRetry, so a player who can't pay sees just the exit.
void LevelFailDialogMediator::ShowButtons(bool show) {
    if (view->retry) view->retry->GameObject().SetActive(show && CanRetry());
    if (view->exit) view->exit->GameObject().SetActive(show);
}

plat::Ref<plat::Promise<>> LevelFailDialogMediator::OnPreOpen(bool reshow) {
    DropIssueTrail();
    LevelFailDialog& dialog = *view;
    leaving = false;
    if (dialog.treasureText) dialog.treasureText->GameObject().SetActive(false);
    const auto& collected = GameRecorder->Collected();
    hasTreasure_ = !collected.empty();
    // Without a prize the middle is filled at once; with one, once the prize is taken.
    if (dialog.afterTreasure) dialog.afterTreasure->SetActive(!hasTreasure_);
    // With a treasure the whole dialog takes no taps until AddTreasure turns the group on again,
    // which it does with or without a usable slot.
    if (auto group = dialog.CanvasGroup()) group->SetInteractable(!hasTreasure_);
    std::vector<plat::Ref<ITileOccupantView>> consolation;
    // Read before SaveLoot, as in the win dialog, so the counters don't show the prize before it
    // is opened.
    const int gold = Player->Data()->resources.Gold();
    const int diamonds = Player->Data()->resources.Diamonds();
    const GameResources levelLoot = GameRecorder->Loot();
    if (hasTreasure_) {
        // Only the first treasure of a lost level is given; the others are lost with it.
        consolation.push_back(collected.front());
        ShowButtons(false);
        plat::Ref<ITileOccupantView> first = collected.front();
        plat::Ref<plat::Promise<>> hidden =
            TreasureCollection ? TreasureCollection->HideAll() : plat::ResolvedPromise();
        // This may run before SaveLoot below. That is fine because AddTreasure needs just the
        // picture; the loot is looked up when the treasure is tapped.
        hidden->Then(this, [this, first] { AddTreasure(first); });
    } else {
        ShowButtons(true);
    }
    // Both results get their own variable, so both steps run; joined directly with ||, saved loot
    // would skip the speed setting.
    const bool lootSaved = SaveLoot(consolation);
    const bool speedSaved = SaveSpeedSetting();
    if (ResourceContainer) {
        if (auto counter = ResourceContainer->Gold()) counter->SetAmount(gold + levelLoot.Gold());
        if (auto counter = ResourceContainer->Diamonds()) counter->SetAmount(diamonds + levelLoot.Diamonds());
    }
    StopMusic(0.2f);
    PlaySound(dialog.openSound);
    plat::Ref<plat::Promise<>> saved = lootSaved || speedSaved ? SaveNow() : plat::ResolvedPromise();
    dialog.SetEnergyCost(Cost());
    auto done = plat::MakePromise<>();
    // The base class prepares after the save, and SaveNow resolves even when saving fails, so a
    // lost connection can't keep the dialog shut. The outer promise waits for both.
    saved->Then(this,
                [this, reshow, done] { DialogMediator::OnPreOpen(reshow)->Then(this, [done] { done->Resolve(); }); });
    return done;
}

void LevelFailDialogMediator::OnOpen() {
    LevelEndDialogMediator::OnOpen();
    // Marks the dialog as leaving first, so that OnRestart ignores a late tap.
    if (view->AutoClose()) {
        leaving = true;
        CloseEndDialog();
        return;
    }
    // The banner has already stood and the energy bar has been dealt with, so a repeated opening
    // skips both. The restart paths clear the flag.
    if (flagRolled) return;
    // Back does nothing until the banner stands and the energy bar has come or gone.
    SetCanBackButtonClose(false);
    auto banner = view->Banner();
    plat::Ref<plat::Promise<>> rolled = banner ? banner->Roll() : plat::ResolvedPromise();
    rolled->Then(this, [this] {
        // The energy bar shows, taking no taps, while the retry can be paid. A scene without one goes on at once.
        plat::Ref<IEnergyContainer> energy = ResourceContainer ? ResourceContainer->EnergyContainer() : nullptr;
        plat::Ref<plat::Promise<>> shown = plat::ResolvedPromise();
        if (energy) {
            energy->SetButtonInteractable(false);
            shown = energy->SetVisibility(CanRetry(), false);
            // Under the dim the bar, and its countdown to the next refill most of all, could hardly be read: it
            // draws in the dialog's order, above the dim, while the dialog shows it.
            auto* bar = dynamic_cast<plat::Component*>(energy.Get());
            const plat::Canvas* canvas = plat::Canvas::Of(view->GameObject());
            if (bar && canvas && CanRetry()) {
                // Remembered so that DoClose can lower the same object again.
                raisedEnergy_ = plat::Ref<plat::GameObject>(&bar->GameObject());
                plat::ui::Raise(*raisedEnergy_, canvas->SortingOrder());
            }
        }
        shown->Then(this, [this] {
            SetCanBackButtonClose(true);
            // Set at the very end, so an opening cut short before this rolls its banner again next
            // time.
            flagRolled = true;
        });
    });
}

void LevelFailDialogMediator::AddTreasure(const plat::Ref<ITileOccupantView>& occupant) {
    LevelFailDialog& dialog = *view;
    plat::Transform* parent =
        dialog.treasureRoot ? &dialog.treasureRoot->Transform() : &dialog.GameObject().Transform();
    TreasureSlot slot = MakeSlot(dialog.treasureSlotPrefab, parent, occupant ? occupant->CollectableImage() : "");
    treasureGo = slot.root;
    // No slot to tap: the dialog goes straight to the state it would have after the prize, with
    // the buttons shown and the group unlocked. The loot itself is already in the record.
    if (!slot.root || !slot.treasure) {
        Reappear(dialog.afterTreasure, 0.0f);
        ShowButtons(true);
        if (auto group = dialog.CanvasGroup()) group->SetInteractable(true);
        return;
    }
    AppearTween(this, *slot.treasure, 0.0f, dialog.treasureAppearEasing, dialog.treasureAppearDuration, 1.0f,
                [this, slot, occupant] {
                    if (auto group = view->CanvasGroup()) group->SetInteractable(true);
                    if (!slot.button) return;
                    slot.button->SetInteractable(true);
                    slot.button->onClick.AddListener(this, [this, slot, occupant] {
                        if (!slot.button->Interactable()) return;
                        // Back stays locked until the routine has brought the buttons in, and is
                        // unlocked on its last line.
                        SetCanBackButtonClose(false);
                        slot.button->SetInteractable(false);
                        StartRoutine(OnCollectTreasure(slot, occupant));
                    });
                });
    if (dialog.treasureText) {
        dialog.treasureText->GameObject().SetActive(true);
        // OnCollectTreasure fades this text to 0, so the alpha has to be restored before the text
        // grows in again.
        dialog.treasureText->SetTweenAlpha(1.0f);
        if (dialog.Lang) dialog.treasureText->SetText(dialog.Lang->ConsolationPrize());
        dialog.treasureText->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
        AppearTween(this, dialog.treasureText->GameObject(), 0.1f, dialog.treasureAppearEasing,
                    dialog.treasureAppearDuration, 1.0f, [] {});
    }
}

plat::Routine LevelFailDialogMediator::OnCollectTreasure(TreasureSlot slot, plat::Ref<ITileOccupantView> occupant) {
    std::vector<plat::Ref<LootCallback>> loot = LootOf(occupant);
    if (loot.empty()) Log::Error("Treasure has no loot!");
    glm::vec3 start = slot.pedestal ? slot.pedestal->Transform().Position() : glm::vec3(0.0f);
    OpenTreasure(this, view->treasureCollectEffect, slot.treasure, loot, start, [] {});
    co_await plat::WaitRealSeconds(0.1f);
    if (slot.pedestal)
        if (auto image = slot.pedestal->GetComponent<plat::Image>())
            plat::tween::Alpha(plat::Tweens(), image->GameObject(), 0.0f, 0.4f).SetRealTime();
    if (view->treasureText)
        plat::tween::Alpha(plat::Tweens(), view->treasureText->GameObject(), 0.0f, 0.4f).SetRealTime();
    co_await plat::WaitRealSeconds(0.9f);
    // The fades last 0.4 of the 0.9 seconds just waited, so the pedestal is invisible by the time
    // it is switched off.
    if (slot.pedestal) slot.pedestal->SetActive(false);
    if (slot.treasure) slot.treasure->SetActive(false);
    Reappear(view->afterTreasure, 0.0f);
    // Asked at this point and not carried over from the preparation. The exit follows 0.1 seconds
    // behind the retry, or comes at once when it stands alone.
    if (CanRetry()) {
        Reappear(view->retry, 0.0f);
        Reappear(view->exit, 0.1f);
    } else {
        Reappear(view->exit, 0.0f);
    }
    SetCanBackButtonClose(true);
}

// The two overloads for references skip empty ones, so callers can pass optional view parts
// unchecked; the one for objects does the work.
void LevelFailDialogMediator::Reappear(const plat::Ref<plat::Button>& button, float delay) {
    if (button) Reappear(button->GameObject(), delay);
}

void LevelFailDialogMediator::Reappear(const plat::Ref<plat::GameObject>& shown, float delay) {
    if (shown) Reappear(*shown, delay);
}

void LevelFailDialogMediator::Reappear(plat::GameObject& object, float delay) {
    object.SetActive(true);
    // Scaled to zero together with the activation, so the object doesn't flash at full size before
    // the bounce starts.
    object.Transform().SetLocalScale(glm::vec3(0.0f));
    AppearTween(this, object, delay, kestrel::util::EaseType::easeOutBounce, 0.3f, 1.0f, [] {});
}

void LevelFailDialogMediator::OnRestart() {
    if (leaving || IsClosing()) return;
    // Checked again at the tap, since the button was shown on an earlier answer. Without enough
    // energy the shop gets a chance first, and without a shop the level is left.
    if (!CanRetry()) {
        if (EnergyShopDialog) {
            RetryAfterShop();
        } else {
            Exit(true);
        }
        return;
    }
    // Set before Close, so a second tap while the dialog is closing is dropped by the check at the
    // top. Clearing flagRolled lets the banner roll again at the next loss.
    leaving = true;
    flagRolled = false;
    Close(std::function<void()>([this] {
        // The slot and the raised bar are cleared away before Restart is dispatched, so the new
        // attempt doesn't begin with them.
        DoClose();
        Restart->Dispatch();
    }));
}

// The fail dialog makes way for the energy shop; once the shop has closed, however, the level restarts if the energy
// now pays for it and is left otherwise.
void LevelFailDialogMediator::RetryAfterShop() {
    leaving = true;
    flagRolled = false;
    Close(std::function<void()>([this] {
        DoClose();
        // One follow-up serves both results of the shop, so a shop that fails to open counts as
        // closed. CanRetry is asked when it runs and so sees energy bought meanwhile.
        auto after = [this] {
            if (CanRetry()) {
                Restart->Dispatch();
            } else {
                CloseEndDialog();
            }
        };
        EnergyShopDialog->DirectOpen(EnergyShopArgs::AsSubDialog())
            ->Then(this, [after](const std::string&) { after(); })
            .Fail(this, [after](const plat::Error&) { after(); });
    }));
}

// Takes back what the dialog left outside its own layout: the treasure slot and the raised energy
// bar. Both references are emptied, so a second call does nothing.
void LevelFailDialogMediator::DoClose() {
    if (treasureGo) treasureGo->Destroy();
    treasureGo = {};
    if (raisedEnergy_) plat::ui::Lower(*raisedEnergy_);
    raisedEnergy_ = {};
}

}  // namespace Harrowdel
