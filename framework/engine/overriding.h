// Designer values with an override flag: the reader passes the default it would use, and the record answers its
// own value only while its flag is set.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/color.h"

namespace plat::render {
struct Sprite;
}

namespace kestrel::engine {

template <class T>
class Overriding {
  public:
    virtual ~Overriding() = default;
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;
    virtual T GetValue(T defaultValue) const = 0;

    bool Override() const { return Flag(); }
    // Sets the flag first, then the value, so that kinds that react to either see both.
    void Overridden(T withValue) {
        SetFlag(true);
        SetValue(std::move(withValue));
    }

  protected:
    virtual bool Flag() const = 0;
    virtual void SetFlag(bool flag) = 0;
};

// One kind: the flag, then the value under its designer key. Field names are the keys of designer data. The macro's
// arguments are a class name, a type and a member name, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KESTREL_OVERRIDING_KIND(Kind, T, field)                                           \
    class Kind : public Overriding<T> {                                                   \
      public:                                                                             \
        Kind() = default;                                                                 \
        explicit Kind(T val) : field(std::move(val)) {}                                   \
        Kind(bool overriding, T val) : overriding(overriding), field(std::move(val)) {}   \
        T Value() const override {                                                        \
            return field;                                                                 \
        }                                                                                 \
        void SetValue(T next) override {                                                  \
            field = std::move(next);                                                      \
        }                                                                                 \
        T GetValue(T defaultValue) const override {                                       \
            return overriding ? field : defaultValue;                                     \
        }                                                                                 \
        /* A shared default record lends its stored value; its own flag plays no part. */ \
        T GetValue(const Kind& defaultValue) const {                                      \
            return GetValue(defaultValue.Value());                                        \
        }                                                                                 \
        bool overriding = false;                                                          \
        T field{};                                                                        \
                                                                                          \
      protected:                                                                          \
        bool Flag() const override {                                                      \
            return overriding;                                                            \
        }                                                                                 \
        void SetFlag(bool flag) override {                                                \
            overriding = flag;                                                            \
        }                                                                                 \
    };
// NOLINTEND(bugprone-macro-parentheses)

KESTREL_OVERRIDING_KIND(OverridingBool, bool, boolean)
KESTREL_OVERRIDING_KIND(OverridingInt, int, number)
KESTREL_OVERRIDING_KIND(OverridingFloat, float, number)
KESTREL_OVERRIDING_KIND(OverridingVector3, glm::vec3, value)

#undef KESTREL_OVERRIDING_KIND

// A colour starts all zero here, unlike plat::Color's opaque white.
class OverridingColor : public Overriding<plat::Color> {
  public:
    OverridingColor() = default;
    explicit OverridingColor(plat::Color color) : color(color) {}
    OverridingColor(bool overriding, plat::Color color) : overriding(overriding), color(color) {}
    plat::Color Value() const override { return color; }
    void SetValue(plat::Color value) override { color = value; }
    plat::Color GetValue(plat::Color defaultValue) const override { return overriding ? color : defaultValue; }
    plat::Color GetValue(const OverridingColor& defaultValue) const { return GetValue(defaultValue.Value()); }
    bool overriding = false;
    plat::Color color{0.0f, 0.0f, 0.0f, 0.0f};

  protected:
    bool Flag() const override { return overriding; }
    void SetFlag(bool flag) override { overriding = flag; }
};

// A reference to a shared engine object; when the flag is set an absent reference is the answer, not the default.
template <class T>
class OverridingObject : public Overriding<std::shared_ptr<const T>> {
  public:
    using Ptr = std::shared_ptr<const T>;
    OverridingObject() = default;
    explicit OverridingObject(Ptr obj) : obj(std::move(obj)) {}
    OverridingObject(bool overriding, Ptr obj) : overriding(overriding), obj(std::move(obj)) {}
    Ptr Value() const override { return obj; }
    void SetValue(Ptr value) override { obj = std::move(value); }
    Ptr GetValue(Ptr defaultValue) const override { return overriding ? obj : defaultValue; }
    // An absent default record counts as an absent object.
    Ptr GetValue(const OverridingObject* defaultValue) const {
        return GetValue(defaultValue ? defaultValue->Value() : Ptr{});
    }
    bool overriding = false;
    Ptr obj;

  protected:
    bool Flag() const override { return overriding; }
    void SetFlag(bool flag) override { overriding = flag; }
};

class OverridingSprite : public OverridingObject<plat::render::Sprite> {
  public:
    using OverridingObject::OverridingObject;
};

}  // namespace kestrel::engine
