// Helpers on the symbol a die face shows.
#pragma once

#include <cstddef>
#include <vector>

#include "game/data/board_records.h"

namespace kestrel::util {
class IRandomizer;
}

namespace Harrowdel::FaceTypeExtensions {

// Every face but Empty can be locked.
constexpr bool IsLockable(FaceType face) {
    return face != FaceType::Empty;
}

// The faces that feed recipes.
constexpr bool IsRecipe(FaceType face) {
    return face == FaceType::Star || face == FaceType::Lightning || face == FaceType::Spiral;
}

constexpr int CompareTo(FaceType a, FaceType b) {
    return static_cast<int>(a) - static_cast<int>(b);
}

// Removes the first entry equal to face from types (the caller's list changes), then answers an entry drawn from
// all but the last one of what is left; the last is answered only when it is the only one. Needs one entry left.
FaceType RandomExcept(FaceType face, std::vector<FaceType>& types);
FaceType RandomExcept(FaceType face, std::vector<FaceType>& types, kestrel::util::IRandomizer& random);

}  // namespace Harrowdel::FaceTypeExtensions

namespace Harrowdel {

// Hashing and equality of face types for unordered containers keyed by face.
struct FaceTypeComparer {
    bool operator()(FaceType a, FaceType b) const { return a == b; }
    std::size_t operator()(FaceType face) const { return static_cast<std::size_t>(face); }
};

}  // namespace Harrowdel
