// The board of the skill tests with what the trick skills lean on: real battle rules over a level strength of a
// given attack, the occupant sorter and monster attacker, a cascader that records what it is told, a phase-yield
// signal that resumes at once and counts, and a randomizer that answers from a script.
#pragma once

#include <deque>
#include <functional>

#include "framework/util/random.h"
#include "game/data/level_parameters.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/monster_attacker.h"
#include "game/level/board/occupant_creator.h"
#include "game/level/core/cascader.h"
#include "game/level/core/health_bar.h"
#include "game/level/phases/monster_skill_phase.h"
#include "game/localization/lang_base.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {

// Integer draws come from the queue (the lower bound once it is empty); chances hit when at or below `luck`.
class ScriptedRandomizer : public plat::Object, public kestrel::util::IRandomizer {
  public:
    bool Hit(float probability) override { return probability > 0.0f && luck <= probability; }
    float Value() override { return luck; }
    int Range(int min, int max) override {
        ranges.emplace_back(min, max);
        if (draws.empty()) return min;
        int value = draws.front();
        draws.pop_front();
        return value;
    }
    float Range(float min, float) override { return min; }

    std::deque<int> draws;
    float luck = 1.0f;
    std::vector<std::pair<int, int>> ranges;
};

// Answers a lookup with its key and parameters, "Key(1,2)", so a test sees which text a skill asks for.
class KeyLang : public kestrel::LangBase {
  public:
    KeyLang() : LangBase(false, kestrel::SystemLanguage::English) {}
    using LangBase::Get;
    std::string Get(std::string_view key, const kestrel::TextParams& parameters = {}) override {
        std::string text(key);
        if (parameters.empty()) return text;
        text += '(';
        for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? "," : "") + parameters[i].Text();
        return text + ')';
    }
};

struct YieldCounter : plat::Object {
    int yields = 0;
};

class TrickFixture : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        SetAttack(2);
        binder->Bind<ILevelStrength>().ToProvider([this] { return strength; });
        binder->Bind<IMonsterSkillPhase>().ToValue(plat::Ref<IMonsterSkillPhase>(plat::New<MonsterSkillPhase>()));
        binder->Bind<IBattleRules>().ToValue(plat::Ref<IBattleRules>(rules));
        binder->Bind<ICascader>().ToValue(plat::Ref<ICascader>(cascader));
        binder->Bind<IOccupantSorter>().ToValue(plat::Ref<IOccupantSorter>(sorter));
        // Monsters striking monsters never reach the player's bar.
        binder->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>());
        binder->Bind<IMonsterAttacker>().ToValue(plat::Ref<IMonsterAttacker>(attacker));
        binder->Bind<kestrel::util::IRandomizer>().ToValue(plat::Ref<kestrel::util::IRandomizer>(randomizer));
        binder->Bind<PhaseYieldSignal>().ToValue(yield);
        yield->AddListener(yields.Get(), [this](Resume resume, plat::Ref<IPhase>) {
            ++yields->yields;
            resume.Invoke();
        });
    }

    void SetAttack(int attack) {
        strength = plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.1f, attack, 30, 2, 1.0f, 0));
        rules->levelStrength.Set(strength);
    }

    // Readies a fresh executor of class X on a die of the evolution, aims it at the tile as a finger resting
    // there would, and fires; frames run until the skill has ended or the frame budget is spent.
    template <class X>
    plat::Ref<plat::Promise<bool>> Cast(const plat::Ref<IPlayerSkill>& skill, int evolution, int x, int y,
                                        plat::Ref<X>* made = nullptr, const std::function<void()>& eachFrame = {},
                                        int budget = 300) {
        die = MakeDie(skill, evolution);
        plat::Ref<X> executor = MakeExecutor<X>(skill);
        if (made) *made = executor;
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(Tile(x, y), 0.2f);
        plat::Ref<plat::Promise<bool>> fired = executor->Fire();
        for (int i = 0; i < budget && !fired->IsResolved(); ++i) {
            Frames(1);
            if (eachFrame) eachFrame();
        }
        return fired;
    }

    // A monster that skills can stun, with health and armour bars of one point a step.
    plat::Ref<MonsterView> Monster(int x, int y, int health, int w = 1, int h = 1, int armor = 0) {
        plat::Ref<MonsterView> monster = PlaceMonster(Coordinate::Get(x, y), health, armor, w, h);
        plat::Cast<MonsterSettings>(monster->Settings())->canBeStunnedBy = StunCause::Skill;
        // The board's visibility pass does not run here; the lowest four rows are the visible ones.
        monster->SetVisibleOnGrid(y + h - 1 >= rows - 4);
        return monster;
    }

    static bool Acted(const plat::Ref<plat::Promise<bool>>& fired) {
        return fired->IsResolved() && std::get<0>(fired->Result());
    }

    plat::Ref<ILevelStrength> strength;
    plat::Ref<BattleRules> rules = plat::New<BattleRules>();
    plat::Ref<RecordingCascader> cascader = plat::New<RecordingCascader>();
    plat::Ref<OccupantSorter> sorter = plat::New<OccupantSorter>();
    plat::Ref<MonsterAttacker> attacker = plat::New<MonsterAttacker>();
    plat::Ref<ScriptedRandomizer> randomizer = plat::New<ScriptedRandomizer>();
    plat::Ref<PhaseYieldSignal> yield = plat::New<PhaseYieldSignal>();
    plat::Ref<YieldCounter> yields = plat::New<YieldCounter>();
    plat::Ref<DiceView> die;
    plat::Ref<KeyLang> langObject = plat::New<KeyLang>();
    KeyLang& lang = *langObject;
};

}  // namespace Harrowdel::testing
