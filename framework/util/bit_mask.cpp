#include "framework/util/bit_mask.h"

#include "platform/device/crypto.h"

#include <unordered_set>

namespace kestrel::util {

namespace Checksum {
std::string ForString(std::string_view data) {
    auto bytes = std::as_bytes(std::span(data.data(), data.size()));
    auto digest = plat::crypto::Sha256(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return plat::crypto::Base64Encode(digest);
}
}  // namespace Checksum

namespace TypeUtil {
// The registry lists a type under its short and its qualified name: each is visited once.
void IterateTypes(const std::function<void(const plat::TypeInfo&)>& callback) {
    std::unordered_set<const plat::TypeInfo*> seen;
    for (const plat::TypeInfo* type : plat::TypeRegistry::All())
        if (seen.insert(type).second) callback(*type);
}

void GetTypes(std::vector<const plat::TypeInfo*>& result, const std::function<bool(const plat::TypeInfo&)>& predicate) {
    result.clear();
    IterateTypes([&](const plat::TypeInfo& type) {
        if (!predicate || predicate(type)) result.push_back(&type);
    });
}
}  // namespace TypeUtil

}  // namespace kestrel::util
