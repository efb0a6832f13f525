/*
 * Keeps one TypeInfo per C++ type for the whole process, indexed by type and by name, and answers
 * questions that follow the chain of bases. Registration takes a slot from Add, fills in its names
 * and then calls IndexTypeName, which reads them.
 */
#include "platform/core/reflect.h"

#include <map>
#include <unordered_map>

namespace plat {
namespace {

struct Registry {
    // Owns the infos; byName and each base_ hold plain pointers to them, so an entry must stay
    // once added.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
    // Made on first use, so registration works whichever file initialises first, and not deleted,
    // so it outlasts static destructors.
    static Registry* registry = new Registry;  // filled during static initialisation, from any file
    return *registry;
}

}  // namespace

void FieldInfo::Visit(void* self, bool write, const std::function<void(void*)>& use) const {
    if (access) {
        access(self, write, use);
    } else {
        use(address(self));
    }
}

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> result;
    if (base_) result = base_->Fields();
    for (const FieldInfo& field : fields_) result.push_back(&field);
    return result;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Own fields are searched before the base's, so a field that reuses a base field's name hides
    // it here, while Fields lists both.
    for (const FieldInfo& field : fields_)
        if (field.name == name) return &field;
    return base_ ? base_->FindField(name) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base_)
        if (type == &other) return true;
    return false;
}

Ref<Object> TypeInfo::Create() const {
    if (!create_) throw std::logic_error(fmt::format("type {} cannot be made by name", name_));
    return create_();
}

std::shared_ptr<void> TypeInfo::CreateRecord() const {
    if (!createRecord_) throw std::logic_error(fmt::format("type {} cannot be made by name as a record", name_));
    return createRecord_();
}

void* TypeInfo::Upcast(void* self, std::type_index wanted) const {
    // Casts one base at a time because a base may lie at another address within the record. With C
    // deriving from B and B from A, asking a C for A applies C's toBase_, then B's.
    for (const TypeInfo* type = this; type && self; type = type->base_) {
        if (type->type_ == wanted) return self;
        self = type->toBase_ ? type->toBase_(self) : nullptr;
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto found = byType.find(type);
    // A slot without a name was made by a derived type that registered before its base; it counts
    // as unregistered until the base registers.
    return found == byType.end() || found->second->name_.empty() ? nullptr : found->second.get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Of(const Object& object) {
    return Find(typeid(object));
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> result;
    for (auto& [name, info] : TheRegistry().byName) result.push_back(info);
    return result;
}

TypeInfo& TypeRegistry::Add(std::type_index type) {
    // A base named early and registered later gets the same slot, so base_ pointers already taken
    // stay right.
    auto& slot = TheRegistry().byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type_ = type;
    }
    return *slot;
}

void detail::IndexTypeName(TypeInfo& info) {
    auto& byName = TheRegistry().byName;
    // The first type to claim a short name keeps it: after a::Dice and then b::Dice, "Dice" finds
    // a::Dice.
    auto [it, added] = byName.emplace(info.name_, &info);
    // Two classes of one short name in different namespaces: both stay reachable by their qualified names.
    if (!added && it->second != &info) byName.emplace(info.qualifiedName_, &info);
    byName.emplace(info.qualifiedName_, &info);
}

}  // namespace plat
