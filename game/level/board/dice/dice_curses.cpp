/*
 * Keeps two lists of cursed dice, new and older, and caps their sum. Curse puts a die in the new
 * list, the first RemoveCurse moves it to the older one, and the second lifts the curse, so its
 * length depends on how often RemoveCurse is called. AddCurses marks its dice at once and hands
 * them to Chain, a routine that plays the lightning from die to die and resolves the promise at
 * the end. AddCurse curses a single die without lightning.
 */
#include "game/level/board/dice/dice_curses.h"

#include <algorithm>

#include "framework/util/object_ext.h"
#include "framework/util/random.h"
#include "game/level/core/targeting.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

namespace {

bool Contains(const std::vector<plat::Ref<IDiceView>>& list, const plat::Ref<IDiceView>& die) {
    return std::ranges::find(list, die) != list.end();
}

void HideChargeGlow(IDiceView& die) {
    if (plat::Ref<plat::ParticleSystem> glow = die.ChargedParticles()) glow->GameObject().SetActive(false);
}

}  // namespace

plat::Ref<IDiceView> CurseDiceController::PickFree() {
    std::vector<plat::Ref<IDiceView>> free;
    if (const LevelDiceViews& list = dice.Get())
        for (const auto& die : *list)
            if (die && !die->Cursed()) free.push_back(die);
    if (free.empty()) return {};
    return free[kestrel::util::PlayRandom().Range(0, static_cast<int>(free.size()))];
}

// Callers check the cap and the die first. SetCursed also takes the die out of PickFree's choice,
// so the loop in AddCurses does not pick it twice.
void CurseDiceController::Curse(const plat::Ref<IDiceView>& die) {
    newlyCursedDice_.push_back(die);
    die->SetState(DiceState::Cursed);
    die->SetCursed(true);
}

plat::Ref<plat::Promise<>> CurseDiceController::AddCurses(const ICurseDice& curseSkill) {
    auto done = plat::MakePromise<>();
    if (CursesFull()) {
        done->Resolve();
        return done;
    }
    if (!curseTargetingEffect_) curseTargetingEffect_ = curseSkill.ChainEffect();
    chainCurseDelay_ = curseSkill.ChainEffectDelay();
    // The dice count as cursed at once; only the lightning follows over the next frames.
    std::vector<plat::Ref<IDiceView>> cursed;
    // With three curses in place, a skill asking for four adds two: the total is then five and
    // CursesFull ends the loop.
    for (int i = 0; i < curseSkill.Curses() && !CursesFull(); ++i) {
        plat::Ref<IDiceView> die = PickFree();
        if (!die) break;
        Curse(die);
        cursed.push_back(die);
    }
    routineStarter->Start(Chain(std::move(cursed), done));
    return done;
}

void CurseDiceController::PlaceOnHealthBar(plat::GameObject& step) const {
    if (!healthBar || !targeting) return;
    plat::Ref<IGridCamera> camera = targeting->GridCamera();
    const plat::Ref<HasPlane>& plane = targeting->Planes().DicePlane();
    if (!camera || !plane) return;
    const glm::vec2 screen = targeting->HudToScreen(healthBar->GameObject().Transform().Position());
    const plat::Ray ray = camera->ScreenPointToRay(glm::vec3(screen, 0.0f));
    // A ray that misses the plane leaves the step at the world's origin.
    if (std::optional<glm::vec3> hit = plane->GetPlane().Raycast(ray.origin, ray.direction))
        step.Transform().SetPosition(*hit);
}

void CurseDiceController::PlaceOverDie(plat::GameObject& step, const IDiceView& die) const {
    kestrel::util::ResetToIdentity(step.Transform());
    plat::Ref<IGridCamera> camera = targeting ? targeting->GridCamera() : plat::Ref<IGridCamera>();
    if (!camera) return;
    const glm::vec3 from = die.GameObject().Transform().Position();
    const glm::vec3 towards = camera->Transform()->Position() - from;
    // A near-zero vector has no usable direction to normalize, so a camera within 0.00001 of the
    // die ends the placing here.
    if (glm::dot(towards, towards) < 1e-10f) return;
    const glm::vec3 direction = glm::normalize(towards);
    step.Transform().SetPosition(from + direction);
    // With the die at the origin and the camera at (0, 0, -10), the step stands at (0, 0, -1) and
    // looks at (0, 0, -2).
    step.Transform().LookAt(from + direction * 2.0f);
}

// Both parameters are taken by value because the routine runs on after AddCurses returns;
// references to its locals would dangle after a wait.
plat::Routine CurseDiceController::Chain(std::vector<plat::Ref<IDiceView>> cursed, plat::Ref<plat::Promise<>> done) {
    std::vector<plat::Ref<plat::GameObject>> steps;
    // The first hop leaves from the player's health bar.
    plat::Ref<plat::GameObject> previous = plat::GameObject::Create("CurseLightningStepHealth");
    previous->AddComponent<EffectView>();
    PlaceOnHealthBar(*previous);
    steps.push_back(previous);
    for (const auto& die : cursed) {
        // A die can go away during the waits; it is skipped and the next hop leaves from the last
        // step placed.
        if (!die.IsReadable()) continue;
        plat::Ref<plat::GameObject> step = plat::GameObject::Create("CurseLightningStep" + die->Name());
        step->AddComponent<EffectView>();
        step->Transform().SetParent(&die->GameObject().Transform(), false);
        PlaceOverDie(*step, *die);
        steps.push_back(step);
        (void)TargetOn(*previous, step);
        if (curseTargetingEffect_) curseTargetingEffect_->Play(previous);
        die->CurseEffect(true);
        HideChargeGlow(*die);
        previous = step;
        if (chainCurseDelay_ > 0.0f) co_await plat::WaitSeconds(chainCurseDelay_);
    }
    // The last hop gets its full duration before the steps are destroyed. With three dice, a delay
    // of 0.5 and a duration of 1, the promise resolves after about 2.5 seconds.
    if (curseTargetingEffect_) co_await plat::WaitSeconds(curseTargetingEffect_->Duration());
    for (const auto& step : steps)
        if (step) step->Destroy();
    done->Resolve();
}

void CurseDiceController::AddCurse() {
    if (CursesFull()) return;
    plat::Ref<IDiceView> die = PickFree();
    if (!die) return;
    Curse(die);
    die->CurseEffect(true);
    HideChargeGlow(*die);
}

// True means the die was cursed, not that the curse is gone: a new curse only becomes an older
// one. Calling IsOlderCurse beforehand tells the two apart.
bool CurseDiceController::RemoveCurse(plat::Ref<IDiceView> die) {
    if (Contains(cursedDice_, die)) {
        die->SetCursed(false);
        std::erase(cursedDice_, die);
        die->CurseEffect(false);
        // A full charge shows its glow again; the ready-dice phase sets the state.
        plat::Ref<ISkillChargeIndicator> indicator =
            chargeIndicators ? chargeIndicators->GetIndicator(die) : plat::Ref<ISkillChargeIndicator>();
        if (indicator && indicator->Full()) {
            // The charged glow is cloned from the die's glow particles when it has none yet, then
            // set on the die.
            if (!die->ChargedParticles())
                if (plat::Ref<plat::ParticleSystem> glow = die->GlowParticles())
                    if (plat::Ref<plat::GameObject> copy = glow->GameObject().Clone())
                        die->SetChargedParticles(copy->GetComponent<plat::ParticleSystem>());
            if (plat::Ref<plat::ParticleSystem> charged = die->ChargedParticles())
                charged->GameObject().SetActive(true);
        }
        return true;
    }
    if (Contains(newlyCursedDice_, die)) {
        std::erase(newlyCursedDice_, die);
        cursedDice_.push_back(die);
        return true;
    }
    return false;
}

bool CurseDiceController::IsOlderCurse(plat::Ref<IDiceView> die) const {
    return Contains(cursedDice_, die);
}

void CurseDiceController::RemoveAllCurses() {
    const LevelDiceViews& list = dice.Get();
    if (!list) return;
    std::vector<plat::Ref<IDiceView>> all = *list;
    // A new curse needs two calls. With A older and B new, the first pass frees A and moves B to
    // the older list, and the second frees B.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& die : all) RemoveCurse(die);
}

}  // namespace Harrowdel
