// The resource manager of a context view, as the contexts need it: a chain of managers from a scene's up to the
// root's, and unloading everything when the view goes.
#pragma once

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace kestrel::context {

class IResourceManager {
  public:
    virtual ~IResourceManager() = default;
    // The manager asked for what this one does not hold; the root's has none.
    virtual plat::Ref<IResourceManager> Parent() const = 0;
    virtual void SetParent(plat::Ref<IResourceManager> parent) = 0;
    virtual void UnloadAll() = 0;
};

// The root's manager, bound across contexts.
class IRootResourceManager : public virtual IResourceManager {};

// TODO(resources): loading by path, handles and caching arrive with the game data and resources area.
class ResourceManager : public plat::Component, public IRootResourceManager {
  public:
    plat::Ref<IResourceManager> Parent() const override { return parent_; }
    void SetParent(plat::Ref<IResourceManager> parent) override;
    void UnloadAll() override { ++unloadCount_; }
    int UnloadCount() const { return unloadCount_; }

  private:
    plat::Ref<IResourceManager> parent_;
    int unloadCount_ = 0;
};

}  // namespace kestrel::context
