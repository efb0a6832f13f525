/*
 * Runs the patrol panels. The panel only shows things: it owns the widgets, dice holders and
 * animations, and is given a patrol state, dice views and callbacks. Its mediator asks the patrol
 * service how the slot stands, picks the matching look (for sale, open, started or completed) and
 * turns button presses into service calls. Each rebuild of an open slot resets the panel first and
 * then fills in dice, chests and power, with the started or completed look last. A component above
 * the panels keeps the dice over their buttons and hides them while a dialog is open.
 */
#include "game/timed/patrols/screens/patrol_menu.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_stage.h"
#include "game/dice/dice_ui_camera.h"
#include "game/localization/lang.h"
#include "platform/animation/timeline.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(PatrolRollAnimation, tracks);
PLAT_REGISTER(PatrolMenuUI, kestrel::engine::EngineComponent, slotIndex, title, titleColors, button, unlockable,
              purchasableContents, availableContents, buyButton, priceText, boosterHint, rerollButton, slots,
              rollAnimations, minAnimDelay, maxAnimDelay, diceViewAngles, diceDepth, unlockConfirmation, confirmYes,
              confirmNo, chests, elementIcons, claimButton, claimButtonScale, startButton, energy, progressMeter,
              progressBar, progressAnimation, progressAnimationTween, remainingTime, powerMeter, powerBar,
              requiredPower);
PLAT_REGISTER(PatrolMenuUIMediator, plat::Component);
PLAT_REGISTER(PatrolDicePlacement, plat::View, diceOffset, diceScale);

namespace {

// A panel may leave widgets unset, so this helper and the ones below pass over null and their
// callers need no checks.
void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
void SetShownOf(const plat::Ref<C>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

// An empty name or a missing library clears the picture, so a reused widget does not keep the one
// it had before.
void SetSprite(const plat::Ref<plat::Image>& image, const std::string& name) {
    if (!image) return;
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    image->SetSprite(sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef());
}

// Wiring a button again replaces its action instead of adding a second one. This also drops
// listeners added elsewhere, and an empty action leaves the button with none.
void Rewire(const plat::Ref<plat::Button>& button, plat::Object* owner, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(owner, [action] { action(); });
}

}  // namespace

// --- The panel --------------------------------------------------------------------------------------------------

plat::Ref<plat::Button> PatrolMenuUI::DiceSlot(int index) const {
    // Out of range gives an empty reference. PatrolDicePlacement::LateUpdate relies on that to
    // find the end of the row, so an unset entry ends its walk too.
    return index >= 0 && index < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(index)]
                                                                : plat::Ref<plat::Button>();
}

// Builds the holders on demand, so a caller may ask for one before Init has run.
plat::Ref<plat::GameObject> PatrolMenuUI::DiceParent(int index) {
    CreateDiceParents();
    return index >= 0 && index < static_cast<int>(diceParents.size()) ? diceParents[static_cast<std::size_t>(index)]
                                                                      : plat::Ref<plat::GameObject>();
}

// One holder per slot button, its child at the button's centre. The dice's bodies draw at the holder's place among
// the widgets, so whatever comes after the panel covers them.
void PatrolMenuUI::CreateDiceParents() {
    // Equal sizes mean the holders are already built. The three vectors below are resized
    // together, so an index checked against one of them also fits the other two; the dice methods
    // rely on this.
    if (diceParents.size() == slots.size()) return;
    plat::Scope::Use use(OwnerScope());
    diceParents.resize(slots.size());
    dice.resize(slots.size());
    rollDelays_.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (diceParents[i] || !slots[i]) continue;
        plat::Ref<plat::GameObject> holder =
            plat::GameObject::CreateUi("DiceParent", &slots[i]->GameObject().Transform());
        // Both anchors at one point and a zero size make the holder a mere point that does not
        // stretch with its button.
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&holder->Transform())) {
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({0.0f, 0.0f});
        }
        holder->SetLayer(slots[i]->GameObject().Layer(), true);
        // The depth is handed over once, here: a later change of diceDepth does not reach holders
        // already built. ShowDice looks this stage up again, and the roll methods look up the
        // director added next.
        holder->AddComponent<DiceStage>()->depth = diceDepth;
        holder->AddComponent<plat::TimelineDirector>();
        diceParents[i] = holder;
    }
}

// Takes the panel back to a blank, idle patrol from whatever look it had. Dice, chest pictures,
// power and the reroll button are left for the mediator to set afterwards, so it has to call this
// first.
void PatrolMenuUI::Init(ILang* lang, const IPatrolState& state) {
    slotCount_ = state.Slots();
    ActivateReroll(false);
    StopPulse();
    CreateDiceParents();
    StopRollAnimations();
    if (title) {
        // The state's name is the text key; without a language service the key itself is shown.
        title->SetText(lang ? lang->Get(state.Name()) : state.Name());
        const auto category = static_cast<std::size_t>(state.Category());
        // A category without a colour leaves the title in the colour it had. A negative one
        // becomes a huge index in the cast and fails the same test.
        if (category < titleColors.size()) title->SetColour(titleColors[category]);
    }
    SetShown(purchasableContents, false);
    SetShown(availableContents, true);
    ShowConfirmation(false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The panel can have more buttons than the patrol has dice slots. With 6 buttons and a
        // patrol of 4, buttons 4 and 5 are disabled and hidden.
        const bool used = static_cast<int>(i) < slotCount_;
        if (slots[i]) {
            slots[i]->SetInteractable(used);
            slots[i]->GameObject().SetActive(used);
        }
        // Unused slots are emptied too, so a die left from a patrol with more slots does not stay
        // visible.
        SetDice(static_cast<int>(i), {});
    }
    if (energy) energy->SetText(std::to_string(state.Energy()));
    SetShownOf(claimButton, false);
    SetShownOf(startButton, false);
    StopProgressAnimation();
    SetShown(progressMeter, false);
    SetShown(powerMeter, false);
    for (std::size_t i = 0; i < chests.size(); ++i) SetShownOf(chests[i], static_cast<int>(i) < state.Chests());
}

void PatrolMenuUI::SetCallbacks(std::function<void()> onStart, std::function<void()> onClaim,
                                std::function<void()> onReroll, std::function<void(int)> addDice) {
    Rewire(startButton, this, std::move(onStart));
    Rewire(rerollButton, this, std::move(onReroll));
    // The pulse ends before the callback, so the button is back at its normal scale by the time
    // the claim starts.
    Rewire(claimButton, this, [this, onClaim] {
        StopPulse();
        if (onClaim) onClaim();
    });
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Copied for each button: the action runs long after the loop variable is gone.
        const int slot = static_cast<int>(i);
        Rewire(slots[i], this, [addDice, slot] {
            if (addDice) addDice(slot);
        });
    }
}

void PatrolMenuUI::SetPurchasable(int diamonds, bool activeBooster, std::function<void()> unlockWithDiamonds) {
    if (title) title->SetText("");
    if (priceText) priceText->SetText(std::to_string(diamonds));
    SetShown(purchasableContents, true);
    SetShown(availableContents, false);
    // A slot that costs nothing (or is bought already) and only waits for a booster offers no purchase.
    SetShownOf(buyButton, diamonds > 0);
    // The parameter says that the slot needs a booster, not that one is running: the mediator
    // passes RequiresBooster. At a price of 50 only the buy button shows; at price 0 with a
    // booster needed only the hint shows.
    SetShown(boosterHint, activeBooster && diamonds <= 0);
    Rewire(buyButton, this, std::move(unlockWithDiamonds));
}

void PatrolMenuUI::ActivateReroll(bool on) {
    if (rerollButton) rerollButton->SetInteractable(on);
}

void PatrolMenuUI::SetElementIcon(int chest, ElementType element) {
    // The mediator walks the patrol's chests, which may outnumber the widgets here; the surplus is
    // ignored.
    if (chest < 0 || chest >= static_cast<int>(chests.size())) return;
    const auto icon = static_cast<std::size_t>(element);
    SetSprite(chests[static_cast<std::size_t>(chest)], icon < elementIcons.size() ? elementIcons[icon] : std::string());
}

// The meter and the start button exclude each other, and power equal to the requirement is enough.
// With 80 of 100 the bar stands at 0.8 and there is no start button; with 100 of 100 the meter
// gives way to the button. A requirement of zero fills the bar instead of dividing by it.
void PatrolMenuUI::UpdatePower(int power, int required) {
    if (requiredPower) requiredPower->SetText(std::to_string(power) + " / " + std::to_string(required));
    if (powerBar)
        powerBar->SetFillAmount(required > 0 ? static_cast<float>(power) / static_cast<float>(required) : 1.0f);
    SetShown(powerMeter, power < required);
    SetShownOf(startButton, power >= required);
}

// Serves a patrol just sent as well as one found running when the panel is built. The dice have to
// be in their slots already, since only filled slots get a roll.
void PatrolMenuUI::SetStarted() {
    ActivateReroll(false);
    for (auto& slot : slots)
        if (slot) slot->SetInteractable(false);
    SetShownOf(claimButton, false);
    SetShownOf(startButton, false);
    SetShown(powerMeter, false);
    SetShown(progressMeter, true);
    for (std::size_t i = 0; i < dice.size(); ++i)
        if (dice[i]) PlayRollAnimation(static_cast<int>(i));
    StartProgressAnimation();
}

void PatrolMenuUI::SetCompleted(const std::string& text) {
    // Stopping the rolls also sets down any die caught in mid-roll, so the dice lie still while
    // the claim waits.
    StopRollAnimations();
    SetShownOf(claimButton, true);
    // This look can be set twice in a row. Without the stop, the earlier tween would keep running
    // with its id overwritten, and nothing could cancel it.
    StopPulse();
    if (claimButton)
        claimButtonPulseId =
            plat::tween::Scale(plat::Tweens(), claimButton->GameObject().Transform(), glm::vec3(claimButtonScale), 0.5f)
                .SetEase(plat::Ease::InOutSine)
                .SetPingPong()
                .Id();
    SetShownOf(startButton, false);
    SetShown(powerMeter, false);
    ActivateReroll(false);
    for (auto& slot : slots)
        if (slot) slot->SetInteractable(false);
    // The claim takes the bar's place at the panel's foot.
    UpdateProgress(true, 1.0f, text);
    StopProgressAnimation();
    SetShown(progressMeter, false);
}

void PatrolMenuUI::UpdateProgress(bool started, float progress, const std::string& text) {
    // A started patrol shows at least a sliver of bar, and the rest of the range is squeezed to
    // fit: progress 0 gives 0.025, 0.5 gives 0.5125 and 1 gives a full bar. Values above 1 are
    // held at 1.
    if (progressBar)
        progressBar->SetFillAmount(!started          ? 0.0f
                                   : progress < 0.0f ? 0.025f
                                                     : std::min(progress, 1.0f) * 0.975f + 0.025f);
    if (remainingTime) remainingTime->SetText(text);
}

// Puts a die view into a slot, or empties the slot when the view is null. An index without a slot
// is ignored.
void PatrolMenuUI::SetDice(int slot, plat::Ref<IDiceView> view) {
    CreateDiceParents();
    if (slot < 0 || slot >= static_cast<int>(dice.size())) return;
    const auto index = static_cast<std::size_t>(slot);
    // This comes before the swap: the roll is bound to the die about to leave, and its pending
    // delayed call would otherwise start rolling the newcomer.
    StopRollAnimation(slot);
    // The same view may have moved here from this slot: only another one is put away.
    if (dice[index] && dice[index] != view &&
        dice[index]->GameObject().Transform().Parent() ==
            (diceParents[index] ? &diceParents[index]->Transform() : nullptr))
        dice[index]->GameObject().SetActive(false);
    // Recorded before the early return, so a null view really clears the slot and later rolls skip
    // it.
    dice[index] = view;
    if (!view || !diceParents[index]) return;
    plat::GameObject& object = view->GameObject();
    object.Transform().SetParent(&diceParents[index]->Transform(), false);
    object.SetLayer(diceParents[index]->Layer(), true);
    // A view from the cache may have been switched off when it last left a slot.
    object.SetActive(true);
    // The die stands over the panel, not on a tray: no shadow.
    if (plat::Ref<plat::GameObject> shadow = view->Shadow()) shadow->SetActive(false);
    PlaceAtRandom(slot);
}

// Only the drawing stage is switched. The holders, the dice in them and their active flags stay as
// they are, so nothing has to be rebuilt when the dice come back.
void PatrolMenuUI::ShowDice(bool shown) {
    for (const auto& holder : diceParents)
        if (holder)
            if (auto stage = holder->GetComponent<DiceStage>()) stage->SetEnabled(shown);
}

void PatrolMenuUI::RandomizeDicePositions() {
    for (std::size_t i = 0; i < diceParents.size(); ++i) PlaceAtRandom(static_cast<int>(i));
}

// The holder turns by a few degrees about its up axis; its die shows a face drawn at random on top, at the holder's
// centre.
void PatrolMenuUI::PlaceAtRandom(int slot) {
    if (slot < 0 || slot >= static_cast<int>(diceParents.size())) return;
    const auto index = static_cast<std::size_t>(slot);
    const plat::Ref<plat::GameObject>& holder = diceParents[index];
    if (!holder) return;
    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
    const float turn = random.Range(-5.0f, 5.0f);
    // The product applies the random turn first and the viewing angles after it. The die thus
    // turns about its own upright axis, and the tilt towards the viewer is the same for every
    // turn.
    holder->Transform().SetLocalRotation(glm::quat(glm::radians(diceViewAngles)) *
                                         glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    const plat::Ref<IDiceView>& die = dice[index];
    // SetDice can move a view into another holder while this slot still lists it. Such a die is
    // left alone, and only the holder is turned.
    if (!die || die->GameObject().Transform().Parent() != &holder->Transform()) return;
    plat::Transform& body = die->GameObject().Transform();
    body.SetLocalPosition(glm::vec3(0.0f));
    glm::quat up(1.0f, 0.0f, 0.0f, 0.0f);
    // The upper bound is exclusive, as in the draw of a roll's index, so this looks for a child
    // named 1 to 6. The child's position gives the direction its face looks in: for a face at (1,
    // 0, 0) the rotation carries +X onto +Y and brings that face to the top. Without such a child
    // the die stays unrotated.
    if (plat::Transform* face = body.Find(std::to_string(random.Range(1, 7)))) {
        const glm::vec3 out = face->LocalPosition();
        // A face at the body's centre has no direction, and normalising a zero vector would give
        // invalid numbers.
        if (glm::length(out) > 1e-4f) up = glm::rotation(glm::normalize(out), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    body.SetLocalRotation(up);
}

// Each roll is built once from its clips: the first two drive the die, the others its holder.
const std::vector<std::shared_ptr<const plat::Timeline>>& PatrolMenuUI::RollTimelines() {
    // The built list is kept for the panel's life, so later changes to rollAnimations have no
    // effect. The slots share these timelines; what differs between them is the binding on each
    // director.
    if (!rollTimelines_.empty() || rollAnimations.empty()) return rollTimelines_;
    for (const PatrolRollAnimation& roll : rollAnimations) {
        auto timeline = std::make_shared<plat::Timeline>();
        for (std::size_t t = 0; t < roll.tracks.size(); ++t) {
            plat::TimelineTrack track;
            // The names come out as Die0, Die1, Holder2, Holder3 and so on. PlayRollAnimation
            // splits the tracks at the same index when it binds them, so the two places have to
            // change together.
            track.name = t < 2 ? "Die" + std::to_string(t) : "Holder" + std::to_string(t);
            plat::TimelineClip clip;
            clip.duration = roll.tracks[t].Length();
            clip.playable =
                std::make_shared<plat::AnimationPlayable>(std::make_shared<const plat::AnimationClip>(roll.tracks[t]));
            track.clips.push_back(std::move(clip));
            timeline->tracks.push_back(std::move(track));
        }
        rollTimelines_.push_back(std::move(timeline));
    }
    return rollTimelines_;
}

// Plays one random roll and books the next, so a single call keeps the slot rolling until
// StopRollAnimation cancels the booked call. An empty slot or a panel without rolls returns before
// anything is booked.
void PatrolMenuUI::PlayRollAnimation(int slot) {
    if (slot < 0 || slot >= static_cast<int>(dice.size())) return;
    const auto index = static_cast<std::size_t>(slot);
    const plat::Ref<IDiceView>& die = dice[index];
    const plat::Ref<plat::GameObject>& holder = diceParents[index];
    const auto& timelines = RollTimelines();
    if (!die || !holder || timelines.empty()) return;
    plat::Ref<plat::TimelineDirector> director = holder->GetComponent<plat::TimelineDirector>();
    if (!director) return;
    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
    // The die keeps the turn it has; the roll starts from there.
    director->Stop();
    // The next timeline may have fewer tracks, and the slot may hold another die than last time,
    // so no old binding may remain.
    director->ClearBindings();
    director->timeline = timelines[static_cast<std::size_t>(random.Range(0, static_cast<int>(timelines.size())))];
    for (std::size_t t = 0; t < director->timeline->tracks.size(); ++t)
        director->SetBinding(director->timeline->tracks[t].name,
                             t < 2 ? plat::Ref<plat::Object>(&die->GameObject()) : plat::Ref<plat::Object>(holder));
    director->Play();
    // The bounds are sorted, so it does not matter if they were entered the wrong way round. The
    // delay counts from the start of this roll, so one shorter than the roll cuts it off.
    const float delay = random.Range(std::min(minAnimDelay, maxAnimDelay), std::max(minAnimDelay, maxAnimDelay));
    rollDelays_[index] = plat::Tweens().DelayedCall(delay, this, [this, slot] {
        // This call's own tween is over: the next roll is not to cancel it.
        if (slot < static_cast<int>(rollDelays_.size())) rollDelays_[static_cast<std::size_t>(slot)] = plat::Tween();
        PlayRollAnimation(slot);
    });
}

void PatrolMenuUI::StopRollAnimation(int slot) {
    // The list is empty until the holders are built, so a call before that does nothing.
    if (slot < 0 || slot >= static_cast<int>(rollDelays_.size())) return;
    const auto index = static_cast<std::size_t>(slot);
    if (rollDelays_[index].IsRunning()) rollDelays_[index].Cancel();
    rollDelays_[index] = plat::Tween();
    if (diceParents[index])
        if (auto director = diceParents[index]->GetComponent<plat::TimelineDirector>();
            director && director->IsPlaying()) {
            // Cut short, the roll's first frame sets the die down again: no die hangs over its slot.
            director->SetTime(0.0f);
            director->Evaluate();
            director->Stop();
        }
}

void PatrolMenuUI::StopRollAnimations() {
    for (std::size_t i = 0; i < rollDelays_.size(); ++i) StopRollAnimation(static_cast<int>(i));
}

void PatrolMenuUI::ShowConfirmation(bool shown) {
    SetShown(unlockConfirmation, shown);
}

std::shared_ptr<kestrel::util::ICounterFormatter> PatrolMenuUI::GetTimerFormatter() {
    if (!timerFormatter_) {
        // The font size is read once, at the first request, with 30 standing in when there is no
        // text widget. The same formatter then serves both the idle duration and the running
        // countdown.
        const int size = remainingTime ? static_cast<int>(remainingTime->FontSize()) : 30;
        timerFormatter_ = std::make_shared<kestrel::util::ScaledCounterFormatter>(size, -5);
    }
    return timerFormatter_;
}

// Generation 0 marks that no tween is held. The scale is reset by hand because a cancelled tween
// leaves the button at whatever size it had reached.
void PatrolMenuUI::StopPulse() {
    if (claimButtonPulseId.generation != 0) plat::Tweens().Cancel(claimButtonPulseId);
    claimButtonPulseId = {};
    if (claimButton) claimButton->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
}

// Runs one pass of the slide and calls itself when the pass ends, so it loops until
// StopProgressAnimation. A duration of zero is refused, as each pass would end at once and start
// another.
void PatrolMenuUI::StartProgressAnimation() {
    StopProgressAnimation();
    if (!progressAnimation || progressAnimationTween.Duration() <= 0.0f) return;
    plat::RectTransform* parent = progressAnimation->ParentRect();
    if (!parent) return;
    plat::Transform& slide = progressAnimation->GameObject().Transform();
    glm::vec3 start = slide.LocalPosition();
    // Only x goes back to the start; the height and depth from the layout are kept.
    start.x = 0.0f;
    slide.SetLocalPosition(start);
    // Worked out anew for each pass, so a changed layout counts from the next pass on.
    const float target = parent->Rect().x - progressAnimation->Rect().x;
    progressSlide_ = progressAnimationTween.MoveLocalX(progressAnimation->GameObject(), target)
                         .OnComplete(this,
                                     [this] {
                                         // The finished tween's id is dropped first, otherwise the
                                         // stop at the head of the restart would try to cancel it.
                                         progressSlide_ = {};
                                         StartProgressAnimation();
                                     })
                         .Id();
}

void PatrolMenuUI::StopProgressAnimation() {
    if (progressSlide_.generation != 0) plat::Tweens().Cancel(progressSlide_);
    progressSlide_ = {};
}

void PatrolMenuUI::OnDestroy() {
    // Cancelled directly rather than through StopPulse, which would also write to the button's
    // transform during teardown.
    if (claimButtonPulseId.generation != 0) plat::Tweens().Cancel(claimButtonPulseId);
    StopRollAnimations();
    StopProgressAnimation();
    EngineComponent::OnDestroy();
}

// --- Its mediator -----------------------------------------------------------------------------------------------

void PatrolMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    diceCache_ = view->GameObject().GetComponentInParent<IDiceCache>();
    view->SetCallbacks([this] { StartPatrol(); }, [this] { Claim(); }, [this] { Reroll(); },
                       [this](int slot) { AddDice(slot); });
    // The promise may settle after the panel has gone, so each later step checks again that the
    // view is there.
    Patrols->Ready()->Then(this, [this] {
        if (IsDestroyed() || !view) return;
        Patrols->DiceAdded().AddListener(this, &PatrolMenuUIMediator::OnDiceAdded);
        if (DialogCount) DialogCount->AddListener(this, &PatrolMenuUIMediator::OnDialogCount);
        // Tells OnDestroy that there are listeners to take off; a panel destroyed before the
        // service was ready has none.
        subscribed_ = true;
        auto build = [this] {
            if (!IsDestroyed() && view) Build();
        };
        // Finally, not Then: the panel is built even if loading the dice fails.
        if (Dice)
            Dice->Ready()->Finally(this, build);
        else
            build();
    });
}

void PatrolMenuUIMediator::Build() {
    const int index = view->Index();
    // A panel beyond the last slot hides itself and never counts as initialized, so dice and
    // dialog events do not make it ask for a state that does not exist.
    if (index >= Patrols->SlotCount()) {
        view->GameObject().SetActive(false);
        return;
    }
    view->ShowConfirmation(false);
    if (Patrols->IsUnlocked(index))
        ShowUnlocked(true);
    else
        ShowPurchase();
    initialized_ = true;
}

void PatrolMenuUIMediator::ShowUnlocked(bool rerollAllowed) {
    // The old countdowns go first, or their handlers could still write to the panel after it has
    // been reset.
    CancelCounters();
    const int index = view->Index();
    IPatrolState& state = Patrols->GetState(index);
    view->Init(Lang.Get().Peek(), state);
    dice_.assign(static_cast<std::size_t>(state.Slots()), std::nullopt);
    if (const auto& sent = state.Dice())
        for (std::size_t i = 0; i < sent->size() && i < dice_.size(); ++i)
            if ((*sent)[i]) SetSlot(static_cast<int>(i), (*sent)[i]);
    UpdateChests();
    UpdatePower();
    // This follows UpdatePower, which may show the start button or the power meter; the started
    // and completed looks hide both again. Claimable is asked first because a finished patrol may
    // still count as activated.
    if (Patrols->IsClaimable(state)) {
        view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
    } else if (state.IsActivated()) {
        ShowStarted();
    } else {
        // Before the start, the text that will later count down shows how long the patrol takes.
        view->UpdateProgress(false, 0.0f, Patrols->GetDurationString(index, view->GetTimerFormatter().get()));
        view->ActivateReroll(rerollAllowed && Patrols->IsRerollAvailable(state));
    }
    ScheduleBoosterExpiry();
}

void PatrolMenuUIMediator::ShowPurchase() {
    const int index = view->Index();
    // A slot bought once is never sold again: while it waits for a booster it shows no price.
    const int price = Patrols->IsBought(index) ? 0 : Patrols->GetDiamondsToUnlock(index);
    view->SetPurchasable(price, Patrols->RequiresBooster(index), [this] { Buy(); });
}

void PatrolMenuUIMediator::Buy() {
    const int index = view->Index();
    if (Patrols->IsBought(index)) return;
    const int price = Patrols->GetDiamondsToUnlock(index);
    // Exactly the price is enough. With 99 diamonds for a price of 100 the shop opens and the
    // purchase ends there: the player has to press buy again afterwards.
    if (Player->Data()->resources.Diamonds() < price) {
        if (HardCurrencyShop) HardCurrencyShop->DirectOpen(ShopTab::Diamond);
        return;
    }
    view->ShowConfirmation(true);
    if (view->confirmNo) {
        view->confirmNo->onClick.RemoveAllListeners();
        view->confirmNo->onClick.AddListener(this, [this] { view->ShowConfirmation(false); });
    }
    if (view->confirmYes) {
        // Each press of buy wires the answers anew. Without the removal, an earlier, cancelled
        // attempt would still be attached and one yes would buy twice.
        view->confirmYes->onClick.RemoveAllListeners();
        view->confirmYes->onClick.AddListener(this, [this, index, price] {
            view->ShowConfirmation(false);
            if (!Patrols->UnlockWithDiamonds(index)) return;
            if (DiamondResource) DiamondResource->Change(-price);
            // A slot just bought may still need a booster. It then goes back to the purchase look,
            // now at price 0 and with the booster hint.
            if (Patrols->IsUnlocked(index))
                ShowUnlocked(true);
            else
                ShowPurchase();
        });
    }
}

// Keeps the names in dice_ and the views on the panel in step. If no view can be made the name is
// dropped as well, so a die that is not seen neither adds power nor is sent.
void PatrolMenuUIMediator::SetSlot(int slot, std::optional<std::string> name) {
    if (slot < 0 || slot >= static_cast<int>(dice_.size())) return;
    // A die the player does not own fills no slot.
    if (name && !Player->Data()->FindDice(*name, true)) name.reset();
    plat::Ref<IDiceView> die = name ? CreateDiceView(*name) : plat::Ref<IDiceView>();
    if (!die) name.reset();
    dice_[static_cast<std::size_t>(slot)] = name;
    view->SetDice(slot, die);
}

// The screen's view of that die, at the player's level and evolution: the cached one, else a new one for the cache.
plat::Ref<IDiceView> PatrolMenuUIMediator::CreateDiceView(const std::string& name) {
    std::shared_ptr<Harrowdel::Dice> owned = Player->Data()->FindDice(name, true);
    if (!owned) return {};
    const int evolution = std::max(owned->Evolution(), 0);
    plat::Ref<IDiceView> die;
    if (diceCache_ && diceCache_->TryGet(name, die)) {
        // The cached view may date from before a level-up, so its level and evolution are set on
        // every use.
        die->SetLevel(owned->Level());
        die->SetEvolution(evolution);
        return die;
    }
    if (!DiceBuilder) return {};
    plat::Scope::Use use(view->OwnerScope());
    die = DiceBuilder->Create(name, owned->Level(), evolution, false);
    if (!die) return {};
    if (Resources) die->Load(*Resources, false, false, false, true);
    die->GameObject().SetName(name);
    if (diceCache_) diceCache_->Add(die);
    return die;
}

void PatrolMenuUIMediator::AddDice(int slot) {
    if (!DiceBox || slot < 0 || slot >= static_cast<int>(dice_.size())) return;
    // The restriction below holds its own reference to the service rather than to this mediator,
    // so it keeps working if the panel goes while the box is open.
    plat::Ref<IPatrolService> patrols = Patrols.Get();
    DiceBoxArgs args = DiceBoxArgs::Create(DiceBoxMode::Select, positioner_);
    args.SetSelectedDice(dice_[static_cast<std::size_t>(slot)].value_or(""));
    args.SetRestrictions([patrols](const std::string& name) { return patrols->IsDiceActivatedToPatrol(name); });
    DiceBox->DirectOpen(args)->Then(this, [this, slot](const std::string& result) {
        if (IsDestroyed() || !view) return;
        const int index = view->Index();
        // The patrol may have been started while the box was open, and a running patrol keeps the
        // dice it was sent with.
        if (Patrols->GetState(index).IsActivated()) return;
        // Closing the box without a die, reported as an empty result or OK, empties the slot.
        if (result.empty() || result == "OK") {
            SetSlot(slot, std::nullopt);
        } else if (Player->Data()->FindDice(result, true)) {
            // Every panel, this one too, gives the die up first: a die stands in one slot at most.
            Patrols->NotifyDiceAdded(result, index);
            // After the notice, not before: this panel hears the notice too and would empty the
            // slot just filled.
            SetSlot(slot, result);
        } else {
            SetSlot(slot, std::nullopt);
        }
        UpdateChests();
        UpdatePower();
    });
}

// The index is ignored on purpose of the rule that a die stands in one slot: the panel that sent
// the notice clears its copy as well.
void PatrolMenuUIMediator::OnDiceAdded(const std::string& name, int) {
    if (!initialized_ || IsDestroyed() || !view) return;
    const int index = view->Index();
    // A running patrol keeps its dice on show, whatever is chosen elsewhere.
    if (index >= Patrols->SlotCount() || Patrols->GetState(index).IsActivated()) return;
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        if (dice_[i] != name) continue;
        SetSlot(static_cast<int>(i), std::nullopt);
        UpdateChests();
        UpdatePower();
    }
}

void PatrolMenuUIMediator::OnDialogCount(int count, bool, plat::Ref<IDialog>) {
    // Any dialog opening or closing withdraws the question whether to buy.
    view->ShowConfirmation(false);
    // A die may have been levelled up in its dialog.
    if (count == 0 && initialized_ && !dice_.empty()) {
        const IPatrolState& state = Patrols->GetState(view->Index());
        if (!state.IsActivated()) UpdatePower();
    }
}

// The first chests have no condition and the elements belong to those after them. With 3 chests, 1
// of them unconditional, chest 0 gets k = -1 and no element, while chests 1 and 2 use elements 0
// and 1. Elements() therefore needs an entry for every conditional chest. A met condition shows as
// no element.
void PatrolMenuUIMediator::UpdateChests() {
    const IPatrolState& state = Patrols->GetState(view->Index());
    const int unconditional = state.UnconditionalChests();
    for (int i = 0; i < state.Chests(); ++i) {
        // Before the start, the dice on the panel count; once it is running, null makes the
        // service use the dice that were sent.
        const bool met = Patrols->IsChestConditionFulfilled(state, i, state.IsActivated() ? nullptr : &dice_);
        const int k = i - unconditional;
        const ElementType element =
            met || k < 0 ? ElementType::NoElement : state.Elements()[static_cast<std::size_t>(k)];
        view->SetElementIcon(i, element);
    }
}

// Compares the summed power of the chosen dice with a requirement taken from the player's progress
// in the normal episodes. If a service for either side is missing, that side stays at 0.
void PatrolMenuUIMediator::UpdatePower() {
    int power = 0;
    const Harrowdel::Player& record = *Player->Data();
    if (StatCounter)
        for (const auto& name : dice_)
            if (name)
                if (auto die = record.FindDice(*name, true)) power += StatCounter->GetPowerValue(*die, nullptr);
    int recommended = 0;
    if (LevelBalancer && Episodes) {
        IEpisodeListSlice& normal = Episodes->GetSlice(ProgressionMode::Normal);
        const int progress = record.progression.GetTotalProgress(ProgressionMode::Normal);
        // Progress is capped at the level count less 2: with 50 levels, progress 60 uses 48 and
        // progress 10 stays 10. The lower bound keeps a very short list from giving a negative
        // number.
        const int last = std::max(0, normal.GetLevelCount(false) - 2);
        if (plat::Ref<LevelMeta> level = normal.LevelByProgress(std::min(progress, last), true)) {
            // The requirement grows with the patrol's dice slots: six take the full multiplier,
            // three take half of it.
            const float multiplier =
                Patrols->PowerRequirementMultiplier() * static_cast<float>(view->SlotCount()) / 6.0f;
            if (auto strength = LevelBalancer->CalculateLevelStrength(level, {}, nullptr, multiplier, -1.0f))
                recommended = strength->RecommendedTeamPower();
        }
    }
    // The floor of 10 means an empty panel, with power 0, never offers the start button, even when
    // no level strength could be worked out.
    view->UpdatePower(power, std::max(10, recommended));
}

void PatrolMenuUIMediator::ShowStarted() {
    view->SetStarted();
    const int index = view->Index();
    // Start, rebuild and resync all come through here, so an earlier countdown may still be
    // running.
    if (counter_) counter_->Cancel();
    counter_ = Patrols->GetTimer(index);
    if (!counter_) return;
    counter_->SetFormatter(view->GetTimerFormatter());
    const double total = std::chrono::duration<double>(Patrols->GetState(index).Duration()).count();
    counter_->OnRemainingTimeChanged(this, [this, total, index](const std::string& text) {
        if (!view || !counter_) return;
        // The countdown runs on frame time; the patrol ends on the server clock. When the two part (a clock that
        // jumped, a stalled device), the panel follows the server: it completes, or takes a new countdown.
        const std::int64_t serverMS =
            std::chrono::duration_cast<std::chrono::milliseconds>(
                kestrel::util::ClampToZero(Patrols->GetState(index).Ends(Patrols->CurrentTime())))
                .count();
        // Small drift is tolerated. With 60000 ms left on the countdown and 57000 on the server
        // the gap is 3000 and the panel resyncs; at 58500 it carries on. A patrol already over
        // counts as 0 on the server side.
        if (std::llabs(serverMS - counter_->RemainingMS()) > 2000) {
            Resync();
            return;
        }
        // With a total of 600 seconds and 150 left, progress is 0.75. A patrol without a duration
        // counts as done instead of dividing by zero.
        const float progress =
            total > 0.0 ? static_cast<float>(1.0 - static_cast<double>(counter_->RemainingSeconds()) / total) : 1.0f;
        view->UpdateProgress(true, progress, text);
    });
    counter_->OnComplete(this, [this] {
        // Dropped first, so a later cancel does not reach for a finished countdown. The look
        // changes on the countdown's word alone; Claim asks the server clock again.
        counter_ = nullptr;
        if (view) view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
    });
}

void PatrolMenuUIMediator::Resync() {
    // Not inside the countdown's own handler: the next frame replaces it.
    if (resync_.IsRunning()) return;
    resync_ = plat::Tweens()
                  .DelayedCall(0.0f, this,
                               [this] {
                                   // Cleared so that the next drift can book a resync of its own.
                                   resync_ = plat::Tween();
                                   if (IsDestroyed() || !view) return;
                                   const int index = view->Index();
                                   if (counter_) counter_->Cancel();
                                   counter_ = nullptr;
                                   if (Patrols->IsClaimable(Patrols->GetState(index)))
                                       view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
                                   else if (Patrols->IsActive(index))
                                       ShowStarted();
                               })
                  .SetRealTime();
}

void PatrolMenuUIMediator::StartPatrol() {
    const int index = view->Index();
    // The booster may have run out since the panel was drawn.
    if (!Patrols->IsUnlocked(index)) return;
    // Used for the first try and again after the shop. It returns false when the service refuses,
    // and the panel then stays as it was.
    auto started = [this, index] {
        if (!Patrols->Activate(index, dice_)) return false;
        ShowStarted();
        if (EnergyChanged) EnergyChanged->Dispatch(Player->Data()->energy);
        return true;
    };
    if (started() || !EnergyShop) return;
    // Short of energy: the shop, then one more try once it closes.
    EnergyShop->DirectOpen(EnergyShopArgs::AsSubDialog())->Finally(this, [this, index, started] {
        // Time has passed in the shop: the panel may be gone, the booster over or the patrol
        // already running.
        if (!IsDestroyed() && view && Patrols->IsUnlocked(index) && !Patrols->IsActive(index)) started();
    });
}

void PatrolMenuUIMediator::Claim() {
    const int index = view->Index();
    if (!Patrols->IsClaimable(Patrols->GetState(index))) return;
    // Disabled while the dialog is open, so a second press cannot open another one. The rebuild
    // enables it again however the dialog ends.
    if (view->claimButton) view->claimButton->SetInteractable(false);
    auto rebuild = [this, index] {
        if (IsDestroyed() || !view) return;
        if (view->claimButton) view->claimButton->SetInteractable(true);
        // The dialog claims the patrol with its rewards; without a dialog the patrol is claimed here.
        if (Patrols->IsClaimable(Patrols->GetState(index))) Patrols->MarkClaimed(index);
        // Once claimed, the slot holds a new patrol, so the panel is built afresh. If its booster
        // ended during the old patrol, the slot falls back to the purchase look.
        if (Patrols->IsUnlocked(index))
            ShowUnlocked(true);
        else
            ShowPurchase();
    };
    if (RewardDialog)
        RewardDialog->DirectOpen(index)->Finally(this, rebuild);
    else
        rebuild();
}

void PatrolMenuUIMediator::Reroll() {
    const int index = view->Index();
    const IPatrolState& state = Patrols->GetState(index);
    if (state.IsActivated() || !Patrols->IsRerollAvailable(state)) return;
    // The rebuild after this takes dice_ from the new state, so dice picked for the old patrol do
    // not carry over.
    Patrols->Reroll(index);
    // One reroll per showing: the next comes when the panel is built again.
    ShowUnlocked(false);
}

void PatrolMenuUIMediator::ScheduleBoosterExpiry() {
    if (boosterCounter_) boosterCounter_->Cancel();
    boosterCounter_ = nullptr;
    const int index = view->Index();
    // Only an idle slot that is open thanks to a timed booster needs watching; a patrol already
    // under way is not interrupted when the booster ends.
    if (!Patrols->RequiresBooster(index) || Patrols->IsActive(index) || !Booster->IsTimedActive()) return;
    boosterCounter_ = Patrols->GetBoosterAvailableTimer(index);
    if (!boosterCounter_) return;
    boosterCounter_->OnComplete(this, [this, index] {
        boosterCounter_ = nullptr;
        // Asked again at expiry, since the slot may still be open, for instance because the
        // booster was renewed.
        if (view && !Patrols->IsUnlocked(index)) ShowPurchase();
    });
}

void PatrolMenuUIMediator::CancelCounters() {
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
    if (boosterCounter_) boosterCounter_->Cancel();
    boosterCounter_ = nullptr;
}

void PatrolMenuUIMediator::OnDestroy() {
    CancelCounters();
    if (subscribed_) {
        // On shutdown the service may be gone before the panel, so it is checked before the
        // listener is taken off.
        if (Patrols.Get().IsReadable()) Patrols->DiceAdded().RemoveListener(this, &PatrolMenuUIMediator::OnDiceAdded);
        if (DialogCount.Get().IsReadable()) DialogCount->RemoveListener(this, &PatrolMenuUIMediator::OnDialogCount);
    }
    ViewMediator::OnDestroy();
}

// --- The patrol area --------------------------------------------------------------------------------------------

void PatrolDicePlacement::Start() {
    plat::View::Start();
    patrols.clear();
    for (const auto& panel : GameObject().GetComponentsInChildren<PatrolMenuUI>(true))
        patrols.push_back(plat::Ref<IPatrolMenuUI>(panel.Peek()));
    canvas = GameObject().GetComponentInParent<plat::Canvas>();
    // The flag keeps a repeated start from adding the listener twice and tells OnDestroy whether
    // there is one to remove.
    if (dialogCount && !listening_) {
        dialogCount->AddListener(this, &PatrolDicePlacement::OnDialogCount);
        listening_ = true;
    }
}

void PatrolDicePlacement::OnDestroy() {
    if (listening_ && dialogCount.Get().IsReadable())
        dialogCount->RemoveListener(this, &PatrolDicePlacement::OnDialogCount);
    listening_ = false;
    plat::View::OnDestroy();
}

void PatrolDicePlacement::OnDialogCount(int count, bool, plat::Ref<IDialog>) {
    const bool show = count == 0;
    // The dice are laid out anew only when they come back from hidden. A repeated count of 0 would
    // otherwise make visible dice jump.
    if (show && !showing_)
        for (const auto& patrol : patrols)
            if (patrol) patrol->RandomizeDicePositions();
    Show(show);
}

void PatrolDicePlacement::Show(bool shown) {
    showing_ = shown;
    for (const auto& patrol : patrols)
        if (auto* panel = dynamic_cast<PatrolMenuUI*>(patrol.Peek())) panel->ShowDice(shown);
}

// The holders follow their slot buttons (the strip scrolls, the layout moves them) at the area's offset and scale.
void PatrolDicePlacement::LateUpdate() {
    // Hidden dice need no placing; the first frame after they return brings them back into line.
    if (!showing_) return;
    for (const auto& patrol : patrols) {
        if (!patrol) continue;
        for (int i = 0;; ++i) {
            plat::Ref<plat::Button> slot = patrol->DiceSlot(i);
            if (!slot) break;
            plat::Ref<plat::GameObject> holder = patrol->DiceParent(i);
            if (!holder) continue;
            // Set only when changed: a rectangle's setter lays its canvas out again.
            plat::Transform& transform = holder->Transform();
            if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) {
                if (rect->AnchoredPosition() != glm::vec2(diceOffset)) rect->SetAnchoredPosition(glm::vec2(diceOffset));
            }
            // Read after the anchored position is set, because that changes x and y, and writing
            // back an older value would undo it. Only z is replaced here.
            glm::vec3 position = transform.LocalPosition();
            if (position.z != diceOffset.z) {
                position.z = diceOffset.z;
                transform.SetLocalPosition(position);
            }
            if (transform.LocalScale() != glm::vec3(diceScale)) transform.SetLocalScale(glm::vec3(diceScale));
        }
    }
}

}  // namespace Harrowdel
