/*
 * Checks content files and collects their problems instead of stopping at the first.
 * CheckContent() hands the included paths to one Checker, which sends data assets to CheckFields()
 * and walks templates object by object, passing their components to CheckFields() as well. Guard()
 * wraps the single steps, turns a thrown DocError into an entry of problems_ and lets the walk go
 * on. Take() sorts and returns the list at the end.
 */
#include "platform/doc/content_check.h"

#include <map>
#include <set>

#include "platform/doc/asset_database.h"
#include "platform/doc/template.h"

namespace plat {
namespace {

std::map<std::string, std::vector<ContentRule>>& Rules() {
    // A local static is built on first use, so rules may be registered from static initialisers of
    // other source files, whatever their order.
    static std::map<std::string, std::vector<ContentRule>> rules;
    return rules;
}

class Checker {
  public:
    Checker(AssetDatabase& assets, const HandleRoots& roots)
        : assets_(assets), roots_(roots), scratch_("content check") {}

    void CheckPath(const std::string& path) {
        Guard([&] {
            std::string typeName = assets_.TypeNameOf(path);
            if (typeName == AssetDatabase::templateType) {
                CheckTemplate(path);
            } else {
                ReadContext context = assets_.MakeReadContext();
                context.checkHandle = HandleCheck();
                CheckFields(*TypeRegistry::Find(typeName), assets_.Document(path), context);
            }
        });
    }

    // Call it once, at the end, as it moves problems_ out. Problems without a file sort first, the
    // rest by file, line and column.
    std::vector<DocError> Take() {
        std::sort(problems_.begin(), problems_.end(), [](const DocError& a, const DocError& b) {
            std::string fileA = a.Place().file ? *a.Place().file : "", fileB = b.Place().file ? *b.Place().file : "";
            return std::tie(fileA, a.Place().line, a.Place().column) <
                   std::tie(fileB, b.Place().line, b.Place().column);
        });
        return std::move(problems_);
    }

  private:
    // Catches DocError only; another exception ends the whole run. Guards nest: the inner one
    // takes the error, so the outer check continues with its next step. A message already in seen_
    // is not listed twice.
    template <class F>
    void Guard(F&& check) {
        try {
            check();
        } catch (const DocError& e) {
            if (seen_.insert(e.what()).second) problems_.push_back(e);
        }
    }

    // Reads the fields one at a time into a fresh instance, so that each bad field is reported.
    void CheckFields(const TypeInfo& type, const Doc& doc, ReadContext& context) {
        // Instances made for the check belong to scratch_, not to the database's scope; assets
        // they refer to eagerly are still loaded into the database.
        Scope::Use use(scratch_);
        Ref<Object> object;
        std::shared_ptr<void> record;
        void* self = nullptr;
        // A failed creation leaves self null, which switches the loop below to checking field
        // names alone.
        Guard([&] {
            try {
                if (type.IsObject()) {
                    object = type.Create();
                    self = object.Get();
                } else {
                    record = type.CreateRecord();
                    self = record.get();
                }
            } catch (const std::logic_error& e) {
                throw DocError(doc.Place(), e.what());
            }
        });
        const std::string_view typeKey = AssetDatabase::TypeKeyOf(doc);
        for (auto& [key, value] : doc.AsMap()) {
            if (key == typeKey) continue;
            Guard([&] {
                if (!self) {
                    if (!type.FindField(key))
                        throw DocError(value.Place(), fmt::format("{} has no field \"{}\"", type.Name(), key));
                    return;
                }
                // A map of one field limits a throw from ReadFields() to that field: with two bad
                // fields out of three, both are reported and the good one is still read.
                Doc one = Doc::MakeMap();
                one.Set(key, value);
                ReadFields(type, one, self, context);
            });
        }
        // Rules look up other assets in the packaged data when roots_ names it, even when assets_
        // is another database.
        AssetDatabase& packaged = roots_.packaged ? *roots_.packaged : assets_;
        // Climbs from the type to its bases, so a rule for a base type also runs for types derived
        // from it. A rule gets the raw document even when fields failed above, so it cannot count
        // on valid values.
        for (const TypeInfo* at = &type; at; at = at->Base())
            if (auto found = Rules().find(at->Name()); found != Rules().end())
                for (const ContentRule& rule : found->second) Guard([&] { rule(doc, packaged); });
    }

    void CheckTemplate(const std::string& path) {
        Doc root = ResolveTemplate(assets_, path);
        ReadContext context = assets_.MakeReadContext();
        context.checkHandle = HandleCheck();
        // No object exists yet: a reference is sound when it names an object of the tree or an asset.
        context.checkReference = [&](const Doc& reference, const std::type_info& wanted) {
            const std::string& target = reference.AsString();
            // Runs while CheckObject() reads a component, so ancestors_ then ends with the object
            // that holds the reference. Its pointers lead into root, which must stay in place and
            // unchanged until the walk ends.
            const Doc* object = FindTemplateReference(ancestors_, target);
            if (!object && !assets_.Exists(target))
                throw DocError(reference.Place(), fmt::format("there is no object or asset \"{}\"", target));
            if (object) RejectTransformReference(*object, reference, wanted);
        };
        CheckObject(root, context);
    }

    // A handle is sound when its folder holds an asset at its path that the handle's kind can load: a template for
    // a template handle, else a data asset of the handle's type (any data object for a handle of Object).
    std::function<void(const Doc&, const std::string&, const std::string&, const std::type_info*)> HandleCheck() {
        return
            [this](const Doc& place, const std::string& path, const std::string& bundle, const std::type_info* asset) {
                // An empty bundle name means the packaged data, or the checked database when
                // roots_ gives none.
                AssetDatabase* folder = roots_.packaged ? roots_.packaged : &assets_;
                if (!bundle.empty()) {
                    folder = roots_.bundle ? roots_.bundle(bundle) : nullptr;
                    if (!folder)
                        throw DocError(place.Place(),
                                       fmt::format("there is no bundle \"{}\" to hold \"{}\"", bundle, path));
                }
                const bool wantsTemplate = !asset;
                std::string where = bundle.empty() ? "" : fmt::format(" in the bundle \"{}\"", bundle);
                if (!folder->Exists(path))
                    throw DocError(place.Place(), fmt::format("there is no {} \"{}\"{}",
                                                              wantsTemplate ? "template" : "asset", path, where));
                // Refuses a mismatch either way: a template handle on a data asset, or an asset
                // handle on a template. IsTemplate() itself throws when the target file cannot be
                // parsed or names no known type.
                if (wantsTemplate != folder->IsTemplate(path))
                    throw DocError(place.Place(), fmt::format("\"{}\"{} is {}, not {}", path, where,
                                                              wantsTemplate ? folder->TypeNameOf(path) : "a template",
                                                              wantsTemplate ? "a template" : ShortTypeName(*asset)));
                if (wantsTemplate) return;
                const TypeInfo* want = TypeRegistry::Find(*asset);
                const TypeInfo* have = TypeRegistry::Find(folder->TypeNameOf(path));
                if (want && (!have || !have->IsA(*want)))
                    throw DocError(place.Place(), fmt::format("\"{}\"{} is {}, not {}", path, where,
                                                              folder->TypeNameOf(path), want->Name()));
            };
    }

    // Loading takes the first of an object's components that fits a reference, the transform first; a reference
    // that the transform and another listed component would both answer is refused there, and so here.
    static void RejectTransformReference(const Doc& object, const Doc& reference, const std::type_info& wanted) {
        const TypeInfo* type = TypeRegistry::Find(wanted);
        const TypeInfo* transform = TypeRegistry::Find("Transform");
        // A clash needs a wanted type that Transform satisfies. A reference to Transform itself
        // passes, as no component outside Transform's own kind fits it; one to a base that
        // Transform shares with another listed component is refused.
        if (!type || !transform || !transform->IsA(*type)) return;
        for (const Doc& component : object.Find("components")->AsList()) {
            const TypeInfo* other = TypeRegistry::Find(component.Find(AssetDatabase::typeKey)->AsString());
            if (other && !other->IsA(*transform) && other->IsA(*type))
                throw DocError(reference.Place(),
                               TransformReferenceMessage(reference, "a reference to " + ShortTypeName(wanted)));
        }
    }

    // Goes depth first. Each node must have "components" and "children" lists, and each component
    // a "$type" key, since the results of Find() are dereferenced directly.
    void CheckObject(const Doc& node, ReadContext& context) {
        ancestors_.push_back(&node);
        for (const Doc& component : node.Find("components")->AsList()) {
            const Doc& typeName = *component.Find(AssetDatabase::typeKey);
            const TypeInfo* type = TypeRegistry::Find(typeName.AsString());
            if (!type || !type->IsObject()) {
                // Thrown inside Guard() so that it is recorded like other problems and the walk
                // goes on with the next component. A registered record type is refused too, as a
                // component must be an object type.
                Guard([&] {
                    throw DocError(typeName.Place(),
                                   fmt::format("there is no component type \"{}\"", typeName.AsString()));
                });
                continue;
            }
            CheckFields(*type, component, context);
        }
        for (const Doc& child : node.Find("children")->AsList()) CheckObject(child, context);
        ancestors_.pop_back();
    }

    AssetDatabase& assets_;
    HandleRoots roots_;
    Scope scratch_;
    std::vector<DocError> problems_;
    std::set<std::string> seen_;
    std::vector<const Doc*> ancestors_;  // of the object being checked, from the root
};

}  // namespace

void AddContentRule(const std::string& typeName, ContentRule rule) {
    Rules()[typeName].push_back(std::move(rule));
}

std::vector<DocError> CheckContent(AssetDatabase& assets) {
    return CheckContent(assets, [](const std::string&) { return true; });
}

std::vector<DocError> CheckContent(AssetDatabase& assets, const std::function<bool(const std::string&)>& include,
                                   const HandleRoots& roots) {
    Checker checker(assets, roots);
    // The filter sees the path without its extension. An excluded file is not checked itself but
    // may still be parsed when a checked one refers to it.
    for (const std::string& path : assets.Paths())
        if (include(path)) checker.CheckPath(path);
    return checker.Take();
}

}  // namespace plat
