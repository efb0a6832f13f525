// The enciphering reader of the deployment documents, given to the game data's settings at start-up.
#pragma once

#include "game/data/deployment_keys.h"
#include "game/player/local/cipher_json.h"

// A deployment document is always enciphered where it is made.
template <>
struct kestrel::sync::json::CipherAttribute<Harrowdel::KO> : std::true_type {};

namespace Harrowdel {

// From now on the deployment documents are read with the enciphered JSON of the local files, keyed by the
// deployment's password and the fixed salt table.
void InstallDeploymentReader();

}  // namespace Harrowdel
