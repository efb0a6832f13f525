// Area attacks on the skill board: a test asset with one record, battle rules whose step is worth 10 points, a
// routine starter, and a phase switcher stand-in that answers every yield by resuming at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/effects/state_effects.h"
#include "game/level/core/level_signals.h"
#include "game/level/skills/area_attack.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {

// An effect whose only parts are damage events; the test says how many it has.
class DamageEvents : public Effect {
  public:
    DamageEvents() {
        for (int i = 0; i < 4; ++i) {
            auto event = plat::New<EventEffectInline>();
            event->payload = plat::New<EventPayloadDamage>();
            events.push_back(event);
        }
    }
    plat::Ref<IEffect> Embedded() override { return Self(); }
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override {
        result.clear();
        for (int i = 0; i < count; ++i)
            if (filter.Matches(*events[static_cast<std::size_t>(i)]))
                result.push_back(events[static_cast<std::size_t>(i)]);
    }
    std::vector<plat::Ref<EventEffectInline>> events;
    int count = 0;
};

// An area attack with one record, whose activate effect carries damagePhases damage events.
class TestAreaAttack : public AreaAttackOf<AreaAttackLevel> {
  public:
    TestAreaAttack() { levels.list.resize(1); }
    std::string TextName() const override { return "Test"; }
    plat::Ref<Effect> ActivateEffect() const override {
        effect->count = damagePhases;
        return plat::Ref<Effect>(effect);
    }
    plat::Ref<IEffect> Event(int i) const { return effect->events[static_cast<std::size_t>(i)]; }

    int damagePhases = 0;
    plat::Ref<DamageEvents> effect = plat::New<DamageEvents>();
};

class AreaFixture : public AttackFixture {
  protected:
    void SetUp() override {
        AttackFixture::SetUp();
        Reset();
    }

    // A fresh skill and an empty board.
    void Reset() {
        std::vector<plat::Ref<ITileOccupantView>> all(controller->Occupants().begin(), controller->Occupants().end());
        for (const auto& occupant : all) {
            controller->RemoveOccupant(occupant);
            controller->DestroyOccupant(occupant);
        }
        skill = plat::New<TestAreaAttack>();
        level = &skill->levels.list[0];
        yields = 0;
    }

    // A readied executor of class X aimed at the cell, as the finger would leave it.
    template <class X>
    plat::Ref<X> Aim(kestrel::geom::Coordinate at, plat::Ref<IPlayerSkill> withSkill = {}) {
        if (!withSkill) withSkill = plat::Ref<IPlayerSkill>(skill);
        auto executor = MakeExecutor<X>(withSkill);
        executor->Ready(plat::Ref<IDiceView>(MakeDie(withSkill)));
        executor->Hold(Tile(at.x, at.y), 1.0f);
        return executor;
    }

    // A monster of plenty of health and no armour, whose losses Lost reports.
    // Its bars hold ten points an icon, so that hits of tens of points fit.
    plat::Ref<MonsterView> Monster(kestrel::geom::Coordinate at, int w = 1, int h = 1, int health = 100) {
        auto settings = plat::New<MonsterSettings>();
        settings->initialHealth = health;
        settings->attackStrength = 1;
        settings->cascadeRules = plat::New<CascadeRule>();
        settings->canBeStunnedBy = StunCause(int(StunCause::Skill) | int(StunCause::Recipe));
        plat::Ref<MonsterView> monster = MakeOccupant<MonsterView>(w, h, settings);
        auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
        frame->healthBar = MakeBar(10, health, health, &frame->GameObject().Transform());
        frame->shieldBar = MakeBar(10, 0, 0, &frame->GameObject().Transform());
        controller->AddOccupant(at, plat::Ref<ITileOccupantView>(monster));
        monster->InitPosition(grid->TileSize());
        initialHealth[monster.Peek()] = monster->Health();
        return monster;
    }
    int Lost(const plat::Ref<MonsterView>& monster) { return initialHealth[monster.Peek()] - monster->Health(); }

    // Long enough for every bar to show its change and every routine to run out.
    void Settle() { Frames(40); }

    static DamageReduction Named(const std::string& direction, kestrel::util::Range range) {
        DamageReduction reduction;
        reduction.direction = direction;
        reduction.reduction = range;
        reduction.enabled = true;
        return reduction;
    }
    static DamageReduction Disabled(kestrel::geom::Direction direction) {
        DamageReduction reduction(direction, kestrel::util::Range(0, 0, 0));
        reduction.enabled = false;
        return reduction;
    }

    static constexpr int front = rows - 1;
    plat::Ref<TestAreaAttack> skill;
    AreaAttackLevel* level = nullptr;
    std::map<const MonsterView*, int> initialHealth;
};

}  // namespace Harrowdel::testing
