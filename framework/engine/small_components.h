// Small building blocks of scenes and designer data: components that act once when created, ranges, an integer
// curve, and the annotations that only shape the scene editor's presentation.
#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace Harrowdel {

// Enables its listed behaviours, in order, when it is created.
class EnableOnAwake : public plat::Component {
  public:
    std::vector<plat::Ref<plat::Component>> behaviours;

  protected:
    void Awake() override;
};

struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
};

struct MinMaxInt {
    int min = 0;
    int max = 0;
};

// Editor annotations: they carry what the editor shows and nothing the game reads.
struct EnumMask {};
struct HelpBox {
    enum class Position { Above, Below };
    enum class Type { None, Info, Warning, Error };
    HelpBox(std::string message, Position position, Type type)
        : message(std::move(message)), position(position), type(type) {}
    std::string message;
    Position position;
    Type type;
};
struct LabeledField {
    LabeledField() = default;
    explicit LabeledField(std::string label) : Label(std::move(label)) {}
    bool HasLabel() const { return !Label.empty(); }
    std::string Label;
};

}  // namespace Harrowdel

namespace kestrel::engine {

// Destroys its own object when it is created.
class DestroyImmediately : public plat::Component {
  protected:
    void Awake() override;
};

class IIntCurve {
  public:
    virtual ~IIntCurve() = default;
    virtual int Evaluate(int level) const = 0;
};

// A designer curve read at whole levels, its value cut towards zero.
struct IntCurve : IIntCurve {
    plat::KeyedCurve curve;
    int Evaluate(int level) const override { return static_cast<int>(curve.Evaluate(static_cast<float>(level))); }
};

}  // namespace kestrel::engine

// Guides that only the scene editor draws; the running game draws nothing for them.
namespace kestrel::gizmo {

// The object's axis-aligned bounding box.
class AABBGizmo : public plat::Component {
  public:
    plat::Color color{1.0f, 0.0f, 1.0f, 0.75f};
};

// The frustum of the object's camera.
class CameraFrustumGizmo : public plat::Component {
  public:
    bool showWhilePlaying = true;
    plat::Color color{0.0f, 1.0f, 1.0f, 1.0f};
};

// The object's velocity as a line with a marker at its end.
class VelocityGizmo : public plat::Component {
  public:
    plat::Color lineColor{1.0f, 0.2f, 0.2f, 0.75f};
    plat::Color endColor{0.2f, 1.0f, 0.2f, 1.0f};
    float endRadius = 0.5f;
};

}  // namespace kestrel::gizmo
