// Codecs: how each C++ value type is read from a document, written to one and copied into a clone.
//
// Codec<T> is specialised per type family below; a registered record (PLAT_RECORD) or Object is read field by field.
// Other areas add specialisations for their own value types next to those types.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/color.h"
#include "platform/core/date_time.h"
#include "platform/core/doc.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"

namespace plat {

// Reading: where errors go and how references to other objects and assets are resolved.
struct ReadContext {
    // Unknown fields are errors in authored content, skipped in stored records.
    bool strict = true;
    // Stored records: a null for a number, boolean, enum, date or vector leaves the field as it was.
    bool nullKeepsValue = false;
    // Resolves a reference written in a document to an object (a scene path, an asset path); null when unknown.
    std::function<Ref<Object>(const Doc& doc, const std::type_info& wanted)> resolveObject;
    // Tried before resolveObject: the objects that a reference may mean, a scene object and then its components
    // (its transform first), of which the first that is of the wanted type is taken. A reference that the transform
    // and another component would both answer (a plain component reference to an object with more than its
    // transform) is an error: taking the transform would leave code that casts it to what it needs with nothing.
    std::function<std::vector<Ref<Object>>(const Doc& doc)> resolveCandidates;
    // When set, references are only checked, not resolved: the call throws DocError when nothing answers the
    // reference, and the field stays empty. Content checking uses it before any object exists.
    std::function<void(const Doc& doc, const std::type_info& wanted)> checkReference;
    // Finds the shared slot of an asset path; throws DocError when there is no such asset.
    std::function<std::shared_ptr<AssetSlot>(const Doc& doc, const std::type_info& wanted)> resolveAsset;
    // When set, every resource handle read is looked up at once: the call throws DocError when the handle's path
    // (in the named bundle, or in the packaged content when `bundle` is empty) holds no asset of the kind it loads,
    // a template when `asset` is null. Handles are otherwise resolved only when loaded, in play; content checking
    // sets it.
    std::function<void(const Doc& doc, const std::string& path, const std::string& bundle, const std::type_info* asset)>
        checkHandle;
};

struct WriteContext {
    // How a reference to an object is written; null writes null.
    std::function<Doc(const Ref<Object>& object)> writeObject;
    // The path of a shared record when it is an asset, else null (the record is then written in place).
    std::function<Doc(const std::shared_ptr<const void>& record)> writeAsset;
};

// True when a null in the document should leave a value-type field untouched.
inline bool KeepOnNull(const Doc& doc, const ReadContext& context) {
    return doc.IsNull() && context.nullKeepsValue;
}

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
// What is wrong with a reference by path that the named object's transform answers as well as another of its
// components: the transform would be taken.
std::string TransformReferenceMessage(const Doc& reference, const std::string& wanted);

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
    static void Read(const Doc& doc, T& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        std::int64_t raw = 0;
        if (sizeof(T) == 8 && doc.IsString()) {
            // Records store 64-bit numbers beyond a double's exact range as decimal text.
            const std::string& text = doc.AsString();
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
            if (error != std::errc() || end != text.data() + text.size() || text.empty())
                throw DocError(doc.Place(), fmt::format("\"{}\" is not {}", text, Name()));
        } else {
            raw = doc.AsInt();
        }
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
    static void Read(const Doc& doc, T& value, ReadContext& context) {
        if (!KeepOnNull(doc, context)) value = static_cast<T>(doc.AsFloat());
    }
    static void Write(Doc& doc, const T& value, WriteContext&) { doc = Doc(static_cast<double>(value)); }
    static void Copy(T& to, const T& from, CloneContext&) { to = from; }
};

template <>
struct Codec<bool> {
    static std::string Name() { return "a boolean"; }
    static void Read(const Doc& doc, bool& value, ReadContext& context) {
        if (!KeepOnNull(doc, context)) value = doc.AsBool();
    }
    static void Write(Doc& doc, const bool& value, WriteContext&) { doc = Doc(value); }
    static void Copy(bool& to, const bool& from, CloneContext&) { to = from; }
};

template <>
struct Codec<std::string> {
    static std::string Name() { return "a text"; }
    static void Read(const Doc& doc, std::string& value, ReadContext& context) {
        // A stored record writes an absent text as null.
        if (doc.IsNull() && context.nullKeepsValue) {
            value.clear();
            return;
        }
        value = doc.AsString();
    }
    static void Write(Doc& doc, const std::string& value, WriteContext&) { doc = Doc(value); }
    static void Copy(std::string& to, const std::string& from, CloneContext&) { to = from; }
};

// A document kept whole as it was read, for a field whose shape only its user knows (a value wrapped by the wire).
template <>
struct Codec<Doc> {
    static std::string Name() { return "a document"; }
    static void Read(const Doc& doc, Doc& value, ReadContext&) { value = doc; }
    static void Write(Doc& doc, const Doc& value, WriteContext&) { doc = value; }
    static void Copy(Doc& to, const Doc& from, CloneContext&) { to = from; }
};

// Enums are written by name when the enum registered its names (PLAT_ENUM), else as integers.
const std::vector<std::pair<std::string, std::int64_t>>* EnumNames(std::type_index type);
void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, std::int64_t>> names);

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Name() { return "one of the names of " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, T& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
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
        for (const Doc& item : doc.AsList()) {
            if constexpr (std::is_same_v<T, bool>) {
                // A list of flags packs its bits, so each one is read into a plain bool first.
                bool flag = false;
                Codec<bool>::Read(item, flag, context);
                value.push_back(flag);
            } else {
                Codec<T>::Read(item, value.emplace_back(), context);
            }
        }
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
        if constexpr (std::is_same_v<T, bool>) {
            to = from;
        } else {
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) Codec<T>::Copy(to[i], from[i], context);
        }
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

// A reference to an object: resolved by the reader's context, remapped inside clones.
template <class T>
struct Codec<Ref<T>> {
    static std::string Name() { return "a reference to " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, Ref<T>& value, ReadContext& context) {
        value.Reset();
        if (doc.IsNull()) return;
        if (context.checkReference) {
            context.checkReference(doc, typeid(T));
            return;
        }
        if (context.resolveCandidates) {
            const std::vector<Ref<Object>> candidates = context.resolveCandidates(doc);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                value = Cast<T>(candidates[i]);
                if (!value) continue;
                if (i == 1)
                    for (std::size_t other = 2; other < candidates.size(); ++other)
                        if (Cast<T>(candidates[other])) {
                            value.Reset();
                            throw DocError(doc.Place(), TransformReferenceMessage(doc, Name()));
                        }
                return;
            }
        }
        if (!context.resolveObject) throw DocError(doc.Place(), fmt::format("nothing found for {}", Name()));
        Ref<Object> found = context.resolveObject(doc, typeid(T));
        if (!found) throw DocError(doc.Place(), fmt::format("nothing found for {}", Name()));
        value = Cast<T>(found);
        if (!value) throw DocError(doc.Place(), fmt::format("the object found is not {}", Name()));
    }
    static void Write(Doc& doc, const Ref<T>& value, WriteContext& context) {
        // Cast, not a conversion: the field may be typed by an interface of its object.
        doc = value && context.writeObject ? context.writeObject(Cast<Object>(value)) : Doc();
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, CloneContext& context) {
        if (from.IsEmpty()) {
            to.Reset();
            return;
        }
        to = Cast<T>(context.Map(Cast<Object>(from)));
    }
};

// A setting held as a plain pointer to an object (a button's target graphic): read, written and remapped as a Ref.
// The pointer is not owned; the object it names lives in the same tree.
template <class T>
struct Codec<T*> {
    static std::string Name() { return Codec<Ref<T>>::Name(); }
    static void Read(const Doc& doc, T*& value, ReadContext& context) {
        Ref<T> ref;
        Codec<Ref<T>>::Read(doc, ref, context);
        value = ref.Peek();
    }
    static void Write(Doc& doc, T* const& value, WriteContext& context) {
        Codec<Ref<T>>::Write(doc, Ref<T>(value), context);
    }
    static void Copy(T*& to, T* const& from, CloneContext& context) {
        Ref<T> mapped;
        Codec<Ref<T>>::Copy(mapped, Ref<T>(from), context);
        to = mapped.Peek();
    }
};

namespace detail {

// Null is no value for a number, a boolean or an enum inside a map.
template <class T>
void RejectNullEntry(const Doc& item) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (item.IsNull()) throw DocError(item.Place(), "expected a value, found null");
    }
}

// Parses a map key written as decimal text; blanks around it are allowed.
template <class K>
K ParseIntKey(const std::string& key, const Doc& item) {
    std::size_t begin = key.find_first_not_of(" \t"), end = key.find_last_not_of(" \t");
    std::int64_t raw = 0;
    bool ok = begin != std::string::npos;
    if (ok) {
        auto [last, error] = std::from_chars(key.data() + begin, key.data() + end + 1, raw);
        ok = error == std::errc() && last == key.data() + end + 1;
    }
    if (!ok || raw < static_cast<std::int64_t>(std::numeric_limits<K>::min()) ||
        (raw > 0 && static_cast<std::uint64_t>(raw) > static_cast<std::uint64_t>(std::numeric_limits<K>::max())))
        throw DocError(item.Place(), fmt::format("the key \"{}\" is not an integer in range", key));
    return static_cast<K>(raw);
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else {
        return key;
    }
}

// Reads and writes the maps keyed by text or by integers; both are document maps with text keys. A map that
// iterates in no fixed order is written sorted by key, so that the output is the same on every run; the others are
// written in their own order.
template <class M, bool kSortOnWrite>
struct MapCodec {
    using K = typename M::key_type;
    using T = typename M::mapped_type;
    static std::string Name() { return "a map"; }
    static void Read(const Doc& doc, M& value, ReadContext& context) {
        value.clear();
        if (doc.IsNull()) return;
        for (auto& [key, item] : doc.AsMap()) {
            RejectNullEntry<T>(item);
            K parsed;
            if constexpr (std::is_integral_v<K>) {
                parsed = ParseIntKey<K>(key, item);
            } else {
                parsed = key;
            }
            auto [slot, added] = value.try_emplace(parsed);
            if (!added) throw DocError(item.Place(), fmt::format("the key \"{}\" is given twice", key));
            Codec<T>::Read(item, slot->second, context);
        }
    }
    static void Write(Doc& doc, const M& value, WriteContext& context) {
        doc = Doc::MakeMap();
        std::vector<const typename M::value_type*> entries;
        for (auto& entry : value) entries.push_back(&entry);
        if constexpr (kSortOnWrite)
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        Doc::Map& map = doc.AsMap();
        map.reserve(entries.size());
        for (auto* entry : entries) {
            Doc written;
            Codec<T>::Write(written, entry->second, context);
            map.emplace_back(KeyText(entry->first), std::move(written));
        }
    }
    static void Copy(M& to, const M& from, CloneContext& context) {
        to.clear();
        for (auto& [key, item] : from) Codec<T>::Copy(to[key], item, context);
    }
};

template <class K>
constexpr bool IsMapKey = std::is_same_v<K, std::string> || (std::is_integral_v<K> && !std::is_same_v<K, bool>);

}  // namespace detail

// Maps keyed by text or by integers ({"3": 1, "10": 2}): a key that is not an integer, a repeated key, and a null
// for a number are errors.
template <class K, class T>
    requires detail::IsMapKey<K>
struct Codec<std::map<K, T>> : detail::MapCodec<std::map<K, T>, false> {};

template <class K, class T>
    requires detail::IsMapKey<K>
struct Codec<std::unordered_map<K, T>> : detail::MapCodec<std::unordered_map<K, T>, true> {};

// A 64-bit integer written as a number while a double holds it exactly, else as decimal text, for readers that
// keep numbers in doubles.
struct WideInt {
    std::int64_t value = 0;
    WideInt() = default;
    WideInt(std::int64_t v) : value(v) {}
    operator std::int64_t() const { return value; }
};

template <>
struct Codec<WideInt> {
    static std::string Name() { return "an integer"; }
    static void Read(const Doc& doc, WideInt& value, ReadContext& context) {
        Codec<std::int64_t>::Read(doc, value.value, context);
    }
    static void Write(Doc& doc, const WideInt& value, WriteContext&) {
        constexpr std::int64_t exact = std::int64_t{1} << 53;
        if (value.value >= -exact && value.value <= exact) {
            doc = Doc(value.value);
        } else {
            doc = Doc(std::to_string(value.value));
        }
    }
    static void Copy(WideInt& to, const WideInt& from, CloneContext&) { to = from; }
};

// Vectors and quaternions are lists of numbers ([x, y, z], quaternions [x, y, z, w]); maps with x, y, z, w also read.
template <class V>
struct VectorCodec {
    static constexpr int size = sizeof(V) / sizeof(float);
    static std::string Name() { return fmt::format("a list of {} numbers", size); }
    static void Read(const Doc& doc, V& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        if (doc.IsMap()) {
            for (auto& [key, item] : doc.AsMap()) {
                int index = 0;
                while (index < size && key != names[index]) ++index;
                if (index == size) throw DocError(item.Place(), fmt::format("\"{}\" is not a component", key));
                value[index] = static_cast<float>(item.AsFloat());
            }
            return;
        }
        const Doc::List& list = doc.AsList();
        if (static_cast<int>(list.size()) != size)
            throw DocError(doc.Place(), fmt::format("expected {}, found {} numbers", Name(), list.size()));
        for (int i = 0; i < size; ++i) value[i] = static_cast<float>(list[i].AsFloat());
    }
    static void Write(Doc& doc, const V& value, WriteContext&) {
        doc = Doc::MakeList();
        for (int i = 0; i < size; ++i) doc.Push(Doc(static_cast<double>(value[i])));
    }
    static void Copy(V& to, const V& from, CloneContext&) { to = from; }
};

template <>
struct Codec<glm::vec2> : VectorCodec<glm::vec2> {};
template <>
struct Codec<glm::vec3> : VectorCodec<glm::vec3> {};
template <>
struct Codec<glm::vec4> : VectorCodec<glm::vec4> {};
template <>
struct Codec<glm::quat> : VectorCodec<glm::quat> {};

// Colours: "#RRGGBB" or "#RRGGBBAA", or a list of 3 or 4 components; written as hex when that loses nothing.
template <>
struct Codec<Color> {
    static std::string Name() { return "a colour (\"#RRGGBB\" or \"#RRGGBBAA\")"; }
    static void Read(const Doc& doc, Color& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        if (doc.IsString()) {
            auto parsed = Color::FromHex(doc.AsString());
            if (!parsed) throw DocError(doc.Place(), fmt::format("\"{}\" is not {}", doc.AsString(), Name()));
            value = *parsed;
            return;
        }
        const Doc::List& list = doc.AsList();
        if (list.size() != 3 && list.size() != 4)
            throw DocError(doc.Place(), fmt::format("expected {}, found {} numbers", Name(), list.size()));
        float* parts[] = {&value.r, &value.g, &value.b, &value.a};
        value.a = 1.0f;
        for (std::size_t i = 0; i < list.size(); ++i) *parts[i] = static_cast<float>(list[i].AsFloat());
    }
    static void Write(Doc& doc, const Color& value, WriteContext&) {
        if (value.IsExactInBytes()) {
            doc = Doc(value.ToHex());
            return;
        }
        doc = Doc::MakeList();
        for (float c : {value.r, value.g, value.b, value.a}) doc.Push(Doc(static_cast<double>(c)));
    }
    static void Copy(Color& to, const Color& from, CloneContext&) { to = from; }
};

// Dates: ISO-8601 text in whole seconds ("2024-03-05T07:08:09Z"); a number reads as ticks.
template <>
struct Codec<DateTime> {
    static std::string Name() { return "a date (\"YYYY-MM-DDTHH:MM:SSZ\")"; }
    static void Read(const Doc& doc, DateTime& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        if (doc.GetKind() == Doc::Kind::Int) {
            value = DateTime{doc.AsInt(), DateTime::Kind::Unspecified};
            return;
        }
        auto parsed = DateTime::ParseIso(doc.AsString());
        if (!parsed) throw DocError(doc.Place(), fmt::format("\"{}\" is not {}", doc.AsString(), Name()));
        value = *parsed;
    }
    static void Write(Doc& doc, const DateTime& value, WriteContext&) { doc = Doc(value.ToIsoText()); }
    static void Copy(DateTime& to, const DateTime& from, CloneContext&) { to = from; }
};

// A handle to an asset by path ("dice/fire_imp"): found through the context, loaded on first use.
template <class T>
struct Codec<Asset<T>> {
    static std::string Name() { return "the path of an asset of type " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, Asset<T>& value, ReadContext& context) {
        value = Asset<T>();
        if (doc.IsNull()) return;
        if (!doc.IsString()) throw DocError(doc.Place(), fmt::format("expected {}", Name()));
        if (!context.resolveAsset) throw DocError(doc.Place(), "assets cannot be read here");
        value = Asset<T>(context.resolveAsset(doc, typeid(T)));
    }
    static void Write(Doc& doc, const Asset<T>& value, WriteContext&) {
        doc = value.IsEmpty() ? Doc() : Doc(value.Path());
    }
    static void Copy(Asset<T>& to, const Asset<T>& from, CloneContext&) { to = from; }
};

// A shared record: a path names an asset, which is loaded at once and shared; a map is a record of its own.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static std::string Name() { return ShortTypeName(typeid(T)) + " or the path of one"; }
    static void Read(const Doc& doc, std::shared_ptr<T>& value, ReadContext& context) {
        value.reset();
        if (doc.IsNull()) return;
        if (doc.IsString()) {
            if (!context.resolveAsset) throw DocError(doc.Place(), "assets cannot be read here");
            std::shared_ptr<AssetSlot> slot = context.resolveAsset(doc, typeid(T));
            slot->Load();
            value = slot->Share<T>();
            if (!value)
                throw DocError(doc.Place(),
                               fmt::format("the asset \"{}\" is not {}", slot->Path(), ShortTypeName(typeid(T))));
            return;
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            auto made = std::make_shared<T>();
            Codec<T>::Read(doc, *made, context);
            value = std::move(made);
        } else {
            throw DocError(doc.Place(), fmt::format("expected the path of {}", ShortTypeName(typeid(T))));
        }
    }
    static void Write(Doc& doc, const std::shared_ptr<T>& value, WriteContext& context) {
        if (!value) {
            doc = Doc();
            return;
        }
        if (context.writeAsset) {
            doc = context.writeAsset(value);
            if (!doc.IsNull()) return;
        }
        Codec<T>::Write(doc, *value, context);
    }
    // Clones share assets and nested shared records alike.
    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from, CloneContext&) { to = from; }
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
