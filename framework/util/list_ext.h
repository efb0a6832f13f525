// List, array and dictionary helpers: one template each over the standard containers and ranges. Index failures
// throw std::out_of_range and bad ranges std::invalid_argument; nothing reads outside a container.
#pragma once

#include <algorithm>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "framework/util/guards.h"
#include "framework/util/random.h"

namespace kestrel::util {

namespace detail {
inline void CheckIndex(std::ptrdiff_t index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) throw std::out_of_range("index outside the list");
}
template <class R>
int RandomIndex(const R& list, IRandomizer* randomizer) {
    int count = static_cast<int>(std::ranges::size(list));
    return randomizer ? randomizer->Range(0, count) : GlobalRandom().Range(0, count);
}
}  // namespace detail

template <std::ranges::random_access_range R>
decltype(auto) First(R&& list) {
    detail::CheckIndex(0, std::ranges::size(list));
    return *std::ranges::begin(list);
}
template <std::ranges::random_access_range R>
decltype(auto) Last(R&& list) {
    auto count = std::ranges::size(list);
    detail::CheckIndex(static_cast<std::ptrdiff_t>(count) - 1, count);
    return *std::ranges::prev(std::ranges::end(list));
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> FirstOrDefault(const R& list) {
    return std::ranges::empty(list) ? std::ranges::range_value_t<R>{} : *std::ranges::begin(list);
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> LastOrDefault(const R& list) {
    return std::ranges::empty(list) ? std::ranges::range_value_t<R>{} : *std::ranges::prev(std::ranges::end(list));
}

// Searches with the element's own ==, or with a comparer: comparer(element, item).
template <std::ranges::range R, class T>
bool Contains_NoAlloc(const R& list, const T& item) {
    return std::ranges::find(list, item) != std::ranges::end(list);
}
template <std::ranges::range R, class T, class Eq>
bool Contains_NoAlloc(const R& list, const T& item, Eq comparer) {
    return std::ranges::any_of(list, [&](const auto& e) { return comparer(e, item); });
}
template <std::ranges::range R, class T>
bool NotContains_NoAlloc(const R& list, const T& item) {
    return !Contains_NoAlloc(list, item);
}
template <std::ranges::random_access_range R, class T>
int IndexOf_NoAlloc(const R& list, const T& item, int index = 0) {
    if (index < 0) throw std::out_of_range("negative start index");
    if (static_cast<std::size_t>(index) >= std::ranges::size(list)) return -1;
    auto found = std::ranges::find(std::ranges::next(std::ranges::begin(list), index), std::ranges::end(list), item);
    return found == std::ranges::end(list) ? -1 : static_cast<int>(found - std::ranges::begin(list));
}
template <std::ranges::random_access_range R, class T>
int LastIndexOf_NoAlloc(const R& list, const T& item) {
    for (int i = static_cast<int>(std::ranges::size(list)) - 1; i >= 0; --i)
        if (list[i] == item) return i;
    return -1;
}
template <std::ranges::random_access_range R, class P>
int FindIndex(const R& list, P match, int index = 0) {
    if (index < 0) throw std::out_of_range("negative start index");
    for (int i = index; i < static_cast<int>(std::ranges::size(list)); ++i)
        if (match(list[i])) return i;
    return -1;
}
template <std::ranges::random_access_range R, class P>
int FindLastIndex(const R& list, P match) {
    for (int i = static_cast<int>(std::ranges::size(list)) - 1; i >= 0; --i)
        if (match(list[i])) return i;
    return -1;
}
// The first (last) match, or the default value.
template <std::ranges::random_access_range R, class P>
std::ranges::range_value_t<R> Find(const R& list, P match) {
    int i = FindIndex(list, match);
    return i < 0 ? std::ranges::range_value_t<R>{} : list[i];
}
template <std::ranges::random_access_range R, class P>
std::ranges::range_value_t<R> FindLast(const R& list, P match) {
    int i = FindLastIndex(list, match);
    return i < 0 ? std::ranges::range_value_t<R>{} : list[i];
}

// Counts from startIndex; a start at or past the end counts 0, a negative one throws.
template <std::ranges::random_access_range R, class V>
int CountInstances(const R& list, const V& valueOrPredicate, int startIndex = 0) {
    if (startIndex < 0) throw std::out_of_range("negative start index");
    if (static_cast<std::size_t>(startIndex) >= std::ranges::size(list)) return 0;
    auto from = std::ranges::next(std::ranges::begin(list), startIndex);
    if constexpr (std::is_invocable_r_v<bool, const V&, std::ranges::range_reference_t<const R>>) {
        return static_cast<int>(std::count_if(from, std::ranges::end(list), valueOrPredicate));
    } else {
        return static_cast<int>(std::count(from, std::ranges::end(list), valueOrPredicate));
    }
}

// Some element of list is in other; false at once for an empty other.
template <std::ranges::range A, std::ranges::range B>
bool ContainsAny(const A& list, const B& other) {
    if (std::ranges::empty(other)) return false;
    return std::ranges::any_of(list, [&](const auto& e) { return Contains_NoAlloc(other, e); });
}
template <std::ranges::range A, std::ranges::range B>
bool ContainsAll(const A& objects, const B& other) {
    return std::ranges::all_of(other, [&](const auto& e) { return Contains_NoAlloc(objects, e); });
}

template <std::ranges::range R, class P>
std::vector<std::ranges::range_value_t<R>> Collect(const R& list, P filter) {
    std::vector<std::ranges::range_value_t<R>> result;
    std::ranges::copy_if(list, std::back_inserter(result), filter);
    return result;
}

// A random element; throws std::out_of_range for an empty list.
template <std::ranges::random_access_range R>
decltype(auto) Random(R&& list, IRandomizer* randomizer = nullptr) {
    int index = detail::RandomIndex(list, randomizer);
    detail::CheckIndex(index, std::ranges::size(list));
    return list[index];
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> RandomOrDefault(const R* list, IRandomizer* randomizer = nullptr) {
    if (!list || std::ranges::empty(*list)) return {};
    return Random(*list, randomizer);
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> RandomOrDefault(const R& list, IRandomizer* randomizer = nullptr) {
    return RandomOrDefault(&list, randomizer);
}

// min(amount, count) distinct elements in random order. results must not be list.
template <std::ranges::random_access_range R, class T>
void GetRandomCollection(const R& list, int amount, std::vector<T>& results, IRandomizer* randomizer = nullptr) {
    results.clear();
    int n = std::min(amount, static_cast<int>(std::ranges::size(list)));
    if (n <= 0) return;
    results.reserve(static_cast<std::size_t>(n));
    std::vector<T> scratch(std::ranges::begin(list), std::ranges::end(list));
    for (int k = 0; k < n; ++k) {
        int i = detail::RandomIndex(scratch, randomizer);
        detail::CheckIndex(i, scratch.size());
        results.push_back(scratch[static_cast<std::size_t>(i)]);
        scratch.erase(scratch.begin() + i);
    }
}
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> GetRandomCollection(const R& list, int amount,
                                                               IRandomizer* randomizer = nullptr) {
    if (amount < 0) throw std::out_of_range("negative amount");
    std::vector<std::ranges::range_value_t<R>> results;
    GetRandomCollection(list, amount, results, randomizer);
    return results;
}

// The elements from startIndex to the end; a start past the end or below 0 throws.
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> GetRange(const R& list, int startIndex = 0) {
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) > std::ranges::size(list))
        throw std::out_of_range("start index outside the list");
    return {std::ranges::next(std::ranges::begin(list), startIndex), std::ranges::end(list)};
}
// count elements from index. A negative index or count throws std::out_of_range; a non-empty list refuses an index
// at its count (even for a count of 0) or a range past its end with std::invalid_argument.
template <std::ranges::random_access_range R, class T>
void GetRange(const R& list, int index, int count, std::vector<T>& result) {
    if (index < 0 || count < 0) throw std::out_of_range("negative index or count");
    auto size = static_cast<std::int64_t>(std::ranges::size(list));
    bool empty = size == 0;
    if (!(empty || index < size) || !(empty || static_cast<std::int64_t>(index) + count - 1 < size))
        throw std::invalid_argument("the range lies outside the list");
    if (empty && count > 0) throw std::invalid_argument("the range lies outside the list");
    result.clear();
    result.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(count, size - index))));
    for (int i = index; i < index + count; ++i) result.push_back(list[i]);
}
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> GetRange(const R& list, int index, int count) {
    std::vector<std::ranges::range_value_t<R>> result;
    GetRange(list, index, count, result);
    return result;
}

template <class T>
void ShallowCopy(const std::vector<T>& list, std::vector<T>& copy) {
    copy.clear();
    copy.reserve(list.capacity());
    copy.insert(copy.end(), list.begin(), list.end());
}
template <class T>
void EnsureCapacity(std::vector<T>& list, int capacity) {
    if (capacity > 0) list.reserve(static_cast<std::size_t>(capacity));
}
// A negative size empties the list, then throws std::out_of_range.
template <class T>
void Resize(std::vector<T>& list, int newSize) {
    if (newSize < 0) {
        list.clear();
        throw std::out_of_range("negative size");
    }
    list.resize(static_cast<std::size_t>(newSize));
}
// Stores value from start on; an index outside the list throws after the earlier ones were set.
template <class T, class V>
void SetRange(std::vector<T>& list, int start, int count, const V& value) {
    for (int i = start; i < start + count; ++i) {
        detail::CheckIndex(i, list.size());
        list[static_cast<std::size_t>(i)] = value;
    }
}
template <class T>
void AddIfNotIncluded(std::vector<T>& list, const T& newItem) {
    if (!Contains_NoAlloc(list, newItem)) list.push_back(newItem);
}
template <class T, class V>
void AddNotNull(std::vector<T>& list, V&& value) {
    if constexpr (detail::IsOptional<std::remove_cvref_t<V>>::value) {
        // Tested here rather than through PlainNull, so that the read below is seen to follow its test.
        if (value.has_value()) list.push_back(*std::forward<V>(value));
    } else if (!detail::PlainNull(value)) {
        list.push_back(std::forward<V>(value));
    }
}
template <class T, std::ranges::range R>
void AddRange(std::vector<T>& list, const R& other) {
    list.insert(list.end(), std::ranges::begin(other), std::ranges::end(other));
}

// The first element of each key, in order.
template <std::ranges::range R, class S>
std::vector<std::ranges::range_value_t<R>> DistinctBy(const R& list, S selector) {
    using Key = std::remove_cvref_t<std::invoke_result_t<S&, std::ranges::range_reference_t<const R>>>;
    std::unordered_set<Key> seen;
    std::vector<std::ranges::range_value_t<R>> result;
    for (const auto& e : list)
        if (seen.insert(selector(e)).second) result.push_back(e);
    return result;
}

// Fills every slot with value; Populate(array) gives every slot a new object of its own.
template <std::ranges::range R, class V>
void Populate(R& array, const V& value) {
    std::ranges::fill(array, value);
}
template <std::ranges::range R>
void Populate(R& array) {
    using E = std::ranges::range_value_t<R>;
    for (auto& slot : array) {
        if constexpr (requires { typename E::element_type; }) {
            slot = std::make_shared<typename E::element_type>();
        } else {
            slot = plat::New<typename detail::RefTarget<E>::type>();
        }
    }
}

// Appends to the list or set kept under a key, making it on first use.
template <class M, class K, class V>
void AddUnder(M& dict, const K& key, V&& value) {
    auto& bucket = dict[key];
    if constexpr (requires { bucket.push_back(std::forward<V>(value)); }) {
        bucket.push_back(std::forward<V>(value));
    } else {
        bucket.insert(std::forward<V>(value));
    }
}
template <class M, class K>
typename M::mapped_type GetValueOrDefault(const M& dict, const K& key, typename M::mapped_type defaultValue = {}) {
    auto found = dict.find(key);
    return found == dict.end() ? defaultValue : found->second;
}

}  // namespace kestrel::util
