// The occupant state event: listeners are told apart by owner and method, a dispatch walks the listeners it started
// with, and a state change made by a listener is dispatched inside the first one.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_mover.h"
#include "game/level/core/occupant_view.h"

namespace Harrowdel {
namespace {

using State = OccupantState;

// Drives an OccupantStateEvent directly, without a view, and compares what its listeners wrote
// down. Recorders append a Heard entry to a log that the test owns, so one vector holds both who
// was called and in what order, and its comparison checks the two at once. The last test covers
// the helpers that sort states into stationary and attached.
struct Heard {
    State from;
    State to;
    char who;
    bool operator==(const Heard&) const = default;
};

struct Recorder : plat::Object {
    // Borrowed from the test and dereferenced without a check, so it must be set before the first
    // dispatch.
    std::vector<Heard>* log = nullptr;
    char name = '?';
    OccupantStateEvent* event = nullptr;
    void Hear(plat::Ref<ITileOccupantView>, State from, State to) { log->push_back({from, to, name}); }
    // Adding 32 turns an ASCII capital into its small letter, so 'A' logs as 'a' and the two
    // methods of one recorder can be told apart.
    void Other(plat::Ref<ITileOccupantView>, State from, State to) { log->push_back({from, to, char(name + 32)}); }
    // Needs event to be set as well as log, since it unregisters itself while the dispatch is
    // still running.
    void RemoveSelf(plat::Ref<ITileOccupantView> view, State from, State to) {
        Hear(view, from, to);
        event->RemoveListener(this, &Recorder::RemoveSelf);
    }
};

TEST(OccupantStateEvent, SameOwnerAndMethodIsOneListener) {
    std::vector<Heard> log;
    OccupantStateEvent event;
    auto a = plat::New<Recorder>();
    a->log = &log;
    a->name = 'A';
    event.AddListener(a.Get(), &Recorder::Hear);
    event.AddListener(a.Get(), &Recorder::Hear);
    event.AddListener(a.Get(), &Recorder::Other);  // another method of the same owner counts apart
    EXPECT_EQ(event.ListenerCount(), 2u);
    // An empty view will do, as the recorder's methods ignore that argument.
    event.Dispatch({}, State::Stopped, State::Moving);
    EXPECT_EQ(log, (std::vector<Heard>{{State::Stopped, State::Moving, 'A'}, {State::Stopped, State::Moving, 'a'}}));
    event.RemoveListener(a.Get(), &Recorder::Hear);
    event.RemoveListener(a.Get(), &Recorder::Hear);  // not registered any more: nothing happens
    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_FALSE(event.HasListener(a.Get(), &Recorder::Hear));
}

TEST(OccupantStateEvent, RemovalDuringDispatchTakesEffectNextTime) {
    std::vector<Heard> log;
    OccupantStateEvent event;
    auto a = plat::New<Recorder>();
    auto b = plat::New<Recorder>();
    // One log for both recorders, so that the order between A and B can be seen.
    a->log = b->log = &log;
    a->name = 'A';
    b->name = 'B';
    a->event = &event;
    event.AddListener(a.Get(), &Recorder::RemoveSelf);
    event.AddListener(b.Get(), &Recorder::Hear);
    // A removes itself before B's turn, yet B is still called: the removal neither skips nor
    // repeats a listener. The second dispatch then reaches B alone.
    event.Dispatch({}, State::Stopped, State::Moving);
    event.Dispatch({}, State::Moving, State::TileReached);
    EXPECT_EQ(log, (std::vector<Heard>{{State::Stopped, State::Moving, 'A'},
                                       {State::Stopped, State::Moving, 'B'},
                                       {State::Moving, State::TileReached, 'B'}}));
}

TEST(OccupantStateExtensions, StationaryAndAttached) {
    EXPECT_TRUE(OccupantStateExtensions::IsStationary(State::Stopped));
    EXPECT_TRUE(OccupantStateExtensions::IsStationary(State::Hurting));
    EXPECT_TRUE(OccupantStateExtensions::IsStationary(State::Emerging));
    EXPECT_FALSE(OccupantStateExtensions::IsStationary(State::Moving));
    EXPECT_FALSE(OccupantStateExtensions::IsAttached(State::Detached));
    // Dying already counts as not attached, just like Detached.
    EXPECT_FALSE(OccupantStateExtensions::IsAttached(State::Dying));
    EXPECT_TRUE(OccupantStateExtensions::IsAttached(State::TileReached));
}

}  // namespace
}  // namespace Harrowdel
