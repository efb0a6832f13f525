/*
 * Moves a bar's value step by step along its icon row. SetValue settles any earlier change, then
 * Increase or Decrease either finishes at once or has Begin record the change in running_ and
 * start the Steps routine. Each step changes the value, plays an effect on icon copies, moves the
 * row and toggles the paired bar; FinishRunning can cut in at any wait and jump to the end. Set
 * the steps per item before SetMax, and SetMax before Initialize, since each call uses what the
 * earlier one stored.
 */
#include "game/level/views/monster_health_bar.h"

#include <algorithm>

#include "framework/core/sorting_setters.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterHealthBarBase, kestrel::engine::EngineComponent, increaseEffect, decreaseEffect, interval, chunk,
              chunkTexture);
PLAT_REGISTER(MonsterHealthBar, MonsterHealthBarBase, absoluteMaxItems, toggleBar);
PLAT_REGISTER(MonsterHealthProgressBar, plat::Component, progressBar, floatBar);

namespace {

// Rounds toward zero, so 7 units at 2 per icon give 3; a step size of 0 gives 0 instead of a
// division by zero.
int DivSteps(int value, int steps) {
    return steps == 0 ? 0 : value / steps;
}

}  // namespace

// An unset handle gives null, which Increase takes as a change without animation.
plat::Ref<IEffect> MonsterHealthBarBase::IncreaseEffect() {
    return increaseEffect ? plat::Ref<IEffect>(increaseEffect.Get()) : nullptr;
}

plat::Ref<IEffect> MonsterHealthBarBase::DecreaseEffect() {
    return decreaseEffect ? plat::Ref<IEffect>(decreaseEffect.Get()) : nullptr;
}

void MonsterHealthBarBase::Load(kestrel::io::IResourceManager&) {
    // The effect handles are assets of the bar template, loaded on first use.
}

void MonsterHealthBarBase::UpdateSortingLayers() {
    auto setter = GameObject().GetComponent<kestrel::util::SortingLayerSetter>();
    if (!setter) return;
    for (auto& renderer : GameObject().GetComponentsInChildren<plat::SpriteRenderer>(false)) {
        renderer->sortingLayerName = setter->SortingLayerName();
        renderer->sortingOrder = setter->SortingOrder();
    }
}

void MonsterHealthBarBase::Start() {
    EngineComponent::Start();
    UpdateSortingLayers();
}

void MonsterHealthBarBase::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (auto row = GameObject().GetComponent<SimpleHealthbar>())
        row->SetShown(shown);
    else
        for (auto& renderer : GameObject().GetComponentsInChildren<plat::Renderer>(true)) renderer->SetShown(shown);
    // On an inactive object nothing is raised here; OnDisable does that for a bar that was shown
    // when its object went off.
    if (!shown && GameObject().ActiveInHierarchy()) GoneOff();
}

void MonsterHealthBarBase::GoneOff() {
    // The change is settled first, so that Disabled's listeners read the final value. They are
    // then dropped: a subscription lasts for one hiding and must be made again.
    FinishRunning();
    disabled_.Dispatch();
    disabled_.RemoveAllListeners();
}

void MonsterHealthBarBase::OnDisable() {
    // A hidden bar said so when it was hidden.
    if (shown_) GoneOff();
    EngineComponent::OnDisable();
}

SimpleHealthbar* MonsterHealthBar::ProgressBar() const {
    return GameObject().GetComponent<SimpleHealthbar>().Peek();
}

void MonsterHealthBar::SetMax(int max) {
    // The cap is in units: 15 items of 2 allow 30. Current is not cut here, but at the next
    // UpdateValue.
    max_ = std::min(max, stepsPerItem_ * absoluteMaxItems);
    // A max of 7 at 2 units per icon gives 3 icons; a max of 1 gives 0, which the next line raises
    // to 1.
    int icons = std::min(DivSteps(max_, stepsPerItem_), SimpleHealthbar::MaxIconCount);
    if (icons < 2) icons = 1;
    if (SimpleHealthbar* row = ProgressBar(); row && row->MaxIcons() != icons) {
        row->SetMaxIcons(icons);
    }
    UpdateSortingLayers();
}

void MonsterHealthBar::UpdateRow(int value) {
    SimpleHealthbar* row = ProgressBar();
    // A max of 0, the state before SetMax, would divide by zero below. Otherwise the row gets a
    // fraction, 5 of 20 being 0.25.
    if (!row || max_ == 0) return;
    row->targetValue = value == 0 ? 0.0f : std::clamp(float(value) / float(max_), 0.0f, 1.0f);
}

void MonsterHealthBar::UpdateValue(int from, int to, bool updateRow) {
    // Caps from above only, so a negative target passes through; listeners hear the capped value.
    current_ = std::min(to, max_);
    if (updateRow) UpdateRow(current_);
    listeners_.Dispatch(from, current_);
}

bool MonsterHealthBar::Toggle(int v) {
    MonsterHealthBar* pair = toggleBar.Peek();
    // A pair of higher priority decides by its own value and v is ignored: with 3 left it shows
    // and this bar hides. Otherwise v decides, and at 0 the place goes to a pair that still holds
    // something. Hiding either bar also settles its running change.
    if (pair && pair->Priority() > Priority()) {
        pair->SetShown(pair->Current() > 0);
        SetShown(pair->Current() < 1);
    } else {
        SetShown(v > 0);
        if (pair) pair->SetShown(v == 0 && pair->Current() > 0);
    }
    return Showing();
}

void MonsterHealthBar::Initialize(int toValue) {
    FinishRunning();
    // Keeps the value as given, while Current is capped: 40 on a max of 30 leaves 40 here and 30
    // there.
    initialValue_ = toValue;
    UpdateValue(0, toValue, true);
    Toggle(current_);
}

void MonsterHealthBar::SetValueInstant(int value) {
    FinishRunning();
    UpdateValue(current_, value, true);
    Toggle(current_);
}

plat::Ref<plat::Promise<>> MonsterHealthBar::SetValue(int value, float delay, plat::Ref<IEffect> effect) {
    // A change still stepping is finished first, so that this one starts from its end.
    FinishRunning();
    int from = current_;
    if (value < from) return Decrease(from, value, delay, std::move(effect));
    if (value == from) return plat::ResolvedPromise();
    // A value above max_ raises max_, up to the absolute limit. With a limit of 30, going from 28
    // to 34 sets max_ to 30 and steps to 30.
    SetMax(std::max(max_, value));
    if (current_ >= max_) return plat::ResolvedPromise();
    return Increase(from, std::min(max_, value), delay, std::move(effect));
}

plat::Ref<plat::Promise<>> MonsterHealthBar::Increase(int from, int to, float delay, plat::Ref<IEffect> effect) {
    if (!effect) effect = IncreaseEffect();
    // Toggled with the target, not the current value, so that a bar hidden at 0 can show before
    // its first step. If it still doesn't show, the value is set without steps.
    if (!Toggle(to) || !effect) {
        UpdateValue(from, to, true);
        return plat::ResolvedPromise();
    }
    auto promise = plat::MakePromise<>();
    Begin(from, to, delay, std::move(effect), promise);
    return promise;
}

plat::Ref<plat::Promise<>> MonsterHealthBar::Decrease(int from, int to, float delay, plat::Ref<IEffect> effect) {
    if (!effect) effect = DecreaseEffect();
    if (!effect) {
        UpdateValue(from, to, true);
        return plat::ResolvedPromise();
    }
    auto promise = plat::MakePromise<>();
    if (!Showing()) {
        promise->Resolve();
        return promise;
    }
    Begin(from, to, delay, std::move(effect), promise);
    return promise;
}

void MonsterHealthBar::Begin(int from, int to, float delay, plat::Ref<IEffect> effect,
                             plat::Ref<plat::Promise<>> promise) {
    running_ = Change{};
    running_.promise = std::move(promise);
    running_.to = to;
    running_.delay = delay;
    running_.effect = effect;
    // A loss of 5 from 3 gives a target of -2; if the pair holds anything, those 2 are taken from
    // it.
    running_.carryOver = to < 0 && toggleBar && toggleBar->Current() > 0;
    running_.done = false;
    // Started last, because Steps reads the promise and the carry-over flag from running_.
    running_.routine = StartRoutine(Steps(from, to, delay, std::move(effect)));
}

void MonsterHealthBar::ResolveRunning() {
    if (running_.promise.IsReadable() && !running_.promise->IsResolved()) running_.promise->Resolve();
}

void MonsterHealthBar::CarryOver() {
    SetShown(false);
    MonsterHealthBar* pair = toggleBar.Peek();
    if (!pair) return;
    // The pair must show before its SetValue, since Decrease starts no steps on a bar that isn't
    // showing.
    pair->SetShown(true);
    auto mine = running_.promise;
    pair->SetValue(pair->Current() + running_.to, running_.delay, running_.effect)->Then(this, [mine] {
        if (mine.IsReadable() && !mine->IsResolved()) mine->Resolve();
    });
}

void MonsterHealthBar::FinishRunning() {
    if (running_.done || toggling_) return;
    // Marked done first: the Toggle below may hide this bar, which leads back here and must stop
    // at the check above.
    running_.done = true;
    if (running_.routine) StopRoutine(running_.routine);
    int to = running_.to;
    bool increasing = to > current_;
    if (running_.carryOver) {
        UpdateValue(current_, 0, true);
        if (MonsterHealthBar* pair = toggleBar.Peek()) pair->SetValueInstant(pair->Current() + to);
    } else {
        // A rise ends at its target or max_. A fall ends at its target, but one below 0 without
        // carry-over ends at 0: from 4 toward -3 gives 0.
        int end = increasing ? std::min(to, max_) : (to >= 0 ? to : std::min(current_, 0));
        if (end != current_)
            UpdateValue(current_, end, true);
        else
            UpdateRow(current_);
    }
    // A bar that is just being hidden is not toggled, as that could show it again. A carry-over
    // toggles all the same, to bring up the pair.
    if (shown_ || running_.carryOver) Toggle(current_);
    ResolveRunning();
}

void MonsterHealthBar::PlayStep(const plat::Ref<IEffect>& effect, int at, int step, bool decreasing) {
    SimpleHealthbar* row = ProgressBar();
    if (!row || !effect) return;
    int direction = decreasing ? -1 : 1;
    auto icons = row->GetRenderers(DivSteps(at, stepsPerItem_), DivSteps(at + step, stepsPerItem_) - direction);
    std::vector<plat::Ref<plat::GameObject>> objects;
    std::shared_ptr<plat::render::Texture> chunkPicture = ShatterTexture(chunkTexture);
    // Icons break only on a loss, and only with a chunk, its texture and a fracture creator;
    // otherwise the effect plays on copies, leaving the row's own icons untouched.
    bool shatter = decreasing && chunk && chunkPicture && FractureCreator.Get();
    for (auto& icon : icons) {
        if (!icon) continue;
        if (shatter) {
            // The lost icon breaks into two pieces drawn where the icon was.
            auto pieces = plat::GameObject::Create("Chunks", &icon->GameObject().OwnerScene());
            pieces->Transform().SetParent(&icon->GameObject().Transform(), false);
            pieces->Transform().ResetToIdentity();
            const plat::render::Sprite* sprite = icon->Sprite();
            glm::vec2 size = sprite ? sprite->WorldSize() : glm::vec2(0.0f);
            std::vector<plat::Ref<plat::GameObject>> made;
            FractureCreator.Get()->CreateObjects(size, 2, chunk->GameObject(), pieces->Transform(), chunkPicture,
                                                 icon->SharedMaterial(), true, true, made);
            for (auto& piece : made)
                if (auto setter = piece->GetComponent<kestrel::util::SortingLayerSetter>()) {
                    setter->SetSortingLayerName(icon->sortingLayerName);
                    setter->SetSortingOrder(icon->sortingOrder);
                }
            pieces->SetLayer(icon->GameObject().Layer(), true);
            objects.push_back(pieces);
            continue;
        }
        objects.push_back(TakeCopy(*icon));
    }
    if (objects.empty()) return;
    auto effector = effect->Play(objects);
    if (!effector) return;
    effector->Then(this, [this, objects, shatter] {
        for (auto& object : objects) {
            if (!object) continue;
            if (shatter)
                object->Destroy();
            else
                ReturnCopy(object);
        }
    });
}

plat::Ref<plat::GameObject> MonsterHealthBar::TakeCopy(plat::SpriteRenderer& icon) {
    plat::Ref<plat::GameObject> copy;
    plat::Ref<plat::SpriteRenderer> renderer;
    while (!renderer && !spareCopies_.empty()) {
        copy = std::move(spareCopies_.back());
        spareCopies_.pop_back();
        // An effect may have left more on a copy than a step can put right: such a copy is not taken again.
        if (copy && copy->Components().size() == copyParts_) renderer = copy->GetComponent<plat::SpriteRenderer>();
        if (!renderer && copy) copy->Destroy();
    }
    plat::GameObject& original = icon.GameObject();
    if (!renderer) {
        copy = plat::GameObject::Create(original.Name() + "(Clone)", &original.OwnerScene());
        copy->SetActive(false);
        renderer = copy->AddComponent<plat::SpriteRenderer>();
        // The part count of a fresh copy is the measure by which the loop above accepts or
        // destroys spares.
        copyParts_ = copy->Components().size();
    }
    // What a clone of the icon would hold: its authored fields, not its drawn sprite or its material.
    plat::CloneContext context;
    if (const plat::TypeInfo* type = plat::TypeOf<plat::SpriteRenderer>())
        plat::CopyFields(*type, renderer.Get(), &icon, context);
    if (renderer->HasOwnMaterial() || !renderer->SharedMaterials().empty()) renderer->SetSharedMaterials({});
    renderer->SetShown(icon.Shown());
    // A spare may last have served another icon, so it moves under this one before its transform
    // is reset.
    if (copy->Transform().Parent() != &original.Transform()) copy->Transform().SetParent(&original.Transform(), false);
    copy->Transform().ResetToIdentity();
    copy->SetLayer(original.Layer());
    copy->SetActive(true);
    return copy;
}

void MonsterHealthBar::ReturnCopy(const plat::Ref<plat::GameObject>& copy) {
    endedCopies_.push_back({copy, plat::Engine::Current().Time().FrameCount()});
}

void MonsterHealthBar::LateUpdate() {
    MonsterHealthBarBase::LateUpdate();
    if (endedCopies_.empty()) return;
    int frame = plat::Engine::Current().Time().FrameCount();
    std::erase_if(endedCopies_, [&](Ended& ended) {
        // A copy that ended in frame 120 is kept through that frame's LateUpdate and becomes a
        // spare in 121.
        if (ended.frame >= frame) return false;
        if (ended.copy) {
            ended.copy->SetActive(false);
            spareCopies_.push_back(std::move(ended.copy));
        }
        return true;
    });
}

plat::Routine MonsterHealthBar::Steps(int from, int to, float delay, plat::Ref<IEffect> effect) {
    bool increase = from < to;
    int direction = increase ? 1 : -1;
    int step = direction * stepsPerItem_;
    // Without a delay the whole change is one step; a step of 0 would otherwise never reach the
    // target. At 2 units per icon, 7 to 2 goes 5, 3, 2.
    if (delay == 0.0f || step == 0) step = to - from;
    bool carryOver = running_.carryOver;
    auto promise = running_.promise;
    while (current_ != to && (increase ? current_ < AbsoluteMaxValue() : current_ >= 1)) {
        int prev = current_;
        // The last step stops at the target, also for a change that is no whole number of icons.
        int next = increase ? std::min(prev + step, to) : std::max(prev + step, to);
        // The value and its listeners move first while the row is held back, so that PlayStep
        // copies icons before UpdateRow sets the new target.
        UpdateValue(prev, next, false);
        PlayStep(effect, current_, next - prev, !increase);
        UpdateRow(next);
        // Without a carry-over the promise resolves on reaching 0 or the target, ahead of the wait
        // that follows a 0 short of a negative target.
        if (!carryOver && (current_ == 0 || current_ == to) && !promise->IsResolved()) promise->Resolve();
        // An increase held at Max below the bar's limit ends too.
        bool last = current_ == to || (increase && current_ >= max_ && next > current_);
        if (!last) co_await plat::WaitSeconds(delay);
        // The routine's own toggle may hide this bar, at the step to 0 of a carry-over: the change is not settled
        // by that, it goes on into the paired bar below.
        toggling_ = true;
        Toggle(current_);
        toggling_ = false;
        if (last) break;
        // Hidden with more steps to go, it would never step again: the change is settled at once.
        bool goesOn = current_ != to && (increase ? current_ < AbsoluteMaxValue() : current_ >= 1);
        if (goesOn && !Showing()) {
            FinishRunning();
            co_return;
        }
    }
    // Must precede CarryOver, whose SetShown(false) can reach FinishRunning: with the change still
    // open, the rest would be taken from the pair twice.
    running_.done = true;
    if (carryOver) CarryOver();
    if (!promise->IsResolved()) {
        UpdateValue(current_, current_, true);
        Toggle(current_);
        promise->Resolve();
    }
}

}  // namespace Harrowdel
