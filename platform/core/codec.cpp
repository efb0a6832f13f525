/*
 * Moves whole registered types between documents and instances, field by field. ReadFields,
 * WriteFields and CopyFields go through each field's Visit and hand the address it gives to the
 * field's codec, which may come back here for a nested record. The enum name table that the enum
 * codecs consult is also kept here.
 */
#include "platform/core/codec.h"

#include <mutex>

namespace plat {
namespace {

// Created on first use, so enums can register during static initialisation in any order, and never
// destroyed.
std::unordered_map<std::type_index, std::vector<std::pair<std::string, std::int64_t>>>& EnumTable() {
    static auto* table = new std::unordered_map<std::type_index, std::vector<std::pair<std::string, std::int64_t>>>;
    return *table;
}

}  // namespace

// Null means that the enum registered no names. The pointer survives later insertions, but
// registering the same type again replaces the list behind it.
const std::vector<std::pair<std::string, std::int64_t>>* EnumNames(std::type_index type) {
    auto found = EnumTable().find(type);
    return found == EnumTable().end() ? nullptr : &found->second;
}

void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, std::int64_t>> names) {
    EnumTable()[type] = std::move(names);
}

const TypeInfo& RequireType(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) throw std::logic_error(fmt::format("type {} has no field list", TypeName(type)));
    return *info;
}

std::string TransformReferenceMessage(const Doc& reference, const std::string& wanted) {
    return fmt::format(
        "\"{}\" holds more than its transform, and {} would take the transform: type the field by "
        "the component or interface it needs",
        reference.IsString() ? reference.AsString() : std::string(), wanted);
}

void ReadFields(const TypeInfo& type, const Doc& doc, void* self, ReadContext& context) {
    if (doc.IsNull()) return;
    const Doc::Map& map = doc.AsMap();
    // The document's keys drive the loop, so a field it does not mention keeps its value.
    for (auto& [key, value] : map) {
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            if (context.strict) throw DocError(value.Place(), fmt::format("{} has no field \"{}\"", type.Name(), key));
            continue;
        }
        try {
            field->Visit(self, true, [&](void* at) { field->codec->read(value, at, context); });
        } catch (const DocError& e) {
            // Keep the innermost place, and name the field path in front of the message: "Monster.dice: Dice.level:
            // ...".
            std::string message = e.what(), prefix = e.Place().Describe() + ": ";
            // The new error is given the place again, so the old prefix is cut off to keep it from
            // appearing twice.
            if (message.starts_with(prefix)) message.erase(0, prefix.size());
            throw DocError(e.Place(), fmt::format("{}.{}: {}", type.Name(), key, message));
        } catch (const std::exception& e) {
            throw DocError(value.Place(), fmt::format("field \"{}\" of {}: {}", key, type.Name(), e.what()));
        }
    }
}

void WriteFields(const TypeInfo& type, Doc& doc, const void* self, WriteContext& context) {
    doc = Doc::MakeMap();
    // Every field is written, even one that still has its default.
    for (const FieldInfo* field : type.Fields()) {
        Doc value;
        field->Visit(const_cast<void*>(self), false, [&](void* at) { field->codec->write(value, at, context); });
        doc.Set(field->name, std::move(value));
    }
}

// Both pointers must be instances of this type.
void CopyFields(const TypeInfo& type, void* to, const void* from, CloneContext& context) {
    for (const FieldInfo* field : type.Fields()) {
        // A property's value is copied between the getters' copies and set on the clone through its setter.
        field->Visit(const_cast<void*>(from), false, [&](void* source) {
            field->Visit(to, true, [&](void* target) { field->codec->copy(target, source, context); });
        });
    }
}

}  // namespace plat
