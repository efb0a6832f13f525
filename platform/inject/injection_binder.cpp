/*
 * Stores bindings in a map by key and turns a key into an object or value on request. Writing goes
 * through Place and Remove, which keep this binder's map and, for shared bindings, the first
 * context's map in step. Asking goes from Resolve to Find, then to Produce, which makes or reuses
 * the instance; InjectWith fills its members, and these call Resolve again for their own keys.
 * That recursion is tracked in a per-thread stack, which supplies the chain shown in error
 * messages and a depth limit.
 */
#include "platform/inject/injection_binder.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/codec.h"

namespace plat {
namespace {

// One step of the object graph being made, innermost last: the key asked for and the class made for it.
struct MakingFrame {
    BindingKey key;
    // Points at the binding's targetName, so the binding must outlive the frame; Resolve holds it
    // for that long.
    const std::string* made;
};
thread_local std::vector<MakingFrame> making;
// A re-entered binding is caught by its building mark, so this limit stops long chains of
// different bindings. With 64 frames on the stack, the next object to be made throws.
constexpr std::size_t kMaxDepth = 64;

std::string DescribeType(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. When it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// " (while making Hud for IHud, then Audio for IAudio)", or "" outside of any construction.
std::string MakingChain() {
    if (making.empty()) return "";
    std::string chain = " (while making ";
    for (std::size_t i = 0; i < making.size(); ++i) {
        if (i > 0) chain += ", then ";
        chain += fmt::format("{} for {}", *making[i].made, making[i].key.Describe());
    }
    return chain + ")";
}

std::string NeededBy(const Object* target) {
    return target ? ", needed by " + target->Describe() : "";
}

// Keeps a frame on the stack of objects being made, and the binding's mark of being under construction.
class MakingGuard {
  public:
    MakingGuard(detail::BindingData& data, const BindingKey& key) : data_(data) {
        data_.building = true;
        making.push_back(MakingFrame{key, &data.targetName});
    }
    // Also runs when making the object throws, so a failed attempt leaves neither a stale frame
    // nor a binding that looks circular on the next request.
    ~MakingGuard() {
        making.pop_back();
        data_.building = false;
    }
    // A copy would pop the stack twice.
    MakingGuard(const MakingGuard&) = delete;
    MakingGuard& operator=(const MakingGuard&) = delete;

  private:
    detail::BindingData& data_;
};

}  // namespace

std::string BindingName::Describe() const {
    switch (kind_) {
        case Kind::None:
            return "";
        case Kind::Text:
            return fmt::format("\"{}\"", text_);
        case Kind::Enum:
            // A number without a registered name falls through to the type and the number.
            if (auto* names = EnumNames(type_))
                for (auto& [name, number] : *names)
                    if (number == number_) return fmt::format("{}::{}", DescribeType(type_), name);
            return fmt::format("{} {}", DescribeType(type_), number_);
        case Kind::Type:
            return "type " + DescribeType(type_);
        case Kind::Identity:
            return fmt::format("object {}", identity_);
    }
    return "";
}

std::string BindingKey::Describe() const {
    std::string type_name = DescribeType(type);
    return name.IsEmpty() ? type_name : fmt::format("{} named {}", type_name, name.Describe());
}

namespace detail {

// Runs while the binding is being written by To, so an unknown or abstract class is reported there
// and not at the first request.
const TypeInfo& CreatableType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) throw InjectionError(fmt::format("{} is not a registered class", DescribeType(type)));
    if (!info->CanCreate())
        throw InjectionError(fmt::format("{} cannot be bound: it is not a class that can be made", info->Name()));
    return *info;
}

void ThrowWrongClass(const BindingKey& key, const Resolved& resolved, const Object* target) {
    std::string what = resolved.object.IsReadable() ? resolved.object->Describe()
                       : resolved.value.has_value() ? "a value of type " + DescribeType(resolved.value.type())
                                                    : "nothing";
    throw InjectionError(fmt::format("the binding of {} handed out {}, which is not a {}{}", key.Describe(), what,
                                     DescribeType(key.type), NeededBy(target)));
}

}  // namespace detail

InjectionBinder::~InjectionBinder() {
    // Bindings that this binder shared with the first context go with it. No Ref to this binder is made here.
    InjectionBinder* cross = CrossContextBinder();
    // In the first context's own binder there is nothing to take out elsewhere: its map goes with
    // it.
    if (!cross || cross == this) return;
    const void* self = detail::BlockOf(this);
    std::erase_if(cross->bindings_, [self](const auto& entry) { return entry.second->owner.Identity() == self; });
}

InjectionBinder* InjectionBinder::CrossContextBinder() const {
    return crossContext_ ? crossContext_() : nullptr;
}

// No target is set yet. Until To, ToValue or ToProvider is called, a request for the key throws
// "is bound to nothing".
Binding<> InjectionBinder::Bind(std::type_index type, BindingName name) {
    return Binding<>(this, NewBinding(type, std::move(name)));
}

InjectionBinder::Entry InjectionBinder::NewBinding(std::type_index type, BindingName name) {
    auto data = std::make_shared<detail::BindingData>();
    data->types.push_back(type);
    data->name = std::move(name);
    data->owner = Ref<InjectionBinder>(this);
    // The key is taken at once, before any ToName in the same chain. Reindex later moves the
    // binding to its final key.
    Place(data);
    return data;
}

void InjectionBinder::Place(const Entry& data) {
    auto place = [&](InjectionBinder& binder) {
        for (std::type_index type : data->types) {
            BindingKey key{type, data->name};
            Entry& slot = binder.bindings_[key];
            // Remembers what held the key, so that Remove can put it back. The second test keeps a
            // binding from recording itself when it lists the same type twice.
            if (slot && slot != data) data->displaced.push_back({&binder, key, slot});
            slot = data;
        }
    };
    place(*this);
    InjectionBinder* cross = CrossContextBinder();
    if (data->crossContext && cross && cross != this) place(*cross);
}

void InjectionBinder::Remove(const Entry& data) {
    auto remove = [&](InjectionBinder& binder) {
        // Matches by binding and not by key: when Reindex calls this, the name may already be the
        // new one, and the old key can no longer be worked out from the data.
        std::erase_if(binder.bindings_, [&](const auto& entry) { return entry.second == data; });
    };
    remove(*this);
    InjectionBinder* cross = CrossContextBinder();
    if (cross && cross != this) remove(*cross);
    // The bindings that this one had pushed aside come back, unless something else took their keys since.
    for (auto& displaced : data->displaced) {
        if (displaced.binder != this && displaced.binder != cross) continue;
        displaced.binder->bindings_.try_emplace(displaced.key, displaced.data);
    }
    data->displaced.clear();
}

// Example: with IAudio already bound, Bind<IAudio>().ToName("menu") first takes the unnamed key
// from the old binding. Remove then gives that key back, and Place writes the new binding under
// "menu".
void InjectionBinder::Reindex(const Entry& data) {
    Remove(data);
    Place(data);
}

void InjectionBinder::Unbind(std::type_index type, const BindingName& name) {
    BindingKey key{type, name};
    auto found = bindings_.find(key);
    if (found == bindings_.end()) return;
    // Keeps the binding alive after its map entry is erased; the steps below still read it.
    Entry data = found->second;
    bindings_.erase(found);
    InjectionBinder* cross = CrossContextBinder();
    if (data->crossContext && cross && cross != this) {
        auto shared = cross->bindings_.find(key);
        if (shared != cross->bindings_.end() && shared->second == data) cross->bindings_.erase(shared);
    }
    // Without these two steps, a later Reindex of the binding through another of its keys would
    // write the unbound key again or revive the binding it had replaced. The binding's other keys
    // stay bound.
    if (auto it = std::find(data->types.begin(), data->types.end(), type); it != data->types.end())
        data->types.erase(it);
    std::erase_if(data->displaced, [&](const auto& displaced) { return displaced.key == key; });
}

InjectionBinder::Entry InjectionBinder::Find(const BindingKey& key) const {
    if (auto found = bindings_.find(key); found != bindings_.end()) return found->second;
    InjectionBinder* cross = CrossContextBinder();
    if (!cross || cross == this) return nullptr;
    auto found = cross->bindings_.find(key);
    // The first context's ordinary bindings stay hidden from other contexts; only those marked
    // cross-context are found here.
    return found != cross->bindings_.end() && found->second->crossContext ? found->second : nullptr;
}

bool InjectionBinder::HasBinding(std::type_index type, const BindingName& name) const {
    return Find(BindingKey{type, name}) != nullptr;
}

Ref<Object> InjectionBinder::GetInstance(std::type_index type, const BindingName& name) {
    BindingKey key{type, name};
    Resolved resolved = Resolve(key);
    // This overload can return only objects, so a key that holds a plain value is an error and not
    // an empty Ref.
    if (resolved.value.has_value()) detail::ThrowWrongClass(key, resolved, nullptr);
    return resolved.object;
}

Resolved InjectionBinder::Resolve(const BindingKey& key, const Object* target) {
    // The shared pointer keeps the binding alive while it produces, even if a constructor or hook
    // unbinds the key meanwhile.
    Entry data = Find(key);
    if (!data)
        throw InjectionError(fmt::format("no binding for {}{}{}", key.Describe(), NeededBy(target), MakingChain()));
    return Produce(data, key, target);
}

Resolved InjectionBinder::Produce(const Entry& data, const BindingKey& key, const Object* target) {
    using Target = detail::BindingData::Target;
    data->displaced.clear();  // a binding that hands out instances has been written in full
    switch (data->target) {
        case Target::None:
            throw InjectionError(
                fmt::format("{} is bound to nothing{}{}", key.Describe(), NeededBy(target), MakingChain()));
        case Target::Value:
            if (!data->valueInjected) {
                // Set before injecting: if the value's own members lead back to this key, they
                // receive the object itself instead of recursing without end.
                data->valueInjected = true;
                if (data->value.object.IsReadable() && data->owner.IsReadable()) {
                    MakingGuard guard(*data, key);
                    // Injected by the binder that owns the binding, whichever context asked first.
                    data->owner->InjectWith(*data->value.object, nullptr);
                }
            }
            return data->value;
        case Target::Class:
        case Target::Provider:
            break;
    }
    // Must come before the building test's error can apply: a finished singleton is simply
    // returned, while one still being made has no stored instance and falls through.
    if (const auto& single = data->single; data->singleton && single) return *single;
    // Example: A needs B and B needs A. Asking for A puts A and then B on the stack, and the
    // second request for A throws "circular dependency: A -> B -> A".
    if (data->building) {
        std::string cycle;
        for (auto& frame : making) cycle += frame.key.Describe() + " -> ";
        throw InjectionError(fmt::format("circular dependency: {}{}{}", cycle, key.Describe(), NeededBy(target)));
    }
    if (making.size() >= kMaxDepth)
        throw InjectionError(fmt::format("injection nested too deep at {}{}", key.Describe(), MakingChain()));
    // A singleton is made and injected where it was bound; a fresh instance where it was asked for.
    InjectionBinder* maker = data->singleton && data->owner.IsReadable() ? data->owner.Get() : this;
    MakingGuard guard(*data, key);
    Scope::Use use(maker->OwnerScope());
    Resolved result;
    if (data->target == Target::Class) {
        Ref<Object> object = data->make();
        maker->InjectWith(*object, data->postConstruct);
        result.object = std::move(object);
    } else {
        result = data->provide();
    }
    // Stored only after injection and the post-construct hook have succeeded. If either throws,
    // nothing is kept and the next request makes a new instance.
    if (data->singleton) data->single = result;
    return result;
}

void InjectionBinder::Inject(Object& target) {
    InjectWith(target, nullptr);
}

void InjectionBinder::InjectWith(Object& object, void (*postConstruct)(Object&)) {
    // Holds the object while setters and hooks run, since they may drop other references to it.
    Ref<Object> keep(&object);
    for (InjectSlot* slot : object.InjectSlots())
        if (auto* member = dynamic_cast<InjectMember*>(slot)) member->Fill(*this, object);
    // The interface takes precedence over the function pointer, so the hook runs once. The pointer
    // serves classes that have a PostConstruct method without implementing the interface.
    if (auto* hook = dynamic_cast<IPostConstruct*>(&object)) {
        hook->PostConstruct();
    } else if (postConstruct) {
        postConstruct(object);
    }
}

void InjectionBinder::Clear() {
    // Copied out first, because the links are cut after the maps have let go of the bindings. A
    // binding with two keys appears twice here, which is harmless as the resets can be repeated.
    std::vector<Entry> all;
    for (auto& [key, data] : bindings_) all.push_back(data);
    bindings_.clear();
    if (InjectionBinder* cross = CrossContextBinder(); cross && cross != this) {
        const void* self = detail::BlockOf(this);
        std::erase_if(cross->bindings_, [self](const auto& entry) { return entry.second->owner.Identity() == self; });
    }
    // Cut the links from bindings back to objects, which would otherwise keep cycles alive until the scope ends.
    for (auto& data : all) {
        data->displaced.clear();
        data->single.reset();
        data->value = Resolved{};
        data->owner.Reset();
    }
}

}  // namespace plat
