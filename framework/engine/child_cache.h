// Children of a scene object found by path once and remembered.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/game_object.h"

namespace kestrel::engine {

class IChildCache {
  public:
    virtual ~IChildCache() = default;
    // Whether the path was fetched before, not whether such a child exists.
    virtual bool Contains(std::string_view path) const = 0;
    // Forgets a fetched path, destroying its object when asked; false when the path was never fetched.
    virtual bool Remove(std::string_view path, bool destroy) = 0;
    // The descendant at the name or slash path; misses are not remembered.
    virtual plat::Ref<plat::GameObject> Get(std::string_view path) = 0;
    virtual void Clear() = 0;

    template <class C>
    plat::Ref<C> Get(std::string_view path) {
        auto object = Get(path);
        return object ? object->GetComponent<C>() : plat::Ref<C>();
    }
};

class ChildCache : public plat::Object, public IChildCache {
  public:
    explicit ChildCache(plat::Ref<plat::GameObject> parent) : parent_(std::move(parent)) {}

    bool Contains(std::string_view path) const override;
    bool Remove(std::string_view path, bool destroy) override;
    plat::Ref<plat::GameObject> Get(std::string_view path) override;
    void Clear() override { cache_.clear(); }
    using IChildCache::Get;

  private:
    std::map<std::string, plat::Ref<plat::GameObject>, std::less<>> cache_;
    plat::Ref<plat::GameObject> parent_;
};

}  // namespace kestrel::engine
