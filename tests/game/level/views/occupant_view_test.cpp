// The occupant view as the holder of an occupant's state: state changes and their listeners, the covered tiles of a
// larger occupant, the stun rules with the landing stun, loot and the replaceable override, and parking.
#include <gtest/gtest.h>

#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

using State = OccupantState;
using kestrel::geom::Coordinate;

// Exercises an occupant view through its public calls: state changes, covered cells, stuns, loot,
// parking and effects. Most tests take a new view from MakeOccupant, whose default settings admit
// the Skill, Cascade and Recipe stun causes, and then change one condition at a time. Listener
// logs the state changes it hears and, through First, sets off a further change from inside a
// dispatch, which is why its view has to be set before the first change.
struct Listener : plat::Object {
    std::vector<std::tuple<char, State, State>> heard;
    plat::Ref<ITileOccupantView> view;
    void First(plat::Ref<ITileOccupantView>, State from, State to) {
        heard.emplace_back('1', from, to);
        // A listener that moves the state on: the nested change is dispatched inside this one.
        if (to == State::TileReached) view->SetState(State::Moving);
    }
    void Second(plat::Ref<ITileOccupantView>, State from, State to) { heard.emplace_back('2', from, to); }
};

class OccupantViewTest : public ViewsFixture {};

TEST_F(OccupantViewTest, StateChangesDispatchOnceEachAndNestedChangesKeepTheOuterPair) {
    auto view = MakeOccupant();
    auto listener = plat::New<Listener>();
    listener->view = view;
    view->OccupantStateChange().AddListener(listener.Get(), &Listener::First);
    // The repeated registration adds nothing, so '1' appears once for each change in the log
    // below.
    view->OccupantStateChange().AddListener(listener.Get(), &Listener::First);
    view->OccupantStateChange().AddListener(listener.Get(), &Listener::Second);

    view->SetState(State::Stopped);  // already Stopped: nobody hears it
    EXPECT_TRUE(listener->heard.empty());

    // First logs Stopped to TileReached and then sets Moving. That nested dispatch runs through
    // both listeners before the outer one goes on, so Second hears the later change first and then
    // the outer pair, by which time the view is already Moving.
    view->SetState(State::TileReached);
    using H = std::tuple<char, State, State>;
    EXPECT_EQ(listener->heard, (std::vector<H>{{'1', State::Stopped, State::TileReached},
                                               {'1', State::TileReached, State::Moving},
                                               {'2', State::TileReached, State::Moving},
                                               {'2', State::Stopped, State::TileReached}}));
    EXPECT_EQ(view->State(), State::Moving);

    // The first argument is the state required for the change, the second the new one.
    view->SetStateIf(State::Hurting, State::Stopped);  // not Hurting: nothing
    EXPECT_EQ(view->State(), State::Moving);
    EXPECT_TRUE(view->Is({State::Dying, State::Moving}));
    // With no states to match, the answer is false.
    EXPECT_FALSE(view->Is(std::span<const State>()));
}

TEST_F(OccupantViewTest, ALargerOccupantCoversItsRectangleColumnByColumn) {
    auto view = MakeOccupant(2, 2);
    view->SetLocation({3, 1});
    std::vector<Coordinate> covered;
    view->GetAllLocation(covered);
    // Column 3 comes first with rows 1 and 2, then column 4.
    EXPECT_EQ(covered, (std::vector<Coordinate>{{3, 1}, {3, 2}, {4, 1}, {4, 2}}));
    // Rows grow downwards, so the lowest cell is in row 1 + 2 - 1 = 2, taken in the first column.
    EXPECT_EQ(view->Lowest(), (Coordinate{3, 2}));
    view->InitPosition({1.5f, 1.5f});
    EXPECT_FLOAT_EQ(view->LocalPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(view->LocalPosition().y, -0.75f);
    // The location write refreshed the mover: the leading edge one row down, and the rectangle after one step.
    EXPECT_EQ(view->Mover().MoveTos(), (std::vector<Coordinate>{{3, 3}, {4, 3}}));
    // The whole rectangle one row down, which still overlaps the present one in row 2.
    EXPECT_EQ(view->Mover().AllNext(), (std::vector<Coordinate>{{3, 2}, {3, 3}, {4, 2}, {4, 3}}));
    // Turning refreshes the targets without a new location: the leading edge is now the column 3 -
    // 1 = 2, over rows 1 and 2.
    view->Mover().SetMoveDirection(kestrel::geom::Direction::Left);
    EXPECT_EQ(view->Mover().MoveTos(), (std::vector<Coordinate>{{2, 1}, {2, 2}}));
}

TEST_F(OccupantViewTest, StunsFollowSightImmunityAndTheLevelsFallStunSwitch) {
    auto view = MakeOccupant();
    // Out of sight a visible-only stun does nothing at all.
    view->Stun(StunCause::Skill, true);
    EXPECT_FALSE(view->Stunned());
    // The stun call is the same before and after this line, so sight alone makes the difference.
    view->SetVisibleOnGrid(true);
    view->Stun(StunCause::Skill, true);
    EXPECT_TRUE(view->Stunned());
    view->RemoveStun();
    EXPECT_FALSE(view->Stunned());

    view->SetImmuneToStun(true);
    view->Stun(StunCause::Skill, false);
    EXPECT_FALSE(view->Stunned());
    view->ForceStun(false);  // forced stuns ignore the rules
    EXPECT_TRUE(view->Stunned());
    view->RemoveStun();
    // Lifted again, so that the refusals below come from the level's switch and the mask and not
    // from immunity.
    view->SetImmuneToStun(false);

    auto meta = plat::New<LevelMeta>();
    meta->disableFallStun = true;
    view->Meta.Set(meta);
    // Cascade is in the settings' mask, so it is the level's switch that refuses it here.
    view->Stun(StunCause::Cascade, false);
    EXPECT_FALSE(view->Stunned());
    view->Stun(StunCause::Spawn, false);  // not in the settings' mask
    EXPECT_FALSE(view->Stunned());
}

TEST_F(OccupantViewTest, TheMediatorStunsLandingsButNotTheEndOfAHurt) {
    struct Case {
        State from;
        bool stunned;
    };
    // Each case ends in Stopped, so the mediator has to decide by the state being left: the end of
    // a fall or of an emergence stuns, the end of a hurt does not.
    for (Case c : {Case{State::TileReached, true}, Case{State::Emerging, true}, Case{State::Hurting, false}}) {
        auto view = MakeOccupant();
        view->SetVisibleOnGrid(true);
        auto mediator = view->GameObject().AddComponent<ObstacleMediator>();
        mediator->view = view;
        // Registered before the state changes, so that the mediator is there to hear them.
        mediator->OnRegister();
        view->SetState(c.from);
        view->SetState(State::Stopped);
        EXPECT_EQ(view->Stunned(), c.stunned) << int(c.from);
    }
}

TEST_F(OccupantViewTest, LootAndReplaceableAreTheOccupantsOwn) {
    auto settings = plat::New<ObstacleSettings>();
    settings->replaceable = true;
    auto view = MakeOccupant(1, 1, settings);
    view->ClearLoot();
    EXPECT_TRUE(view->Loots().empty());
    // The second number is the maximum amount, read back below as 3.
    view->SetLoot({HasLoot(0.5f, 3)});
    ASSERT_EQ(view->Loots().size(), 1u);
    EXPECT_EQ(view->Loots()[0].maxAmount, 3);
    // The override stays with this occupant. The settings object may serve others, and it still
    // says true.
    view->SetReplaceable(false);
    EXPECT_FALSE(view->Replaceable());
    EXPECT_TRUE(settings->Replaceable());
}

TEST_F(OccupantViewTest, ADestroyedViewIsParkedUnderTheGraveyardAndStaysReadable) {
    auto graveyard = plat::GameObject::Create("Graveyard");
    auto view = MakeOccupant();
    // Set before DestroyView, which moves the object under it and switches it off.
    view->Graveyard.Set(graveyard);
    view->SetState(State::Dying);
    view->DestroyView();
    EXPECT_EQ(view->GameObject().Transform().Parent(), &graveyard->Transform());
    EXPECT_FALSE(view->GameObject().ActiveSelf());
    EXPECT_EQ(view->State(), State::Dying);
    // Gives a delayed destruction time to come due; the reference must still be readable
    // afterwards for whoever holds the view.
    Frames(2);
    EXPECT_TRUE(view.IsReadable());
}

TEST_F(OccupantViewTest, TemplateEffectsWinOverTheSettingsWhereTheyHaveThem) {
    // Puts an asset into a handle as if it had been loaded already, so the test needs no content
    // on disk.
    auto loaded = [](plat::Ref<OccupantEffects> asset) {
        OccupantEffectsHandle handle("effects/test");
        auto container = std::make_shared<kestrel::io::Resource<OccupantEffects>>();
        container->value = std::move(asset);
        handle.SetResourceContainer(container);
        return handle;
    };
    auto death = plat::New<ManualEffect>(), damage = plat::New<ManualEffect>(), attack = plat::New<ManualEffect>();
    auto ownDeath = plat::New<ManualEffect>();
    auto base = plat::New<MonsterEffects>();
    base->deathEffect = death;
    base->damageEffect = damage;
    base->attackEffect = attack;
    // A plain OccupantEffects with just a death effect, laid over the fuller MonsterEffects of the
    // settings.
    auto over = plat::New<OccupantEffects>();
    over->deathEffect = ownDeath;
    auto settings = plat::New<MonsterSettings>();
    settings->effects = loaded(base);

    auto plain = MakeOccupant(1, 1, settings);
    EXPECT_EQ(plain->Effects(), plat::Ref<OccupantEffects>(base));  // no override: the settings' own asset

    auto view = MakeOccupant(1, 1, settings);
    // Set before the first call of Effects, because the combined object is made once and then
    // kept.
    view->overrideEffects = loaded(over);
    plat::Ref<OccupantEffects> effects = view->Effects();
    EXPECT_EQ(effects->DeathEffect(), plat::Ref<IEffect>(ownDeath));
    // The override has no damage effect, so the one from the settings shows through.
    EXPECT_EQ(effects->DamageEffect(), plat::Ref<IEffect>(damage));
    // The combined object must still be a MonsterEffects although the override is not one;
    // otherwise the attack effect would be out of reach.
    auto monster = plat::Cast<MonsterEffects>(effects);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->AttackEffect(), plat::Ref<IEffect>(attack));
    EXPECT_EQ(view->Effects(), effects);  // made once
}

}  // namespace
}  // namespace Harrowdel::testing
