// Sources of chance: the process-wide generator, the injectable randomizer, and weighted picks.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace kestrel::util {

// A small deterministic generator. The host seeds the global one, so that a seeded run repeats itself.
class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}
    void Seed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t Next();
    // A float in [0, 1], both ends included.
    float Value();
    // An integer in [min, max): min included, max excluded; min when max <= min.
    int Range(int min, int max);
    // A float in [min, max], both ends included.
    float Range(float min, float max);

  private:
    std::uint64_t state_;
};

// The generator of everything that does not decide a game: menus, the map, rewards, effects and other looks. Its
// draws may come at moments that the network or the frame rate decide.
RandomSource& GlobalRandom();

// The generator of a level's game play: rolls, spawns, targets, damage spreads, loot and the auto player's choices.
// Nothing cosmetic and nothing outside the level draws from it, so that one seed plays one game.
RandomSource& PlayRandom();

// The seed of this run, which the host sets once at start-up; it also forgets which levels were started.
void SetRunSeed(std::uint64_t seed);
std::uint64_t RunSeed();
// Seeds the play generator for a start of the level or stage named by the key: from the run's seed, the key and
// how often this run has started that key before, so that a run repeats itself while a retry deals afresh.
void SeedPlay(std::string_view key);

class IRandomizer {
  public:
    virtual ~IRandomizer() = default;
    // False without drawing for a probability of 0 or less; otherwise a draw in [0, 1] at or below it.
    virtual bool Hit(float probability) = 0;
    virtual float Value() = 0;
    virtual int Range(int min, int max) = 0;
    virtual float Range(float min, float max) = 0;

    // The element at a drawn index; throws std::out_of_range for an empty list.
    template <std::ranges::sized_range R>
    decltype(auto) SelectFrom(const R& items) {
        int index = Range(0, static_cast<int>(std::ranges::size(items)));
        if (index < 0 || index >= static_cast<int>(std::ranges::size(items)))
            throw std::out_of_range("nothing to select from");
        return *std::ranges::next(std::ranges::begin(items), index);
    }
};

// Draws from the global generator.
class Randomizer : public plat::Object, public IRandomizer {
  public:
    bool Hit(float probability) override;
    float Value() override;
    int Range(int min, int max) override;
    float Range(float min, float max) override;

  protected:
    virtual RandomSource& Source() const;
};

// Draws from the play generator; a level binds it in place of the global one.
class PlayRandomizer : public Randomizer {
  protected:
    RandomSource& Source() const override;
};

class IWeightedValue {
  public:
    virtual ~IWeightedValue() = default;
    // 0 while excluded.
    virtual float Weight() const = 0;
    virtual bool Excluded() const = 0;
    virtual void SetExcluded(bool excluded) = 0;
};

// WeightedValue<> is the plain weighted record, WeightedValue<T> the one that carries the thing to be chosen.
template <class... T>
class WeightedValue;

template <>
class WeightedValue<> : public IWeightedValue {
  public:
    WeightedValue() = default;
    explicit WeightedValue(float weight) : weight(weight) {}
    // A copy is never excluded, whatever the mark of its original.
    WeightedValue(const WeightedValue& other) : weight(other.weight) {}
    WeightedValue& operator=(const WeightedValue& other) {
        weight = other.weight;
        return *this;
    }

    float Weight() const final { return excluded_ ? 0.0f : weight; }
    bool Excluded() const final { return excluded_; }
    void SetExcluded(bool excluded) final { excluded_ = excluded; }

    float weight = 0;

  private:
    bool excluded_ = false;
};

template <class T>
class WeightedValue<T> : public WeightedValue<> {
  public:
    WeightedValue() = default;
    WeightedValue(float weight, T data) : WeightedValue<>(weight), data(std::move(data)) {}
    const T& Data() const { return data; }

    T data{};
};

namespace detail {
template <class E>
IWeightedValue& AsWeighted(E& element) {
    if constexpr (std::is_base_of_v<IWeightedValue, std::remove_cv_t<E>>) {
        return const_cast<std::remove_cv_t<E>&>(element);
    } else {
        return const_cast<IWeightedValue&>(static_cast<const IWeightedValue&>(*element));
    }
}
}  // namespace detail

// The sum of the items' weights; excluded items count 0.
template <std::ranges::range R>
float TotalWeight(const R& items) {
    float total = 0;
    for (auto& item : items) total += detail::AsWeighted(item).Weight();
    return total;
}

// Weighted picks over a list of weighted items: values, or pointers and handles to them. The exclusion list names
// items to leave out of one pick; null entries are skipped. A total below 0 asks the pick to sum the weights.
class IRandomWeighted {
  public:
    using Excluded = std::span<IWeightedValue* const>;

    virtual ~IRandomWeighted() = default;
    // A draw in [0, total], both ends included.
    virtual float Draw(float total) = 0;

    // The plain walk with the total as given; throws std::out_of_range when the draw passes every item.
    template <std::ranges::random_access_range R>
    auto& Random(const R& items, float totalWeight) {
        return items[Walk(items, totalWeight, false)];
    }
    template <std::ranges::random_access_range R>
    auto& Random(const R& items, float totalWeight, Excluded excluded) {
        return items[Pick(items, totalWeight, excluded)];
    }
    template <std::ranges::random_access_range R>
    auto& Random(const R& items, Excluded excluded) {
        return items[Pick(items, TotalWeight(items), excluded, true)];
    }
    // The first position of the picked item in the list.
    template <std::ranges::random_access_range R>
    int RandomIndex(const R& items, float totalWeight, Excluded excluded) {
        return FirstIndexOf(items, Pick(items, totalWeight, excluded));
    }
    template <std::ranges::random_access_range R>
    int RandomIndex(const R& items, Excluded excluded) {
        return FirstIndexOf(items, Pick(items, TotalWeight(items), excluded, true));
    }

  private:
    template <class R>
    int Pick(const R& items, float totalWeight, Excluded excluded, bool summed = false) {
        if (totalWeight < 0) {
            totalWeight = TotalWeight(items);
            summed = true;
        }
        for (IWeightedValue* entry : excluded)
            if (entry) {
                totalWeight -= entry->Weight();
                entry->SetExcluded(true);
            }
        struct Unmark {
            Excluded excluded;
            ~Unmark() {
                for (IWeightedValue* entry : excluded)
                    if (entry) entry->SetExcluded(false);
            }
        } unmark{excluded};
        return Walk(items, totalWeight, summed);
    }

    // With a total that the pick summed itself, a draw left over by float residue goes to the last item of
    // positive weight, which is where a draw equal to the total belongs.
    template <class R>
    int Walk(const R& items, float totalWeight, bool summed) {
        float r = Draw(totalWeight);
        int count = static_cast<int>(std::ranges::size(items));
        for (int i = 0; i < count; ++i) {
            float w = detail::AsWeighted(items[i]).Weight();
            if (r <= w) return i;
            r -= w;
        }
        if (summed)
            for (int i = count - 1; i >= 0; --i)
                if (detail::AsWeighted(items[i]).Weight() > 0) return i;
        throw std::out_of_range("WeightedRandom value not within total weight");
    }

    template <class R>
    static int FirstIndexOf(const R& items, int picked) {
        if constexpr (std::equality_comparable<std::ranges::range_value_t<R>>) {
            for (int i = 0; i < picked; ++i)
                if (items[i] == items[picked]) return i;
        }
        return picked;
    }
};

class RandomWeighted : public plat::Object, public IRandomWeighted {
  public:
    float Draw(float total) override { return GlobalRandom().Range(0.0f, total); }
};

}  // namespace kestrel::util
