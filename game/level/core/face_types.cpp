#include "game/level/core/face_types.h"

#include <algorithm>
#include <stdexcept>

#include "framework/util/random.h"

namespace Harrowdel::FaceTypeExtensions {

namespace {

template <class Draw>
FaceType Pick(FaceType face, std::vector<FaceType>& types, Draw&& draw) {
    auto first = std::find(types.begin(), types.end(), face);
    if (first != types.end()) types.erase(first);
    if (types.empty()) throw std::invalid_argument("no face left to choose from");
    // The draw covers every index but the last, so the last entry only comes up when it stands alone.
    const int count = static_cast<int>(types.size());
    const int index = count == 1 ? 0 : draw(count - 1);
    return types[static_cast<std::size_t>(index)];
}

}  // namespace

FaceType RandomExcept(FaceType face, std::vector<FaceType>& types, kestrel::util::IRandomizer& random) {
    return Pick(face, types, [&](int end) { return random.Range(0, end); });
}

FaceType RandomExcept(FaceType face, std::vector<FaceType>& types) {
    return Pick(face, types, [](int end) { return kestrel::util::PlayRandom().Range(0, end); });
}

}  // namespace Harrowdel::FaceTypeExtensions
