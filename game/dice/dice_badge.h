// The picture that stands for a die in the Wyrdlot and in the offers that sell its shards.
#pragma once

#include <string>

namespace kestrel::io {
class IResourceManager;
}

namespace Harrowdel {

class IAvailableDice;

// The badge read from the die's template, which is loaded through the resources when no scene has loaded it: its
// gacha badge, else its thumbnail; empty for a die the catalogue does not know.
std::string GachaBadgeOf(const IAvailableDice& catalogue, kestrel::io::IResourceManager* resources,
                         const std::string& diceName);

}  // namespace Harrowdel
