// The weighted random choice of the offers: among groups, offers and dice, each candidate is taken with a chance in
// proportion to its weight.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/core/log.h"
#include "framework/util/random.h"

namespace Harrowdel::Offers::RandomPicker {

struct Entry {
    int index = 0;
    int weight = 0;
};

inline bool SortByWeight(const Entry& a, const Entry& b) {
    return a.weight < b.weight;
}

// The position of the candidate picked. A candidate of weight w is taken for w of the draws; when every weight is 0
// the lightest (the first) is taken. Fails on an empty list.
template <class T>
int PickRandomIndex(const std::vector<T>& candidates, const std::function<int(const T&)>& weightOf,
                    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom()) {
    if (candidates.empty()) throw std::invalid_argument("No candidates to pick from.");
    std::vector<Entry> entries;
    entries.reserve(candidates.size());
    int sum = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        int weight = std::max(weightOf(candidates[i]), 0);
        entries.push_back({static_cast<int>(i), weight});
        sum += weight;
    }
    // Equal weights stay in the candidates' order, so that a seeded run repeats its picks.
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        return SortByWeight(a, b) || (!SortByWeight(b, a) && a.index < b.index);
    });
    if (sum == 0) return entries.front().index;
    int r = random.Range(0, sum);
    for (const Entry& entry : entries) {
        r -= entry.weight;
        if (r < 0) return entry.index;
    }
    kestrel::debug::Log::Error("[RandomPicker] Unable to pick random entry.");
    throw std::runtime_error("Unable to pick random entry.");
}

}  // namespace Harrowdel::Offers::RandomPicker
