/*
 * Fires the bolts one after another and runs the chain as a coroutine beside them. ShootLightning
 * plays a bolt, Land deals its damage and either resolves the promise or calls ShootLightning for
 * the next number, so the outcome travels back through nested promises to ExecuteSkill. After the
 * first landing ChainLightning fills chainTargets, which ChainRoutine and DealDamage then share by
 * index. That list must keep its size and place while chaining is true, because the coroutine
 * holds references into it.
 */
#include "game/level/skills/lightning.h"

#include <memory>

#include "framework/util/random.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using LightningBase = AreaAttackOf<LightningLevel>;
PLAT_RECORD(ChainLightning, probability, damage);
PLAT_REGISTER(LightningLevel, AreaAttackLevel, chain);
PLAT_REGISTER(LightningBase, AreaAttack, levels);
PLAT_REGISTER(Lightning, LightningBase, chainEffectHandle, chainDelay);

std::string Lightning::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("Lightning");
}

std::string Lightning::GetDescription(kestrel::ILangBase& lang, int level) const {
    const LightningLevel* record = Stage(level);
    if (!record) return {};
    const auto& chain = record->Chain();
    // Only the first hop's damage is shown, whatever the others deal; a level without a chain
    // shows "0".
    const std::string hop = chain.empty() ? std::string("0") : chain.front().Damage().ToIntString();
    // The number of hops selects the text: two entries ask for "LightningSkillDescriptionChain2",
    // so each chain length in the data needs a text of its own.
    return lang.Get("LightningSkillDescriptionChain" + std::to_string(chain.size()),
                    {record->EpicenterDamage().ToIntString(), hop});
}

std::string Lightning::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const LightningLevel* record = Stage(level);
    const LightningLevel* previous = Stage(level - 1);
    // Levels up to 3 have no next-step text, even where both records exist.
    if (level <= 3 || !record || !previous) return lang.Get("EvoNotAvailable");
    // The gain compares the upper ends of the ranges: a maximum of 5 after one of 4 is shown as 1.
    const float increase = record->EpicenterDamage().Max() - previous->EpicenterDamage().Max();
    // The key follows the previous level's hop count, unlike the key in GetDescription.
    return lang.Get("LightningSkillDescriptionChain" + std::to_string(previous->Chain().size()) + "NextStep",
                    {record->EpicenterDamage().ToIntString(), increase});
}

void Lightning::LoadResources(kestrel::io::IResourceManager& resources) {
    AreaAttack::LoadResources(resources);
    if (!chainEffectHandle.IsEmpty() && !chainEffectHandle.IsLoaded()) chainEffectHandle.Get();
}

plat::Ref<IEffect> Lightning::ChainEffect() const {
    if (chainEffectHandle.IsEmpty()) return {};
    return plat::Ref<IEffect>(chainEffectHandle.Get());
}

void LightningExecutor::LightningStep::Destroy() {
    if (placeholder) placeholder->GameObject().Destroy();
}

void LightningExecutor::ExecuteSkill() {
    // Stops this executor from receiving further tile touches while the volley is running.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ShootLightning(1)->Then(this, [this](bool killed) {
        ClearOutline();
        if (!killed) {
            Resume();
            return;
        }
        // A kill leaves the board to settle before the skill ends.
        phaseYielded->Dispatch(::Harrowdel::Resume(this, &LightningExecutor::Resume), {});
    });
}

plat::Ref<plat::IPromise<bool>> LightningExecutor::ShootLightning(int n) {
    auto bolt = plat::MakePromise<bool>();
    // The occupant is read from the tile again for each bolt, as the one before may have killed or
    // removed it.
    plat::Ref<ITileOccupantView> monster = target ? target->Occupant() : plat::Ref<ITileOccupantView>();
    // Nothing left to strike: the volley ends as a kill.
    if (!monster || !monster->Attached() || monster->FullHealth() == 0) {
        bolt->Resolve(true);
        return bolt;
    }
    TargetOn(dice->GameObject(), GameObjectRef(&target->GameObject()));
    plat::Ref<Effect> effect = Skill()->ActivateEffect();
    plat::Ref<IEffector> effector = effect ? effect->Play(GameObjectRef(&dice->GameObject())) : plat::Ref<IEffector>();
    if (!effector) {
        // Without an effect no callback would come, so the bolt lands at once.
        Land(n, bolt);
        return bolt;
    }
    // Each bolt lands once: at its damage moment, or as its effect ends without one.
    auto landed = std::make_shared<bool>(false);
    effector->When<IEventEffect>([](IEventEffect& event) { return IsDamageEvent(event); }, {EffectLifecycle::End})
        .Do(this, [this, n, bolt, landed] {
            if (*landed) return;
            *landed = true;
            Land(n, bolt);
        });
    effector->OnComplete(this, [this, n, bolt, landed] {
        if (*landed) return;
        *landed = true;
        Land(n, bolt);
    });
    return bolt;
}

void LightningExecutor::Land(int n, const plat::Ref<plat::IPromise<bool>>& bolt) {
    plat::Ref<ITileOccupantView> monster = target ? target->Occupant() : plat::Ref<ITileOccupantView>();
    // The occupant may have left while the bolt was flying. No damage is dealt then, and the
    // volley ends as a kill.
    if (!monster) {
        bolt->Resolve(true);
        return;
    }
    gridController->DamageOccupantP(monster, target->Coordinate(), battleRules->BarStepsToDamage(1.0f))
        ->Then(this, [this, n, bolt](bool died) {
            // The chain starts after the first bolt's damage has resolved, and the occupant is
            // read anew. If that bolt emptied the tile there is no origin, and no chain follows.
            if (n == 1) ChainLightning(target ? target->Occupant() : plat::Ref<ITileOccupantView>());
            // The volley's length is drawn again after every bolt; it ends once it is reached.
            const IAreaAttackLevel* level = AreaLevel();
            const int length = level ? level->EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom()) : 1;
            // With a fresh draw each time, a 3 after bolt 1 goes on, and a 2 after bolt 2 ends the
            // volley there. Without a level the length is 1.
            if (died || n >= length) {
                bolt->Resolve(died);
                return;
            }
            ShootLightning(n + 1)->Then(this, [bolt](bool killed) { bolt->Resolve(killed); });
        });
}

void LightningExecutor::ChainLightning(const plat::Ref<ITileOccupantView>& occupant) {
    // The list counts as chosen once it exists, even when empty, so a chain that failed to start
    // is not tried again.
    if (chainTargets) return;
    chainTargets.emplace();
    plat::Ref<IMonsterView> origin = plat::Cast<IMonsterView>(occupant);
    // A chain needs a monster to start from.
    if (!origin) return;
    const ILightningLevel* level = GetLevel<ILightningLevel>();
    if (!level) return;
    std::vector<plat::Ref<IMonsterView>> candidates;
    for (const auto& entry : level->Chain()) {
        // The first failed chance ends the chain, and later entries are not drawn. With a
        // probability of 0.5 a draw of 0.7 stops here, while 0.3 adds the hop.
        if (random->Value() > entry.Probability()) break;
        gridController->GetOccupants<IMonsterView>(candidates, [this, &occupant](const plat::Ref<IMonsterView>& m) {
            const plat::Ref<ITileOccupantView> viewed(m);
            // Neither the origin nor a monster already picked may be hit, so the chain visits each
            // monster at most once.
            if (viewed.Identity() == occupant.Identity()) return false;
            for (const auto& step : *chainTargets)
                if (plat::Ref<ITileOccupantView>(step.Monster()).Identity() == viewed.Identity()) return false;
            return m->State() != OccupantState::Detached && gridController->IsVisible(viewed, false);
        });
        if (candidates.empty()) break;
        plat::Ref<IMonsterView> picked = random->SelectFrom(candidates);
        const int damage = battleRules->BarStepsToDamage(
            static_cast<float>(entry.Damage().RandomIntValue(kestrel::util::PlayRandom())));
        chainTargets->push_back(CreateLightningStep(picked, damage));
    }
    coroutineStarter->Start(ChainRoutine(origin));
}

LightningExecutor::LightningStep LightningExecutor::CreateLightningStep(const plat::Ref<IMonsterView>& monster,
                                                                        int damage) {
    auto object = plat::GameObject::Create("LightningStep" + monster->GameObject().Name());
    plat::Ref<EffectView> view = object->AddComponent<EffectView>();
    view->SetRequiresContext(false);
    plat::Transform& transform = object->Transform();
    // As a child of the monster with its local transform reset, the placeholder sits on the
    // monster and follows it.
    transform.SetParent(&monster->GameObject().Transform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    return LightningStep(monster, view, damage);
}

plat::Routine LightningExecutor::ChainRoutine(plat::Ref<IMonsterView> origin) {
    // The chain may outlive the skill: it keeps its executor.
    plat::Ref<LightningExecutor> self(this);
    if (!chainTargets) co_return;
    // Picked once before the chain starts and kept until it ends.
    std::vector<LightningStep>& targets = *chainTargets;
    chaining = true;
    // The origin's step only marks the starting point. It stays out of chainTargets, so it deals
    // no damage and is destroyed separately.
    LightningStep first = CreateLightningStep(origin, 0);
    plat::Ref<EffectView> current = first.Placeholder();
    // Decides the wait before the first hop only: an origin with 5 health and 0 armour lets it
    // start at once, one with 5 and 2 waits the chain delay. Later hops wait regardless.
    const bool originBare = origin->Health() < 1 || origin->Armor() < 1;
    for (std::size_t hop = 0; hop < targets.size(); ++hop) {
        LightningStep& step = targets[hop];
        if (current && step.Placeholder()) current->Target(*step.Placeholder());
        if (hop > 0 || !originBare) co_await plat::WaitSeconds(Skill()->ChainDelay());
        plat::Ref<IEffect> effect = Skill()->ChainEffect();
        plat::Ref<IEffector> effector =
            effect && current ? effect->Play(GameObjectRef(&current->GameObject())) : plat::Ref<IEffector>();
        if (!effector) {
            // Keeps the hop from staying open for ever, since the loop at the end waits until each
            // step is completed.
            DealDamage(hop);
        } else {
            effector
                ->When<IEventEffect>([](IEventEffect& event) { return IsDamageEvent(event); }, {EffectLifecycle::Start})
                .Once(this, [this, hop] { DealDamage(hop); });
            // A chain effect without a damage moment deals its hop as it ends.
            effector->OnComplete(this, [this, hop] { DealDamage(hop); });
        }
        current = step.Placeholder();
    }
    auto allDone = [&targets] {
        for (const auto& step : targets)
            if (!step.Completed()) return false;
        return true;
    };
    while (!allDone()) co_await plat::NextFrame();
    first.Destroy();
    for (auto& step : targets) step.Destroy();
    // ReadyToYield answers false until this is cleared.
    chaining = false;
}

void LightningExecutor::DealDamage(std::size_t hop) {
    if (!chainTargets || hop >= chainTargets->size()) return;
    LightningStep& step = (*chainTargets)[hop];
    // The damage event and the effect's end may both arrive for one hop; marking it completed
    // before anything else makes the second call do nothing.
    if (step.Completed()) return;
    step.SetCompleted(true);
    const plat::Ref<IMonsterView>& monster = step.Monster();
    auto release = [&step] {
        // Detaching keeps the world position, so the placeholder does not go down with the
        // monster's object.
        if (step.Placeholder()) step.Placeholder()->GameObject().Transform().SetParent(nullptr, true);
    };
    // A monster already gone takes no damage, but its step is completed by now, so the routine can
    // still finish.
    if (!monster || monster->State() == OccupantState::Detached || monster->FullHealth() <= 0) {
        release();
        return;
    }
    // A killing hop leaves its placeholder behind, so that the next hop can start where the monster stood.
    if (step.Damage() >= monster->Health() + monster->Armor()) release();
    gridController->DamageOccupant(plat::Ref<ITileOccupantView>(monster), kestrel::geom::Coordinate::NONE,
                                   step.Damage());
}

}  // namespace Harrowdel
