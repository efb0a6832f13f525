// The serialisable list of per-level records that data assets hold (the levels of a skill, the rewards of a
// calendar). A stored list type is an alias of RListWrapper<Record>; content writes it as a plain list.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/codec.h"

namespace kestrel::util {

template <class T>
struct RListWrapper {
    std::vector<T> list;

    RListWrapper() = default;
    // Takes the list over.
    RListWrapper(std::vector<T> records) : list(std::move(records)) {}

    int Count() const { return static_cast<int>(list.size()); }
    // Indices are not clamped: outside [0, Count) throws std::out_of_range.
    const T& operator[](int index) const { return list.at(Checked(index)); }
    T& operator[](int index) { return list.at(Checked(index)); }
    // The first match, or the default value.
    T Find(const std::function<bool(const T&)>& match) const {
        for (const T& record : list)
            if (match(record)) return record;
        return T{};
    }
    // A fresh list of the records viewed as I: for records held by pointer, a cast that throws std::bad_cast when
    // a record is not an I (a null record stays null).
    template <class I>
    std::vector<I> GetAs() const {
        std::vector<I> viewed;
        viewed.reserve(list.size());
        for (const T& record : list) {
            if constexpr (requires { std::dynamic_pointer_cast<typename I::element_type>(record); }) {
                auto cast = std::dynamic_pointer_cast<typename I::element_type>(record);
                if (record && !cast) throw std::bad_cast();
                viewed.push_back(std::move(cast));
            } else {
                viewed.push_back(static_cast<I>(record));
            }
        }
        return viewed;
    }

    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
    operator std::vector<T>&() { return list; }
    operator const std::vector<T>&() const { return list; }

  private:
    static std::size_t Checked(int index) {
        if (index < 0) throw std::out_of_range("negative index");
        return static_cast<std::size_t>(index);
    }
};

}  // namespace kestrel::util

namespace plat {
// Read from a plain list, or from a map with the one field "list"; written as a plain list.
template <class T>
struct Codec<kestrel::util::RListWrapper<T>> {
    static std::string Name() { return "a list"; }
    static void Read(const Doc& doc, kestrel::util::RListWrapper<T>& value, ReadContext& context) {
        if (doc.IsMap()) {
            const Doc* inner = doc.Find("list");
            if (!inner) throw DocError(doc.Place(), "a list wrapper needs the field \"list\"");
            Codec<std::vector<T>>::Read(*inner, value.list, context);
            return;
        }
        Codec<std::vector<T>>::Read(doc, value.list, context);
    }
    static void Write(Doc& doc, const kestrel::util::RListWrapper<T>& value, WriteContext& context) {
        Codec<std::vector<T>>::Write(doc, value.list, context);
    }
    static void Copy(kestrel::util::RListWrapper<T>& to, const kestrel::util::RListWrapper<T>& from,
                     CloneContext& context) {
        Codec<std::vector<T>>::Copy(to.list, from.list, context);
    }
};
}  // namespace plat
