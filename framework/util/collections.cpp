#include "framework/util/collections.h"

#include <climits>
#include <cstdlib>

namespace kestrel::util {

namespace {
constexpr int kBig = INT_MAX;
constexpr int kSeed = 161803398;

// Differences wrap around in 32 bits, as the method is defined, instead of overflowing.
int Minus(int a, int b) {
    return static_cast<int>(static_cast<std::int64_t>(a) - b);
}
}  // namespace

// Fills the table from the seed and stirs it four times, as the subtractive method prescribes.
SubtractiveRandom::SubtractiveRandom(int seed) {
    int subtraction = seed == INT_MIN ? INT_MAX : std::abs(seed);
    int mj = Minus(kSeed, subtraction);
    table_[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        table_[static_cast<std::size_t>(ii)] = mk;
        mk = Minus(mj, mk);
        if (mk < 0) mk += kBig;
        mj = table_[static_cast<std::size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            int& entry = table_[static_cast<std::size_t>(i)];
            entry = Minus(entry, table_[static_cast<std::size_t>(1 + (i + 30) % 55)]);
            if (entry < 0) entry += kBig;
        }
}

double SubtractiveRandom::Sample() {
    if (++next_ >= 56) next_ = 1;
    if (++nextPrevious_ >= 56) nextPrevious_ = 1;
    int value = Minus(table_[static_cast<std::size_t>(next_)], table_[static_cast<std::size_t>(nextPrevious_)]);
    if (value == kBig) --value;
    if (value < 0) value += kBig;
    table_[static_cast<std::size_t>(next_)] = value;
    return value * (1.0 / kBig);
}

}  // namespace kestrel::util
