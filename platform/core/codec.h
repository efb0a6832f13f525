// Codecs: how each C++ value type is read from a document, written to one and copied into a clone.
//
// Codec<T> is specialised per type family below; a registered record (PLAT_RECORD) or Object is read field by field.
// Other areas add specialisations for their own value types next to those types.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/doc.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"

namespace plat {

// Reading: where errors go and how references to other objects and assets are resolved.
struct ReadContext {
    // Unknown fields are errors in authored content, skipped in stored records.
    bool strict = true;
    // Resolves a reference written in a document to an object (a scene path, an asset path); null when unknown.
    std::function<Ref<Object>(const Doc& doc, const std::type_info& wanted)> resolveObject;
};

struct WriteContext {
    // How a reference to an object is written; null writes null.
    std::function<Doc(const Ref<Object>& object)> writeObject;
};

// Cloning: references to objects inside the cloned tree point at their copies.
struct CloneContext {
    std::unordered_map<const void*, Ref<Object>> remap;
    Ref<Object> Map(const Ref<Object>& original) const {
        auto found = remap.find(original.Identity());
        return found == remap.end() ? original : found->second;
    }
};

// Reads a registered type's fields from a map document into an instance.
void ReadFields(const TypeInfo& type, const Doc& doc, void* self, ReadContext& context);
void WriteFields(const TypeInfo& type, Doc& doc, const void* self, WriteContext& context);
void CopyFields(const TypeInfo& type, void* to, const void* from, CloneContext& context);
const TypeInfo& RequireType(const std::type_info& type);

// Any other class: a registered record, read and written field by field.
template <class T, class = void>
struct Codec {
    static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>, "no codec for this type");
    static std::string Name() { return ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, T& value, ReadContext& context) {
        ReadFields(RequireType(typeid(T)), doc, &value, context);
    }
    static void Write(Doc& doc, const T& value, WriteContext& context) {
        WriteFields(RequireType(typeid(T)), doc, &value, context);
    }
    static void Copy(T& to, const T& from, CloneContext& context) {
        if constexpr (std::is_copy_assignable_v<T>) {
            to = from;
        }
        CopyFields(RequireType(typeid(T)), &to, &from, context);
    }
};

// Whole numbers, checked against the target's range.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Name() { return "an integer"; }
    static void Read(const Doc& doc, T& value, ReadContext&) {
        std::int64_t raw = doc.AsInt();
        if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (raw > 0 && static_cast<std::uint64_t>(raw) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            throw DocError(doc.Place(), "the number is out of range");
        value = static_cast<T>(raw);
    }
    static void Write(Doc& doc, const T& value, WriteContext&) { doc = Doc(static_cast<std::int64_t>(value)); }
    static void Copy(T& to, const T& from, CloneContext&) { to = from; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Name() { return "a number"; }
    static void Read(const Doc& doc, T& value, ReadContext&) { value = static_cast<T>(doc.AsFloat()); }
    static void Write(Doc& doc, const T& value, WriteContext&) { doc = Doc(static_cast<double>(value)); }
    static void Copy(T& to, const T& from, CloneContext&) { to = from; }
};

template <>
struct Codec<bool> {
    static std::string Name() { return "a boolean"; }
    static void Read(const Doc& doc, bool& value, ReadContext&) { value = doc.AsBool(); }
    static void Write(Doc& doc, const bool& value, WriteContext&) { doc = Doc(value); }
    static void Copy(bool& to, const bool& from, CloneContext&) { to = from; }
};

template <>
struct Codec<std::string> {
    static std::string Name() { return "a text"; }
    static void Read(const Doc& doc, std::string& value, ReadContext&) { value = doc.AsString(); }
    static void Write(Doc& doc, const std::string& value, WriteContext&) { doc = Doc(value); }
    static void Copy(std::string& to, const std::string& from, CloneContext&) { to = from; }
};

// Enums are written by name when the enum registered its names (PLAT_ENUM), else as integers.
const std::vector<std::pair<std::string, std::int64_t>>* EnumNames(std::type_index type);
void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, std::int64_t>> names);

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Name() { return "one of the names of " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, T& value, ReadContext&) {
        auto* names = EnumNames(typeid(T));
        if (doc.IsString() && names) {
            for (auto& [name, number] : *names)
                if (name == doc.AsString()) {
                    value = static_cast<T>(number);
                    return;
                }
            throw DocError(doc.Place(), fmt::format("\"{}\" is not {}", doc.AsString(), Name()));
        }
        value = static_cast<T>(doc.AsInt());
    }
    static void Write(Doc& doc, const T& value, WriteContext&) {
        if (auto* names = EnumNames(typeid(T)))
            for (auto& [name, number] : *names)
                if (number == static_cast<std::int64_t>(value)) {
                    doc = Doc(name);
                    return;
                }
        doc = Doc(static_cast<std::int64_t>(value));
    }
    static void Copy(T& to, const T& from, CloneContext&) { to = from; }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "a list"; }
    static void Read(const Doc& doc, std::vector<T>& value, ReadContext& context) {
        value.clear();
        if (doc.IsNull()) return;
        for (const Doc& item : doc.AsList()) Codec<T>::Read(item, value.emplace_back(), context);
    }
    static void Write(Doc& doc, const std::vector<T>& value, WriteContext& context) {
        doc = Doc::MakeList();
        for (const T& item : value) {
            Doc written;
            Codec<T>::Write(written, item, context);
            doc.Push(std::move(written));
        }
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, CloneContext& context) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) Codec<T>::Copy(to[i], from[i], context);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static std::string Name() { return Codec<T>::Name() + " or null"; }
    static void Read(const Doc& doc, std::optional<T>& value, ReadContext& context) {
        if (doc.IsNull()) {
            value.reset();
            return;
        }
        Codec<T>::Read(doc, value.emplace(), context);
    }
    static void Write(Doc& doc, const std::optional<T>& value, WriteContext& context) {
        if (value) {
            Codec<T>::Write(doc, *value, context);
        } else {
            doc = Doc();
        }
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, CloneContext& context) {
        if (!from) {
            to.reset();
            return;
        }
        Codec<T>::Copy(to.emplace(), *from, context);
    }
};

// A map keyed by text, written as a document map in key order.
template <class T>
struct Codec<std::map<std::string, T>> {
    static std::string Name() { return "a map"; }
    static void Read(const Doc& doc, std::map<std::string, T>& value, ReadContext& context) {
        value.clear();
        if (doc.IsNull()) return;
        for (auto& [key, item] : doc.AsMap()) Codec<T>::Read(item, value[key], context);
    }
    static void Write(Doc& doc, const std::map<std::string, T>& value, WriteContext& context) {
        doc = Doc::MakeMap();
        for (auto& [key, item] : value) {
            Doc written;
            Codec<T>::Write(written, item, context);
            doc.Set(key, std::move(written));
        }
    }
    static void Copy(std::map<std::string, T>& to, const std::map<std::string, T>& from, CloneContext& context) {
        to.clear();
        for (auto& [key, item] : from) Codec<T>::Copy(to[key], item, context);
    }
};

// A reference to an object: resolved by the reader's context, remapped inside clones.
template <class T>
struct Codec<Ref<T>> {
    static std::string Name() { return "a reference to " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, Ref<T>& value, ReadContext& context) {
        value.Reset();
        if (doc.IsNull()) return;
        if (!context.resolveObject) throw DocError(doc.Place(), "references cannot be read here");
        Ref<Object> found = context.resolveObject(doc, typeid(T));
        if (!found) throw DocError(doc.Place(), fmt::format("nothing found for {}", Name()));
        value = Cast<T>(found);
        if (!value) throw DocError(doc.Place(), fmt::format("the object found is not {}", Name()));
    }
    static void Write(Doc& doc, const Ref<T>& value, WriteContext& context) {
        doc = value && context.writeObject ? context.writeObject(Ref<Object>(value)) : Doc();
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, CloneContext& context) {
        if (from.IsEmpty()) {
            to.Reset();
            return;
        }
        to = Cast<T>(context.Map(Ref<Object>(from)));
    }
};

template <class T>
const ValueCodec& CodecOf() {
    static const ValueCodec codec{
        &typeid(T),
        [] { return Codec<T>::Name(); },
        [](const Doc& doc, void* value, ReadContext& context) {
            Codec<T>::Read(doc, *static_cast<T*>(value), context);
        },
        [](Doc& doc, const void* value, WriteContext& context) {
            Codec<T>::Write(doc, *static_cast<const T*>(value), context);
        },
        [](void* to, const void* from, CloneContext& context) {
            Codec<T>::Copy(*static_cast<T*>(to), *static_cast<const T*>(from), context);
        },
    };
    return codec;
}

}  // namespace plat

// Registers the names of an enum's values, so that documents may use them: PLAT_ENUM(FaceType, Sword, Shield).
#define PLAT_ENUM_NAME_(E, value) {#value, static_cast<std::int64_t>(E::value)},
#define PLAT_ENUM(E, ...)                                                                       \
    [[maybe_unused]] static const bool PLAT_CAT(platEnum_, __LINE__) = [] {                     \
        ::plat::RegisterEnumNames(typeid(E), {PLAT_FOR_EACH(PLAT_ENUM_NAME_, E, __VA_ARGS__)}); \
        return true;                                                                            \
    }()
