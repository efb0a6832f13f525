// The type registry and field lists.
//
// A type lists its fields once, in its own .cpp file:
//
//     PLAT_REGISTER(DiceView, EngineComponent, faceSize, rollTime);   // an Object: made by name, fields listed
//     PLAT_RECORD(Dice, type, level, evolution);                       // a plain value record
//     PLAT_REGISTER(Image, Graphic, PLAT_PROPERTY(sprite, SpriteSource, SetSprite), fillAmount);
//
// The list serves reading and writing documents, content loading, cloning with inner references remapped, and
// checking. Types are found by C++ type or by name. Listed fields are public: they are the type's data. A class
// that keeps a setting private behind a getter and a setter lists it as a property: content names it like a field,
// and every read, write, copy and check goes through the pair, so the setter's own work (clamping, marking the
// layout dirty) happens as it would in code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_name.h"

namespace plat {

class Doc;
struct ReadContext;
struct WriteContext;
struct CloneContext;

// How values of one C++ type are read from a document, written to one, and copied into a clone. Defined per type
// by CodecOf<T>() (platform/core/codec.h).
struct ValueCodec {
    const std::type_info* type = nullptr;
    std::string (*typeName)() = nullptr;  // for error messages: "int", "list of Dice"
    void (*read)(const Doc& doc, void* value, ReadContext& context) = nullptr;
    void (*write)(Doc& doc, const void* value, WriteContext& context) = nullptr;
    void (*copy)(void* to, const void* from, CloneContext& context) = nullptr;
};

template <class T>
const ValueCodec& CodecOf();

struct FieldInfo {
    std::string name;
    const ValueCodec* codec = nullptr;
    // The field's address inside an instance: self is the Object* of an Object, or the record itself. Null for a
    // property.
    std::function<void*(void*)> address;
    // A property's access: reads the value through the getter into a copy, hands the copy to use, and when write is
    // set passes it back through the setter once use returns normally. Null for a field.
    std::function<void(void* self, bool write, const std::function<void(void*)>& use)> access;

    bool IsProperty() const { return static_cast<bool>(access); }
    // Runs use on the value of an instance: the field itself, or a property's copy (set back when write is true).
    void Visit(void* self, bool write, const std::function<void(void*)>& use) const;
};

class TypeInfo {
  public:
    // The name content uses: the class name without namespaces ("DiceView").
    const std::string& Name() const { return name_; }
    const std::string& QualifiedName() const { return qualifiedName_; }
    std::type_index Type() const { return type_; }
    const TypeInfo* Base() const { return base_; }
    bool IsObject() const { return isObject_; }

    // Own fields, in listed order.
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    // Base fields first, then own fields.
    std::vector<const FieldInfo*> Fields() const;
    const FieldInfo* FindField(std::string_view name) const;

    // True when this is other or derives from it.
    bool IsA(const TypeInfo& other) const;

    // Makes an instance of an Object type in the current scope; throws for records and abstract types.
    Ref<Object> Create() const;
    bool CanCreate() const { return static_cast<bool>(create_); }
    // Makes a shared instance of a record type; throws for Objects and abstract types.
    std::shared_ptr<void> CreateRecord() const;
    bool CanCreateRecord() const { return static_cast<bool>(createRecord_); }
    // Converts a pointer to a record of this type into a pointer to the registered base wanted; null when this type
    // does not derive from it. Objects are cast through Ref instead.
    void* Upcast(void* self, std::type_index wanted) const;

    // Filled by the registration macros.
    std::string name_;
    std::string qualifiedName_;
    std::type_index type_ = typeid(void);
    const TypeInfo* base_ = nullptr;
    bool isObject_ = false;
    std::vector<FieldInfo> fields_;
    Ref<Object> (*create_)() = nullptr;
    std::shared_ptr<void> (*createRecord_)() = nullptr;
    void* (*toBase_)(void*) = nullptr;  // this type's pointer to its base's

    template <class C, class F>
    void AddField(std::string name, F C::* member) {
        // The casts to void* are spelled out: a field may itself be a pointer, and it is its address that is passed.
        if constexpr (std::is_base_of_v<Object, C>) {
            // An Object's fields are reached from its Object base, whatever the class's other bases.
            fields_.push_back(FieldInfo{std::move(name), &CodecOf<F>(), [member](void* self) -> void* {
                                            return static_cast<void*>(
                                                &(static_cast<C*>(static_cast<Object*>(self))->*member));
                                        }});
        } else {
            fields_.push_back(FieldInfo{std::move(name), &CodecOf<F>(), [member](void* self) -> void* {
                                            return static_cast<void*>(&(static_cast<C*>(self)->*member));
                                        }});
        }
    }

    // A getter and setter pair (member function pointers) listed as one value. The value's type is what the getter
    // returns, without reference or const; the setter takes it by value or const reference.
    template <class C, class Get, class Set>
    void AddProperty(std::string name, Get getter, Set setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        static_assert(std::is_invocable_v<Set, C&, V>, "the setter does not take what the getter returns");
        FieldInfo info{std::move(name), &CodecOf<V>(), nullptr, nullptr};
        info.access = [getter, setter](void* self, bool write, const std::function<void(void*)>& use) {
            C* object;
            if constexpr (std::is_base_of_v<Object, C>) {
                object = static_cast<C*>(static_cast<Object*>(self));
            } else {
                object = static_cast<C*>(self);
            }
            V value = std::invoke(getter, std::as_const(*object));
            use(static_cast<void*>(&value));
            if (write) std::invoke(setter, *object, std::move(value));
        };
        fields_.push_back(std::move(info));
    }
};

// Lookup of registered types.
class TypeRegistry {
  public:
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    // The registered type of an object's dynamic class, or null when that class is not registered.
    static const TypeInfo* Of(const Object& object);
    static std::vector<const TypeInfo*> All();
    static TypeInfo& Add(std::type_index type);
};

template <class T>
const TypeInfo* TypeOf() {
    return TypeRegistry::Find(typeid(T));
}

namespace detail {

void IndexTypeName(TypeInfo& info);

template <class T, class Base>
TypeInfo& RegisterType(std::string qualifiedName) {
    TypeInfo& info = TypeRegistry::Add(typeid(T));
    info.qualifiedName_ = qualifiedName;
    auto colon = qualifiedName.rfind("::");
    info.name_ = colon == std::string::npos ? qualifiedName : qualifiedName.substr(colon + 2);
    IndexTypeName(info);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.base_ = &TypeRegistry::Add(typeid(Base));
        info.toBase_ = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info.isObject_ = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create_ = []() -> Ref<Object> { return New<T>(); };
        }
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createRecord_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    return info;
}

}  // namespace detail

}  // namespace plat

#define PLAT_CAT_(a, b) a##b
#define PLAT_CAT(a, b) PLAT_CAT_(a, b)

// Apply M(Type, field) to each field name (up to 48).
#define PLAT_EXPAND(x) x
#define PLAT_FE_0(M, T)
#define PLAT_FE_1(M, T, a) M(T, a)
#define PLAT_FE_2(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_1(M, T, __VA_ARGS__))
#define PLAT_FE_3(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_2(M, T, __VA_ARGS__))
#define PLAT_FE_4(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_3(M, T, __VA_ARGS__))
#define PLAT_FE_5(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_4(M, T, __VA_ARGS__))
#define PLAT_FE_6(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_5(M, T, __VA_ARGS__))
#define PLAT_FE_7(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_6(M, T, __VA_ARGS__))
#define PLAT_FE_8(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_7(M, T, __VA_ARGS__))
#define PLAT_FE_9(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_8(M, T, __VA_ARGS__))
#define PLAT_FE_10(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_9(M, T, __VA_ARGS__))
#define PLAT_FE_11(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_10(M, T, __VA_ARGS__))
#define PLAT_FE_12(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_11(M, T, __VA_ARGS__))
#define PLAT_FE_13(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_12(M, T, __VA_ARGS__))
#define PLAT_FE_14(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_13(M, T, __VA_ARGS__))
#define PLAT_FE_15(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_14(M, T, __VA_ARGS__))
#define PLAT_FE_16(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_15(M, T, __VA_ARGS__))
#define PLAT_FE_17(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_16(M, T, __VA_ARGS__))
#define PLAT_FE_18(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_17(M, T, __VA_ARGS__))
#define PLAT_FE_19(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_18(M, T, __VA_ARGS__))
#define PLAT_FE_20(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_19(M, T, __VA_ARGS__))
#define PLAT_FE_21(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_20(M, T, __VA_ARGS__))
#define PLAT_FE_22(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_21(M, T, __VA_ARGS__))
#define PLAT_FE_23(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_22(M, T, __VA_ARGS__))
#define PLAT_FE_24(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_23(M, T, __VA_ARGS__))
#define PLAT_FE_25(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_24(M, T, __VA_ARGS__))
#define PLAT_FE_26(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_25(M, T, __VA_ARGS__))
#define PLAT_FE_27(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_26(M, T, __VA_ARGS__))
#define PLAT_FE_28(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_27(M, T, __VA_ARGS__))
#define PLAT_FE_29(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_28(M, T, __VA_ARGS__))
#define PLAT_FE_30(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_29(M, T, __VA_ARGS__))
#define PLAT_FE_31(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_30(M, T, __VA_ARGS__))
#define PLAT_FE_32(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_31(M, T, __VA_ARGS__))
#define PLAT_FE_33(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_32(M, T, __VA_ARGS__))
#define PLAT_FE_34(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_33(M, T, __VA_ARGS__))
#define PLAT_FE_35(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_34(M, T, __VA_ARGS__))
#define PLAT_FE_36(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_35(M, T, __VA_ARGS__))
#define PLAT_FE_37(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_36(M, T, __VA_ARGS__))
#define PLAT_FE_38(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_37(M, T, __VA_ARGS__))
#define PLAT_FE_39(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_38(M, T, __VA_ARGS__))
#define PLAT_FE_40(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_39(M, T, __VA_ARGS__))
#define PLAT_FE_41(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_40(M, T, __VA_ARGS__))
#define PLAT_FE_42(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_41(M, T, __VA_ARGS__))
#define PLAT_FE_43(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_42(M, T, __VA_ARGS__))
#define PLAT_FE_44(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_43(M, T, __VA_ARGS__))
#define PLAT_FE_45(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_44(M, T, __VA_ARGS__))
#define PLAT_FE_46(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_45(M, T, __VA_ARGS__))
#define PLAT_FE_47(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_46(M, T, __VA_ARGS__))
#define PLAT_FE_48(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_47(M, T, __VA_ARGS__))
#define PLAT_FE_49(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_48(M, T, __VA_ARGS__))
#define PLAT_FE_50(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_49(M, T, __VA_ARGS__))
#define PLAT_FE_51(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_50(M, T, __VA_ARGS__))
#define PLAT_FE_52(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_51(M, T, __VA_ARGS__))
#define PLAT_FE_53(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_52(M, T, __VA_ARGS__))
#define PLAT_FE_54(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_53(M, T, __VA_ARGS__))
#define PLAT_FE_55(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_54(M, T, __VA_ARGS__))
#define PLAT_FE_56(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_55(M, T, __VA_ARGS__))
#define PLAT_FE_57(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_56(M, T, __VA_ARGS__))
#define PLAT_FE_58(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_57(M, T, __VA_ARGS__))
#define PLAT_FE_59(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_58(M, T, __VA_ARGS__))
#define PLAT_FE_60(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_59(M, T, __VA_ARGS__))
#define PLAT_FE_61(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_60(M, T, __VA_ARGS__))
#define PLAT_FE_62(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_61(M, T, __VA_ARGS__))
#define PLAT_FE_63(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_62(M, T, __VA_ARGS__))
#define PLAT_FE_64(M, T, a, ...) M(T, a) PLAT_EXPAND(PLAT_FE_63(M, T, __VA_ARGS__))
#define PLAT_FE_PICK(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                     _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, \
                     _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, \
                     _59, _60, _61, _62, _63, _64, N, ...)                                                          \
    N
#define PLAT_FOR_EACH(M, T, ...)                                                                                    \
    PLAT_EXPAND(PLAT_FE_PICK(                                                                                       \
        _0 __VA_OPT__(, ) __VA_ARGS__, PLAT_FE_64, PLAT_FE_63, PLAT_FE_62, PLAT_FE_61, PLAT_FE_60, PLAT_FE_59,      \
        PLAT_FE_58, PLAT_FE_57, PLAT_FE_56, PLAT_FE_55, PLAT_FE_54, PLAT_FE_53, PLAT_FE_52, PLAT_FE_51, PLAT_FE_50, \
        PLAT_FE_49, PLAT_FE_48, PLAT_FE_47, PLAT_FE_46, PLAT_FE_45, PLAT_FE_44, PLAT_FE_43, PLAT_FE_42, PLAT_FE_41, \
        PLAT_FE_40, PLAT_FE_39, PLAT_FE_38, PLAT_FE_37, PLAT_FE_36, PLAT_FE_35, PLAT_FE_34, PLAT_FE_33, PLAT_FE_32, \
        PLAT_FE_31, PLAT_FE_30, PLAT_FE_29, PLAT_FE_28, PLAT_FE_27, PLAT_FE_26, PLAT_FE_25, PLAT_FE_24, PLAT_FE_23, \
        PLAT_FE_22, PLAT_FE_21, PLAT_FE_20, PLAT_FE_19, PLAT_FE_18, PLAT_FE_17, PLAT_FE_16, PLAT_FE_15, PLAT_FE_14, \
        PLAT_FE_13, PLAT_FE_12, PLAT_FE_11, PLAT_FE_10, PLAT_FE_9, PLAT_FE_8, PLAT_FE_7, PLAT_FE_6, PLAT_FE_5,      \
        PLAT_FE_4, PLAT_FE_3, PLAT_FE_2, PLAT_FE_1, PLAT_FE_0)(M, T __VA_OPT__(, ) __VA_ARGS__))

// A getter and setter listed among the fields: PLAT_PROPERTY(name, Getter, Setter), both members of the type.
#define PLAT_PROPERTY(name, getter, setter) (name, getter, setter)

// Each listed item is a field name or a parenthesised property; PLAT_IS_PAREN_ tells them apart.
#define PLAT_PROBE_PAREN_(...) ~, 1,
#define PLAT_SECOND_(a, b, ...) b
#define PLAT_SECOND(...) PLAT_EXPAND(PLAT_SECOND_(__VA_ARGS__))
#define PLAT_IS_PAREN_(x) PLAT_SECOND(PLAT_PROBE_PAREN_ x, 0, )
#define PLAT_ADD_MEMBER_0_(T, field) info.AddField<T>(#field, &T::field);
#define PLAT_ADD_PROPERTY_(T, name, getter, setter) info.AddProperty<T>(#name, &T::getter, &T::setter);
#define PLAT_UNPAREN_(...) __VA_ARGS__
#define PLAT_WITH_TYPE_(T, ...) (T, __VA_ARGS__)
#define PLAT_ADD_MEMBER_1_(T, property) PLAT_EXPAND(PLAT_ADD_PROPERTY_ PLAT_WITH_TYPE_(T, PLAT_UNPAREN_ property))
#define PLAT_ADD_FIELD_(T, item) PLAT_CAT(PLAT_ADD_MEMBER_, PLAT_CAT(PLAT_IS_PAREN_(item), _))(T, item)

// Registers an Object type with its base and its fields. Written once, in the type's .cpp file, at namespace scope
// of the type's namespace or qualified.
#define PLAT_REGISTER(Type, Base, ...)                                                               \
    [[maybe_unused]] static const ::plat::TypeInfo& PLAT_CAT(platRegistered_, __LINE__) = [] {       \
        ::plat::TypeInfo& info = ::plat::detail::RegisterType<Type, Base>(::plat::TypeName<Type>()); \
        PLAT_FOR_EACH(PLAT_ADD_FIELD_, Type __VA_OPT__(, ) __VA_ARGS__)                              \
        return std::ref(info);                                                                       \
    }()

// Registers a plain value record (not an Object) with its fields.
#define PLAT_RECORD(Type, ...) PLAT_REGISTER(Type, void __VA_OPT__(, ) __VA_ARGS__)
