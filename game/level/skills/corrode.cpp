/*
 * Coats a monster in a tinted material and deals timed hits while the coat shows. LoadResources
 * fills a pool of materials; ExecuteSkill works out the number of hits and starts CorrodeRoutine.
 * The routine borrows materials into mats, which SetLevel and SetSmear write to as the tweens run,
 * and deals the hits alongside. It gives the materials back before it resolves the promise, and
 * that lets the phase resume.
 */
#include "game/level/skills/corrode.h"

#include <algorithm>

#include "framework/io/resource_manager.h"
#include "framework/util/tween_settings.h"
#include "game/level/core/titan_view.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

using CorrodeBase = AreaAttackOf<CorrodeLevel>;
PLAT_REGISTER(CorrodeLevel, AreaAttackLevel, armorDamage);
PLAT_REGISTER(CorrodeBase, AreaAttack, levels);
PLAT_REGISTER(Corrode, CorrodeBase, coatColor, particles, loop, startTime, fadeIn, fadeInEase, fullyVisible,
              delayBeforeDamage, fadeOut, fadeOutEase, smear, smearStartTime, smearDuration, smearEase);

std::string Corrode::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("CorrodeSkill");
}

std::string Corrode::GetDescription(kestrel::ILangBase& lang, int level) const {
    const CorrodeLevel* record = Stage(level);
    if (!record) return {};
    return lang.Get("CorrodeSkillDescription", {record->armorDamage, record->EpicenterDamage().RandomIntValue()});
}

std::string Corrode::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const CorrodeLevel* record = Stage(level);
    const CorrodeLevel* previous = Stage(level - 1);
    if (!record || !previous) return lang.Get("EvoNotAvailable");
    // Armour damage comes with its gain over the previous level, the hit damage without one.
    return lang.Get(
        "CorrodeSkillDescriptionNextStep",
        {record->armorDamage, record->armorDamage - previous->armorDamage, record->EpicenterDamage().RandomIntValue()});
}

void Corrode::LoadResources(kestrel::io::IResourceManager& resources) {
    AreaAttack::LoadResources(resources);
    if (!particles.Empty() && !particles.Loaded()) resources.LoadPrefab(particles);
    if (loop) loop->Clip();
    // Firing takes its materials from the pool, so that it makes none while the pool lasts.
    matInstances.clear();
    // The pool was emptied first, so loading again refills it to 36 instead of adding another 36.
    matInstances.reserve(kPooledMaterials);
    for (int i = 0; i < kPooledMaterials; ++i) matInstances.push_back(NewMaterial());
}

std::shared_ptr<plat::render::Material> Corrode::NewMaterial() const {
    auto material = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "Corrode");
    // New materials start with no coat and no smear.
    material->SetFloat("_Level", 0.0f);
    material->SetFloat("_Smear", 0.0f);
    return material;
}

plat::Ref<plat::ParticleSystem> Corrode::Particles() {
    // Without a prefab the result is empty, and the routine then runs without particles.
    if (particles.Empty()) return {};
    return particles.GetTyped(false, nullptr);
}

std::shared_ptr<plat::render::Material> Corrode::GetMaterialInstance() {
    // An empty pool makes one more material instead of failing. If a firing needs 40 and the pool
    // holds 36, four are made, and the pool holds 40 once they are returned.
    if (matInstances.empty()) matInstances.push_back(NewMaterial());
    std::shared_ptr<plat::render::Material> top = matInstances.back();
    matInstances.pop_back();
    return top;
}

void Corrode::ReturnMaterialInstance(std::shared_ptr<plat::render::Material> instance) {
    if (instance) matInstances.push_back(std::move(instance));
}

// With 3 pips, armour damage 2 and no health, the result is 2 + 1 = 3; with 2 pips, armour damage
// 2 and no health it is 2. For armour damage of zero or more the result is at least 1, which
// CorrodeRoutine needs because it divides by it.
int CorrodeExecutor::Steps(int pips, int armorDamage, int health) {
    if (pips < 1) return 1;
    return std::min(armorDamage, pips) + (health > 0 || pips > armorDamage ? 1 : 0);
}

void CorrodeExecutor::SetLevel(float value) {
    auto* corrode = dynamic_cast<Corrode*>(Skill().Peek());
    // The fallback equals the default coatColor and serves when the skill is not a Corrode. The
    // tint runs from white at level 0 to the coat at level 1: a red of 0.55 gives 0.775 at level
    // 0.5.
    const plat::Color coat = corrode ? corrode->coatColor : plat::Color{0.55f, 0.85f, 0.2f, 1.0f};
    for (auto it = mats.rbegin(); it != mats.rend(); ++it) {
        (*it)->SetFloat("_Level", value);
        // The sprite shader shows the coat as a tint that grows with the level.
        (*it)->SetColor("_Tint", plat::render::Color{1.0f + (coat.r - 1.0f) * value, 1.0f + (coat.g - 1.0f) * value,
                                                     1.0f + (coat.b - 1.0f) * value, 1.0f});
    }
}

void CorrodeExecutor::SetSmear(float value) {
    for (auto it = mats.rbegin(); it != mats.rend(); ++it) (*it)->SetFloat("_Smear", value);
}

// The listed systems stop emitting and let their living particles run out, while particle systems
// below them are cleared at once. The search can return the system itself, hence the comparison.
void CorrodeExecutor::StopParticleSystems(std::vector<plat::Ref<plat::ParticleSystem>>& systems) {
    for (const auto& system : systems) {
        if (!system) continue;
        system->Stop(true, plat::StopBehavior::StopEmitting);
        for (const auto& child : system->GameObject().GetComponentsInChildren<plat::ParticleSystem>(true))
            if (child && child.Peek() != system.Peek()) child->Stop(true, plat::StopBehavior::StopEmittingAndClear);
    }
    // Emptying the list makes a second call harmless: both the delayed call and the last damage
    // step in CorrodeRoutine stop the same list.
    systems.clear();
}

glm::vec4 CorrodeExecutor::GetSpriteCoords(const std::string&) {
    // Sprites are drawn from their own rectangle of the atlas, so the coat covers the whole of what it is given.
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

void CorrodeExecutor::ExecuteSkill() {
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    plat::Ref<IMonsterView> monster = target ? plat::Cast<IMonsterView>(target->Occupant()) : nullptr;
    if (!monster) {
        // Nothing to corrode any more: the skill ends at once.
        AfterSkill();
        return;
    }
    // A monster with sub-targets is aimed at by the chosen tile, otherwise by its own object.
    TargetOn(dice->GameObject(),
             monster->HasSubTargets() ? GameObjectRef(&target->GameObject()) : GameObjectRef(&monster->GameObject()));
    plat::Ref<Effect> effect = Skill()->ActivateEffect();
    plat::Ref<IEffector> shoot = effect ? effect->Play(GameObjectRef(&dice->GameObject())) : plat::Ref<IEffector>();
    const int damagePerStep = battleRules->BarStepsToDamage(1.0f);
    const ICorrodeLevel* level = GetLevel<ICorrodeLevel>();
    // Without a level record the armour damage counts as zero, which still gives one hit.
    const int steps = Steps(monster->Shields(), level ? level->ArmorDamage() : 0, monster->Health());
    auto promise = plat::MakePromise<>();
    // The continuation is attached before the routine starts, so it is in place whenever the
    // promise resolves.
    promise->Then(this, [this] { phaseYielded->Dispatch(::Harrowdel::Resume(this, &CorrodeExecutor::Resume), {}); });
    coroutineStarter->Start(CorrodeRoutine(promise, shoot, steps, damagePerStep));
}

plat::Routine CorrodeExecutor::CorrodeRoutine(plat::Ref<plat::Promise<>> promise, plat::Ref<IEffector> shoot, int steps,
                                              int damagePerStep) {
    // Keeps a reference to the executor in the coroutine frame, because the code after each wait
    // still uses its members.
    plat::Ref<CorrodeExecutor> self(this);
    const plat::Ref<ICorrode> skill = Skill();
    // The tile and monster are copied into locals, so the routine does not depend on target
    // keeping its value across the waits.
    const plat::Ref<ITileView> tile = target;
    const plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(tile->Occupant());
    const plat::Ref<ITileOccupantView> occupant(monster);

    // The coat, one material for each body part that shows a sprite.
    const auto& body = monster->BodyRenderers();
    for (int i = 0; i < static_cast<int>(body.size()); ++i) {
        const auto& renderer = body[static_cast<std::size_t>(i)];
        if (!renderer || renderer->sprite.empty()) continue;
        std::shared_ptr<plat::render::Material> material = skill->GetMaterialInstance();
        mats.push_back(material);
        // The index is that of the body part, not of the material, so skipped parts do not shift
        // the ones after them.
        monster->SetBodyOverrideMaterial(material, i);
        const glm::vec4 uv = GetSpriteCoords(renderer->sprite);
        material->SetColor("_AtlasUV", plat::render::Color{uv.x, uv.y, uv.z, uv.w});
    }
    SetLevel(0.0f);
    // A pooled material can still carry the smear of its last firing, so both values are reset
    // before the first wait.
    SetSmear(0.0f);

    plat::Ref<plat::ParticleSystem> particles = skill->Particles();
    kestrel::audio::SoundHandle sound;
    if (plat::AudioClipPtr clip = skill->Loop(); clip && audioPlayer)
        sound = audioPlayer->PlayOnLoop(clip, "Sfx", 0.0f, skill->StartTime());
    if (skill->StartTime() > 0.0f) co_await plat::WaitSeconds(skill->StartTime());

    // The monster is tested again because the wait above may have let time pass.
    if (particles && monster) {
        plat::Transform& transform = particles->GameObject().Transform();
        plat::Transform& body = monster->GameObject().Transform();
        transform.SetPosition(body.Position() - body.Forward());
        transform.SetRotation(body.Rotation());
        // The emitter box takes 2 units per cell: a monster 2 wide and 1 high gets a box of 4 by
        // 2.
        particles->boxSize = glm::vec3(2.0f * float(monster->Width()), 2.0f * float(monster->Height()), 0.0f);
        particles->GameObject().SetActive(true);
        particles->Play(true);
    }

    plat::GameObject& owner = monster->GameObject();
    auto ease = [](plat::Tween tween, kestrel::util::EaseType type) {
        // An ease type with no engine counterpart leaves the tween's own ease in place.
        if (auto engineEase = kestrel::util::ToEngineEase(type)) tween.SetEase(*engineEase);
        return tween;
    };
    ease(plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, skill->FadeIn(), [this](float v) { SetLevel(v); })
             .SetOwner(&owner),
         skill->FadeInEase());
    ease(plat::tween::Value(plat::Tweens(), this, 0.0f, skill->Smear(), skill->SmearDuration(),
                            [this](float v) { SetSmear(v); })
             .SetOwner(&owner)
             .SetDelay(skill->SmearStartTime()),
         skill->SmearEase());
    // The three tweens are created together and kept in order by their delays. With a fade-in of
    // 0.5 and 2 seconds fully visible, the fade-out begins at 2.5.
    ease(plat::tween::Value(plat::Tweens(), this, 1.0f, 0.0f, skill->FadeOut(), [this](float v) { SetLevel(v); })
             .SetOwner(&owner)
             .SetDelay(skill->FadeIn() + skill->FullyVisible()),
         skill->FadeOutEase());

    // Spreads the hits over what remains of the coat's life after the first delay. With 0.5 + 2 +
    // 0.5 seconds, a delay of 1 and 4 steps, a hit falls every 0.5 seconds.
    const float stepDuration =
        (skill->FadeIn() + skill->FullyVisible() + skill->FadeOut() - skill->DelayBeforeDamage()) / float(steps);
    bool dead = false;
    // Shared on the heap because the effect callback can add systems later, while the delayed call
    // and the loop both stop whatever is in the list by then.
    auto toStop = std::make_shared<std::vector<plat::Ref<plat::ParticleSystem>>>();
    if (particles) toStop->push_back(particles);
    if (shoot) {
        shoot->When(EffectLifecycle::InvokeTarget)
            .Do(this, [toStop](const plat::Ref<IEffector>&, const GameObjectRef& at) {
                for (const auto& child : at->Transform().Children())
                    if (auto system = child->GameObject().GetComponent<plat::ParticleSystem>())
                        toStop->push_back(system);
            });
    }
    // On a titan, the acid first eats the shield of the cell it lands on open.
    plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(monster);
    const kestrel::geom::Coordinate cell = tile->Coordinate();
    if (titan && titan->IsShield(cell)) {
        // The callback and the wait share this flag. The routine waits only if ExposeShield
        // returns true; otherwise it goes straight on.
        auto exposed = std::make_shared<bool>(false);
        if (titan->ExposeShield(cell, [exposed] { *exposed = true; }))
            co_await plat::WaitUntil(this, [exposed] { return *exposed; });
    }
    plat::Tweens().DelayedCall(owner, skill->FadeIn() + skill->FullyVisible(), this,
                               [toStop] { StopParticleSystems(*toStop); });
    if (skill->DelayBeforeDamage() > 0.0f) co_await plat::WaitSeconds(skill->DelayBeforeDamage());

    while (steps >= 1) {
        // Once dead, the steps keep their timing and deal nothing.
        if (!dead && monster && monster->Attached())
            dead = gridController->DamageOccupant(occupant, tile->Coordinate(), damagePerStep);
        --steps;
        // Particles, sound and shot are stopped with the last hit, before its wait, so they die
        // down while the coat finishes.
        if (steps == 0) {
            StopParticleSystems(*toStop);
            sound.Stop(0.3f);
            if (shoot) shoot->Stop();
        }
        // The wait also follows the last hit, so the loop fills the whole planned time.
        if (stepDuration > 0.0f) co_await plat::WaitSeconds(stepDuration);
    }
    co_await plat::NextFrame();
    // A titan's permanent shield closes again once the acid has done its work.
    if (titan && titan->IsPermanentShield(cell)) {
        titan->RecoverShield(cell);
        co_await plat::NextFrame();
    }

    // There is no wait between returning the materials and taking the override off, so the routine
    // does not pause with a returned material still on the body.
    for (auto& material : mats) skill->ReturnMaterialInstance(material);
    mats.clear();
    if (monster) monster->SetBodyOverrideMaterial(nullptr);
    // Resolving comes last because it runs the continuation set in ExecuteSkill; by then mats is
    // empty and the pool has its materials back.
    promise->Resolve();
}

}  // namespace Harrowdel
