/*
 * Starts and ends a context tied to a view, and lets bindings reach the view's resources and
 * object hierarchy. Launch runs PreLaunch, creates the eager singletons, launches the base and
 * then calls DoLaunch, so bindings those singletons need must exist by the end of PreLaunch.
 * Helpers that need the view throw when it is gone.
 */
#include "framework/core/game_context.h"

#include "framework/core/context_view.h"

namespace kestrel::context {

GameContext::GameContext(plat::Ref<GameContextView> view)
    : plat::Context(plat::Ref<plat::Object>(view), plat::ContextStartup::Manual), contextView_(std::move(view)) {}

// A second call does nothing once launched. The loop uses an index and rereads the size, so it
// stays valid if building a singleton registers another eager one.
void GameContext::Launch() {
    if (IsLaunched()) return;
    PreLaunch();
    // Asking for each key makes its singleton; one injected into an earlier one is made while that one is built.
    for (std::size_t i = 0; i < eagerSingletons_.size(); ++i) Injection().GetInstance(eagerSingletons_[i]);
    plat::Context::Launch();
    DoLaunch();
}

void GameContext::OnDestroyed() {
    // A bound function holds its ExecutorBinding, which holds the binder in turn; destroying the
    // bindings explicitly also empties their pools. This comes before the base's own teardown.
    for (auto& binding : executorBindings_)
        if (binding.IsReadable()) binding->Destroy();
    executorBindings_.clear();
    plat::Context::OnDestroyed();
}

void GameContext::BindEagerSingleton(std::type_index from, std::type_index to) {
    // The list keeps the order of registration, which is the order in which Launch asks for the
    // singletons.
    eagerSingletons_.push_back(from);
    Injection().Bind(from).To(to).ToSingleton();
}

plat::Ref<io::ResourceManager> GameContext::ViewResources() const {
    if (!contextView_.IsReadable()) throw std::logic_error("this context has no view");
    return contextView_->ResourceManager();
}

PrefabInstanceProvider::Loader GameContext::PrefabLoader() const {
    return PrefabInstanceProvider::ResourceLoader(plat::Ref<io::IResourceManager>(ViewResources()));
}

plat::GameObject& GameContext::ViewObject() const {
    if (!contextView_.IsReadable() || !contextView_->HasGameObject())
        throw std::logic_error("this context has no view object");
    return contextView_->GameObject();
}

plat::GameObject* GameContext::FindDescendant(std::string_view name) const {
    plat::Transform& root = ViewObject().Transform();
    // A direct child or child path first, then the same search below each child, depth first.
    std::function<plat::Transform*(plat::Transform&)> search = [&](plat::Transform& at) -> plat::Transform* {
        // The whole subtree of one child is searched before the next child, so a deep match under
        // the first child beats a shallower one under the second.
        if (plat::Transform* found = at.Find(name)) return found;
        for (int i = 0; i < at.ChildCount(); ++i)
            if (plat::Transform* found = search(at.Child(i))) return found;
        return nullptr;
    };
    plat::Transform* found = search(root);
    return found ? &found->GameObject() : nullptr;
}

// Returns nothing only when the name isn't found and creation wasn't requested. A created object
// is placed directly under the view's object, where a later search by the same name can find it.
std::optional<plat::Binding<plat::GameObject>> GameContext::BindGameObjectFromHierarchy(std::string_view name,
                                                                                        bool createIfNotExists) {
    plat::GameObject* found = FindDescendant(name);
    plat::Ref<plat::GameObject> object(found);
    if (!found) {
        if (!createIfNotExists) return std::nullopt;
        object = plat::GameObject::Create(std::string(name));
        object->Transform().SetParent(&ViewObject().Transform(), false);
    }
    return Injection().Bind<plat::GameObject>().ToValue(object);
}

}  // namespace kestrel::context
