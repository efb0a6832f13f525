// Dice skills on a real board: the grid of the board tests, a grid targeter that only records its listeners, an
// outliner whose outlines record what they are asked to draw, and dice views made in code with a given skill.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/component.h"
#include "game/dice/dice_view.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/asset.h"
#include "platform/inject/injection_binder.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {

// Records who listens to the grid.
class RecordingTargeter : public plat::Object, public IGridTargeter {
  public:
    plat::Ref<ITileView> Touched() const override { return {}; }
    void Update() override {}
    bool Blocked() const override { return false; }
    void SetBlocked(bool) override {}
    void SetExclusiveTouchEndHandler(plat::Ref<IOnTouchEnd<ITileView>>) override {}
    void Add(plat::Ref<ITouchCallback<ITileView>>, const std::vector<plat::Ref<ITileView>>&) override { ++listeners; }
    void Remove(plat::Ref<ITouchCallback<ITileView>>) override { listeners = std::max(0, listeners - 1); }
    void Remove(plat::Ref<ITouchCallback<ITileView>>, plat::Ref<ITileView>) override {}
    void Toggle(plat::Ref<ITouchCallback<ITileView>>, bool) override {}
    int listeners = 0;
};

// An outline that keeps every draw request.
class DrawnOutline : public kestrel::engine::EngineComponent, public IOutlineView {
  public:
    DrawnOutline() { SetRequiresContext(false); }
    glm::vec4 Color() const override { return color; }
    void SetColor(glm::vec4 value) override { color = value; }
    IOutlineView& Outline(float intensity, bool top, bool includeHealthBar,
                          std::span<const kestrel::geom::Coordinate> cells) override {
        drawn.emplace_back(intensity, std::vector<kestrel::geom::Coordinate>(cells.begin(), cells.end()));
        onTop = top;
        withHealthBar = includeHealthBar;
        return *this;
    }
    void Remove() override { removed = true; }
    bool HighlightLayer() const override { return highlight; }
    void SetHighlightLayer(bool value) override { highlight = value; }

    glm::vec4 color{1.0f};
    bool highlight = false;
    bool removed = false;
    bool onTop = false;
    bool withHealthBar = false;
    std::vector<std::pair<float, std::vector<kestrel::geom::Coordinate>>> drawn;
};

// Makes outlines under the grid and counts them among the grid's, so that the grid's own hiding reaches them too.
class RecordingOutliner : public plat::Object, public IOutliner {
  public:
    plat::Ref<IOutlineView> Outline(plat::Color color, bool highlighted) override {
        auto object = plat::GameObject::Create("Outline");
        if (parent) object->Transform().SetParent(parent, false);
        plat::Ref<DrawnOutline> view = object->AddComponent<DrawnOutline>();
        view->SetColor({color.r, color.g, color.b, color.a});
        view->SetHighlightLayer(highlighted);
        made.push_back(view);
        if (grid) grid->AddOutline(plat::Ref<IOutlineView>(view));
        return plat::Ref<IOutlineView>(view);
    }
    plat::Ref<IOutlineView> Outline(bool highlighted) override { return Outline(DefaultColor(), highlighted); }
    plat::Color DefaultColor() const override { return defaultColor; }

    plat::Transform* parent = nullptr;
    plat::Ref<IGridView> grid;
    plat::Color defaultColor{0.25f, 0.5f, 1.0f, 1.0f};
    std::vector<plat::Ref<DrawnOutline>> made;
};

struct ChargeRecorder : plat::Object {
    std::vector<SkillChargePayload> seen;
    void OnCharge(SkillChargePayload payload) { seen.push_back(payload); }
};

// The test effect's player, known to the fixture so that a test can let every effect still playing finish.
class TrackedPlayer : public ManualEffectInline::Player {
  public:
    TrackedPlayer() { All().push_back(this); }
    ~TrackedPlayer() override { std::erase(All(), this); }
    static std::vector<TrackedPlayer*>& All() {
        static std::vector<TrackedPlayer*> players;
        return players;
    }
};

// Battle numbers of a fixed team: one bar step is worth `attack` points, halves going to the even neighbour, and
// monsters strike with `monsterStrength`. Nothing else of the rules is asked for.
class FixedRules : public plat::Object, public IBattleRules {
  public:
    Monsters Attackers() override { return {}; }
    Monsters GetAttackers(bool, bool) override { return {}; }
    int Attack() const override { return attack; }
    int Defence() const override { return defence; }
    float CriticalHitChance() const override { return 0.0f; }
    int StartHealth() const override { return 100; }
    int TitanHitPoints() const override { return 0; }
    int TitanHitPointsMax() const override { return 0; }
    int MonsterAttackStrength(const plat::Ref<IMonsterView>&, bool) override { return monsterStrength; }
    plat::Ref<ILevelStrength> LevelStrength() const override { return {}; }
    float ForceMultiplier() const override { return 1.0f; }
    int Damage(const plat::Ref<IMonsterView>&, float) override { return attack; }
    int AttackRange(const plat::Ref<IMonsterView>&) override { return 1; }
    bool IsShielded(const plat::Ref<IMonsterView>&) override { return false; }
    int BarStepsToDamage(float steps) const override {
        return static_cast<int>(std::nearbyint(steps * static_cast<float>(attack)));
    }
    float DamageToBarSteps(int damage) const override {
        return static_cast<float>(damage) / static_cast<float>(attack);
    }
    int GetThreatLevel(const plat::Ref<IMonsterView>&) override { return 0; }
    Monsters EligibleTargets() override { return {}; }
    plat::Ref<IMonsterView> FindTarget(int, const Monsters*, int) override { return {}; }

    int attack = 10;
    int defence = 0;
    int monsterStrength = 0;
};

// Keeps the cells a skill vacates (a test query vacates nothing) and never cascades.
class RecordingCascader : public plat::Object, public ICascader {
  public:
    bool Cascading() const override { return false; }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test) override { return Vacated(emptied, test, true); }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test, bool) override {
        if (!test) vacated.insert(vacated.end(), emptied.begin(), emptied.end());
        return false;
    }
    void Vacated(const std::vector<Coordinate>&, Occupants& results) override { results.clear(); }
    const Occupants& Update() override { return none; }
    void Reserve(const std::vector<Coordinate>&) override {}
    void ClearReservations() override {}
    void ForceCascade(const plat::Ref<ITileOccupantView>&) override {}
    const std::vector<Coordinate>& Reservations() const override { return noCells; }

    std::vector<Coordinate> vacated;
    Occupants none;
    std::vector<Coordinate> noCells;
};

class SkillFixture : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        outliner->parent = grid->Grid().Get();
        outliner->grid = plat::Ref<IGridView>(grid);
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ManualEffect>()).To<TrackedPlayer>();
        // The board's model is bound with what it was made with, which binding it injects again.
        binder->Bind<IGridView>().ToValue(plat::Ref<IGridView>(grid));
        binder->Bind<OccupantDamagedSignal>().ToValue(damaged);
        binder->Bind<IGridController>().ToValue(model);
        binder->Bind<IOutliner>().ToValue(plat::Ref<IOutliner>(outliner));
        binder->Bind<IGridTargeter>().ToValue(plat::Ref<IGridTargeter>(targeter));
        binder->Bind<SkillChargedSignal>().ToValue(charged);
        charged->AddListener(charges.Get(), &ChargeRecorder::OnCharge);
    }

    // A die of the evolution carrying the skill, at rest on its face.
    plat::Ref<DiceView> MakeDie(const plat::Ref<IPlayerSkill>& skill, int evolution = 1) {
        auto object = plat::GameObject::Create("Die");
        plat::Ref<DiceView> die = object->AddComponent<Free<DiceView>>();
        die->SetSkill(skill);
        die->SetEvolution(evolution);
        die->SetState(DiceState::Examined);
        return die;
    }

    // A fresh executor of class X for the skill, its collaborators injected as the level's provider would.
    template <class X>
    plat::Ref<X> MakeExecutor(const plat::Ref<IPlayerSkill>& skill) {
        auto executor = plat::New<X>();
        binder->Inject(*executor);
        executor->SetExecutable(plat::Ref<IExecutable>(skill));
        return executor;
    }

    plat::Ref<ITileView> Tile(int x, int y) const { return grid->TileAt(x, y); }

    // Lets every test effect still playing finish.
    static void EndEffects() {
        for (TrackedPlayer* player : std::vector<TrackedPlayer*>(TrackedPlayer::All()))
            if (player->current && !player->current->IsResolved()) player->current->Resolve();
    }

    // An effect asset held in memory; instant ones end as soon as they play.
    EffectHandle EffectAsset(bool instant = true) {
        auto effect = plat::New<ManualEffect>();
        effect->manualEffect.value->instant = instant;
        auto slot = std::make_shared<plat::AssetSlot>("skills/test_effect");
        slot->SetObject(plat::TypeRegistry::Add(typeid(ManualEffect)), plat::Ref<plat::Object>(effect));
        return EffectHandle(slot);
    }

    plat::Ref<RecordingTargeter> targeter = plat::New<RecordingTargeter>();
    plat::Ref<RecordingOutliner> outliner = plat::New<RecordingOutliner>();
    plat::Ref<SkillChargedSignal> charged = plat::New<SkillChargedSignal>();
    plat::Ref<ChargeRecorder> charges = plat::New<ChargeRecorder>();
};

// The attack skills' board, with the services they reach beyond the grid: the fixed battle rules, a routine starter,
// and a phase switcher stand-in that counts each yield and resumes the skill at once.
class AttackFixture : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        starter = plat::GameObject::Create("Routines")->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        binder->Bind<IBattleRules>().ToValue(plat::Ref<IBattleRules>(rules));
        binder->Bind<PhaseYieldSignal>().ToValue(yielded);
        yielded->AddListener(recorder.Get(), [this](const Resume& resume, const plat::Ref<IPhase>&) {
            ++yields;
            if (!resume.IsEmpty()) resume.Invoke();
        });
    }

    plat::Ref<FixedRules> rules = plat::New<FixedRules>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<PhaseYieldSignal> yielded = plat::New<PhaseYieldSignal>();
    int yields = 0;
};

}  // namespace Harrowdel::testing
