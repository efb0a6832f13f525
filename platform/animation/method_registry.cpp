/*
 * Keeps one process-wide list of methods that data may call and picks an entry by object and name
 * at call time. Registration appends through AddEntry, while Invoke and Has both go through
 * Lookup, so they agree on what is callable.
 */
#include "platform/animation/method_registry.h"

#include <vector>

namespace plat {

namespace {

struct Entry {
    std::type_index type;
    std::string name;
    MethodRegistry::MethodBytes method;
    MethodRegistry::Invoker invoker;
    bool (*accepts)(const Object&);
};

// A function-local static is built on first use, so registrations that run during static
// initialisation in other .cpp files find the list ready whatever their order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

const Entry* Lookup(const Object& target, std::string_view name) {
    // The entry of the object's own class wins over one of a base.
    const Entry* found = nullptr;
    for (const Entry& entry : Entries()) {
        if (entry.name != name || !entry.accepts(target)) continue;
        if (entry.type == std::type_index(typeid(target))) return &entry;
        // Without an entry for the exact class, the first accepting one in registration order is
        // kept.
        if (!found) found = &entry;
    }
    return found;
}

}  // namespace

bool MethodRegistry::AddEntry(std::type_index type, std::string name, const MethodBytes& method, Invoker invoker,
                              bool (*accepts)(const Object&)) {
    Entries().push_back({type, std::move(name), method, invoker, accepts});
    // The result gives the macro's static bool an initialiser, which is what makes the
    // registration run.
    return true;
}

bool MethodRegistry::Invoke(Object& target, std::string_view name, const MethodArgument& argument) {
    const Entry* entry = Lookup(target, name);
    if (!entry) return false;
    entry->invoker(target, entry->method.data(), argument);
    return true;
}

bool MethodRegistry::Has(const Object& target, std::string_view name) {
    return Lookup(target, name) != nullptr;
}

}  // namespace plat
