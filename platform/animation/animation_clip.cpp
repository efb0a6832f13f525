/*
 * Applies animation clips to an object tree by resolving text names to transforms, tween targets
 * and registered component fields. Sample finds each curve's child object, evaluates the curve and
 * passes the number to WriteAnimatedProperty, which tries the built-in names before looking for a
 * component type. FireEvents selects events in a time interval and has SendAnimationEvent call
 * them on the root's components. No playback position is kept here, so the caller supplies wrapped
 * times and adjoining intervals.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/core/color.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"

namespace plat {

namespace {

// The index of a component letter: x y z w or r g b a; -1 for anything else.
int ComponentIndex(std::string_view letter) {
    // The -1 result has two uses: the vector writers reject it as an index, while WriteField takes
    // it to mean the whole field.
    if (letter.size() != 1) return -1;
    switch (letter[0]) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}

// The bound comes from the vector type, so w (index 3) is accepted for a vec4 but refused for a
// vec3.
template <class V>
bool SetComponent(V& vector, int index, float value) {
    if (index < 0 || index >= V::length()) return false;
    vector[index] = value;
    return true;
}

// Each branch reads the whole vector, replaces one component and writes it back: localPosition.y =
// 5 turns (1, 2, 3) into (1, 5, 3). The index is checked before the setter runs, so a bad
// component leaves the transform unchanged.
bool WriteTransform(Transform& t, std::string_view head, int index, float value) {
    glm::vec3 v;
    if (head == "localPosition") {
        v = t.LocalPosition();
        if (!SetComponent(v, index, value)) return false;
        t.SetLocalPosition(v);
    } else if (head == "position") {
        v = t.Position();
        if (!SetComponent(v, index, value)) return false;
        t.SetPosition(v);
    } else if (head == "localEulerAngles") {
        v = t.LocalEulerAngles();
        if (!SetComponent(v, index, value)) return false;
        t.SetLocalEulerAngles(v);
    } else if (head == "localScale") {
        v = t.LocalScale();
        if (!SetComponent(v, index, value)) return false;
        t.SetLocalScale(v);
    } else if (auto* rect = dynamic_cast<RectTransform*>(&t); rect && head == "anchoredPosition") {
        glm::vec2 p = rect->AnchoredPosition();
        if (!SetComponent(p, index, value)) return false;
        rect->SetAnchoredPosition(p);
    } else if (rect && head == "sizeDelta") {
        // rect was declared in the previous condition and is still in scope in this branch.
        glm::vec2 s = rect->SizeDelta();
        if (!SetComponent(s, index, value)) return false;
        rect->SetSizeDelta(s);
    } else {
        return false;
    }
    return true;
}

// The address must really hold an object of the given type, since it is cast without a further
// check. Scalars accept only index -1 and vectors only a component they have, so a vec3 cannot be
// written as a whole and a float has no x.
bool WriteField(void* address, const std::type_info& type, int index, float value) {
    if (type == typeid(float)) {
        if (index >= 0) return false;
        *static_cast<float*>(address) = value;
    } else if (type == typeid(int)) {
        // The cast drops the fraction, so a curve passing through 2.9 writes 2.
        if (index >= 0) return false;
        *static_cast<int*>(address) = static_cast<int>(value);
    } else if (type == typeid(bool)) {
        if (index >= 0) return false;
        *static_cast<bool*>(address) = value > 0.5f;
    } else if (type == typeid(glm::vec2)) {
        return SetComponent(*static_cast<glm::vec2*>(address), index, value);
    } else if (type == typeid(glm::vec3)) {
        return SetComponent(*static_cast<glm::vec3*>(address), index, value);
    } else if (type == typeid(glm::vec4)) {
        return SetComponent(*static_cast<glm::vec4*>(address), index, value);
    } else if (type == typeid(Color)) {
        Color& c = *static_cast<Color*>(address);
        // The channels are separate members, so this table maps the index to them in r, g, b, a
        // order.
        float* channels[] = {&c.r, &c.g, &c.b, &c.a};
        if (index < 0 || index > 3) return false;
        *channels[index] = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool WriteAnimatedProperty(GameObject& target, std::string_view property, float value) {
    if (property == "active") {
        target.SetActive(value > 0.5f);
        return true;
    }
    if (property == "alpha") {
        Ref<ITweenAlpha> alpha = target.GetComponent<ITweenAlpha>();
        if (alpha) alpha->SetTweenAlpha(value);
        return static_cast<bool>(alpha);
    }
    const auto firstDot = property.find('.');
    if (firstDot == std::string_view::npos) return false;
    const std::string_view head = property.substr(0, firstDot);
    const std::string_view rest = property.substr(firstDot + 1);
    if (head == "color") {
        Ref<ITweenColor> color = target.GetComponent<ITweenColor>();
        const int index = ComponentIndex(rest);
        // Past this check the index is 0 to 3, which fits the vec4 below.
        if (!color || index < 0) return false;
        glm::vec4 c = color->TweenColor();
        c[index] = value;
        color->SetTweenColor(c);
        return true;
    }
    if (rest.find('.') == std::string_view::npos &&
        WriteTransform(target.Transform(), head, ComponentIndex(rest), value))
        return true;

    // "Type.field" or "Type.field.x": a listed field of the first component that is a Type.
    const auto secondDot = rest.find('.');
    // For "Glow.tint.g" the head is "Glow", the field "tint" and the index 1. For "Glow.power"
    // there is no second dot, so substr takes all of the rest and the index is -1.
    const std::string_view field = rest.substr(0, secondDot);
    const int index = secondDot == std::string_view::npos ? -1 : ComponentIndex(rest.substr(secondDot + 1));
    const TypeInfo* wanted = TypeRegistry::Find(head);
    if (!wanted) return false;
    for (const Ref<Component>& component : target.Components()) {
        const TypeInfo* info = TypeRegistry::Of(*component);
        if (!info || !info->IsA(*wanted)) continue;
        const FieldInfo* fieldInfo = info->FindField(field);
        // The first component of a matching type decides the result, derived types included; later
        // ones are not tried when it lacks the field.
        if (!fieldInfo || !fieldInfo->codec || !fieldInfo->codec->type) return false;
        bool written = false;
        fieldInfo->Visit(static_cast<Object*>(component.Get()), true,
                         [&](void* address) { written = WriteField(address, *fieldInfo->codec->type, index, value); });
        return written;
    }
    return false;
}

bool SendAnimationEvent(GameObject& target, const AnimationEvent& event) {
    bool called = false;
    for (const Ref<Component>& component : target.Components()) {
        if (!component) continue;
        // The |= operator does not short-circuit, so the remaining components are still called
        // after one has accepted the event.
        called |= MethodRegistry::Invoke(*component, event.function, event.argument);
    }
    return called;
}

float AnimationClip::Length() const {
    // A set length wins even when it is 0 or shorter than the curves. Otherwise, curves ending at
    // 1.0 and 1.5 with an event at 2.0 give 2.0, and a clip with neither gives 0.
    if (length >= 0.0f) return length;
    float last = 0.0f;
    for (const ClipCurve& c : curves) last = std::max(last, c.curve.Length());
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    return last;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const ClipCurve& c : curves) {
        Ref<GameObject> target = c.path.empty() ? Ref<GameObject>(&root) : root.FindChild(c.path);
        // A missing child skips only its own curve, so one clip can serve trees that lack some
        // parts.
        if (!target) continue;
        WriteAnimatedProperty(*target, c.property, c.curve.Evaluate(time));
    }
}

void AnimationClip::FireEvents(GameObject& root, float from, float to) const {
    for (const AnimationEvent& e : events) {
        // The open lower end lets adjoining steps share a boundary: an event at 0.5 fires in (0,
        // 0.5] and not again in (0.5, 1]. To include an event at 0, from must be below 0. Events
        // fire in list order, not sorted by time.
        if (e.time > from && e.time <= to) {
            if (!SendAnimationEvent(root, e))
                Log(LogLevel::Warning, "{}: no component takes the animation event {}", root.Path(), e.function);
        }
    }
}

}  // namespace plat
