// The monster skill kinds on a small real board: what each firing does to the player, the monsters and the board,
// and when it reports done.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "game/data/feature_records.h"
#include "game/level/board/cascader.h"
#include "game/level/monsters/lock_potion_label.h"
#include "game/level/monsters/monster_bindings.h"
#include "game/level/monsters/monster_skill_executors.h"
#include "game/level/monsters/spawn_monsters.h"
#include "game/level/monsters/toad_jump.h"
#include "platform/core/resolved_promise.h"
#include "platform/doc/asset_database.h"
#include "platform/ui/ui_text.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/game/level/phases/phase_fakes.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// One bar step is `attack` points; the level's force is `force`.
struct Rules : plat::Object, IBattleRules {
    // The executors get this same object through the binder, so a test can change either field
    // between two firings and the next one counts with the new value.
    int attack = 10;
    float force = 1.0f;
    Monsters Attackers() override { return {}; }
    Monsters GetAttackers(bool, bool) override { return {}; }
    int Attack() const override { return attack; }
    int Defence() const override { return 1; }
    float CriticalHitChance() const override { return 0.0f; }
    int StartHealth() const override { return 30; }
    int TitanHitPoints() const override { return 0; }
    int TitanHitPointsMax() const override { return 0; }
    int MonsterAttackStrength(const plat::Ref<IMonsterView>&, bool) override { return 1; }
    plat::Ref<ILevelStrength> LevelStrength() const override { return {}; }
    float ForceMultiplier() const override { return force; }
    int Damage(const plat::Ref<IMonsterView>&, float) override { return attack; }
    int AttackRange(const plat::Ref<IMonsterView>&) override { return 1; }
    bool IsShielded(const plat::Ref<IMonsterView>&) override { return false; }
    int BarStepsToDamage(float steps) const override {
        // Halves go to the even neighbour in the default rounding mode: with an attack of 1, 7.5
        // steps are 8 points but 4.5 are 4. The expected numbers below depend on this.
        return static_cast<int>(std::nearbyint(static_cast<float>(attack) * steps));
    }
    // The way back from points to steps, left unrounded: with an attack of 2, 5 points are 2.5
    // steps. The attack must not be 0.
    float DamageToBarSteps(int damage) const override { return static_cast<float>(damage) / attack; }
    int GetThreatLevel(const plat::Ref<IMonsterView>&) override { return 1; }
    Monsters EligibleTargets() override { return {}; }
    plat::Ref<IMonsterView> FindTarget(int, const Monsters*, int) override { return {}; }
};

// Passes every listed monster at once, one call per cell, as a wave over a large monster does.
struct InstantPulse : plat::Object, IGridPulse {
    // Filled by the test before the skill fires. A monster that covers several cells is listed
    // once for each cell that should report it.
    std::vector<std::pair<plat::Ref<ITileOccupantView>, Coordinate>> reach;

  protected:
    // The origin, the distance and the filter are ignored: each listed entry reaches the callback,
    // even the origin itself. The callbacks run before this returns, and the promise is already
    // resolved, so a skill that waits for the wave has nothing left to wait for.
    plat::Ref<plat::IPromise<>> Run(const plat::Ref<ITileOccupantView>&, int, float, float,
                                    std::function<bool(const plat::Ref<ITileOccupantView>&)>, OnPulse onPulse,
                                    std::shared_ptr<Affected>) override {
        for (auto& [occupant, cell] : reach) onPulse(occupant, cell);
        return plat::ResolvedPromise();
    }
};

// The keys asked for and the texts of their arguments, joined by spaces.
struct KeyLang : kestrel::LangBase {
    KeyLang() : LangBase(false, kestrel::SystemLanguage::English) {
        // The language is chosen after its table has been added. The entry itself is not read by
        // Get, which answers from the key alone.
        AddTable("en", {{"Name", "name"}});
        SetLanguage("en");
    }
    // The key \"Key\" with one argument 38 gives \"Key 38\", and without arguments the bare key. A
    // test can thus check which key a skill chose and which numbers it filled in, independent of
    // any real wording.
    std::string Get(std::string_view key, const kestrel::TextParams& parameters) override {
        std::string text(key);
        for (const auto& parameter : parameters) text += " " + parameter.Text();
        return text;
    }
};

// An asset slot holding an object made in code.
plat::Asset<MonsterSkill> Held(const plat::Ref<MonsterSkill>& skill) {
    auto slot = std::make_shared<plat::AssetSlot>("test");
    // typeid needs a reference to the object to give its real kind, such as LightningBolt; asked
    // of the Ref it would give the type of the Ref. The skill must not be empty, and its kind must
    // be in the type registry, because the result of Find is dereferenced.
    const MonsterSkill& object = *skill.Get();
    slot->SetObject(*plat::TypeRegistry::Find(typeid(object)), plat::Ref<plat::Object>(skill));
    return plat::Asset<MonsterSkill>(slot);
}

// Satisfies the sorter binding without touching any renderer; drawing orders play no part in these
// tests.
struct Sorter : plat::Object, IOccupantSorter {
    void Return(const plat::Ref<ITileOccupantView>&) override {}
    void Sort(const plat::Ref<ITileOccupantView>&, bool) override {}
    void BringToFront(const plat::Ref<ITileOccupantView>&) override {}
    int MaxOrder() const override { return 0; }
};

// Answers each request with an empty reference, so no monster can appear on the board through this
// binding.
struct NoCreator : plat::Object, IOccupantCreator {
    plat::Ref<ITileOccupantView> Create(const TileOccupantSettingsHandle&, Coordinate) override { return {}; }
    plat::Ref<ITileOccupantView> Create(const OccupantInformation&) override { return {}; }
    plat::Ref<ITileOccupantView> Create(const plat::Ref<ITileOccupantSettings>&, Coordinate) override { return {}; }
};

// Puts the skill executors on the fixture's board with a binder full of simple collaborators. Hits
// on the player and yields to the sub-phases are collected in lists instead of being acted on, so
// a test decides itself when a suspended skill goes on. A test that needs another collaborator
// binds it over the one made here before it fires.
class MonsterSkillsTest : public BoardFixture {
  protected:
    void SetUp() override {
        // Has to run first: the board, its controller and the signal and recorder used below come
        // from the base fixture.
        BoardFixture::SetUp();
        rules = plat::New<Rules>();
        bar = plat::GameObject::Create("HealthBar")->AddComponent<ShieldBar>();
        damage = plat::New<DamageSignal>();
        // Keeps the hits in the order they are sent, so a test sees how many there were as well as
        // how large each was.
        damage->AddListener(recorder.Get(), [this](const DamagePlayerPayload& hit) { hits.push_back(hit.Damage()); });
        yield = plat::New<PhaseYieldSignal>();
        // The resume is stored and not invoked. A skill that yields therefore stays suspended
        // until the test takes the entry out and invokes it.
        yield->AddListener(recorder.Get(), [this](Resume resume, plat::Ref<IPhase>) { resumes.push_back(resume); });
        executors = plat::New<plat::InjectionBinder>();
        executors->Bind<PhaseYieldSignal>().ToValue(yield);
        executors->Bind<PhaseStartSignal>().ToValue(plat::New<PhaseStartSignal>());
        executors->Bind<PhaseEndSignal>().ToValue(plat::New<PhaseEndSignal>());
        executors->Bind<PhaseResumeSignal>().ToValue(plat::New<PhaseResumeSignal>());
        executors->Bind<PhaseLifecycleSignal>().ToValue(plat::New<PhaseLifecycleSignal>());
        executors->Bind<OccupantDamagedSignal>().ToValue(damaged);
        executors->Bind<IGridView>().ToValue(plat::Ref<IGridView>(grid));
        executors->Bind<IExecutionOrder>().ToValue(plat::Ref<IExecutionOrder>(plat::New<ExecutionOrder>()));
        executors->Bind<OccupantDestroyedSignal>().ToValue(plat::New<OccupantDestroyedSignal>());
        executors->Bind<OccupantCreatedSignal>().ToValue(plat::New<OccupantCreatedSignal>());
        executors->Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(plat::New<TargetRecorder>()));
        executors->Bind<IOccupantSorter>().ToValue(plat::Ref<IOccupantSorter>(plat::New<Sorter>()));
        executors->Bind<IOccupantCreator>().ToValue(plat::Ref<IOccupantCreator>(plat::New<NoCreator>()));
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
        executors->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        phases = plat::New<PhaseSignals>();
        executors->Bind<IBattleRules>().ToValue(plat::Ref<IBattleRules>(rules));
        executors->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(bar));
        executors->Bind<DamageSignal>().ToValue(damage);
        executors->Bind<IGridController>().ToValue(model);
        executors->Bind<PhaseSignals>().ToValue(phases);
        executors->Bind<kestrel::ILangBase>().ToValue(plat::Ref<kestrel::ILangBase>(plat::New<KeyLang>()));
        BindMonsterSkills(*executors);
        // The provider draws on this same binder, which is why tests add or replace bindings
        // before they ask for an executor.
        skillProvider = plat::New<ExecutorProvider<IMonsterSkillExecutor, IMonsterSkill>>(executors);
        // The provider is bound into the binder it works from, so that an executor can ask for the
        // executors of further skills.
        executors->Bind<MonsterSkillExecutorProvider>().ToValue(plat::Ref<MonsterSkillExecutorProvider>(skillProvider));
    }

    // The executor of the skill, firing on the occupant as the skill phase drives it, without an effect.
    template <class X>
    plat::Ref<X> Fire(const plat::Ref<MonsterSkill>& skill, const plat::Ref<ITileOccupantView>& occupant) {
        // X has to be the kind of executor that belongs to the skill, or a base of it, since the
        // cast result is used right below.
        plat::Ref<X> executor = plat::Cast<X>(skillProvider->Executor(plat::Ref<IMonsterSkill>(skill)));
        EXPECT_TRUE(executor);
        // The order matters: the occupants are known before the executor is made ready and
        // executed, and the effect comes last. For a skill without an effect, that last call is
        // where a bolt's hit lands.
        executor->SetOccupants({occupant});
        executor->SetReady();
        executor->Execute();
        executor->PlaySkillEffect(occupant);
        return executor;
    }

    // Frames until the bars have moved.
    void Settle() { Frames(40); }

    plat::Ref<Rules> rules;
    plat::Ref<ShieldBar> bar;
    plat::Ref<DamageSignal> damage;
    plat::Ref<PhaseYieldSignal> yield;
    plat::Ref<PhaseSignals> phases;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<plat::InjectionBinder> executors;
    plat::Ref<ExecutorProvider<IMonsterSkillExecutor, IMonsterSkill>> skillProvider;
    // Both lists grow through the whole test, so a test that compares a single firing clears them
    // first.
    std::vector<int> hits;
    std::vector<Resume> resumes;
};

TEST_F(MonsterSkillsTest, ABoltHitsOnceWithTheForceTruncated) {
    // The damage is in points and not in bar steps: at force 1 a bolt of 3 hits for 3 although a
    // step is 10 points. With force 1.5 it is 4.5, cut to 4, and 2 at force 0.2 is 0.4, cut to 0.
    // That hit of 0 is still sent, so the list holds one entry and is not empty.
    struct Case {
        float force;
        int damage;
        int hit;
    } cases[] = {{1.0f, 3, 3}, {1.5f, 3, 4}, {0.2f, 2, 0}};
    auto monster = PlaceMonster({1, 8}, 3, 0);
    for (const auto& c : cases) {
        hits.clear();
        rules->force = c.force;
        auto bolt = plat::New<LightningBolt>();
        bolt->damage = c.damage;
        // Without an effect the hit lands while the effect is played, and the bolt is done before anyone polls.
        auto executor = Fire<IMonsterSkillExecutor>(bolt, monster);
        EXPECT_EQ(hits, std::vector<int>{c.hit}) << c.force;
        EXPECT_TRUE(executor->Done());
    }
}

TEST_F(MonsterSkillsTest, ATitanHitGrowsWithEachFiringAndStartsAgainInTheNextLevel) {
    auto monster = PlaceMonster({1, 8}, 3, 0);
    auto skill = plat::New<TitanSkill>();
    skill->damagePercentage = 0.25f;
    skill->damageIncrease = 0.125f;
    // With one point to a step, the expected hits are simply shares of the 30 start health.
    rules->attack = 1;
    auto keys = plat::New<KeyLang>();
    kestrel::ILangBase& lang = *keys;
    IMonsterSkill::InfoParameters parameters(1.0f, 30, monster, plat::Ref<IBattleRules>(rules));
    // Each call makes a new executor request for the same skill, so the growth between calls has
    // to be kept outside the single firing.
    auto fire = [&] {
        hits.clear();
        EXPECT_TRUE(Fire<IMonsterSkillExecutor>(skill, monster)->Done());
        return hits;
    };
    // Shares of 0.25, 0.375 and 0.5 of 30: 7.5 goes to the even 8, 11.25 to 11.
    EXPECT_EQ(fire(), std::vector<int>{8});
    // The text is about the next firing and not the last one: after one firing the share is 0.25 +
    // 0.125 = 0.375, quoted in percent.
    EXPECT_EQ(*skill->GetSkillDescription(parameters, "Key", lang), "Key 38");  // 37.5 goes to 38
    EXPECT_EQ(fire(), std::vector<int>{11});
    EXPECT_EQ(fire(), std::vector<int>{15});
    EXPECT_EQ(skill->IncreaseIncrement(), 3);

    // The asset is shared by every level that loads it; a new level counts its firings from the designer's start.
    skill->increaseIncrement = 1;
    // Binding the state again gives the next firing a fresh one, which is how the test enters
    // another level. The count then begins at the designer's 1: 0.25 + 1 x 0.125 is 0.375, and of
    // 30 that is 11.25, so the hit is 11 and the count moves on to 2.
    executors->Bind<TitanSkillLevelState>().ToSingleton();
    EXPECT_EQ(fire(), std::vector<int>{11});
    EXPECT_EQ(skill->IncreaseIncrement(), 2);

    // A multi-skill quotes its first titan skill.
    auto multi = plat::New<MultiSkill>();
    // The bolt comes first so that the search has to pass over a skill of another kind. The count
    // is 2 by now, so the share quoted is 0.25 + 2 x 0.125 = 0.5.
    multi->skills = {Held(plat::New<LightningBolt>()), Held(skill)};
    EXPECT_EQ(*multi->GetSkillDescription(parameters, "Key", lang), "Key 50");
}

TEST_F(MonsterSkillsTest, TitanBoostsCountOnlyWhenSetAndRecoveryOnAnotherMonsterOnlyCompletes) {
    auto skill = plat::New<TitanSkill>();
    // The first argument says whether the number counts; with false the 4 is ignored and the boost
    // is 0.
    skill->normalDamageBoost = kestrel::engine::OverridingInt(false, 4);
    EXPECT_EQ(skill->NormalDamageBoost(), 0);
    skill->normalDamageBoost = kestrel::engine::OverridingInt(true, 4);
    EXPECT_EQ(skill->NormalDamageBoost(), 4);

    auto monster = PlaceMonster({1, 8}, 3, 0);
    auto recover = plat::New<TitanRecoverShields>();
    recover->exposedShields = 2;
    recover->destroyedShields = 1;
    // The shields to recover are set, but this is an ordinary monster. The skill still has to
    // report done, or the skill phase would go on waiting for it.
    EXPECT_TRUE(Fire<IMonsterSkillExecutor>(recover, monster)->Done());
    EXPECT_TRUE(hits.empty());
}

TEST_F(MonsterSkillsTest, ABoltWhoseEffectIsCutShortStillHitsOnce) {
    auto monster = PlaceMonster({1, 8}, 3, 0);
    auto bolt = plat::New<LightningBolt>();
    bolt->damage = 2;
    // Driven by hand and not through Fire, because here the executor must be given an effect that
    // keeps running until the test stops it.
    auto executor = skillProvider->Executor(plat::Ref<IMonsterSkill>(bolt));
    executor->SetOccupants({monster});
    executor->SetReady();
    executor->Execute();
    plat::Ref<IEffector> effector = plat::Ref<IEffect>(plat::New<ManualEffectInline>())->Play(monster->Effectee());
    executor->DoEffect(effector);
    // While the effect runs, neither the hit nor the end may come.
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(executor->Done());
    // The effect is stopped before it has given any sign to hit. The bolt has to make up for the
    // hit at the end, and exactly once, which is checked after two more frames.
    effector->Stop();
    Frames(2);
    EXPECT_EQ(hits, std::vector<int>{2});
    EXPECT_TRUE(executor->Done());
}

TEST_F(MonsterSkillsTest, AMultiSkillFiresEachSubSkillAndIsDoneWhenAllAre) {
    auto monster = PlaceMonster({1, 8}, 3, 0);
    // Without sub-skills there is nothing to wait for, so the skill is done at once instead of
    // never.
    auto none = plat::New<MultiSkill>();
    EXPECT_TRUE(Fire<MultiSkillExecutor>(none, monster)->Done());

    auto first = plat::New<LightningBolt>();
    // The damages differ so that the list of hits also shows the order in which the sub-skills
    // fired.
    first->damage = 1;
    auto second = plat::New<LightningBolt>();
    second->damage = 2;
    auto both = plat::New<MultiSkill>();
    both->skills = {Held(first), Held(second)};
    auto executor = Fire<MultiSkillExecutor>(both, monster);
    EXPECT_EQ(hits, (std::vector<int>{1, 2}));
    EXPECT_TRUE(executor->Done());
}

TEST_F(MonsterSkillsTest, DescriptionsQuoteTheirNumbers) {
    auto keys = plat::New<KeyLang>();
    kestrel::ILangBase& lang = *keys;
    // With 2 points to a step, the monster's 5 armor is 2.5 steps and the 7 set later is 3.5, so
    // both sides of rounding to even come up.
    rules->attack = 2;
    auto occupant = PlaceMonster({0, 8}, 3, 5);
    IMonsterSkill::InfoParameters parameters(1.5f, 30, occupant, plat::Ref<IBattleRules>(rules));
    auto rage3 = plat::New<Rage>();
    // The armor is quoted as it stands, while the attack is multiplied by the force: 2 stays 2,
    // and 3 x 1.5 is 4.5.
    rage3->armorAdd = 2;
    rage3->attackAdd = 3;
    auto rage5 = plat::New<Rage>();
    rage5->attackAdd = 5;
    auto one = plat::New<CurseDice>();
    one->damage = 2;
    auto two = plat::New<CurseDice>();
    two->damage = 2;
    // With more than one curse another key is used, one that takes the number of curses as its
    // second argument.
    two->curses = 2;
    auto heal = plat::New<Heal>();
    // A share of the 30 passed in the parameters; the force of 1.5 does not enter into it.
    heal->heal = 0.25f;
    auto blast = plat::New<SelfDestruction>();
    blast->name = "Blast";
    blast->damage = 2;
    // The text quotes the damage for one step of armor and then the total: 2 x 1.5 = 3, and with 2
    // steps 6.
    blast->multiplyDamageByArmor = true;
    auto charge = plat::New<Charge>();
    charge->face = FaceType::Lightning;
    charge->amount = 2;
    struct Case {
        plat::Ref<MonsterSkill> skill;
        std::string text;
    } cases[] = {
        {rage3, "OccupantSkillRageEarthElementalDesc 2 4"},  // 4.5 goes to the even 4
        {rage5, "OccupantSkillRageEarthElementalDesc 0 8"},  // 7.5 goes to 8
        {one, "OccupantSkillCurseOneDiceDesc 3"},
        {two, "OccupantSkillCurseDiceDesc 3 2"},
        {heal, "OccupantSkillHealDesc 7"},      // 7.5 truncated
        {blast, "OccupantSkillBlastDesc 3 6"},  // armor of 2.5 steps counts 2
        {charge, "OccupantSkillMagicChargeDesc 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.skill->GetSkillDescription(parameters, lang), c.text);
    // The monster was placed with 5 armor, so its bar gets room for 7 before the armor is set. The
    // total then is 3 x 4 = 12.
    occupant->OccupantFrame()->ShieldBar()->SetMax(7);
    occupant->SetArmor(7);
    EXPECT_EQ(blast->GetSkillDescription(parameters, lang), "OccupantSkillBlastDesc 3 12");  // 3.5 counts 4
    // Locks given or taken are quoted as a count; the designer's key says which way they go.
    auto snap = plat::New<GiveLocks>();
    snap->locks = -1;
    EXPECT_EQ(snap->GetSkillDescription(parameters, "OccupantSkillTakeLocksDesc", lang),
              "OccupantSkillTakeLocksDesc 1");
}

// Every monster skill as the game ships it, as the occupant info dialog shows it on a board of force 1.5: its name and
// description in both languages, with the numbers filled in as a player reads them and no missing key.
TEST_F(MonsterSkillsTest, EveryShippedSkillNamesAndDescribesItselfInBothLanguages) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/lang"};
    auto feature = live.LoadObject<LangFeature>("lang");
    ASSERT_TRUE(feature);
    // Both languages start with empty tables, so none of the wording comes from the test itself;
    // it is filled by the feature registered below.
    struct LiveTexts : kestrel::LangBase {
        LiveTexts() : LangBase(true, kestrel::SystemLanguage::Chinese) {
            AddTable("zh", {});
            AddTable("en", {});
        }
    };
    auto lang = plat::New<LiveTexts>();
    lang->Register(*feature->Lang());
    auto occupant = PlaceMonster({0, 8}, 3, 2);
    IMonsterSkill::InfoParameters parameters(1.5f, 30, occupant, plat::Ref<IBattleRules>(rules));
    // Finds what a player should not read: marks and placeholders left unfilled, a number with
    // four or more decimals such as 0.3333, nan or inf as words of their own, and a negative
    // number at the start of a word. A range such as 1-2 passes, because its minus follows a
    // digit, and so does a word that merely contains inf.
    static const std::regex unreadable(R"(###|\$\{|\{0\}|\d\.\d{4,}|\bnan\b|\binf\b|(^|\s)-\d)", std::regex::icase);
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(HARROWDEL_CONTENT_DIR) + "/occupants/skills")) {
        // The file name without its extension is the key to load by, so each entry of this
        // directory has to load as a skill; the first that does not ends the test.
        const std::string name = entry.path().stem().string();
        auto skill = assets.LoadObject<MonsterSkill>("occupants/skills/" + name);
        ASSERT_TRUE(skill) << name;
        ++count;
        for (const char* code : {"en", "zh"}) {
            // One language object serves both passes, so the language is switched before the texts
            // are asked for.
            lang->SetLanguage(code);
            const IMonsterSkill::InfoResult info = skill->GetInfo(parameters, *lang);
            for (const std::string& text : {info.name, info.description}) {
                SCOPED_TRACE(name + " " + code + ": " + text);
                EXPECT_FALSE(text.empty());
                EXPECT_FALSE(std::regex_search(text, unreadable));
            }
        }
    }
    // Guards the loop itself: with an empty directory it would check nothing and pass. A lower
    // bound lets further skills be added without a change here.
    EXPECT_GE(count, 18);
}

TEST_F(MonsterSkillsTest, RageBuildsArmorUpToItsCapAndAddsUpItsBonus) {
    auto monster = PlaceMonster({2, 8}, 3, 0);
    // One point to a step, so armor and caps can be read as plain points.
    rules->attack = 1;
    auto rage = plat::New<Rage>();
    rage->armorAdd = 2;
    rage->armorMax = 3;
    rage->duration = 2;
    const int strength = monster->AttackStrength();
    std::vector<int> armor;
    for (int i = 0; i < 3; ++i) {
        auto executor = Fire<RageExecutor>(rage, monster);
        Settle();
        EXPECT_TRUE(executor->Done());
        armor.push_back(monster->Armor());
    }
    // The first firing adds the full 2, the second only the 1 left below the cap of 3, and the
    // third nothing, though it too has to finish.
    EXPECT_EQ(armor, (std::vector<int>{2, 3, 3}));
    // This executor is only asked whether it could run; it is not fired.
    auto probe = plat::Cast<RageExecutor>(skillProvider->Executor(plat::Ref<IMonsterSkill>(rage)));
    probe->SetOccupant(monster);
    EXPECT_FALSE(probe->Enableable());  // capped, and no attack to add
    EXPECT_EQ(monster->AttackStrength(), strength);

    auto fury = plat::New<Rage>();
    fury->attackAdd = 2;
    for (int i = 0; i < 3; ++i) Fire<RageExecutor>(fury, monster);
    Settle();
    // The bonuses of three firings add up, 3 x 2 = 6, and do not replace one another.
    EXPECT_EQ(monster->AttackStrength(), strength + 6);
    // The arguments are the present value, the addition and the cap. From 2 with a cap of 3 there
    // is room for 1; from 5 the answer is 0 and not -2, so armor already above the cap is not
    // taken away; a cap of 0 means no cap.
    EXPECT_EQ(RageExecutor::CalculateAddition(2, 2, 3), 1);
    EXPECT_EQ(RageExecutor::CalculateAddition(5, 2, 3), 0);
    EXPECT_EQ(RageExecutor::CalculateAddition(5, 2, 0), 2);
}

TEST_F(MonsterSkillsTest, RefreshArmorRunsOnlyOnceTheArmorIsGone) {
    auto monster = PlaceMonster({2, 8}, 3, 4);
    auto refresh = plat::New<RefreshArmor>();
    auto probe = skillProvider->Executor(plat::Ref<IMonsterSkill>(refresh));
    probe->SetOccupant(monster);
    // With armor left the skill may not run, whatever the amount; it becomes available at exactly
    // 0.
    EXPECT_FALSE(probe->Enableable());
    monster->SetArmor(0);
    EXPECT_TRUE(probe->Enableable());
    auto executor = Fire<IMonsterSkillExecutor>(refresh, monster);
    Settle();
    EXPECT_TRUE(executor->Done());
    // The skill has no amount set here: the 4 is the armor the monster was placed with.
    EXPECT_EQ(monster->Armor(), 4);
}

TEST_F(MonsterSkillsTest, HealingMonstersSkipsTheHealerAndMendsArmorBeforeHealth) {
    auto healer = PlaceMonster({0, 8}, 2, 0);
    auto bare = PlaceMonster({1, 8}, 5, 0);
    auto armored = PlaceMonster({2, 7}, 5, 1, 2, 2);
    bare->SetHealth(1);
    auto pulse = plat::New<InstantPulse>();
    // The armored monster is two cells wide and two high and is reported for two of its cells, to
    // show that the second report mends nothing more.
    pulse->reach = {{healer, {0, 8}}, {bare, {1, 8}}, {armored, {2, 7}}, {armored, {3, 8}}};
    executors->Bind<IGridPulse>().ToValue(plat::Ref<IGridPulse>(pulse));
    // The healer is hurt as well, since at full health a wrongly given mend might not show.
    healer->SetHealth(1);
    auto skill = plat::New<HealMonsters>();
    skill->healAmount = 1;
    // One step is 3 points, so a mend of 1 step takes the bare monster from 1 to 4 and the armored
    // one's armor from 1 to 4.
    rules->attack = 3;
    auto executor = Fire<IMonsterSkillExecutor>(skill, healer);
    Settle();
    EXPECT_TRUE(executor->Done());
    EXPECT_EQ(healer->Health(), 1);
    EXPECT_EQ(bare->Health(), 4);
    EXPECT_EQ(armored->Armor(), 4);  // once for a monster of four cells, and past its shield bar's maximum
    EXPECT_EQ(armored->Health(), 5);
}

TEST_F(MonsterSkillsTest, ATotemMendsTheMonsterBelowItsStartingHealthFirst) {
    rules->attack = 1;
    auto totem = PlaceMonster({0, 8}, 3, 0);
    auto scratched = PlaceMonster({1, 8}, 5, 0);
    auto wounded = PlaceMonster({2, 7}, 5, 0);
    // The scratched monster has 5 of a possible 6 but still its starting health. If the choice
    // looked at the bar's maximum, it would count as damaged and could take mends from the wounded
    // one.
    scratched->OccupantFrame()->HealthBar()->SetMax(6);
    wounded->SetHealth(2);
    auto mend = plat::New<TotemHeal>();
    mend->priorityDamaged = true;
    mend->healAmount = 1;
    // Three firings are needed to go from 2 to 5. In the other two the target is open, so the
    // check below is a lower bound and the scratched monster's health is not checked.
    for (int i = 0; i < 5; ++i) {
        auto executor = Fire<IMonsterSkillExecutor>(mend, totem);
        Settle();
        EXPECT_TRUE(executor->Done());
    }
    // Three mends bring the wounded one back to its start; after that it is no longer preferred.
    EXPECT_GE(wounded->Health(), 5);
    EXPECT_EQ(totem->Health(), 3);
}

TEST_F(MonsterSkillsTest, SelfDestructionHitsOnceThenWaitsForTheBoardToSettle) {
    auto keg = PlaceMonster({2, 8}, 2, 0);
    auto blast = plat::New<SelfDestruction>();
    blast->damage = 2;
    auto executor = Fire<IMonsterSkillExecutor>(blast, keg);
    EXPECT_EQ(hits, std::vector<int>{2});
    // Stops the test here if nothing was sent, as the entry is read next.
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_TRUE(payloads[0]->Dead());
    EXPECT_TRUE(payloads[0]->ProcessDeath());
    EXPECT_FALSE(executor->Done());
    // The damage command detaches the keg; the skill yields to the sub-phases and is done when they have run.
    keg->SetState(OccupantState::Detached);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_FALSE(executor->Done());
    // The skill is done only through the resume; the keg's being gone is not enough, because the
    // board may still have to fall into place.
    resumes[0].Invoke();
    EXPECT_TRUE(executor->Done());

    hits.clear();
    auto quiet = PlaceMonster({0, 8}, 2, 0);
    // Left at its default damage. Unlike a bolt whose hit is cut to 0, such a blast sends no
    // damage signal at all.
    auto dud = plat::New<SelfDestruction>();
    Fire<IMonsterSkillExecutor>(dud, quiet);
    EXPECT_TRUE(hits.empty());  // no damage, no signal
}

// The player's locks as the recorder holds them: UseLocks spends a positive amount and gives back a negative one.
struct LockRecorder : TargetRecorder {
    // The recorder keeps no maximum: whether one would be ignored is read from the flag stored in
    // uses.
    int locks = 0;
    std::vector<std::pair<int, bool>> uses;
    void UseLocks(int amount, bool, bool ignoreMax) override {
        uses.emplace_back(amount, ignoreMax);
        // Using -3 of 3 locks leaves 6, so giving and taking go through the same call.
        locks -= amount;
    }
    int Locks() const override { return locks; }
};

struct LocksDisplay : Free<kestrel::engine::EngineComponent>, ILocksView {
    // The display reads its count from the recorder, so the two cannot disagree. It has to be set
    // before the count is asked for.
    plat::Ref<LockRecorder> recorder;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int Locks() const override { return recorder->locks; }
    void SetLocks(int) override {}
    void ModifyLocks(int, bool) override {}
    void NotEnoughLocks() override {}
    plat::Ref<plat::GameObject> TutorialTarget() override { return {}; }
};

TEST_F(MonsterSkillsTest, LocksGoPastTheMaximumAndNeverBelowNone) {
    auto locks = plat::New<LockRecorder>();
    auto display = plat::GameObject::Create("Locks")->AddComponent<LocksDisplay>();
    display->recorder = locks;
    executors->Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(locks));
    executors->Bind<ILocksView>().ToValue(plat::Ref<ILocksView>(display));
    executors->Bind<PhaseStartBlockers>().ToValue(plat::New<PhaseStartBlockers>());
    auto box = MakeOccupant<ItemView>();
    controller->AddOccupant({0, 8}, plat::Ref<ITileOccupantView>(box));
    auto monster = PlaceMonster({1, 8}, 3, 0);
    // The signs are opposite: a skill's positive number gives, while the recorder's positive
    // number spends. So give 3 becomes a use of -3. Give -2 with a single lock there becomes a use
    // of 1, which keeps the count from falling below 0.
    struct Case {
        plat::Ref<ITileOccupantView> giver;
        int give;
        int have;
        int used;
    } cases[] = {
        {plat::Ref<ITileOccupantView>(box), 3, 3, -3},      // an item gives three, at the maximum or not
        {plat::Ref<ITileOccupantView>(box), -2, 1, 1},      // it takes no more than there are
        {plat::Ref<ITileOccupantView>(monster), -1, 2, 1},  // a monster without an effect takes at once
    };
    for (const auto& c : cases) {
        locks->uses.clear();
        // Each case starts from its own count, whatever the one before has left.
        locks->locks = c.have;
        auto skill = plat::New<GiveLocks>();
        skill->locks = c.give;
        auto executor = Fire<IMonsterSkillExecutor>(skill, c.giver);
        EXPECT_TRUE(executor->Done());
        // Exactly one use per firing, and with the maximum ignored even when locks are taken.
        EXPECT_EQ(locks->uses, (std::vector<std::pair<int, bool>>{{c.used, true}})) << c.give;
    }
}

// A lock box shows the locks its skill gives; an item of the same template with another skill keeps the template's
// text.
TEST_F(MonsterSkillsTest, ALockBoxLabelShowsTheLocksItsSkillGives) {
    auto shown = [this](plat::Ref<MonsterSkill> skill) {
        auto settings = plat::New<ItemSettings>();
        settings->cascadeRules = plat::New<CascadeRule>();
        settings->skillHandle = MonsterSkillHandle("occupants/skills/test");
        settings->skillHandle.resource = std::make_shared<kestrel::io::Resource<MonsterSkill>>();
        // The skill is put straight into the handle's resource, so the path above does not have to
        // name a real asset.
        settings->skillHandle.resource->value = skill;
        auto box = MakeOccupant<ItemView>(1, 1, settings);
        auto holder = plat::GameObject::Create("LocksLabel");
        // The label fills itself in when its object is activated. The object is therefore kept
        // inactive until it hangs below the box and has its text; activated earlier, it would find
        // neither.
        holder->SetActive(false);
        holder->Transform().SetParent(&box->GameObject().Transform(), false);
        auto label = holder->AddComponent<LockPotionLabel>();
        label->label = plat::GameObject::CreateUi("Value", &holder->Transform())->AddComponent<plat::Text>();
        // The wording of the template. It is still there afterwards if the label did not write
        // anything, as with the spawning skill below.
        label->label->SetText("+?");
        holder->SetActive(true);
        return label->label->Content();
    };
    auto three = plat::New<GiveLocks>();
    three->locks = 3;
    EXPECT_EQ(shown(three), "+3");
    EXPECT_EQ(shown(plat::New<SpawnMonsters>()), "+?");
}

// Adds a working cascader, for skills that make occupants move over the board. It is stepped by
// the test and not by the frames, so a test controls when the falls advance.
class BoardSkillsTest : public MonsterSkillsTest {
  protected:
    void SetUp() override {
        MonsterSkillsTest::SetUp();
        cascader = plat::New<Cascader>();
        // The slots are filled by hand and not by the binder, so PostConstruct has to be called by
        // hand too, after they are set.
        cascader->gridController.Set(plat::Ref<IGridController>(controller));
        cascader->occupantDestroyedSignal.Set(plat::New<OccupantDestroyedSignal>());
        cascader->occupantCreatedSignal.Set(plat::New<OccupantCreatedSignal>());
        cascader->PostConstruct();
        executors->Bind<ICascader>().ToValue(plat::Ref<ICascader>(cascader));
    }
    plat::Ref<ToadJumpExecutor> Toads(std::vector<plat::Ref<ITileOccupantView>> toads) {
        // The executor only gets its toads here and is neither made ready nor executed. A test can
        // look at the plan alone or drive the whole leap.
        auto executor = plat::Cast<ToadJumpExecutor>(skillProvider->Executor(plat::Ref<IMonsterSkill>(jump)));
        executor->SetOccupants(toads);
        return executor;
    }
    plat::Ref<Cascader> cascader;
    plat::Ref<ToadJump> jump = plat::New<ToadJump>();
};

TEST_F(BoardSkillsTest, ASpawnerCountsDownOnlyWithRoomBehindIt) {
    auto spawn = plat::New<SpawnMonsters>();
    auto spawner = PlaceMonster({1, 6}, 3, 0, 2, 1);
    auto executor = plat::Cast<SpawnMonstersExecutor>(skillProvider->Executor(plat::Ref<IMonsterSkill>(spawn)));
    executor->SetOccupant(spawner);
    EXPECT_TRUE(executor->Enableable());
    // The spawner covers columns 1 and 2 of row 6, and the row behind it is row 5. One occupant
    // behind either of its cells is enough to refuse.
    auto blocker = Place({2, 5});
    EXPECT_FALSE(executor->Enableable());
    // On row 0 there is no row behind at all, which has to count as no room.
    auto top = PlaceMonster({0, 0}, 3, 0);
    executor->SetOccupant(top);
    EXPECT_FALSE(executor->Enableable());
    (void)blocker;
}

TEST_F(BoardSkillsTest, ASpawnerThatCannotBackAwayEndsWithoutSpawning) {
    auto spawn = plat::New<SpawnMonsters>();
    auto spawner = PlaceMonster({1, 6}, 3, 0);
    // Taken before the firing, because the skill has to leave the direction as it found it even
    // when it ends early.
    const auto direction = spawner->Mover().MoveDirection();
    auto executor = Fire<IMonsterSkillExecutor>(spawn, spawner);
    // The immunity lasts from the firing until the skill ends, so the path without a spawn has to
    // lift it again as well.
    EXPECT_TRUE(spawner->ImmuneToStun());
    ASSERT_EQ(resumes.size(), 1u);
    // Something else took the row behind before the spawner moved: the phase resumes with the spawner in place.
    cascader->ClearReservations();
    resumes[0].Invoke();
    EXPECT_TRUE(executor->Done());
    EXPECT_FALSE(spawner->ImmuneToStun());
    EXPECT_EQ(spawner->Mover().MoveDirection(), direction);
}

TEST_F(BoardSkillsTest, AToadLeapsOverTheMonstersThatAdvance) {
    auto toad = PlaceMonster({2, 8}, 2, 0);
    auto first = PlaceMonster({2, 7}, 2, 0);
    auto second = PlaceMonster({2, 6}, 2, 0);
    auto executor = Toads({toad});
    executor->Plan();
    ASSERT_EQ(executor->TargetTiles().size(), 1u);
    // The monsters behind move up one row each, from 7 to 8 and from 6 to 7. That frees row 6, the
    // last one they held, for the toad.
    EXPECT_EQ(executor->TargetTiles()[0].second, (Cell{2, 6}));
    EXPECT_EQ(executor->Movers().size(), 2u);
    (void)first;
    (void)second;
}

// The toad's leap played out: the skill yields, the monsters behind advance as the sub-phases step the falls, the
// skill resumes and the toad lands. When its landing is taken meanwhile, the toad must still end on a cell of its own.
TEST_F(BoardSkillsTest, ALeapingToadEndsOnACellOfItsOwn) {
    struct Case {
        const char* name;
        bool landingTaken;
        Cell lands;
    };
    // Taken: the monster that advanced holds the toad's old cell, so the toad takes the free cell between them.
    for (const Case& c : {Case{"clear landing", false, {2, 6}}, Case{"landing taken", true, {2, 7}}}) {
        SCOPED_TRACE(c.name);
        // Walks a copy of the list, since removing an occupant changes the board's own list during
        // the loop.
        for (const auto& occupant : std::vector(controller->Occupants()))
            if (occupant) controller->RemoveOccupant(occupant);
        resumes.clear();
        auto toad = PlaceMonster({2, 8}, 2, 0);
        auto first = PlaceMonster({2, 7}, 2, 0);
        auto second = PlaceMonster({2, 6}, 2, 0);
        for (const auto& monster : {toad, first, second}) {
            plat::Ref<CascadeRule> rule = plat::Cast<CascadeRule>(monster->Settings()->CascadeRules());
            // Equal initial and maximum speeds make the falls run at one speed from the start, so
            // they end well within the step limits below.
            rule->initialSpeed = rule->maxSpeed = 10.0f;
        }
        auto executor = Toads({toad});
        executor->SetReady();
        executor->Execute();
        // The jump is planned; now the monster on the landing turns to face away, so the falls stop short of it.
        if (c.landingTaken) second->Mover().SetMoveDirection(kestrel::geom::Direction::Up);
        // A few frames let the skill get as far as its first yield, which the next line requires.
        Frames(3);
        ASSERT_EQ(resumes.size(), 1u);
        // The sub-phases: step the falls until they stop, then resume the skill.
        auto runFalls = [&] {
            // The limit makes a fall that does not come to rest fail the checks below instead of
            // hanging the test. The frame comes first so that the cascader steps with the time
            // that has just passed.
            for (int i = 0; i < 600 && cascader->Cascading(); ++i) {
                Frames(1);
                cascader->Update();
            }
        };
        runFalls();
        // Copied out and the list cleared before the call, because the resumed skill may yield
        // again at once. Cleared afterwards, the new entry would be lost and the skill would never
        // go on.
        Resume resume = resumes.back();
        resumes.clear();
        resume.Invoke();
        // The toad may need further yields before it lands. Each is answered with falls and a
        // resume, as the sub-phases would do, until the skill is done or the limit is reached.
        for (int i = 0; i < 600 && !executor->Done(); ++i) {
            Frames(1);
            if (resumes.empty()) continue;
            runFalls();
            resume = resumes.back();
            resumes.clear();
            resume.Invoke();
        }
        EXPECT_TRUE(executor->Done());
        // Every occupant stands on the tiles of its location.
        for (const auto& occupant : {plat::Ref<ITileOccupantView>(toad), plat::Ref<ITileOccupantView>(first),
                                     plat::Ref<ITileOccupantView>(second)})
            if (occupant) EXPECT_EQ(controller->GetOccupant(occupant->Location()), occupant);
        // With a clear landing the toad takes row 6. Otherwise the second monster still stands
        // there and the first has moved to row 8, which leaves row 7.
        EXPECT_EQ(toad->Location(), c.lands);
        EXPECT_TRUE(toad->Is(OccupantState::Stopped));
        EXPECT_FALSE(toad->ImmuneToStun());
    }
}

TEST_F(BoardSkillsTest, ToadsFarBackStayAndTwoToadsNeverShareALandingCell) {
    auto far = PlaceMonster({0, 6}, 2, 0);
    auto front = PlaceMonster({4, 8}, 2, 0);
    auto behind = PlaceMonster({4, 7}, 2, 0);
    // The order of this list decides between toads that want the same cell: the front one comes
    // before the one behind it and so gets row 6.
    auto executor = Toads({far, front, behind});
    executor->Plan();
    // Both toads of column 4 would land on row 6; the later one stays.
    ASSERT_EQ(executor->TargetTiles().size(), 1u);
    EXPECT_EQ(executor->TargetTiles()[0].first, plat::Ref<ITileOccupantView>(front));
}

}  // namespace
}  // namespace Harrowdel::testing
