/*
 * Forwards a view's scene operations to its game object and platform transform. The transform
 * wrapper and the child cache are made on first use and then reused, so callers share one of each
 * per component.
 */
#include "framework/engine/component.h"

#include "platform/core/reflect.h"

namespace kestrel::engine {

plat::Ref<ITransform> EngineComponent::Transform() {
    // The qualified call reaches the platform's transform; a plain Transform() would call this
    // method again without end.
    if (!wrapped_) wrapped_ = plat::New<EngineTransform>(&plat::Component::Transform());
    return wrapped_;
}

void EngineComponent::SetGameObjectActive(bool active) {
    GameObject().SetActive(active);
}
std::string EngineComponent::Name() const {
    return GameObject().Name();
}

void EngineComponent::AddChild(plat::GameObject& child) {
    child.Transform().SetParent(&plat::Component::Transform(), true);
}

void EngineComponent::SetLayer(int layer, bool recursive) {
    GameObject().SetLayer(layer, recursive);
}
void EngineComponent::DestroyObject() {
    GameObject().Destroy();
}
// Same as the two-argument form with worldPositionStays set to true.
void EngineComponent::SetParent(const plat::Ref<ITransform>& transform) {
    Transform()->SetParent(transform, true);
}

void EngineComponent::SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) {
    Transform()->SetParent(parent, worldPositionStays);
}

IChildCache& EngineComponent::Children() {
    if (!children_) children_ = plat::New<ChildCache>(plat::Ref<plat::GameObject>(&GameObject()));
    return *children_;
}

plat::Ref<plat::GameObject> EngineComponent::CloneObject(bool retainName) {
    plat::CloneOptions options;
    // A "Coin" is copied as "Coin" with retainName, else as "Coin (Clone)".
    options.name = retainName ? GameObject().Name() : GameObject().Name() + " (Clone)";
    return GameObject().Clone(options);
}

PLAT_REGISTER(EngineComponent, plat::Component);

}  // namespace kestrel::engine
