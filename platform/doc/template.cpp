#include "platform/doc/template.h"

#include "platform/doc/asset_database.h"

namespace plat {
namespace {

bool IsObjectKey(std::string_view key) {
    return key == "name" || key == "active" || key == "components" || key == "children" || key == "include" ||
           key == "overrides";
}

Doc* FindObject(Doc& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    Doc* at = &root;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Doc* next = nullptr;
        for (Doc& child : at->Find("children")->AsList())
            if (child.Find("name")->AsString() == name) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

class Resolver {
  public:
    explicit Resolver(AssetDatabase& assets) : assets_(assets) {}

    // A whole file: its root object, whose `extends` works like a child's `include`.
    Doc ResolveFile(std::string_view path, const Doc& from) {
        std::string key(path);
        if (std::find(chain_.begin(), chain_.end(), key) != chain_.end()) {
            std::string names;
            for (auto& link : chain_) names += link + " -> ";
            throw DocError(from.Place(), fmt::format("the template includes itself: {}{}", names, key));
        }
        if (!assets_.Exists(path)) throw DocError(from.Place(), fmt::format("there is no template \"{}\"", key));
        const Doc& doc = assets_.Document(path);
        if (assets_.TypeNameOf(path) != AssetDatabase::templateType)
            throw DocError(from.Place(), fmt::format("\"{}\" is {}, not a template", key, assets_.TypeNameOf(path)));
        chain_.push_back(key);
        Doc spec = doc;
        spec.Remove(AssetDatabase::TypeKeyOf(doc));
        if (Doc* extends = spec.Find("extends")) {
            Doc base = *extends;
            spec.Remove("extends");
            spec.Set("include", base);
        }
        Doc root = ResolveObject(spec);
        if (!spec.Find("name") && !spec.Find("include")) {
            std::size_t slash = key.rfind('/');
            root.Set("name", Doc(slash == std::string::npos ? key : key.substr(slash + 1)));
        }
        chain_.pop_back();
        return root;
    }

  private:
    // One object of a file: its base (empty, or an included template), then the changes written next to it.
    Doc ResolveObject(const Doc& spec) {
        if (!spec.IsMap()) throw DocError(spec.Place(), "an object is a map of name, components and children");
        for (auto& [key, value] : spec.AsMap())
            if (!IsObjectKey(key)) throw DocError(value.Place(), fmt::format("an object has no key \"{}\"", key));
        Doc node;
        if (const Doc* include = spec.Find("include")) {
            node = ResolveFile(include->AsString(), *include);
        } else {
            node = Doc::MakeMap();
            node.Set("name", Doc("Object"));
            node.Set("active", Doc(true));
            node.Set("components", Doc::MakeList());
            node.Set("children", Doc::MakeList());
        }
        node.SetPlace(spec.Place());
        Apply(node, spec);
        if (const Doc* overrides = spec.Find("overrides")) {
            for (auto& [path, change] : overrides->AsMap()) {
                Doc* target = FindObject(node, path);
                if (!target)
                    throw DocError(change.Place(), fmt::format("there is no object \"{}\" under {}", path, Name(node)));
                ApplyOverride(*target, change);
            }
        }
        return node;
    }

    // The keys that an object and an override share: name, active, added components and children.
    void Apply(Doc& node, const Doc& spec) {
        if (const Doc* name = spec.Find("name")) node.Set("name", Doc(name->AsString())).SetPlace(name->Place());
        if (const Doc* active = spec.Find("active"))
            node.Set("active", Doc(active->AsBool())).SetPlace(active->Place());
        if (const Doc* components = spec.Find("components")) {
            Doc& list = *node.Find("components");
            for (const Doc& component : components->AsList()) {
                const Doc* type = component.IsMap() ? AssetDatabase::FindType(component) : nullptr;
                if (!type || !type->IsString())
                    throw DocError(component.Place(), "a component is a map that names its type (type: Image)");
                list.Push(NamedByTypeKey(component));
            }
        }
        if (const Doc* children = spec.Find("children")) {
            Doc& list = *node.Find("children");
            for (const Doc& child : children->AsList()) list.Push(ResolveObject(child));
        }
    }

    // An override: object keys as above, and component types whose fields it sets.
    void ApplyOverride(Doc& node, const Doc& change) {
        if (!change.IsMap()) throw DocError(change.Place(), "an override is a map of object keys and component types");
        Doc objectKeys = Doc::MakeMap();
        for (auto& [key, value] : change.AsMap()) {
            if (key == "include" || key == "overrides")
                throw DocError(value.Place(), fmt::format("\"{}\" cannot be overridden", key));
            if (IsObjectKey(key)) {
                objectKeys.Set(key, value);
                continue;
            }
            Doc* component = nullptr;
            for (Doc& candidate : node.Find("components")->AsList())
                if (candidate.Find(AssetDatabase::typeKey)->AsString() == key) {
                    component = &candidate;
                    break;
                }
            if (!component) throw DocError(value.Place(), fmt::format("{} has no component {}", Name(node), key));
            if (value.IsNull()) continue;
            for (auto& [field, fieldValue] : value.AsMap()) {
                if (field == AssetDatabase::typeKey)
                    throw DocError(fieldValue.Place(), "the type of a component cannot change");
                component->Set(field, fieldValue);
            }
        }
        Apply(node, objectKeys);
    }

    // A resolved component names its type by "$type" alone, so that a plain "type" in it is always a field.
    static Doc NamedByTypeKey(const Doc& component) {
        if (component.Find(AssetDatabase::typeKey)) return component;
        const Doc& type = *component.Find(AssetDatabase::plainTypeKey);
        Doc named = Doc::MakeMap();
        named.SetPlace(component.Place());
        named.Set(std::string(AssetDatabase::typeKey), type).SetPlace(type.Place());
        for (auto& [key, value] : component.AsMap())
            if (key != AssetDatabase::plainTypeKey) named.Set(key, value);
        return named;
    }

    static std::string Name(const Doc& node) { return "\"" + node.Find("name")->AsString() + "\""; }

    AssetDatabase& assets_;
    std::vector<std::string> chain_;
};

}  // namespace

Doc ResolveTemplate(AssetDatabase& assets, std::string_view path) {
    Doc from(std::string{path});
    return Resolver(assets).ResolveFile(path, from);
}

const Doc* FindTemplateObject(const Doc& root, std::string_view path) {
    return FindObject(const_cast<Doc&>(root), path);
}

const Doc* FindTemplateReference(std::span<const Doc* const> ancestors, std::string_view path) {
    if (ancestors.empty()) return nullptr;
    if (path.starts_with('/')) return FindTemplateObject(*ancestors.front(), path.substr(1));
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (const Doc* found = FindTemplateObject(**it, path)) return found;
    return nullptr;
}

}  // namespace plat
