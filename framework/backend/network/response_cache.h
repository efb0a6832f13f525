// The response caches: what a client may keep of an answer, by URL, with its ETag. Requests run with the cache policy
// Never, so nothing is kept in practice; the caches are there for callers that ask for one.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace kestrel::network {

enum class CachePolicy { Never = 0, Always = 1 };

// One kept answer: its ETag (or none) and the decoded value.
class CacheValue {
  public:
    CacheValue(std::optional<std::string> etag, std::any resource)
        : etag_(std::move(etag)), resource_(std::move(resource)) {}
    const std::optional<std::string>& ETag() const { return etag_; }
    const std::any& Resource() const { return resource_; }

  private:
    std::optional<std::string> etag_;
    std::any resource_;
};

class IResponseCache {
  public:
    virtual ~IResponseCache() = default;
    virtual bool Contains(const std::string& resource) const = 0;
    // The kept value as the type it was stored with; the caller asks Contains first.
    template <class I>
    I Get(const std::string& resource) const {
        const std::any& value = GetValue(resource);
        if (!value.has_value()) return I{};
        return std::any_cast<I>(value);
    }
    // Whether it kept the value.
    virtual bool Cache(const std::string& resource, std::optional<std::string> etag, std::any value,
                       CachePolicy cachePolicy) = 0;
    virtual std::optional<std::string> GetETag(const std::string& resource) const = 0;

  protected:
    virtual const std::any& GetValue(const std::string& resource) const = 0;
};

// Keeps nothing.
class NoResponseCache : public plat::Object, public IResponseCache {
  public:
    bool Contains(const std::string&) const override { return false; }
    bool Cache(const std::string&, std::optional<std::string>, std::any, CachePolicy) override { return false; }
    std::optional<std::string> GetETag(const std::string&) const override { return std::nullopt; }

  protected:
    const std::any& GetValue(const std::string&) const override;
};

// One map for the whole run, shared by every instance. Get and GetETag of a URL that is not kept throw
// std::out_of_range.
class InMemoryResponseCache : public plat::Object, public IResponseCache {
  public:
    bool Contains(const std::string& resource) const override;
    bool Cache(const std::string& resource, std::optional<std::string> etag, std::any value,
               CachePolicy cachePolicy) override;
    std::optional<std::string> GetETag(const std::string& resource) const override;
    // Empties the shared map, as a new run starts with none.
    static void Clear();

  protected:
    const std::any& GetValue(const std::string& resource) const override;

  private:
    static std::map<std::string, CacheValue>& Entries();
};

}  // namespace kestrel::network
