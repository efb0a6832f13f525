// Collection queries and aggregates: seeded shuffles, extremes, per-key sums and a grid kept in a flat array.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "framework/util/list_ext.h"

namespace kestrel::util {

// Knuth's subtractive generator. A seeded one gives the same draws on every device and run, which the tournament
// level order depends on.
class SubtractiveRandom {
  public:
    explicit SubtractiveRandom(int seed);
    // A fraction in [0, 1).
    double Sample();
    // An integer in [0, n).
    int Next(int n) { return static_cast<int>(Sample() * n); }

  private:
    std::array<int, 56> table_{};
    int next_ = 0;
    int nextPrevious_ = 21;
};

namespace Collections {

namespace detail {
inline SubtractiveRandom MakeGenerator(std::optional<int> seed) {
    return SubtractiveRandom(seed ? *seed : static_cast<int>(GlobalRandom().Next() & 0x7FFFFFFF));
}
}  // namespace detail

// Fisher-Yates from the end, with a generator made for this call.
template <std::ranges::random_access_range R>
void Shuffle(R&& list, std::optional<int> seed = std::nullopt) {
    SubtractiveRandom random = detail::MakeGenerator(seed);
    int n = static_cast<int>(std::ranges::size(list));
    while (n > 1) {
        int k = random.Next(n);
        --n;
        std::ranges::swap(list[k], list[n]);
    }
}

// Fisher-Yates from the end, with a generator made for this call and seeded from the given source.
template <std::ranges::random_access_range R>
void Shuffle(R&& list, RandomSource& source) {
    Shuffle(list, static_cast<int>(source.Next() & 0x7FFFFFFF));
}

// A random element, or the default without drawing for a missing or empty list.
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> RandomOrDefault(const R* list, std::optional<int> seed = std::nullopt) {
    if (!list || std::ranges::empty(*list)) return {};
    SubtractiveRandom random = detail::MakeGenerator(seed);
    return (*list)[random.Next(static_cast<int>(std::ranges::size(*list)))];
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> RandomOrDefault(const R& list, std::optional<int> seed = std::nullopt) {
    return RandomOrDefault(&list, seed);
}
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> RandomOrDefault(const R& list, SubtractiveRandom& random) {
    if (std::ranges::empty(list)) return {};
    return list[random.Next(static_cast<int>(std::ranges::size(list)))];
}

namespace detail {
// The first element whose key beats every earlier one; throws std::logic_error for an empty collection.
template <class R, class F, class Better>
auto FindBest(const R& collection, F converter, Better better) {
    auto it = std::ranges::begin(collection);
    if (it == std::ranges::end(collection)) throw std::logic_error("Collection was empty!");
    auto best = it;
    auto bestValue = converter(*it);
    for (++it; it != std::ranges::end(collection); ++it) {
        auto value = converter(*it);
        if (better(value, bestValue)) {
            best = it;
            bestValue = std::move(value);
        }
    }
    return std::pair{best, bestValue};
}
}  // namespace detail

template <std::ranges::forward_range R, class F>
decltype(auto) FindMax(const R& collection, F converter) {
    return *detail::FindBest(collection, converter, std::greater<>()).first;
}
template <std::ranges::forward_range R, class F>
auto FindMaxValue(const R& collection, F converter) {
    return detail::FindBest(collection, converter, std::greater<>()).second;
}
template <std::ranges::forward_range R, class F>
decltype(auto) FindMin(const R& collection, F converter) {
    return *detail::FindBest(collection, converter, std::less<>()).first;
}
template <std::ranges::forward_range R, class F>
auto FindMinValue(const R& collection, F converter) {
    return detail::FindBest(collection, converter, std::less<>()).second;
}

// Same count and every element of a found in b; elements are not matched one to one.
template <std::ranges::sized_range A, std::ranges::sized_range B>
bool HaveSameElements(const A& a, const B& b) {
    return std::ranges::size(a) == std::ranges::size(b) && ContainsAll(b, a);
}

template <class T>
std::vector<T> AsList(T t) {
    return {std::move(t)};
}
// One shared empty list per element type.
template <class C>
const std::vector<C>& Empty() {
    static const std::vector<C> empty;
    return empty;
}
template <class T>
std::vector<T> Merge(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> merged(list1);
    merged.insert(merged.end(), list2.begin(), list2.end());
    return merged;
}
template <class T>
std::vector<T> Merge(const T& obj, const std::vector<T>& objs) {
    std::vector<T> merged{obj};
    merged.insert(merged.end(), objs.begin(), objs.end());
    return merged;
}

}  // namespace Collections

namespace Sum {
// For every key in any of the dictionaries, the sum of its values.
template <class M, class... Ms>
M Dictionary(const M& first, const Ms&... rest) {
    M result;
    for (const M* dict : {&first, &rest...})
        for (const auto& [key, value] : *dict) result[key] += value;
    return result;
}
template <class... Ms>
auto Values(const Ms&... dicts) {
    using V = std::common_type_t<typename Ms::mapped_type...>;
    V total{};
    ((std::ranges::for_each(dicts, [&](const auto& entry) { total += entry.second; })), ...);
    return total;
}
}  // namespace Sum

namespace Multiply {
// For every key of a multiplier that dict holds, the sum of dict[k] times each multiplier's value.
template <class M, class... Ms>
M Dictionary(const M& dict, const Ms&... multipliers) {
    M result;
    for (const M* multiplier : {&multipliers...})
        for (const auto& [key, m] : *multiplier) {
            auto found = dict.find(key);
            if (found == dict.end()) continue;
            result[key] += found->second * m;
        }
    return result;
}
}  // namespace Multiply

// A grid width columns wide kept row after row in a flat vector; the cell (x, y) is element x + width * y.
namespace MatrixUtil {

constexpr int GetArrayIndex(int width, int x, int y) {
    return x + width * y;
}

template <class E>
bool IsWithin(const std::vector<E>& array, int width, int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < static_cast<int>(array.size()) / width;
}

namespace detail {
constexpr int Adjust(int v, int min, int max) {
    return v < min ? max - 1 : v >= max ? min : v;
}

template <class E, class F>
std::vector<E> Expanded(const std::vector<E>& source, int width, std::size_t size, int newWidth, F&& creator) {
    std::vector<E> result(size);
    for (std::size_t i = 0; i < size; ++i) {
        int x = static_cast<int>(i) % newWidth, y = static_cast<int>(i) / newWidth;
        if (IsWithin(source, width, x, y)) {
            result[i] = source[static_cast<std::size_t>(GetArrayIndex(width, x, y))];
        } else if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<F>>) {
            if (creator) result[i] = creator();
        }
    }
    return result;
}
}  // namespace detail

// Shifts the region from (minX, minY) to the far corner by delta, wrapping inside the region.
template <class E>
void Move(std::vector<E>& array, int width, int minX, int minY, std::array<int, 2> delta) {
    int height = static_cast<int>(array.size()) / width;
    if (minX < 0 || minY < 0) throw std::out_of_range("the region starts outside the grid");
    std::unordered_map<int, E> moved;
    if (minY < height) {
        int dx = delta[0] % width, dy = delta[1] % height;
        for (int y = minY; y < height; ++y)
            for (int x = minX; x < width; ++x) {
                int tx = detail::Adjust(x + dx, minX, width), ty = detail::Adjust(y + dy, minY, height);
                moved[GetArrayIndex(width, tx, ty)] = array[static_cast<std::size_t>(GetArrayIndex(width, x, y))];
            }
    }
    for (auto& [index, value] : moved) array[static_cast<std::size_t>(index)] = std::move(value);
}

template <class E>
std::vector<E> AddColumn(const std::vector<E>& array, int width, int at, std::function<E()> creator = {}) {
    if (at < 0 || at > width) throw std::out_of_range("column outside the grid");
    std::vector<E> result = detail::Expanded(array, width, array.size() + array.size() / width, width + 1, creator);
    Move(result, width + 1, at, 0, {1, 0});
    return result;
}
template <class E>
std::vector<E> AddRow(const std::vector<E>& array, int width, int at, std::function<E()> creator = {}) {
    int height = static_cast<int>(array.size()) / width;
    if (at < 0 || at > height) throw std::out_of_range("row outside the grid");
    std::vector<E> result = detail::Expanded(array, width, array.size() + width, width, creator);
    Move(result, width, 0, at, {0, 1});
    return result;
}
template <class E>
std::vector<E> RemoveColumn(const std::vector<E>& array, int width, int column) {
    if (column < 0 || column >= width) throw std::out_of_range("column outside the grid");
    std::vector<E> result;
    result.reserve(array.size() - array.size() / width);
    for (std::size_t i = 0; i < array.size(); ++i)
        if (static_cast<int>(i) % width != column) result.push_back(array[i]);
    return result;
}
template <class E>
std::vector<E> RemoveRow(const std::vector<E>& array, int width, int row) {
    if (row < 0 || row >= static_cast<int>(array.size()) / width) throw std::out_of_range("row outside the grid");
    std::vector<E> result;
    result.reserve(array.size() - width);
    for (std::size_t i = 0; i < array.size(); ++i)
        if (static_cast<int>(i) / width != row) result.push_back(array[i]);
    return result;
}

}  // namespace MatrixUtil

}  // namespace kestrel::util
