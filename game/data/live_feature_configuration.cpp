/*
 * Reads and writes the live-feature configuration as JSON and answers lookups in it. Once the text
 * has parsed, reading is lenient: a missing or wrongly typed field becomes an empty or default
 * value, and an unknown class becomes a null type, which the type lookups pass over. Writing uses
 * the same field names, so its output can be read back. Bundle data can be added only to features
 * already in the list, and adding it keeps a feature's own bundles out of its dependencies.
 */
#include "game/data/live_feature_configuration.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/doc/json.h"

namespace kestrel::livefeature {

namespace {

// The module identity written after a record class name; readers only need the class name before it.
constexpr const char* kModuleIdentity = "harrowdel_data";

// Accepts any kind of document and gives null when it is not a map, so callers need no check of
// their own. A found field can still be of the wrong kind, which is why they test the kind next.
const plat::Doc* Field(const plat::Doc& doc, const char* key) {
    return doc.IsMap() ? doc.Find(key) : nullptr;
}

std::string TextOf(const plat::Doc& doc, const char* key) {
    auto* found = Field(doc, key);
    return found && found->IsString() ? found->AsString() : std::string();
}

// Items that are not strings are dropped, so positions can shift: ["a", 3, "b"] gives "a", "b".
std::vector<std::string> TextsOf(const plat::Doc& doc, const char* key) {
    std::vector<std::string> texts;
    if (auto* found = Field(doc, key); found && found->IsList())
        for (auto& item : found->AsList())
            if (item.IsString()) texts.push_back(item.AsString());
    return texts;
}

// The class a "featureType" text names: the qualified name before any ", module" suffix.
const plat::TypeInfo* ResolveType(const std::string& text) {
    // Without a comma, find gives npos and substr takes the whole text.
    // "Harrowdel.LiveEventFeature, harrowdel_data" is cut to "Harrowdel.LiveEventFeature" and then
    // becomes "Harrowdel::LiveEventFeature", the form the registry is searched for.
    auto comma = text.find(',');
    std::string name = text.substr(0, comma);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string qualified = name;
    for (std::size_t at; (at = qualified.find('.')) != std::string::npos;) qualified.replace(at, 1, "::");
    for (auto* type : plat::TypeRegistry::All())
        if (type->QualifiedName() == qualified) return type;
    // An unknown class is not an error: the entry stays in the configuration with a null type.
    return nullptr;
}

// The reverse of ResolveType: the result uses dots and ends in the module suffix, which
// ResolveType cuts off again.
std::string WriteTypeName(const plat::TypeInfo& type) {
    std::string name = type.QualifiedName();
    for (std::size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    return name + ", " + kModuleIdentity;
}

}  // namespace

// Leaves assetUrls empty, so GetBackupUrl has no mirror to offer until some are added. The hash is
// stored as text and parsed again by AssetHash().
AssetBundleData::AssetBundleData(std::string key, std::string url, Hash128 hash, std::string platform,
                                 std::uint64_t bytes)
    : key(std::move(key)),
      bytes(bytes),
      assetHash(hash.ToString()),
      assetUrl(std::move(url)),
      platform(std::move(platform)) {}

// Walks from the main address through the mirrors. With main M and mirrors [A, B], M gives A, A
// gives B, and B or an unknown address gives nothing. The search runs from the end so that repeats
// cannot cause a cycle: in [A, B, A], A gives nothing instead of leading back to B.
std::optional<std::string> AssetBundleData::GetBackupUrl(const std::string& url) const {
    auto last = std::find(assetUrls.rbegin(), assetUrls.rend(), url);
    bool listed = last != assetUrls.rend();
    if (url != assetUrl && !listed) return std::nullopt;
    if (assetUrls.empty()) return std::nullopt;
    if (listed) {
        auto next = last.base();  // the element after the last occurrence
        if (next == assetUrls.end()) return std::nullopt;
        return *next;
    }
    return assetUrls.front();
}

LiveFeatureInfo::LiveFeatureInfo(std::string key, std::string desc, const plat::TypeInfo* featureType)
    : key(std::move(key)), desc(std::move(desc)), featureType(featureType) {}

std::string LiveFeatureInfo::ToString() const {
    if (featureType) return featureType->Name() + ": " + key + " (" + desc + ")";
    return key + " (" + desc + ")";
}

RemoteLiveFeatureInfo::RemoteLiveFeatureInfo(std::string key, std::string desc, const plat::TypeInfo* featureType)
    : LiveFeatureInfo(std::move(key), std::move(desc), featureType) {}

// Copies the key, description and type only; the new entry starts without bundles or dependencies.
RemoteLiveFeatureInfo::RemoteLiveFeatureInfo(const LiveFeatureInfo& info) : LiveFeatureInfo(info) {}

void RemoteLiveFeatureInfo::AddAssetBundle(AssetBundleData bundle) {
    // Must come before the push, which moves the bundle and its key away.
    std::erase(assetDependencies, bundle.key);
    assets.push_back(std::move(bundle));
}

void RemoteLiveFeatureInfo::AddAssetBundleDependencies(const std::vector<std::string>& keys) {
    for (auto& key : keys) {
        // assetDependencies grows inside the loop, so a key repeated within keys is also added
        // just once.
        bool known = std::ranges::find(assetDependencies, key) != assetDependencies.end() ||
                     std::ranges::any_of(assets, [&](const AssetBundleData& own) { return own.key == key; });
        if (!known) assetDependencies.push_back(key);
    }
}

// The result points into features. Adding or removing entries can invalidate it, so do not keep it
// across such changes.
RemoteLiveFeatureInfo* LiveFeatureConfiguration::GetType(const plat::TypeInfo& type) {
    for (auto& entry : features)
        if (entry.featureType && entry.featureType->IsA(type)) return &entry;
    return nullptr;
}

std::vector<RemoteLiveFeatureInfo*> LiveFeatureConfiguration::GetTypes(const plat::TypeInfo& type) {
    std::vector<RemoteLiveFeatureInfo*> found;
    for (auto& entry : features)
        if (entry.featureType && entry.featureType->IsA(type)) found.push_back(&entry);
    return found;
}

// The configuration's name becomes the experiment's name, and the experiment text becomes its
// group. Null means that no experiment is set. Each call builds a new object, so later changes to
// the configuration do not reach one already handed out.
std::shared_ptr<IExperiment> LiveFeatureConfiguration::GetExperiment() const {
    if (!experiment) return nullptr;
    return std::make_shared<Experiment>(name, *experiment);
}

void LiveFeatureConfiguration::AddFeatureBundleData(const std::string& key, AssetBundleData bundle,
                                                    const std::vector<std::string>& dependencies) {
    auto found = std::ranges::find_if(features, [&](const RemoteLiveFeatureInfo& f) { return f.key == key; });
    // Thrown before anything is changed, so a failed call leaves the configuration as it was.
    if (found == features.end()) throw std::invalid_argument("no live feature has the key " + key);
    found->AddAssetBundle(std::move(bundle));
    found->AddAssetBundleDependencies(dependencies);
}

// Merges just the bundles and dependencies of newInfo. Its key selects the entry; its description
// and type are ignored.
void LiveFeatureConfiguration::AddFeatureBundleData(const RemoteLiveFeatureInfo& newInfo) {
    auto found = std::ranges::find_if(features, [&](const RemoteLiveFeatureInfo& f) { return f.key == newInfo.key; });
    if (found == features.end()) throw std::invalid_argument("no live feature has the key " + newInfo.key);
    for (auto& bundle : newInfo.assets) found->AddAssetBundle(bundle);
    found->AddAssetBundleDependencies(newInfo.assetDependencies);
}

std::shared_ptr<LiveFeatureConfiguration> LiveFeatureConfiguration::FromJsonText(const std::string& text) {
    plat::Doc doc = plat::ParseJson(text, plat::RecordJsonReadOptions());
    auto config = std::make_shared<LiveFeatureConfiguration>();
    // If the root is not a map or "features" is not a list, the configuration simply has no
    // entries.
    if (auto* list = Field(doc, "features"); list && list->IsList()) {
        for (auto& item : list->AsList()) {
            RemoteLiveFeatureInfo entry;
            entry.key = TextOf(item, "key");
            entry.desc = TextOf(item, "desc");
            entry.featureType = ResolveType(TextOf(item, "featureType"));
            entry.assetDependencies = TextsOf(item, "assetDependencies");
            if (auto* assets = Field(item, "assets"); assets && assets->IsList()) {
                for (auto& a : assets->AsList()) {
                    AssetBundleData bundle;
                    bundle.assetUrls = TextsOf(a, "assetUrls");
                    bundle.key = TextOf(a, "key");
                    // A size that is not an integer, such as a quoted number, leaves bytes at 0.
                    if (auto* bytes = Field(a, "bytes"); bytes && bytes->GetKind() == plat::Doc::Kind::Int)
                        bundle.bytes = static_cast<std::uint64_t>(bytes->AsInt());
                    bundle.assetHash = TextOf(a, "assetHash");
                    bundle.assetUrl = TextOf(a, "assetUrl");
                    bundle.platform = TextOf(a, "platform");
                    entry.assets.push_back(std::move(bundle));
                }
            }
            config->features.push_back(std::move(entry));
        }
    }
    // Not read through TextOf, which would turn a missing field into an empty text. Here a missing
    // or null field leaves the optional unset, and GetExperiment() then returns null.
    if (auto* experiment = Field(doc, "experiment"); experiment && experiment->IsString())
        config->experiment = experiment->AsString();
    config->name = TextOf(doc, "name");
    if (auto* loaded = Field(doc, "BundlesLoaded"); loaded && loaded->GetKind() == plat::Doc::Kind::Bool)
        config->bundlesLoaded = loaded->AsBool();
    return config;
}

std::string LiveFeatureConfiguration::ToJsonText() const {
    plat::Doc doc = plat::Doc::MakeMap();
    plat::Doc list = plat::Doc::MakeList();
    for (auto& entry : features) {
        plat::Doc item = plat::Doc::MakeMap();
        plat::Doc assets = plat::Doc::MakeList();
        for (auto& bundle : entry.assets) {
            plat::Doc a = plat::Doc::MakeMap();
            plat::Doc urls = plat::Doc::MakeList();
            for (auto& url : bundle.assetUrls) urls.AsList().push_back(plat::Doc(url));
            a.Set("assetUrls", std::move(urls));
            a.Set("key", plat::Doc(bundle.key));
            a.Set("bytes", plat::Doc(static_cast<std::int64_t>(bundle.bytes)));
            a.Set("assetHash", plat::Doc(bundle.assetHash));
            a.Set("assetUrl", plat::Doc(bundle.assetUrl));
            a.Set("platform", plat::Doc(bundle.platform));
            assets.AsList().push_back(std::move(a));
        }
        item.Set("assets", std::move(assets));
        plat::Doc deps = plat::Doc::MakeList();
        for (auto& key : entry.assetDependencies) deps.AsList().push_back(plat::Doc(key));
        item.Set("assetDependencies", std::move(deps));
        item.Set("key", plat::Doc(entry.key));
        item.Set("desc", plat::Doc(entry.desc));
        // A null type is written as JSON null. TextOf reads that back as an empty text, which
        // again resolves to no class.
        item.Set("featureType", entry.featureType ? plat::Doc(WriteTypeName(*entry.featureType)) : plat::Doc());
        list.AsList().push_back(std::move(item));
    }
    doc.Set("features", std::move(list));
    doc.Set("experiment", experiment ? plat::Doc(*experiment) : plat::Doc());
    doc.Set("name", plat::Doc(name));
    doc.Set("BundlesLoaded", plat::Doc(bundlesLoaded));
    return plat::WriteJson(doc);
}

}  // namespace kestrel::livefeature
