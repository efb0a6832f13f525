// Dice skills on a real board: the grid of the board tests, a grid targeter that only records its listeners, an
// outliner whose outlines record what they are asked to draw, and dice views made in code with a given skill.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/component.h"
#include "game/dice/dice_view.h"
#include "game/level/board/battle_rules.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/asset.h"
#include "platform/inject/injection_binder.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/game/level/phases/phase_fakes.h"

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

// Makes outlines under the grid, so that the grid's own hiding reaches them too.
class RecordingOutliner : public plat::Object, public IOutliner {
  public:
    plat::Ref<IOutlineView> Outline(plat::Color color, bool highlighted) override {
        auto object = plat::GameObject::Create("Outline");
        if (parent) object->Transform().SetParent(parent, false);
        plat::Ref<DrawnOutline> view = object->AddComponent<DrawnOutline>();
        view->SetColor({color.r, color.g, color.b, color.a});
        view->SetHighlightLayer(highlighted);
        made.push_back(view);
        return plat::Ref<IOutlineView>(view);
    }
    plat::Ref<IOutlineView> Outline(bool highlighted) override { return Outline(DefaultColor(), highlighted); }
    plat::Color DefaultColor() const override { return defaultColor; }

    plat::Transform* parent = nullptr;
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

class SkillFixture : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        outliner->parent = grid->Grid().Get();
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

// A bar that keeps its numbers: damage takes shields first, heals stop at the maximum.
class CountingHealthBar : public kestrel::engine::EngineComponent, public IHealthBar {
  public:
    CountingHealthBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return max; }
    void SetMax(int value) override { max = health = value; }
    int NumShields() const override { return shields; }
    void AddShields(int points, bool, std::shared_ptr<HealthBarDecorator> decorator) override {
        shields += points;
        if (decorator) ++decorators;
    }
    void AddShields(int points, bool particles) override { AddShields(points, particles, nullptr); }
    int Health() const override { return health; }
    void ResetShields(bool damaged) override {
        shields = 0;
        if (damaged) ++failures;
    }
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override {}
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    int Modify(int amount) override {
        if (amount < 0) {
            health = std::min(max, health - amount);
            return 0;
        }
        int absorbed = std::min(shields, amount);
        shields -= absorbed;
        int lost = std::min(health, amount - absorbed);
        health -= lost;
        if (absorbed > 0 && shields == 0) ResetShields(true);
        return lost;
    }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }

    int max = 30;
    int health = 10;
    int shields = 0;
    int decorators = 0;
    int failures = 0;
    HealthModifiedEvent modified;
};

class LocksCounter : public kestrel::engine::EngineComponent, public ILocksView {
  public:
    LocksCounter() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int Locks() const override { return 0; }
    void SetLocks(int) override {}
    void ModifyLocks(int, bool) override {}
    void NotEnoughLocks() override {}
    plat::Ref<plat::GameObject> TutorialTarget() override { return {}; }
};

struct Rules : BattleRules {
    int defence = 3;
    int Defence() const override { return defence; }
};

// Keeps the lock changes and reports a set turn damage.
struct LocksRecorder : TargetRecorder {
    void UseLocks(int amount, bool display, bool ignoreMax) override {
        used.push_back(amount);
        allowedPastMax = ignoreMax;
        (void)display;
    }
    int TurnDamage() const override { return turnDamage; }
    std::vector<int> used;
    bool allowedPastMax = false;
    int turnDamage = 0;
};

// The board with the player's side around it: the health bar, the locks, the rules, the recorder, a routine
// starter.
class PlayerSideFixture : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        bar = plat::GameObject::Create("HealthBar")->AddComponent<CountingHealthBar>();
        locks = plat::GameObject::Create("Locks")->AddComponent<LocksCounter>();
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(bar));
        binder->Bind<ILocksView>().ToValue(plat::Ref<ILocksView>(locks));
        // Handed out as made: the rules read only their set defence.
        binder->Bind<IBattleRules>().ToProvider([this] { return plat::Ref<IBattleRules>(rules); });
        binder->Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(recorder));
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
    }

    plat::Ref<CountingHealthBar> bar;
    plat::Ref<LocksCounter> locks;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<Rules> rules = plat::New<Rules>();
    plat::Ref<LocksRecorder> recorder = plat::New<LocksRecorder>();
};

}  // namespace Harrowdel::testing
