// The area attacks on the 5 x 9 skill board (front row 8, three visible rows and the half row behind), fired without
// effects so that each attack runs at once: where each may aim, what it hits, and how it hands the turn back; then
// their texts.
#include <gtest/gtest.h>

#include <map>

#include "game/level/core/healer.h"
#include "game/level/skills/bash.h"
#include "game/level/skills/cleave.h"
#include "game/level/skills/corrode.h"
#include "game/level/skills/drain_life.h"
#include "game/level/skills/fireball.h"
#include "game/level/skills/frost_breath.h"
#include "game/level/skills/lightning.h"
#include "game/level/skills/stomp.h"
#include "game/level/skills/swoop.h"
#include "game/localization/lang_base.h"
#include "tests/game/level/skills/area_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;
using kestrel::geom::Direction;
using kestrel::util::Range;

// The executors with their protected steps opened for the test.
struct OpenBash : BashExecutor {
    using BashExecutor::ExecuteSkill;
};
// GetAffectedArea is opened as well as ExecuteSkill, so that the previewed row can be compared
// with the tiles that are really hit.
struct OpenCleave : CleaveExecutor {
    using CleaveExecutor::ExecuteSkill;
    using CleaveExecutor::GetAffectedArea;
};
// ExecuteSkill stays closed here: the swoop test checks the aiming steps one by one and does not
// fire the skill.
struct OpenSwoop : SwoopExecutor {
    using SwoopExecutor::GetAffectedArea;
    using SwoopExecutor::modifyTarget;
    using SwoopExecutor::ValidTarget;
};
struct OpenDrain : DrainLifeExecutor {
    using DrainLifeExecutor::ExecuteSkill;
};
struct OpenStomp : StompExecutor {
    using StompExecutor::ExecuteSkill;
};
struct OpenFrost : FrostBreathExecutor {
    using FrostBreathExecutor::ExecuteSkill;
    using FrostBreathExecutor::GetAffectedArea;
};
struct OpenLightning : LightningExecutor {
    using LightningExecutor::ExecuteSkill;
};
struct OpenCorrode : CorrodeExecutor {
    using CorrodeExecutor::ExecuteSkill;
};

// Heals at once, or when the test says, and records each share.
class RecordingHealer : public plat::Object, public IHealer {
  public:
    // The promise is returned unresolved and also kept in pending, so a heal arrives only when a
    // test resolves that entry. The callback is dropped, which means a test can observe heals
    // through shares and the promise alone.
    plat::Ref<plat::IPromise<>> Heal(plat::GameObject*, const plat::Ref<plat::ParticleSystem>&, float share,
                                     std::function<void()>) override {
        shares.push_back(share);
        auto heal = plat::MakePromise<>();
        pending.push_back(heal);
        return heal;
    }
    // Healing an occupant answers with an empty reference and records nothing, so shares holds
    // player heals only.
    plat::Ref<IParticleAttractor> HealOccupant(const plat::Ref<IParticleAttractor>&,
                                               const plat::Ref<plat::ParticleSystem>&, int,
                                               std::function<void()>) override {
        return {};
    }
    int PlayerHealPending() const override { return 0; }
    std::vector<float> shares;
    std::vector<plat::Ref<plat::Promise<>>> pending;
};

// Draws what the test scripts: chain rolls from `values`, picks of the first candidate.
class ScriptedRandom : public plat::Object, public kestrel::util::IRandomizer {
  public:
    // Needs no scripted value: a probability above zero succeeds and zero fails. Only Value()
    // consumes the script.
    bool Hit(float probability) override { return probability > 0.0f; }
    // Takes the values in order and removes each one it hands out. Once the script is empty it
    // answers 0, the lowest roll, which holds against any positive chance.
    float Value() override {
        if (values.empty()) return 0.0f;
        const float value = values.front();
        values.erase(values.begin());
        return value;
    }
    // Returning the lower bound picks index 0 of a candidate list, so the order of the candidates
    // decides who is chosen.
    int Range(int min, int) override { return min; }
    float Range(float min, float) override { return min; }
    std::vector<float> values;
};

class AreaSkillsTest : public AreaFixture {
  protected:
    void SetUp() override {
        AreaFixture::SetUp();
        binder->Bind<IHealer>().ToValue(plat::Ref<IHealer>(healer));
        binder->Bind<kestrel::util::IRandomizer>().ToValue(plat::Ref<kestrel::util::IRandomizer>(random));
    }

    // A skill asset of class S with one record set up by the test.
    template <class S>
    plat::Ref<S> One() {
        // The asset belongs to the calling test. Reset() replaces only the fixture's own skill, so
        // an asset made here survives a reset and must be passed to Aim explicitly.
        auto asset = plat::New<S>();
        asset->levels.list.resize(1);
        return asset;
    }

    // Works for tiles only: the result of each cast is used without a check. The order of the
    // targets is kept.
    static std::vector<Coordinate> Cells(const std::vector<plat::Ref<IHighlightable>>& targets) {
        std::vector<Coordinate> cells;
        for (const auto& target : targets) cells.push_back(plat::Cast<ITileView>(target)->Coordinate());
        return cells;
    }

    plat::Ref<RecordingHealer> healer = plat::New<RecordingHealer>();
    plat::Ref<ScriptedRandom> random = plat::New<ScriptedRandom>();
};

// The monster at (3, 7) stands one row behind the front. It would widen the offer if either skill
// looked past row 8.
TEST_F(AreaSkillsTest, BashAndCleaveOfferOnlyTheFrontRow) {
    auto bash = One<Bash>();
    bash->levels.list[0].epicenterDamage = Range(3, 3, 0);
    auto cleave = One<Cleave>();
    cleave->levels.list[0].epicenterDamage = Range(3, 3, 0);
    Monster(Coordinate::Get(1, front));
    Monster(Coordinate::Get(3, front - 1));

    std::vector<plat::Ref<IHighlightable>> targets;
    Aim<OpenBash>(Coordinate::Get(1, front), plat::Ref<IPlayerSkill>(bash))->GetTargets(targets, false);
    EXPECT_EQ(Cells(targets), std::vector<Coordinate>{Coordinate::Get(1, front)});
    // Cleave's area is the whole front row, so every tile of it may be aimed at.
    Aim<OpenCleave>(Coordinate::Get(1, front), plat::Ref<IPlayerSkill>(cleave))->GetTargets(targets, false);
    // The vector still held Bash's one tile when it was passed in again. A size of exactly 5
    // rather than 6 shows that GetTargets replaces the contents instead of appending.
    EXPECT_EQ(targets.size(), static_cast<std::size_t>(columns));
    for (const auto& cell : Cells(targets)) EXPECT_EQ(cell.y, front);
}

TEST_F(AreaSkillsTest, CleaveSweepsTheFrontRowFromItsRightEnd) {
    auto cleave = One<Cleave>();
    auto& record = cleave->levels.list[0];
    // Two steps at 10 points a step make 20 points for each fresh roll.
    record.epicenterDamage = Range(2, 2, 0);
    DamageReduction left(Direction::Left, Range(0, 0, 0));
    // With this flag each tile of the ray rolls the epicentre damage anew, so the zero reduction
    // beside it does not shape the result.
    left.useEpicenter = true;
    record.damageReductions.list = {left};
    // Counted from column 4, a range of 3 reaches columns 3, 2 and 1. Column 0 is the fourth tile
    // away and stays unhurt.
    record.limitDamageRange = 3;
    std::vector<plat::Ref<MonsterView>> row;
    for (int x = 0; x < columns; ++x) row.push_back(Monster(Coordinate::Get(x, front)));
    auto behind = Monster(Coordinate::Get(4, front - 1));

    // Aimed at the left end on purpose: column 0 is the one tile left unhurt, which shows that the
    // sweep starts from the right end whatever the aim.
    auto executor = Aim<OpenCleave>(Coordinate::Get(0, front), plat::Ref<IPlayerSkill>(cleave));
    AffectedArea area;
    // The coordinate passed in lies two rows behind the front, yet the area is still the five
    // tiles of the front row.
    executor->GetAffectedArea(Coordinate::Get(2, front - 2), area);
    EXPECT_EQ(area.Get(1.0f)->size(), static_cast<std::size_t>(columns));
    executor->ExecuteSkill();
    Settle();
    // From column 4 leftwards, each tile a fresh roll of 2 steps, as far as the range of 3 reaches.
    const int expected[] = {0, 20, 20, 20, 20};
    for (int x = 0; x < columns; ++x) EXPECT_EQ(Lost(row[static_cast<std::size_t>(x)]), expected[x]) << x;
    EXPECT_EQ(Lost(behind), 0);
    EXPECT_EQ(yields, 1);
}

TEST_F(AreaSkillsTest, SwoopDivesFromTheFrontOfTheAimedColumn) {
    auto swoop = One<Swoop>();
    swoop->levels.list[0].epicenterDamage = Range(2, 2, 0);
    Monster(Coordinate::Get(3, front - 2));
    auto executor = Aim<OpenSwoop>(Coordinate::Get(3, front - 2), plat::Ref<IPlayerSkill>(swoop));
    AffectedArea area;
    executor->GetAffectedArea(Coordinate::Get(3, front - 2), area);
    // The comparison includes the order: the column is listed from the front tile backwards
    // through the three visible rows.
    const std::vector<Coordinate> column{Coordinate::Get(3, 8), Coordinate::Get(3, 7), Coordinate::Get(3, 6)};
    EXPECT_EQ(*area.Get(1.0f), column);
    // A monster anywhere in the visible column makes its tiles valid; the epicentre becomes the front tile.
    EXPECT_TRUE(executor->ValidTarget(Tile(3, front)));
    // Starts two rows behind the front and must end on row 8, because the dive enters the column
    // from the player's side.
    executor->modifyTarget(Tile(3, front - 2));
    EXPECT_EQ(executor->Target(), Tile(3, front));
    // Asked for the middle tile, the targeter still hangs on the front tile, while its effect
    // target points at the furthest visible one. With three visible rows that is 9 - 3 = row 6.
    GameObjectRef targeter = executor->GetTargeter(Tile(3, front - 1));
    EXPECT_EQ(targeter->Transform().Parent(), &Tile(3, front)->GameObject().Transform());
    EXPECT_EQ(targeter->GetComponent<EffectTarget>()->TargetGameObjects().front().Peek(),
              &Tile(3, rows - controller->VisibleHeight())->GameObject());
}

TEST_F(AreaSkillsTest, DrainLifeHealsForEveryHitThatGetsPastArmourAndEndsAfterTheLastHeal) {
    auto drain = One<DrainLife>();
    auto& record = drain->levels.list[0];
    record.epicenterDamage = Range(3, 3, 0);
    // A zero reduction keeps 30 points on every tile, and a range of 2 takes in columns 1 and 2,
    // so all three monsters are hit with the same force.
    record.damageReductions.list = {DamageReduction(Direction::Right, Range(0, 0, 0))};
    record.limitDamageRange = 2;
    // Given in percent: 10 arrives at the healer as a share of 0.1 for each hit that counts.
    record.drainAmount = 10;
    Monster(Coordinate::Get(0, front));
    Monster(Coordinate::Get(2, front));
    // Armour of 40 holds the 30 points back: no heal from this one.
    plat::Ref<MonsterView> armoured = PlaceMonster(Coordinate::Get(1, front), 5, 0);
    plat::Cast<OccupantFrame>(armoured->OccupantFrame())->shieldBar = MakeBar(10, 40, 40);
    auto executor = Aim<OpenDrain>(Coordinate::Get(0, front), plat::Ref<IPlayerSkill>(drain));
    // Settle() runs 40 frames of a tenth of a second, about 4 seconds. A wait of 100 keeps the
    // time limit out of this test, so only the heal can resolve the promise.
    executor->maxHealWait = 100.0f;
    executor->ExecuteSkill();
    Settle();
    EXPECT_EQ(healer->shares, (std::vector<float>{0.1f, 0.1f}));
    // The yield and the promise are separate ends: the turn has been handed back here while the
    // skill still waits for its heal.
    EXPECT_EQ(yields, 1);
    EXPECT_FALSE(executor->ExecutePromise()->IsResolved());  // the last heal has not arrived
    // Only the second of two heals is resolved, and that is enough. The skill follows the last
    // heal and does not collect them all.
    healer->pending.back()->Resolve();
    EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
}

TEST_F(AreaSkillsTest, DrainLifeHandsTheTurnBackWhenItsMotesNeverArrive) {
    auto drain = One<DrainLife>();
    drain->levels.list[0].epicenterDamage = Range(3, 3, 0);
    drain->levels.list[0].drainAmount = 10;
    Monster(Coordinate::Get(0, front));
    auto executor = Aim<OpenDrain>(Coordinate::Get(0, front), plat::Ref<IPlayerSkill>(drain));
    // Settle() uses about 4 of these 10 seconds, so the promise is still open at the first check.
    // The 70 frames after it add 7 more and pass the limit at about 11 seconds.
    executor->maxHealWait = 10.0f;
    executor->ExecuteSkill();
    Settle();
    ASSERT_EQ(healer->shares.size(), 1u);
    EXPECT_FALSE(executor->ExecutePromise()->IsResolved());
    Frames(70);  // past the wait, at a tenth of a second a frame
    EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
    // A late arrival does not end the skill a second time.
    healer->pending.back()->Resolve();
    // The promise was already resolved by the time limit, so the heal resolved above must find
    // nothing left to finish.
    EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
}

TEST_F(AreaSkillsTest, StompLandsOneBlowAndYieldsOnlyWhenItKills) {
    // A step is worth 12 here instead of 10, so the blow of 3 steps deals 36 points. Reset()
    // leaves the rules alone, and the value holds for both rounds.
    rules->attack = 12;
    auto stomp = One<Stomp>();
    stomp->requireMonster = true;
    stomp->levels.list[0].epicenterDamage = Range(3, 3, 0);
    // 100 health survives the 36 points and 30 does not, which covers both endings of the skill.
    for (int health : {100, 30}) {
        SCOPED_TRACE(health);
        Reset();
        auto victim = Monster(Coordinate::Get(2, front), 1, 1, health);
        auto executor = Aim<OpenStomp>(Coordinate::Get(2, front), plat::Ref<IPlayerSkill>(stomp));
        auto shadow = plat::GameObject::Create("Shadow");
        // The shadow has to be a child of the die before the skill runs, so that the check at the
        // end covers the die's whole flight.
        shadow->Transform().SetParent(&executor->Dice()->GameObject().Transform(), false);
        executor->ExecuteSkill();
        Settle();
        // The exact loss is checked on the survivor only, since a monster of 30 health does not
        // have 36 points to lose.
        if (health > 36) EXPECT_EQ(Lost(victim), 36);
        // A blow that leaves the monster alive must not yield, yet the promise checked next
        // resolves in both rounds.
        EXPECT_EQ(yields, health <= 36 ? 1 : 0);
        EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
        EXPECT_TRUE(shadow->ActiveSelf());  // the die casts its shadow again once back
    }
}

TEST_F(AreaSkillsTest, FrostBreathDrivesItsBandBackThreeRowsFreezingEachOnce) {
    auto frost = One<FrostBreath>();
    // The preview is 3 columns by 2 rows. The height does not limit the breath itself, which goes
    // three rows deep.
    frost->areaWidth = 3;
    frost->areaHeight = 2;
    frost->levels.list[0].epicenterDamage = Range(1, 1, 0);
    frost->levels.list[0].stun = true;
    frost->levels.list[0].damageReductions.list = {DamageReduction(Direction::Right, Range(0, 0, 0))};
    // Two tiles to the right of the band's first column make three columns, the same as areaWidth.
    frost->levels.list[0].limitDamageRange = 2;
    auto inBand = Monster(Coordinate::Get(4, front - 2));
    auto tall = Monster(Coordinate::Get(2, front - 1), 1, 2);  // rows 7 and 8
    auto outside = Monster(Coordinate::Get(1, front));
    // Column 3 lies inside the band, so only the depth can spare this monster: the breath covers
    // rows 8, 7 and 6, and it stands in row 5.
    auto fourth = Monster(Coordinate::Get(3, front - 3));
    auto executor = Aim<OpenFrost>(Coordinate::Get(4, front), plat::Ref<IPlayerSkill>(frost));

    // The band starts at the aimed column and is pushed left only when it would leave the board.
    // From column 4, three columns fit no later than 5 - 3 = 2, while column 1 can stay as it is.
    EXPECT_EQ(executor->BandStart(4), 2);
    EXPECT_EQ(executor->BandStart(1), 1);
    AffectedArea area;
    executor->GetAffectedArea(Coordinate::Get(4, front), area);
    EXPECT_EQ(area.Get(1.0f)->size(), 6u);  // the preview's two rows; the breath covers three

    executor->ExecuteSkill();
    Settle();
    EXPECT_TRUE(inBand->Stunned());
    EXPECT_TRUE(tall->Stunned());
    EXPECT_FALSE(outside->Stunned());
    EXPECT_FALSE(fourth->Stunned());
    // One step of 10 points: this monster stands in row 6 alone, so only the third row of the
    // breath meets it.
    EXPECT_EQ(Lost(inBand), 10);
    EXPECT_EQ(Lost(tall), 20);  // hit by the first and second rows
    EXPECT_EQ(Lost(fourth), 0);
    EXPECT_EQ(yields, 1);
    EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
}

// hits counts the bolts that land before the volley ends, and yields is 1 only where the monster
// dies.
struct VolleyCase {
    const char* name;
    int health;
    int hits;
    int yields;
};

TEST_F(AreaSkillsTest, TheLightningVolleyStopsAtItsLengthOrAtTheKill) {
    // Each bolt takes 10 points. Against 100 health all three land for 30, while 20 health is gone
    // after the second, so the third is not fired.
    const VolleyCase cases[] = {{"three bolts", 100, 3, 0}, {"the second bolt kills", 20, 2, 1}};
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        auto lightning = One<Lightning>();
        // For Lightning the epicentre roll is the length of the volley and not the force of a
        // bolt: 3 means up to three hits of one step each.
        lightning->levels.list[0].epicenterDamage = Range(3, 3, 0);
        auto victim = Monster(Coordinate::Get(2, front), 1, 1, c.health);
        auto executor = Aim<OpenLightning>(Coordinate::Get(2, front), plat::Ref<IPlayerSkill>(lightning));
        executor->ExecuteSkill();
        Settle();
        EXPECT_EQ(Lost(victim), c.hits * 10);
        EXPECT_EQ(yields, c.yields);
        EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
    }
}

TEST_F(AreaSkillsTest, TheLightningChainHopsToDistinctVisibleMonstersWhileTheRollsHold) {
    for (bool secondHolds : {true, false}) {
        SCOPED_TRACE(secondHolds ? "both rolls hold" : "the second roll fails");
        Reset();
        auto lightning = One<Lightning>();
        auto& record = lightning->levels.list[0];
        record.epicenterDamage = Range(1, 1, 0);
        // Each entry is a chance followed by the damage of that hop in steps. A hop needs its roll
        // to fall within the chance and a monster that has not been struck yet.
        record.chain.list = {{1.0f, Range(2, 2, 0)}, {0.5f, Range(3, 3, 0)}, {1.0f, Range(3, 3, 0)}};
        // The script is set again in each round because draws remove values from it. Against a
        // chance of 0.5 the roll of 0.4 holds and 0.7 fails; the 0.1 would hold for the third
        // entry.
        random->values = {0.2f, secondHolds ? 0.4f : 0.7f, 0.1f};
        auto struck = Monster(Coordinate::Get(2, front));
        auto first = Monster(Coordinate::Get(0, front));
        auto second = Monster(Coordinate::Get(4, front));
        // This cell comes first in board order, ahead of the front row, so a pick that ignored
        // visibility would land here.
        auto hidden = Monster(Coordinate::Get(1, 2));  // beyond the visible rows
        auto executor = Aim<OpenLightning>(Coordinate::Get(2, front), plat::Ref<IPlayerSkill>(lightning));
        executor->ExecuteSkill();
        Settle();
        const auto& chain = executor->ChainTargets();
        ASSERT_FILLED(chain);
        // With both rolls held, the third finds no visible monster that is still unstruck. With
        // the second failed the chain ends there, although the third entry's own chance is 1.
        EXPECT_EQ(chain->size(), secondHolds ? 2u : 1u);  // the third finds nobody left
        EXPECT_EQ(Lost(struck), 10);
        // Picks take the first candidate in board order: the front row from the left, then the row behind.
        EXPECT_EQ(Lost(first), 20);
        // The second hop deals its own 3 steps, 30 points. Damage comes from the entry of the hop
        // and does not carry over from the one before.
        EXPECT_EQ(Lost(second), secondHolds ? 30 : 0);
        EXPECT_EQ(Lost(hidden), 0);
        EXPECT_FALSE(executor->Chaining());
    }
}

TEST(CorrodeStepsTest, OneHitPerStrippedPipAndOneMoreWhileAnythingIsLeft) {
    struct Case {
        int pips, armorDamage, health, steps;
    };
    // The count is the smaller of pips and armorDamage, plus one if health or a pip remains. Three
    // pips with 2 stripped leave one, so 2 + 1 = 3 even at zero health; two pips with 2 stripped
    // and no health leave nothing, so the answer is 2.
    const Case cases[] = {{0, 2, 10, 1}, {3, 2, 10, 3}, {1, 2, 10, 2}, {2, 2, 0, 2}, {3, 2, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CorrodeExecutor::Steps(c.pips, c.armorDamage, c.health), c.steps)
            << c.pips << " pips, " << c.armorDamage << " stripped, " << c.health << " health";
}

TEST_F(AreaSkillsTest, CorrodeStripsItsStepsAndHandsTheTurnBackOnce) {
    auto corrode = One<Corrode>();
    corrode->requireMonster = true;
    // The three times add up to 0.8 seconds, or 8 frames of a tenth. One frame in, the coat is on
    // the sprite; the 40 frames of Settle() go well past its end.
    corrode->fadeIn = 0.2f;
    corrode->fullyVisible = 0.4f;
    corrode->fadeOut = 0.2f;
    corrode->levels.list[0].armorDamage = 2;
    rules->attack = 1;  // one point a step
    plat::Ref<MonsterView> monster = PlaceMonster(Coordinate::Get(2, front), 10, 3);
    // Two body parts, only the second showing a sprite: only it is coated.
    std::vector<plat::Ref<plat::SpriteRenderer>> parts;
    for (const char* sprite : {"", "skill_area/acid_glob"}) {
        auto part = plat::GameObject::Create("Part");
        part->Transform().SetParent(&monster->GameObject().Transform(), false);
        parts.push_back(part->AddComponent<plat::SpriteRenderer>());
        parts.back()->sprite = sprite;
    }
    // The object is switched off while the component is added and its lists are filled, so the
    // component first becomes active with both lists complete.
    monster->GameObject().SetActive(false);
    auto lists = monster->GameObject().AddComponent<MonsterViewRenderers>();
    lists->renderers = parts;
    lists->bodyRenderers = parts;
    monster->GameObject().SetActive(true);
    // Remembered before the skill runs, because the coat replaces this material and has to give
    // the same one back.
    const auto original = parts[1]->SharedMaterial();
    // Health and armour are added together because the steps are spread over both. Two strip
    // armour and one more follows, at one point each, which makes the loss of 3 checked below.
    const int before = monster->Health() + monster->Armor();
    auto executor = Aim<OpenCorrode>(Coordinate::Get(2, front), plat::Ref<IPlayerSkill>(corrode));
    executor->ExecuteSkill();
    Frames(1);
    // Must stop on a wrong count, since mats[0] is read next. One entry for two body parts shows
    // that only one was coated.
    ASSERT_EQ(executor->mats.size(), 1u);
    EXPECT_EQ(parts[1]->SharedMaterial(), executor->mats[0]);
    EXPECT_NE(parts[0]->SharedMaterial(), executor->mats[0]);
    Settle();
    EXPECT_EQ(parts[1]->SharedMaterial(), original);
    EXPECT_EQ(before - monster->Health() - monster->Armor(), 3);
    // Three steps still give a single yield, and it comes although the monster survives.
    EXPECT_EQ(yields, 1);
    EXPECT_TRUE(executor->mats.empty());
}

// Answers every lookup with the key and its parameters: "Key(a,b)".
class EchoLang : public kestrel::ILangBase {
  public:
    std::string GetLanguage(kestrel::SystemLanguage) const override { return "en"; }
    std::string Language() const override { return "en"; }
    void SetLanguage(std::string_view) override {}
    bool HasLanguage(std::string_view) const override { return true; }
    bool HasKey(std::string_view) const override { return true; }
    // The language is ignored, so an expected text in the table below depends on the key and the
    // parameters alone.
    std::string GetFromLanguage(std::string_view, std::string_view key, const kestrel::TextParams& p) override {
        return Get(key, p);
    }
    std::string GetInContext(std::string_view, std::string_view key, const kestrel::TextParams& p) override {
        return Get(key, p);
    }
    std::string Get(std::string_view key, const kestrel::TextParams& parameters) override {
        std::string text(key);
        if (parameters.empty()) return text;
        text += "(";
        // The comma goes before every parameter but the first, so the key K with 3 and 1-2 reads
        // "K(3,1-2)". A key without parameters returned earlier, with no brackets.
        for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? "," : "") + parameters[i].Text();
        return text + ")";
    }
    std::string GetOrEmpty(std::string_view key, const kestrel::TextParams& p) override { return Get(key, p); }
    bool Get(std::string_view, std::string&) const override { return false; }
    // The parts are joined without a separator, so a composed key shows up in the expected texts
    // as one word.
    std::string FormKey(std::string_view a, std::string_view b) override { return std::string(a) + std::string(b); }
    std::string FormKey(std::string_view a, std::string_view b, std::string_view c) override {
        return std::string(a) + std::string(b) + std::string(c);
    }
    void Register(const ILiveLang&) override {}
    const std::set<std::string>& UsedKeys() const override { return used; }
    int GetAmountOfSupportedLanguages() const override { return 1; }
    // Kept as a member because UsedKeys() returns a reference. Lookups do not add to it, so it
    // stays empty.
    std::set<std::string> used;
};

template <class S>
plat::Ref<S> Stages(std::vector<Range> epicentres) {
    auto asset = plat::New<S>();
    // One record is made per range, in stage order: stage n reads list[n - 1]. Whatever a test
    // does not set afterwards keeps its default.
    asset->levels.list.resize(epicentres.size());
    for (std::size_t i = 0; i < epicentres.size(); ++i) asset->levels.list[i].epicenterDamage = epicentres[i];
    return asset;
}

TEST(AreaSkillTextsTest, DescriptionsShowTheStagesNumbers) {
    EchoLang lang;
    auto fireball = Stages<Fireball>({Range(3, 3, 0), Range(3, 3, 0), Range(3, 3, 0), Range(4, 4, 0)});
    fireball->levels.list[0].damageReductions.list = {DamageReduction(Direction::Up, Range(1, 2, 0))};
    fireball->levels.list[3].damageReductions.list = {DamageReduction(Direction::Up, Range(1, 1, 0))};
    // The lower end of 2.5 appears as 2 in the expected text, so the fraction is not shown.
    auto swoop = Stages<Swoop>({Range(2, 2, 0), Range(2.5f, 4, 0)});
    auto cleave = Stages<Cleave>({Range(2, 4, 0), Range(3, 5, 0), Range(3, 3, 0)});
    auto stomp = Stages<Stomp>({Range(3, 3, 0), Range(4, 4, 0), Range(5, 5, 0), Range(6, 6, 0)});
    auto frost = Stages<FrostBreath>({Range(3, 3, 0), Range(2, 4, 0), Range(2, 4, 0), Range(2, 5, 0)});
    auto lightning = Stages<Lightning>({Range(3, 3, 0), Range(3, 4, 0), Range(3, 4, 0), Range(4, 5, 0)});
    // Only stage 3 gets a chain entry. Stage 1 has none, and its text takes the Chain0 key with 0
    // as the chain damage.
    lightning->levels.list[2].chain.list = {{0.5f, Range(1, 2, 0)}};

    // The numbers choose the key as well as fill it. Cleave at 2 to 4 takes the key with two
    // numbers, while equal ends of 3 take the key with one. For the step to stage 2, Cleave shows
    // the new range 3 to 5 and then the gain of 1 at each end over stage 1.
    const std::pair<std::string, std::string> cases[] = {
        {fireball->GetDescription(lang, 1), "FireballSkillBasicDescription(3,1-2)"},
        {fireball->GetDescriptionNextStep(lang, 2), "EvoNotAvailable"},
        {fireball->GetDescriptionNextStep(lang, 4), "FireballSkillBasicDescriptionNextStep(4,1,3)"},
        {swoop->GetDescription(lang, 1), "SwoopSkillDescription(2)"},
        {swoop->GetDescription(lang, 2), "SwoopSkillDescriptionRange(2,4)"},
        {cleave->GetDescription(lang, 1), "CleaveSkillDescription2(2,4)"},
        {cleave->GetDescription(lang, 3), "CleaveSkillDescription(3)"},
        {cleave->GetDescriptionNextStep(lang, 2), "CleaveSkillDescription2NextStep(3,5,1,1)"},
        {stomp->GetDescriptionNextStep(lang, 4), "StompSkillDescriptionNextStep(5)"},
        {frost->GetDescription(lang, 1), "FrostBreathSkillDescriptionAdvanced(3)"},
        {frost->GetDescription(lang, 2), "FrostBreathSkillDescriptionAdvanced2(2,4)"},
        {frost->GetDescriptionNextStep(lang, 2), "EvoNotAvailable"},
        {frost->GetDescriptionNextStep(lang, 4), "FrostBreathSkillDescriptionBasicNextStep(2,5)"},
        {lightning->GetDescription(lang, 1), "LightningSkillDescriptionChain0(3,0)"},
        {lightning->GetDescription(lang, 3), "LightningSkillDescriptionChain1(3-4,1-2)"},
        {lightning->GetDescriptionNextStep(lang, 3), "EvoNotAvailable"},
        {lightning->GetDescriptionNextStep(lang, 4), "LightningSkillDescriptionChain1NextStep(4-5,1)"},
        {lightning->GetSkillName(lang), "Lightning"},
    };
    for (const auto& [shown, expected] : cases) EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace Harrowdel::testing
