#include "framework/util/bit_mask.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <unordered_set>

namespace kestrel::util {

namespace Checksum {
std::string ForString(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    std::string text(4 * ((SHA256_DIGEST_LENGTH + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest, SHA256_DIGEST_LENGTH);
    text.resize(static_cast<std::size_t>(written));
    return text;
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
