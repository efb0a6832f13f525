#include "framework/backend/network/response_cache.h"

namespace kestrel::network {

const std::any& NoResponseCache::GetValue(const std::string&) const {
    static const std::any none;
    return none;
}

std::map<std::string, CacheValue>& InMemoryResponseCache::Entries() {
    static std::map<std::string, CacheValue> entries;
    return entries;
}

void InMemoryResponseCache::Clear() {
    Entries().clear();
}

bool InMemoryResponseCache::Contains(const std::string& resource) const {
    return Entries().contains(resource);
}

bool InMemoryResponseCache::Cache(const std::string& resource, std::optional<std::string> etag, std::any value,
                                  CachePolicy cachePolicy) {
    if (cachePolicy == CachePolicy::Never || resource.empty()) return false;
    Entries().insert_or_assign(resource, CacheValue(std::move(etag), std::move(value)));
    return true;
}

std::optional<std::string> InMemoryResponseCache::GetETag(const std::string& resource) const {
    return Entries().at(resource).ETag();
}

const std::any& InMemoryResponseCache::GetValue(const std::string& resource) const {
    return Entries().at(resource).Resource();
}

}  // namespace kestrel::network
