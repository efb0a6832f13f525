/*
 * Builds a tree of objects from a resolved template in two passes that share one Builder. Build
 * walks the nodes depth first, creates each object with its components and notes every component
 * in made_ together with its document and its chain of ancestors. Fill then goes through made_ and
 * reads the fields, looking references up along the noted chain. InstantiateTree runs the passes
 * in that order, destroys the partial tree if either throws, and activates the root last.
 */
#include "platform/content/template_instance.h"

#include "platform/doc/asset_database.h"
#include "platform/doc/template.h"
#include "platform/scene/rect_transform.h"

namespace plat {
namespace {

struct Made {
    const Doc* doc;
    Ref<Component> component;
    const TypeInfo* type;
    std::vector<Ref<GameObject>> ancestors;  // from the root to the component's object
};

class Builder {
  public:
    Builder(AssetDatabase& assets) : assets_(assets) {}

    // Each node must have the keys name, components, active and children, as the lookups are used
    // unchecked. An empty ancestors list marks the root; each call pushes its object and pops it
    // again after its children.
    Ref<GameObject> Build(const Doc& node, plat::Transform* parent, Scene* scene,
                          std::vector<Ref<GameObject>>& ancestors) {
        const std::string& name = node.Find("name")->AsString();
        bool ui = false;
        for (const Doc& component : node.Find("components")->AsList()) {
            const TypeInfo* type = FindComponentType(*component.Find(AssetDatabase::typeKey));
            // Decided before the object exists, because a node with a rect transform is created by
            // another route. FindComponentType has to run first, since it fills rectType_.
            if (rectType_ && type->IsA(*rectType_)) ui = true;
        }
        Ref<GameObject> object;
        if (ui) {
            object = GameObject::CreateUi(name, parent);
        } else {
            // A parent's scene wins over the scene argument, which counts only for a tree without
            // a parent.
            object = GameObject::Create(name, parent ? &parent->GameObject().OwnerScene() : scene);
            if (parent) object->Transform().SetParent(parent, false);
        }
        // Noted at once, so that a throw further down still lets InstantiateTree destroy what was
        // made.
        if (ancestors.empty()) root_ = object;
        // Nothing below the root wakes until the whole tree is filled in.
        object->SetActive(ancestors.empty() ? false : node.Find("active")->AsBool());
        ancestors.push_back(object);
        for (const Doc& component : node.Find("components")->AsList()) {
            const TypeInfo* type = FindComponentType(*component.Find(AssetDatabase::typeKey));
            Ref<Component> made;
            if (transformType_ && type->IsA(*transformType_)) {
                // The transform comes with the object; the template only sets its fields.
                made = Ref<Component>(&object->Transform());
                // The object has one transform, made with it. If that is not of the type the
                // template names, its fields could not be read into it.
                if (!TypeRegistry::Of(*made)->IsA(*type))
                    throw DocError(component.Find(AssetDatabase::typeKey)->Place(),
                                   fmt::format("{} cannot sit beside the object's transform", type->Name()));
            } else {
                Scope::Use use(object->OwnerScope());
                made = Cast<Component>(type->Create());
                object->AddComponent(made);
            }
            // The ancestors are copied because the shared list shrinks as the recursion returns.
            // The document is only pointed at, so the resolved tree must outlive Fill.
            made_.push_back(Made{&component, made, type, ancestors});
        }
        for (const Doc& child : node.Find("children")->AsList()) Build(child, &object->Transform(), scene, ancestors);
        ancestors.pop_back();
        return object;
    }

    // Reads every component's fields once every object of the tree exists.
    void Fill() {
        ReadContext context = assets_.MakeReadContext();
        const std::vector<Ref<GameObject>>* ancestors = nullptr;
        // The lambda sees ancestors by reference; the loop below points it at each component's own
        // chain before reading.
        context.resolveCandidates = [&](const Doc& reference) {
            std::vector<Ref<Object>> candidates;
            // No candidates means that the reference codec goes on to resolveObject, as it also
            // does for a text that names an asset.
            if (!reference.IsString()) return candidates;
            Ref<GameObject> found = FindReference(*ancestors, reference.AsString());
            if (!found) {
                if (!assets_.Exists(reference.AsString()))
                    throw DocError(reference.Place(),
                                   fmt::format("there is no object or asset \"{}\"", reference.AsString()));
                return candidates;
            }
            // The order matters: the codec takes the first candidate that fits and treats index 1
            // as the transform.
            candidates.push_back(found);
            for (const Ref<Component>& component : found->Components()) candidates.push_back(component);
            return candidates;
        };
        for (Made& made : made_) {
            ancestors = &made.ancestors;
            AssetDatabase::ReadAssetFields(*made.type, *made.doc, static_cast<Object*>(made.component.Get()), context);
        }
    }

    const Ref<GameObject>& Root() const { return root_; }

  private:
    const TypeInfo* FindComponentType(const Doc& name) {
        const TypeInfo* type = TypeRegistry::Find(name.AsString());
        // Looked up on first use and then kept. A type that is not registered stays null, which is
        // why the uses test for null.
        if (!componentType_) componentType_ = TypeOf<Component>();
        if (!transformType_) transformType_ = TypeOf<plat::Transform>();
        if (!rectType_) rectType_ = TypeOf<RectTransform>();
        if (!type || !componentType_ || !type->IsA(*componentType_) || !type->CanCreate())
            throw DocError(name.Place(), fmt::format("there is no component type \"{}\"", name.AsString()));
        return type;
    }

    // Looks the path up under the holding object, then under each ancestor, as FindTemplateReference does.
    static Ref<GameObject> FindReference(const std::vector<Ref<GameObject>>& ancestors, std::string_view path) {
        if (ancestors.empty()) return {};
        auto under = [](const Ref<GameObject>& object, std::string_view sub) -> Ref<GameObject> {
            if (sub.empty() || sub == ".") return object;
            return object->FindChild(sub);
        };
        // A leading slash searches from the root only: "/A/B" looks for "A/B" there, and "/" is
        // the root itself.
        if (path.starts_with('/')) return under(ancestors.front(), path.substr(1));
        // The nearest holder wins. With the chain Root, Panel, Button, the path "Icon" is tried
        // under Button, then Panel, then Root.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
            if (Ref<GameObject> found = under(*it, path)) return found;
        return {};
    }

    AssetDatabase& assets_;
    std::vector<Made> made_;
    Ref<GameObject> root_;
    const TypeInfo* componentType_ = nullptr;
    const TypeInfo* transformType_ = nullptr;
    const TypeInfo* rectType_ = nullptr;
};

}  // namespace

Ref<GameObject> InstantiateTree(AssetDatabase& assets, const Doc& resolved, const InstanceOptions& options) {
    Builder builder(assets);
    std::vector<Ref<GameObject>> ancestors;
    Ref<GameObject> root;
    try {
        root = builder.Build(resolved, options.parent, options.scene, ancestors);
        builder.Fill();
    } catch (...) {
        if (builder.Root()) builder.Root()->DestroyImmediate();
        throw;
    }
    // Build left the root inactive whatever the template says, so its own flag is applied only
    // here.
    if (options.activate) root->SetActive(resolved.Find("active")->AsBool());
    return root;
}

Ref<GameObject> InstantiateTemplate(AssetDatabase& assets, std::string_view path, const InstanceOptions& options) {
    return InstantiateTree(assets, ResolveTemplate(assets, path), options);
}

}  // namespace plat
