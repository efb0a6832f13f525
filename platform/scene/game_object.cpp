/*
 * Builds, wakes, moves, clones and tears down trees of scene objects. An object starts as a root
 * of its scene with its transform attached, and its components stay asleep until CanWake holds.
 * Activation wakes a whole subtree and then enables it, with the file-level `activating` list
 * gathering the components that Awake calls add on the way. Teardown flags the tree, disables it,
 * calls OnDestroy and only then destroys the objects. Callbacks can change the tree at nearly any
 * point, so the loops that run them go over copies and check again before each call.
 */
#include "platform/scene/game_object.h"

#include <utility>

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/scene/shape_stamps.h"

namespace plat {

Ref<GameObject> GameObject::Create(std::string name, Scene* scene) {
    // The scene is chosen in three steps: the one given, else the one that owns the current scope,
    // else the active scene.
    SceneManager& scenes = Engine::Current().Scenes();
    if (!scene) scene = scenes.SceneOfScope(Scope::Current());
    if (!scene) scene = &scenes.ActiveScene();
    return NewIn<GameObject>(scene->ObjectScope(), Key{}, std::move(name), *scene, false);
}

Ref<GameObject> GameObject::Create(std::string name, Scene* scene, bool rect) {
    // Has no fallback for the scene: callers must pass one.
    return NewIn<GameObject>(scene->ObjectScope(), Key{}, std::move(name), *scene, rect);
}

Ref<GameObject> GameObject::CreateUi(std::string name, plat::Transform* parent) {
    SceneManager& scenes = Engine::Current().Scenes();
    // A parent decides the scene, so that the new object belongs to the same scene as the tree it
    // joins.
    Scene* scene = parent ? &parent->GameObject().OwnerScene() : scenes.SceneOfScope(Scope::Current());
    if (!scene) scene = &scenes.ActiveScene();
    Ref<GameObject> object = NewIn<GameObject>(scene->ObjectScope(), Key{}, std::move(name), *scene, true);
    if (parent) object->Transform().SetParent(parent, false);
    return object;
}

GameObject::GameObject(Key, std::string name, Scene& scene, bool rect) : name_(std::move(name)), scene_(&scene) {
    scene.AddRoot(*this);
    Ref<plat::Transform> transform = rect ? Ref<plat::Transform>(New<RectTransform>()) : New<plat::Transform>();
    // Set before Attach, which asks CanWake, which walks up from transform_. Attach in turn sets
    // the transform's gameObject_ before asking, since a transform without an object counts as
    // inactive.
    transform_ = transform.Get();
    Attach(*transform);
}

GameObject::~GameObject() {
    // Components may outlive the object through other references. Clearing their raw pointer keeps
    // them from reaching freed memory.
    for (auto& component : components_)
        if (Component* raw = component.Peek()) raw->gameObject_ = nullptr;
}

void GameObject::SetLayer(int layer, bool withChildren) {
    // Checked before anything is written, so a bad layer leaves the whole tree as it was.
    if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} is not in 0..31", layer));
    layer_ = layer;
    if (!withChildren) return;
    for (auto& child : transform_->children_)
        if (child.IsReadable()) child->SetLayer(layer, true);
}

// Walks up to the root on each call, nothing is cached; one inactive ancestor is enough for false.
bool GameObject::ActiveInHierarchy() const {
    for (const plat::Transform* at = transform_; at; at = at->parent_) {
        const GameObject* object = at->gameObject_;
        if (!object || !object->activeSelf_) return false;
    }
    return true;
}

bool GameObject::CanWake() const {
    return !tornDown_ && scene_->IsAwake() && ActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Callbacks follow the state in the hierarchy, not the flag. Under an inactive parent both
    // `was` and `now` are false: the flag is stored, nothing runs, and the object wakes when the
    // parent is activated.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was == now || tornDown_) return;
    Ref<GameObject> keep(this);
    if (now) {
        ActivateTree();
    } else {
        DeactivateTree();
    }
}

namespace {
// The components woken by the activation under way, which its enabling pass goes through; none outside one.
std::vector<Ref<Component>>* activating = nullptr;
}  // namespace

void GameObject::ActivateTree() {
    if (!CanWake()) return;
    Ref<GameObject> keep(this);
    // Two passes: the whole subtree wakes before any of it is enabled, so that an OnEnable, and whatever it sets off
    // (a dialog that opens as it shows), finds every component of the tree awake, whatever their order.
    std::vector<Ref<Component>> woken;
    // An Awake may activate another tree. That inner activation collects into its own list, and
    // the outer one is put back afterwards.
    std::vector<Ref<Component>>* outer = std::exchange(activating, &woken);
    WakeTree(woken);
    // Put back before the enabling pass: outside any other activation, a component added by an
    // OnEnable then wakes and is enabled at once in Attach.
    activating = outer;
    // A component that an earlier callback removed from its object is skipped.
    for (Ref<Component>& component : woken)
        if (component.IsReadable() && component->gameObject_) component->SyncEnabled();
}

void GameObject::WakeTree(std::vector<Ref<Component>>& woken) {
    if (!CanWake()) return;
    Ref<GameObject> keep(this);
    // Awake may add or remove components. Added ones are not in this copy; they join `woken`
    // through Attach.
    auto components = components_;
    for (auto& component : components) {
        if (!component || component->gameObject_ != this) continue;
        if (!CanWake()) return;  // an Awake deactivated or destroyed the object
        component->Awaken();
        // Awake and waiting for the enabling pass; an Awake that enabled it already has nothing left to wait for.
        if (!component->enableCalled_) component->enablePending_ = true;
        ShapeChanged(*transform_);
        HierarchyChanged();
        // Listed even when Awaken had nothing to do: a component awake since an earlier activation
        // still needs its OnEnable now.
        woken.push_back(component);
    }
    auto children = transform_->children_;
    // A child that an Awake has moved elsewhere is skipped, and so is one that is switched off
    // itself, with all below it.
    for (auto& child : children)
        if (child && child->transform_->parent_ == transform_ && child->activeSelf_) child->WakeTree(woken);
}

void GameObject::DeactivateTree() {
    Ref<GameObject> keep(this);
    auto components = components_;
    for (auto& component : components) {
        if (!component.IsReadable() || component->gameObject_ != this) continue;
        // Routines stop before OnDisable runs, so a routine started in OnDisable is not stopped by
        // this line.
        component->StopAllRoutines();
        component->SyncEnabled();
    }
    auto children = transform_->children_;
    // A child whose own flag is off was inactive already, so its subtree needs no callbacks.
    for (auto& child : children)
        if (child && child->activeSelf_) child->DeactivateTree();
}

std::vector<Ref<Component>> GameObject::Components() const {
    std::vector<Ref<Component>> result;
    for (auto& component : components_)
        if (component) result.push_back(component);
    return result;
}

Ref<GameObject> GameObject::FindChild(std::string_view path) const {
    plat::Transform* found = transform_->Find(path);
    return found ? Ref<GameObject>(&found->GameObject()) : Ref<GameObject>();
}

void GameObject::Attach(Component& component) {
    // A component cannot move from one object to another: it is refused while attached, and also
    // once torn down.
    if (component.gameObject_ || component.tornDown_)
        throw std::logic_error("a component is added to one object only, once");
    component.gameObject_ = this;
    components_.emplace_back(&component);
    if (transform_) ShapeChanged(*transform_);
    HierarchyChanged();
    // A component made in another scope is taken over by the object's scope, so that both are
    // freed with the same scope.
    if (scene_ && &component.OwnerScope() != &OwnerScope()) OwnerScope().Take(component);
    // On an object that cannot wake yet the component stays asleep; WakeTree finds it in
    // components_ on activation.
    if (!CanWake()) return;
    if (!activating) {
        component.Wake();
        return;
    }
    // Added by an Awake while a tree wakes (a view's mediators): awake at once, enabled with the rest of the tree.
    if (component.Awaken() && !component.enableCalled_) component.enablePending_ = true;
    activating->push_back(Ref<Component>(&component));
}

void GameObject::Detach(Component& component) {
    // Keeps the object readable from the removed component: HasGameObject falls back on this
    // reference once the raw pointer is null.
    component.heldObject_ = Ref<GameObject>(this);
    component.gameObject_ = nullptr;
    std::erase_if(components_, [&](const Ref<Component>& other) { return other.Peek() == &component; });
    if (transform_) ShapeChanged(*transform_);
    HierarchyChanged();
}

void GameObject::Destroy() {
    if (tornDown_) return;
    Engine::Current().QueueDestroy(Ref<Object>(this));
}

void GameObject::DestroyImmediate() {
    if (tornDown_) return;
    TearDown();
}

void GameObject::OnDestroyed() {
    // Object::Destroy gets here too, also from the end of TearDown itself; the flag stops it from
    // starting over.
    if (!tornDown_) TearDown();
}

// Parents come before their children. For A with children B and D, and C under B, the order is A,
// B, C, D, and the callbacks of TearDown follow it.
void GameObject::CollectTree(std::vector<GameObject*>& into) {
    into.push_back(this);
    for (auto& child : transform_->children_)
        if (GameObject* object = child.Peek()) object->CollectTree(into);
}

void GameObject::TearDown() {
    Ref<GameObject> keep(this);
    std::vector<GameObject*> tree;
    CollectTree(tree);
    // Holds every object of the tree, so that the raw pointers in `tree` stay valid whatever the
    // callbacks let go of.
    std::vector<Ref<GameObject>> held(tree.begin(), tree.end());
    for (GameObject* object : tree) {
        // The whole tree is flagged before any callback runs. From here CanWake is false
        // throughout it, SetActive only stores its flag, and a nested Destroy or DestroyImmediate
        // on one of its objects returns at once.
        object->tornDown_ = true;
        if (object->transform_) ShapeChanged(*object->transform_);
    }
    HierarchyChanged();
    // Disable first, everything; then destroy. Callbacks may look at their peers in between.
    for (GameObject* object : tree) {
        auto components = object->components_;
        for (auto& component : components) {
            if (!component.IsReadable() || component->tornDown_) continue;
            component->StopAllRoutines();
            component->SyncEnabled();
        }
    }
    for (GameObject* object : tree) {
        auto components = object->components_;
        for (auto& component : components) {
            if (!component.IsReadable() || component->tornDown_) continue;
            // Set before the call, so that no second OnDestroy follows if the callback destroys
            // its own component. A component that never woke gets none.
            component->tornDown_ = true;
            if (component->awake_) Engine::Current().Call(*component, &Component::OnDestroy, "OnDestroy");
        }
    }
    // The root of the torn-down tree leaves its parent; the tree below stays readable as it was.
    if (plat::Transform* parent = transform_->parent_) {
        parent->DetachChild(*transform_);
        transform_->parent_ = nullptr;
    } else {
        scene_->RemoveRoot(*this);
    }
    for (GameObject* object : tree) {
        for (auto& component : object->components_)
            if (component.IsReadable()) component->Object::Destroy();
        object->Object::Destroy();
    }
}

void GameObject::KeepAcrossLoads() {
    // Acts on the root, so calling this on any child keeps the entire tree.
    GameObject& root = transform_->Root().GameObject();
    Scene& kept = Engine::Current().Scenes().KeptScene();
    if (&root.OwnerScene() == &kept) return;
    // Must come before MoveToScene, which overwrites scene_; the old scene would otherwise keep
    // the root in its list.
    root.scene_->RemoveRoot(root);
    root.MoveToScene(kept);
    kept.AddRoot(root);
}

void GameObject::KeepAcrossLoads(Scope& scope) {
    // Called first because moving to the kept scene also hands the tree to that scene's scope; the
    // next line then hands it to the given one. The tree lives on among the kept roots until that
    // scope ends.
    KeepAcrossLoads();
    transform_->Root().GameObject().TakeInto(scope);
}

void GameObject::TakeInto(Scope& scope) {
    scope.Take(*this);
    for (auto& component : components_) {
        if (!component.IsReadable()) continue;
        scope.Take(*component);
        // Routines have a scope of their own. One left behind would be stopped when the old scope
        // ends, though its component lives on.
        for (auto& task : component->routines_)
            if (task.IsReadable()) scope.Take(*task);
    }
    for (auto& child : transform_->children_)
        if (child.IsReadable()) child->TakeInto(scope);
}

void GameObject::MoveToScene(Scene& scene) {
    // Changes the owning scope and each object's scene_, but not the scenes' root lists, which are
    // the caller's part.
    TakeInto(scene.ObjectScope());
    auto place = [&scene](auto& self, GameObject& object) -> void {
        object.scene_ = &scene;
        for (auto& child : object.transform_->children_)
            if (child.IsReadable()) self(self, *child);
    };
    place(place, *this);
}

// Built from the object upwards, each ancestor put in front. For C under B under A in scene S:
// "C", "B/C", "A/B/C", and last "S/A/B/C".
std::string GameObject::Path() const {
    std::string path = name_;
    for (const plat::Transform* at = transform_->parent_; at; at = at->parent_) {
        const GameObject* object = at->gameObject_;
        path = (object ? object->name_ : std::string("?")) + "/" + path;
    }
    return scene_->Name() + "/" + path;
}

namespace {

struct ClonePair {
    Component* from;
    Component* to;
};

void CopyTransform(const plat::Transform& from, plat::Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    auto* fromRect = dynamic_cast<const RectTransform*>(&from);
    auto* toRect = dynamic_cast<RectTransform*>(&to);
    // Anchors, pivot and size are copied only between two rects; CopyStructure makes the copy with
    // the same kind of transform as its source.
    if (fromRect && toRect) {
        toRect->SetAnchorMin(fromRect->AnchorMin());
        toRect->SetAnchorMax(fromRect->AnchorMax());
        toRect->SetPivot(fromRect->Pivot());
        toRect->SetSizeDelta(fromRect->SizeDelta());
        toRect->SetAnchoredPosition(fromRect->AnchoredPosition());
    }
}

// Copies the tree's structure and makes its components; fields are copied once every copy exists.
Ref<GameObject> CopyStructure(const GameObject& from, Scene& scene, plat::Transform* parent,
                              std::vector<ClonePair>& pairs, CloneContext& context, bool rootInactive) {
    bool rect = dynamic_cast<const RectTransform*>(&from.Transform()) != nullptr;
    Ref<GameObject> copy = GameObject::Create(from.Name(), &scene, rect);
    // Switched off before any component is added, so that none wakes with its fields still unset.
    copy->SetActive(false);
    if (parent) copy->Transform().SetParent(parent, false);
    // Children get their own flag back at once. Nothing wakes by it, since the root above them is
    // still inactive.
    if (!rootInactive) copy->SetActive(from.ActiveSelf());
    copy->SetTag(from.Tag());
    copy->SetLayer(from.Layer());
    CopyTransform(from.Transform(), copy->Transform());
    // Records source and copy by identity, for the object here and for its transform and
    // components below, so that CopyFields can turn a reference within the source tree into one
    // within the copy.
    context.remap[Ref<GameObject>(const_cast<GameObject*>(&from)).Identity()] = Ref<Object>(copy);
    context.remap[Ref<plat::Transform>(&from.Transform()).Identity()] = Ref<Object>(&copy->Transform());
    Scope::Use use(scene.ObjectScope());
    for (auto& component : from.ComponentList()) {
        // The transform is skipped because Create already made one for the copy.
        if (!component || component.Peek() == &from.Transform() || !component->ClonedWithObject()) continue;
        const TypeInfo* type = TypeRegistry::Of(*component);
        if (!type || !type->CanCreate())
            throw std::logic_error(
                fmt::format("{} cannot be cloned: its type is not registered", component->Describe()));
        Ref<Component> made = Cast<Component>(type->Create());
        made->SetEnabled(component->Enabled());
        copy->AddComponent(made);
        context.remap[component.Identity()] = Ref<Object>(made);
        pairs.push_back({component.Peek(), made.Get()});
    }
    // `pairs` and `context` are shared by the whole recursion. A root component that refers to a
    // child's component can be remapped only because Clone copies fields after this has returned
    // for the entire tree.
    for (plat::Transform* child : from.Transform().Children())
        CopyStructure(child->GameObject(), scene, &copy->Transform(), pairs, context, false);
    return copy;
}

}  // namespace

Ref<GameObject> GameObject::Clone(const CloneOptions& options) const {
    SceneManager& scenes = Engine::Current().Scenes();
    Scene* scene = options.parent ? &options.parent->GameObject().OwnerScene() : scenes.SceneOfScope(Scope::Current());
    if (!scene) scene = &scenes.ActiveScene();
    std::vector<ClonePair> pairs;
    CloneContext context;
    // The copy wakes only once complete: its root stays inactive until its fields are in.
    Ref<GameObject> copy = CopyStructure(*this, *scene, nullptr, pairs, context, true);
    try {
        for (auto& pair : pairs)
            if (const TypeInfo* type = TypeRegistry::Of(*pair.from))
                CopyFields(*type, static_cast<Object*>(pair.to), static_cast<const Object*>(pair.from), context);
    } catch (...) {
        // A half-filled copy is not left in the scene: it is destroyed while still inactive, and
        // the caller gets the exception.
        copy->DestroyImmediate();
        throw;
    }
    copy->SetName(options.name.empty() ? name_ + "(Clone)" : options.name);
    if (options.parent) {
        copy->Transform().SetParent(options.parent, options.worldPositionStays);
    } else if (transform_->Parent()) {
        // The copy is a root while its source has a parent, so the copied local values would be
        // read against nothing. World values keep it in place: local x 2 under an unscaled,
        // unrotated parent at x 10 gives x 12. The scale stays the local one.
        copy->Transform().SetPosition(transform_->Position());
        copy->Transform().SetRotation(transform_->Rotation());
    }
    // The first moment the copy can wake, with fields, name and place all set. A source that is
    // switched off itself gives a copy that is off too.
    if (!options.startInactive) copy->SetActive(activeSelf_);
    return copy;
}

}  // namespace plat
