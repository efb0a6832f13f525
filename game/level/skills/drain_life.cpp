#include "game/level/skills/drain_life.h"

#include "framework/io/resource_manager.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DrainLifeLevel, AreaAttackLevel, drainAmount);
using DrainLifeBase = AreaAttackOf<DrainLifeLevel>;
PLAT_REGISTER(DrainLifeBase, AreaAttack, levels);
PLAT_REGISTER(DrainLife, DrainLifeBase, healthParticles);

std::string DrainLife::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("DrainLifeSkill");
}

std::string DrainLife::GetDescription(kestrel::ILangBase& lang, int level) const {
    const DrainLifeLevel* record = Stage(level);
    if (!record) return {};
    return lang.Get("DrainLifeSkillDescription", {record->EpicenterDamage().ToIntString(), record->drainAmount});
}

std::string DrainLife::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const DrainLifeLevel* record = Stage(level);
    const DrainLifeLevel* previous = Stage(level - 1);
    if (level < 4 || !record || !previous) return lang.Get("EvoNotAvailable");
    return lang.Get("DrainLifeSkillDescriptionNextStep",
                    {record->drainAmount, record->drainAmount - previous->drainAmount});
}

plat::Ref<plat::ParticleSystem> DrainLife::HealthParticles() {
    if (healthParticles.Empty()) return {};
    return healthParticles.GetTyped(true, nullptr);
}

void DrainLife::LoadResources(kestrel::io::IResourceManager& resources) {
    AreaAttack::LoadResources(resources);
    if (!healthParticles.Empty() && !healthParticles.Loaded()) resources.LoadPrefab(healthParticles);
}

void DrainLifeExecutor::onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) {
    const IDrainLifeLevel* level = GetLevel<IDrainLifeLevel>();
    if (!level || !occupant || healthBefore <= 0 || occupant->Armor() >= damage) {
        auto none = plat::MakePromise<>();
        none->Resolve();
        suckPromise = none;
        return;
    }
    plat::Ref<plat::GameObject> origin = modifyTarget(target);
    // The life flies from the victim to the health bar as the skill's motes, over the HUD's effect layer; the heal
    // counts when they arrive. A level without that layer heals at once.
    const plat::Ref<IDrainLife>& skill = Skill();
    plat::Ref<plat::ParticleSystem> particles;
    if (skill && targeting && targeting->EffectOverlay()) particles = skill->HealthParticles();
    suckPromise = healer->Heal(origin.Peek(), particles, static_cast<float>(level->DrainAmount()) / 100.0f);
}

void DrainLifeExecutor::Resume() {
    if (!suckPromise) {
        AreaAttackExecutor::Resume();
        return;
    }
    plat::Ref<plat::IPromise<>> heal = suckPromise;
    suckPromise = {};
    // The skill ends once the last heal has reached the health bar, at once when the heal failed, and at the latest
    // when the wait runs out.
    auto resumed = std::make_shared<bool>(false);
    heal->Finally(this, [this, resumed] { ResumeOnce(resumed); });
    if (!*resumed && coroutineStarter)
        coroutineStarter->Start(HealDeadline(plat::Ref<DrainLifeExecutor>(this), resumed));
}

void DrainLifeExecutor::ResumeOnce(const std::shared_ptr<bool>& resumed) {
    if (*resumed) return;
    *resumed = true;
    AreaAttackExecutor::Resume();
}

plat::Routine DrainLifeExecutor::HealDeadline(plat::Ref<DrainLifeExecutor> self, std::shared_ptr<bool> resumed) {
    co_await plat::WaitSeconds(self->maxHealWait);
    if (!*resumed) self->ResumeOnce(resumed);
}

}  // namespace Harrowdel
