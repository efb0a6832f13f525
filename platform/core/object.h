// Objects, the Ref handle and scopes: the one lifetime model of the whole code base.
//
// Everything that a scene or an injector makes derives from Object and is made with New<T>(). A Ref<T> is a counted
// handle to it. Destroy() marks an object dead: its Refs test false but the object stays readable until nothing
// refers to it. Every object belongs to a Scope; when the scope ends, all its objects are freed whatever still refers
// to them, which is how cycles of callbacks end. A Ref to a freed object throws StaleReference on use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace plat {

class Object;
class Scope;

// Thrown when a Ref is used after its object was freed, or when an empty Ref is used.
class StaleReference : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A member that the injector fills: the Inject<T> members of an object register themselves while it is made.
class InjectSlot {
  public:
    virtual ~InjectSlot() = default;
    // The key: the injected type and, for a named binding, its name ("" when unnamed).
    virtual const std::type_info& Type() const = 0;
    virtual std::string_view Name() const = 0;
};

namespace detail {

// The control block of an object. It outlives the object while Refs point at it.
struct Block {
    Object* object = nullptr;  // null once the object is freed
    Scope* scope = nullptr;    // null once the object is freed
    std::uint32_t refs = 0;
    bool destroyed = false;
    bool queued = false;  // waiting in its scope's list of unreferenced objects
};

void AddRef(Block* block) noexcept;
void ReleaseRef(Block* block) noexcept;
Block* BlockOf(const Object* object) noexcept;
[[noreturn]] void ThrowStale(const Block* block);
// Called by an InjectSlot's constructor: files the slot under the object being made by New.
void RegisterInjectSlot(InjectSlot* slot);
void AttachInjectSlots(Object* object);

}  // namespace detail

// The base of every object that is handled through Ref.
class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Marks the object dead. Subclasses extend OnDestroyed(); the memory stays until nothing refers to it.
    void Destroy();
    bool IsDestroyed() const { return block_->destroyed; }
    Scope& OwnerScope() const;

    // A readable description for logs: the type name, or a path for scene objects.
    virtual std::string Describe() const;

    // The Inject<T> members of this object, in declaration order.
    const std::vector<InjectSlot*>& InjectSlots() const { return injectSlots_; }

  protected:
    // Runs once, inside Destroy().
    virtual void OnDestroyed() {}

  private:
    friend detail::Block* detail::BlockOf(const Object*) noexcept;
    friend void detail::AttachInjectSlots(Object*);
    friend class Scope;
    detail::Block* block_;
    std::vector<InjectSlot*> injectSlots_;
};

// A counted handle to an object or to one of its interfaces. Tests false when empty, destroyed or freed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object; an interface pointer is cross-cast to find its object.
    Ref(T* raw) : block_(raw ? detail::BlockOf(ToObject(raw)) : nullptr), ptr_(raw) { Retain(); }
    Ref(const Ref& other) : block_(other.block_), ptr_(other.ptr_) { Retain(); }
    Ref(Ref&& other) noexcept : block_(other.block_), ptr_(other.ptr_) {
        other.block_ = nullptr;
        other.ptr_ = nullptr;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : block_(other.block_), ptr_(other.ptr_) {
        Retain();
    }
    ~Ref() { Drop(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(block_, other.block_);
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // The object, readable while not freed, even when destroyed. Throws on an empty or freed Ref.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T* Get() const {
        if (!block_ || !block_->object) detail::ThrowStale(block_);
        return ptr_;
    }
    // The raw pointer or null, without checks; for identity only.
    T* Peek() const { return block_ && block_->object ? ptr_ : nullptr; }

    // True while the object exists and was not destroyed.
    explicit operator bool() const { return block_ && block_->object && !block_->destroyed; }
    bool IsEmpty() const { return block_ == nullptr; }
    bool IsFreed() const { return block_ && !block_->object; }
    bool IsReadable() const { return block_ && block_->object; }

    void Reset() { *this = Ref(); }

    // Identity of the object, also after it was freed.
    const void* Identity() const { return block_; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return block_ == other.block_;
    }
    bool operator==(std::nullptr_t) const { return !*this; }

  private:
    template <class U>
    friend class Ref;
    template <class U, class V>
    friend Ref<U> Cast(const Ref<V>&);
    template <class U, class V>
    friend Ref<U> StaticCast(const Ref<V>&);

    static Object* ToObject(T* raw);
    void Retain() const {
        if (block_) detail::AddRef(block_);
    }
    void Drop() noexcept {
        if (block_) detail::ReleaseRef(block_);
        block_ = nullptr;
        ptr_ = nullptr;
    }

    detail::Block* block_ = nullptr;
    T* ptr_ = nullptr;
};

// The object behind a pointer to its class or to one of its interfaces.
template <class T>
Object* AsObject(T* raw) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Object, Plain>) {
        return static_cast<Object*>(const_cast<Plain*>(raw));
    } else {
        static_assert(std::is_polymorphic_v<Plain>, "an interface held by Ref must have a virtual destructor");
        auto* object = dynamic_cast<Object*>(const_cast<Plain*>(raw));
        if (!object) throw StaleReference("this pointer does not belong to an Object");
        return object;
    }
}

template <class T>
Object* Ref<T>::ToObject(T* raw) {
    return AsObject(raw);
}

// The object as another class or interface, or an empty Ref when it is not one.
template <class U, class V>
Ref<U> Cast(const Ref<V>& from) {
    Ref<U> result;
    V* raw = from.Peek();
    if (!raw) return result;
    U* cast = dynamic_cast<U*>(raw);
    if (!cast) return result;
    result.block_ = from.block_;
    result.ptr_ = cast;
    result.Retain();
    return result;
}

// The object as a class that it is known to be.
template <class U, class V>
Ref<U> StaticCast(const Ref<V>& from) {
    Ref<U> result;
    result.block_ = from.block_;
    result.ptr_ = static_cast<U*>(from.ptr_);
    result.Retain();
    return result;
}

template <class T>
bool Is(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

// A region of lifetime: a scene, or the root. Objects made while a scope is current belong to it.
class Scope {
  public:
    explicit Scope(std::string name);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // Ends the scope: every object that it still holds is freed.
    ~Scope();

    // The scope that lives for the whole run.
    static Scope& Root();
    // The scope that New<T>() puts objects in.
    static Scope& Current();

    // Makes this scope current until the guard ends.
    class Use {
      public:
        explicit Use(Scope& scope);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        Scope* previous_;
    };

    // Frees the objects that nothing refers to any more. Called between frames.
    void Collect();
    // Frees every object of the scope, referenced or not.
    void FreeAll();

    const std::string& Name() const { return name_; }
    std::size_t LiveCount() const { return blocks_.size(); }
    // The live objects of this scope counted by type name, for finding what a leak is made of.
    std::map<std::string, std::size_t> LiveTypes() const;
    // The count of live objects in every scope of the process.
    static std::size_t LiveCountAll();

    // Moves a live object into this scope, so that it lives as long as this scope does.
    void Take(Object& object);

  private:
    friend class Object;
    friend void detail::ReleaseRef(detail::Block*) noexcept;
    void Adopt(detail::Block* block);
    void Free(detail::Block* block);

    std::string name_;
    std::vector<detail::Block*> blocks_;
    std::vector<detail::Block*> unreferenced_;
    bool freeing_ = false;
};

namespace detail {
// Marks the memory of the object being made, so that only Inject<T> members inside it are filed under it.
struct NewGuard {
    NewGuard(const void* memory, std::size_t size);
    ~NewGuard();
};

template <class T>
void* Allocate() {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new(sizeof(T), std::align_val_t(alignof(T)));
    } else {
        return ::operator new(sizeof(T));
    }
}

template <class T>
void Deallocate(void* memory) {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        ::operator delete(memory, std::align_val_t(alignof(T)));
    } else {
        ::operator delete(memory);
    }
}
}  // namespace detail

// Makes an object in the current scope.
template <class T, class... Args>
Ref<T> New(Args&&... args) {
    static_assert(std::is_base_of_v<Object, T>, "New makes Objects; use std::make_shared for plain records");
    // Allocated apart from construction so that the guard knows the object's bounds; deleting the object later
    // frees the memory through the matching (sized, aligned) form.
    void* memory = detail::Allocate<T>();
    T* object = nullptr;
    {
        detail::NewGuard guard(memory, sizeof(T));
        try {
            object = ::new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            detail::Deallocate<T>(memory);
            throw;
        }
        detail::AttachInjectSlots(object);
    }
    return Ref<T>(object);
}

// Makes an object in the given scope.
template <class T, class... Args>
Ref<T> NewIn(Scope& scope, Args&&... args) {
    Scope::Use use(scope);
    return New<T>(std::forward<Args>(args)...);
}

}  // namespace plat

template <class T>
struct std::hash<plat::Ref<T>> {
    std::size_t operator()(const plat::Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.Identity()); }
};
