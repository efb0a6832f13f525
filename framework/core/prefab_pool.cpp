/*
 * Keeps clones of a template moving between an idle list and an in-use set. The provider finds or
 * loads the template on first need and clones it; the pool asks it for clones only when nothing is
 * idle. A return is accepted only for an object in the in-use set, which makes a second return
 * harmless. Clear empties both containers and then lets the provider drop its template, so the
 * next request starts afresh.
 */
#include "framework/core/prefab_pool.h"

#include <stdexcept>

#include "framework/io/resource_manager.h"

namespace kestrel::context {

namespace {

// The file name without folders and extension.
std::string NameOfPath(const std::string& path) {
    // For example "ui/cards/Card.big.prefab" gives "Card.big": only the last extension is cut.
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The name is read from the member path_, as the parameter has been moved from by then; this
// relies on path_ being declared before prefabName_.
PrefabInstanceProvider::PrefabInstanceProvider(std::string path, Loader loader)
    : path_(std::move(path)), loader_(std::move(loader)), prefabName_(NameOfPath(path_)) {}

PrefabInstanceProvider::Loader PrefabInstanceProvider::ResourceLoader(plat::Ref<io::IResourceManager> resources) {
    return [resources](const std::string& path) -> plat::Ref<plat::GameObject> {
        if (!resources) return {};
        io::PrefabHandle<> handle = resources->LoadPrefab(path);
        return handle.Get(false, nullptr);
    };
}

PrefabInstanceProvider::PrefabInstanceProvider(plat::Ref<plat::GameObject> templateObject, bool releaseOnClean)
    : template_(std::move(templateObject)), releaseOnClean_(releaseOnClean) {
    if (!template_) throw std::invalid_argument("a template pool needs a live template");
    prefabName_ = template_->Name();
    template_->SetActive(false);
}

plat::Ref<plat::GameObject> PrefabInstanceProvider::GetInstance(plat::Transform* parent) {
    // Loading waits for the first request, and a failed load is tried again on the next one.
    if (!template_ && loader_) template_ = loader_(path_);
    if (!template_) return nullptr;
    plat::CloneOptions options;
    options.parent = parent;
    options.worldPositionStays = false;
    options.startInactive = true;
    options.name = prefabName_;
    return template_->Clone(options);
}

void PrefabInstanceProvider::Clean() {
    if (!template_ || !releaseOnClean_) return;
    // A template loaded by path is this provider's own copy.
    if (loader_) template_->Destroy();
    // A live template is only let go of here, not destroyed; without a loader, later requests then
    // yield null.
    template_.Reset();
}

PrefabPool<>::PrefabPool(std::string poolName, Parenter parenter)
    : poolName_(std::move(poolName)), parenter_(std::move(parenter)) {}

PrefabPool<>::PrefabPool(std::shared_ptr<PrefabInstanceProvider> provider, std::string poolName, Parenter parenter)
    : provider_(std::move(provider)), poolName_(std::move(poolName)), parenter_(std::move(parenter)) {}

plat::Ref<plat::GameObject> PrefabPool<>::GetInstance(plat::Transform* parent) {
    plat::Transform* target = Parent(parent);
    if (available_.empty()) {
        if (!provider_) throw std::logic_error("this template pool has no instance provider");
        // A size below 1 adds one instance per miss. A size of 5 makes five on the first request
        // and hands out one; once all five are out, grow is 0 and the caller gets null.
        int grow = size_ < 1 ? 1 : (instanceCount_ == 0 ? size_ : 0);
        for (int i = 0; i < grow; ++i) {
            auto instance = provider_->GetInstance(target);
            if (!instance) break;  // a missing template: nothing to hand out or keep
            available_.push_back(instance);
            ++instanceCount_;
        }
        if (available_.empty()) return nullptr;
    }
    auto instance = available_.back();
    available_.pop_back();
    // Idle instances may sit under the holder or an earlier parent, so the parent is set on every
    // handout.
    instance->Transform().SetParent(target, false);
    inUse_.insert(instance);
    return instance;
}

void PrefabPool<>::ReturnInstance(const plat::Ref<plat::GameObject>& instance) {
    // Without a pool name there is no holder, and returned instances go to no parent.
    if (!holder_ && !poolName_.empty()) holder_ = plat::GameObject::Create(poolName_);
    auto found = inUse_.find(instance);
    if (found == inUse_.end()) return;  // not handed out by this pool, or returned already
    instance->SetActive(false);
    instance->Transform().SetParent(holder_ ? &holder_->Transform() : nullptr, false);
    inUse_.erase(found);
    available_.push_back(instance);
}

void PrefabPool<>::Clear() {
    for (auto& instance : available_)
        if (instance) instance->Destroy();
    // Instances still handed out are destroyed too, so callers must not go on using them.
    for (auto& instance : inUse_)
        if (instance) instance->Destroy();
    available_.clear();
    inUse_.clear();
    // Back at zero, a fixed pool may fill itself again.
    instanceCount_ = 0;
    if (provider_) provider_->Clean();
}

void PrefabPool<>::ClearUnused() {
    for (auto& instance : available_) {
        if (instance) instance->Destroy();
        // The count falls to the instances in use: with five made and two out, it ends at 2.
        --instanceCount_;
    }
    available_.clear();
}

void PrefabPool<>::OnDestroyed() {
    // Only the references are dropped; unlike Clear, this destroys no instance.
    available_.clear();
    inUse_.clear();
}

const plat::Ref<PrefabPool<>>& PrefabPoolCollection::Get(const std::string& key) const {
    auto found = pools_.find(key);
    if (found == pools_.end()) throw std::logic_error("Key '" + key + "' not found.");
    return found->second;
}

void PrefabPoolCollection::Add(const std::string& key, plat::Ref<PrefabPool<>> pool) {
    // Checked first because emplace would silently keep the old pool under a duplicate key.
    if (pools_.contains(key)) throw std::logic_error("Key '" + key + "' already exists.");
    if (pool.IsEmpty()) throw std::invalid_argument("Cannot add NULL pool.");
    pools_.emplace(key, std::move(pool));
}

}  // namespace kestrel::context
