// Play draws keyed by what they decide.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "framework/util/random.h"

namespace kestrel::util {

// A play draw fixed by what it decides instead of by when it is made: a generator seeded from the start of play
// (the last SeedPlay) and the keys alone. The same keys give the same draws whatever the play generator gave
// meanwhile and in whatever order other keys were drawn, and drawing here takes nothing from the play generator.
// For the choices whose moment the frame stepping sets (which cell empties on which frame), so that one seed plays
// one game at any frame rate.
RandomSource KeyedPlayRandom(std::initializer_list<std::int64_t> keys);

// How many starts of play (SeedPlay) the run has had: a stream of draws begun at a start of play begins again when
// this changes, also when the same seed comes round again.
std::uint64_t PlayStarts();

}  // namespace kestrel::util
