// A map that keeps its entries in insertion order, as stored records list them: the first entry that matches a
// search is the first one added, and a document writes the entries back in the order they were read or added.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/codec.h"

namespace plat {

template <class K, class V>
class OrderedMap {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (auto& entry : entries) (*this)[entry.first] = entry.second;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }
    // The value of the key, appended with a default value when the key is new.
    V& operator[](const K& key) {
        auto found = find(key);
        if (found != end()) return found->second;
        return entries_.emplace_back(key, V{}).second;
    }
    const V* Get(const K& key) const {
        auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    // Appends the key when it is new; the flag tells whether it was.
    std::pair<iterator, bool> try_emplace(const K& key) {
        auto found = find(key);
        if (found != end()) return {found, false};
        entries_.emplace_back(key, V{});
        return {std::prev(entries_.end()), true};
    }
    // Removes the key; the others keep their order.
    std::size_t erase(const K& key) {
        auto found = find(key);
        if (found == end()) return 0;
        entries_.erase(found);
        return 1;
    }
    iterator erase(const_iterator at) { return entries_.erase(at); }

    bool operator==(const OrderedMap&) const = default;

  private:
    std::vector<value_type> entries_;
};

// Written and read like the other maps ({"3": 1}), in insertion order.
template <class K, class T>
    requires detail::IsMapKey<K>
struct Codec<OrderedMap<K, T>> : detail::MapCodec<OrderedMap<K, T>, false> {};

}  // namespace plat
