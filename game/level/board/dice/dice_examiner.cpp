#include "game/level/board/dice/dice_examiner.h"

#include <algorithm>

#include "game/level/core/phase_kinds.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/camera.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel {

namespace {

const std::vector<DiceState> kExaminable{DiceState::Ready, DiceState::Locked, DiceState::Cursed};

}  // namespace

void DiceExaminer::PostConstruct() {
    waitUntilReleased_ = plat::ResolvedPromise();
    diceTargeter->Add(plat::Ref<ITouchCallback<IDiceView>>(this));
}

void DiceExaminer::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step) {
    examineEnabled_ =
        plat::Cast<IRollPhase>(phase) && (step == PhaseLifecycle::Start || step == PhaseLifecycle::Resume);
    rotate_ = false;
    holdTime_ = examineTime_ = touchMovement_ = 0.0f;
    touchStart_ = glm::vec2(0.0f);
    targetDice_ = {};
}

void DiceExaminer::Press(plat::Ref<IDiceView> target) {
    if (blocked_) return;
    holdTime_ = 0.0f;
    targetDice_ = target;
    if (!target) return;
    target->DiceStateChange().AddListener(this, &DiceExaminer::OnDieState);
    examineTime_ = touchMovement_ = 0.0f;
    touchStart_ = glm::vec2(0.0f);
    recordPos_ = true;
}

// A tap that locks or unlocks the pressed die ends the examiner's interest in it.
void DiceExaminer::OnDieState(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
    if (die != targetDice_) return;
    if (to == DiceState::Locked || (from == DiceState::Locked && to == DiceState::Ready)) Forget();
}

void DiceExaminer::Forget() {
    if (targetDice_) targetDice_->DiceStateChange().RemoveListener(this, &DiceExaminer::OnDieState);
    targetDice_ = {};
    skillExecutor_ = {};
    holdTime_ = examineTime_ = touchMovement_ = 0.0f;
    touchStart_ = glm::vec2(0.0f);
}

// A finger that leaves its die before the hold has lifted it is swiping across the tray: the press is the roller's,
// and the time it spends travelling over the other dice is no hold of the die it began on. Once the die is up, the
// finger roams freely to aim.
void DiceExaminer::Move(plat::Ref<IDiceView> target) {
    if (!active_ && targetDice_ && target != targetDice_) {
        Forget();
        return;
    }
    HoldStep();
}

void DiceExaminer::Update(float deltaTime) {
    if (recordPos_) {
        toucher->Touch(this, nullptr, nullptr);
        recordPos_ = false;
    }
    if (!targetDice_ || !active_) return;
    if (rotate_)
        if (plat::Ref<IDiceProperties> properties = targetDice_->Properties())
            targetDice_->GameObject().Transform().Rotate(glm::vec3(properties->ExamineRotateSpeed() * deltaTime));
    if (!(skillExecutor_ && skillExecutor_->Firing())) toucher->Touch(nullptr, this, this);
}

bool DiceExaminer::WithinDragLimit(const IDiceProperties& properties) const {
    glm::ivec2 screen = plat::Camera::ScreenPixels();
    float side = static_cast<float>(std::max(1, std::min(screen.x, screen.y)));
    return touchMovement_ / side < properties.DiceInfoDragThreshold();
}

// A finger that has travelled past the drag limit over a die with nothing to aim is starting a sweep across the
// tray, however slowly it sets out: only a still finger holds such a die up to look at it.
bool DiceExaminer::Still(const IDiceProperties& properties) const {
    glm::ivec2 screen = plat::Camera::ScreenPixels();
    float side = static_cast<float>(std::max(1, std::min(screen.x, screen.y)));
    return toucher->DragDistance() / side < properties.DiceInfoDragThreshold();
}

void DiceExaminer::HoldStep() {
    if (!targetDice_ || blocked_ || !examineEnabled_) return;
    plat::Ref<LevelMeta> level = gameRecorder->Level();
    if (!level || level->DisableDiceExamine()) return;
    plat::Ref<IDiceProperties> properties = targetDice_->Properties();
    if (!properties) return;
    float dt = time->DeltaTime();
    holdTime_ += dt;
    if (active_) {
        examineTime_ = WithinDragLimit(*properties) ? examineTime_ + dt : 0.0f;
    } else {
        bool highlighterFree = highlighter->Locked() || !highlighter->Highlighting();
        if (holdTime_ > properties->ExamineThreshold() && highlighterFree && targetDice_->Is(kExaminable) &&
            (Targeting(*targetDice_) || Still(*properties))) {
            if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
            (void)Examine(targetDice_);
        }
        return;
    }
    if (targetDice_->Unique() && examineTime_ > properties->DiceInfoThreshold() && WithinDragLimit(*properties) &&
        DiceInfo && !infoOpen_)
        OpenDiceInfo();
}

// The held die opens its card: nothing is aimed or fired meanwhile, the tray makes way for the card, and the card's
// closing, whatever its answer, ends the examination.
void DiceExaminer::OpenDiceInfo() {
    infoOpen_ = true;
    diceTargeter->SetBlocked(true);
    if (skillExecutor_) {
        skillExecutor_->Cancel();
        skillExecutor_ = {};
    }
    plat::Tweens().Cancel(&targetDice_->GameObject());
    auto closed = [this] {
        infoOpen_ = false;
        if (dices) dices->SetGameObjectActive(true);
        (void)Release();
    };
    // The card loads first; a die let go in the meantime opens nothing.
    plat::Ref<plat::Promise<>> loaded = DiceInfo->LoadDialog(true);
    loaded->Fail(this, [closed](const plat::Error&) { closed(); });
    loaded->Then(this, [this, closed] {
        if (!targetDice_) {
            closed();
            return;
        }
        plat::Ref<IDiceView> die = targetDice_;
        if (dices) dices->SetGameObjectActive(false);
        DiceInfo->OpenInGame(die)->Finally(this, closed);
    });
}

bool DiceExaminer::Targeting(const IDiceView& die) const {
    return die.Unique() && die.Charged() && !die.Cursed();
}

plat::Ref<plat::Promise<>> DiceExaminer::Examine(plat::Ref<IDiceView> die) {
    waitUntilReleased_ = plat::MakePromise<>();
    plat::Ref<IDiceProperties> properties = die->Properties();
    Dim dim =
        properties ? Dim(properties->ExamineDuration(), properties->ExamineEasing(), properties->DimColor()) : Dim();
    plat::Ref<IPlayerSkillExecutor> executor;
    if (plat::Ref<IPlayerSkill> skill = die->Skill()) executor = skillExecutorProvider->Executor(skill);
    if (executor && die->Charged() && !die->Cursed()) {
        skillExecutor_ = executor;
        skillExecutor_->Ready(die);
    }
    if (!highlighter->Highlighting()) {
        std::vector<plat::Ref<IHighlightable>> raised{plat::Ref<IHighlightable>(die)};
        if (skillExecutor_) {
            std::vector<plat::Ref<IHighlightable>> targets;
            skillExecutor_->GetTargets(targets, true);
            raised.insert(raised.end(), targets.begin(), targets.end());
        }
        (void)highlighter->Highlight(dim, raised);
    }
    originalState_ = die->State();
    active_ = true;
    rotate_ = true;
    diceTargeter->SetExclusiveTouchEndHandler(plat::Ref<Harrowdel::IOnTouchEnd<IDiceView>>(this));
    plat::Ref<plat::Promise<>> examined = die->SetStateAsync(DiceState::Examined);
    if (plat::Ref<IDiceArrow> arrow = die->Arrow())
        if (plat::Ref<plat::LineRenderer> line = die->ArrowRenderer()) {
            arrow->Initialize(*line, die->GameObject().Transform().Position());
            examined->Then(this, [arrow, line] {
                if (line) arrow->Begin(*line);
            });
        }
    return examined;
}

void DiceExaminer::OnTouchMove(kestrel::touch::TouchInput input) {
    touchMovement_ = glm::distance(touchStart_, input.position);
    if (!active_ || !rotate_ || !targetDice_ || blocked_ || !Targeting(*targetDice_)) return;
    plat::Ref<IDiceArrow> arrow = targetDice_->Arrow();
    plat::Ref<plat::LineRenderer> line = targetDice_->ArrowRenderer();
    plat::Ref<IDiceCamera> camera = targeting->DiceCamera();
    if (!arrow || !line || !camera || !dices) return;
    // The camera's own ray through the finger: the dice camera is orthographic, so a ray from its position through
    // the finger's point would meet the plane far off to the side, magnified by the plane's depth.
    plat::Ray ray = camera->ScreenPointToRay(glm::vec3(input.position, 0.0f));
    // Raised off the tray towards the camera, along the plane's own normal.
    const IHasPlane& dicePlane = dices->DicePlane();
    Plane plane = dicePlane.GetOffsetPlane(dicePlane.GetPlane().normal * targetDice_->ArrowOffset());
    if (std::optional<glm::vec3> hit = plane.Raycast(ray.origin, ray.direction))
        arrow->SetPoints(*line, targetDice_->GameObject().Transform().Position(), *hit);
}

void DiceExaminer::OnTouchEnd(kestrel::touch::TouchInput, float) {
    if (!blocked_ && !infoOpen_) (void)Release();
}

void DiceExaminer::ClearArrow(const plat::Ref<IDiceView>& die) {
    if (!die) return;
    if (plat::Ref<plat::LineRenderer> line = die->ArrowRenderer()) line->SetPositions({});
}

plat::Ref<plat::Promise<>> DiceExaminer::Unhighlight(const plat::Ref<IDiceView>& die, bool clearArrow, bool skip) {
    rotate_ = false;
    plat::Ref<plat::Promise<>> done =
        highlighter->Locked() || skip ? plat::ResolvedPromise() : highlighter->Unhighlight(0.0f);
    if (clearArrow) ClearArrow(die);
    return done;
}

plat::Ref<plat::Promise<>> DiceExaminer::EndExamination(const plat::Ref<IDiceView>& die) {
    diceTargeter->SetExclusiveTouchEndHandler({});
    diceTargeter->SetBlocked(true);
    diceTargeter->SetBlocked(false);
    skillExecutor_ = {};
    active_ = false;
    if (!die) return plat::ResolvedPromise();
    return die->SetStateAsync(originalState_);
}

plat::Ref<plat::Promise<>> DiceExaminer::Release() {
    rotate_ = false;
    holdTime_ = examineTime_ = touchMovement_ = 0.0f;
    touchStart_ = glm::vec2(0.0f);
    plat::Ref<IDiceView> die = targetDice_;
    if (die) die->DiceStateChange().RemoveListener(this, &DiceExaminer::OnDieState);
    targetDice_ = {};
    auto released = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> waiting = waitUntilReleased_;
    released->Then(this, [this, waiting] {
        if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
        if (waiting->IsPending()) waiting->Resolve();
    });
    if (!active_) {
        // Nothing was examined: there is nothing to end.
        released->Resolve();
        return released;
    }
    plat::Ref<IPlayerSkillExecutor> executor = skillExecutor_;
    if (!executor) {
        (void)Unhighlight(die, true, false);
        EndExamination(die)->Then(this, [released] { released->Resolve(); });
        return released;
    }
    plat::Ref<IDamageContext> context = gameRecorder->DamageContext();
    diceTargeter->SetBlocked(true);
    Unhighlight(die, executor->ClearArrowOnRelease(), executor->SkipUnhighlight())
        ->Then(this, [this, die, executor, context, released] {
            if (die) gameRecorder->SetDamageContext(die->SkillContext());
            executor->Fire()->Then(this, [this, die, executor, context, released](bool executed) {
                if (executed) {
                    released->Then(this, [this, die, executor] {
                        skillExecuted->Dispatch(die);
                        if (plat::Ref<IDiceView> fired = executor->Dice())
                            gameRecorder->Counters().DiceSkillUsed(fired->Name());
                    });
                } else {
                    ClearArrow(die);
                }
                gameRecorder->SetDamageContext(context);
                EndExamination(die)->Then(this, [released] { released->Resolve(); });
            });
        });
    return released;
}

}  // namespace Harrowdel
