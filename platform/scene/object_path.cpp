#include "platform/scene/object_path.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace plat {

bool PathIs(const GameObject& object, std::string_view query) {
    // The path is read from its end, a piece at a time (a name, the "/" between two, the scene's name), against what
    // is left of the query's end. Once the query is used up, the path must end there or go on with a "/".
    std::string_view left = query;
    enum class Verdict { Matches, Differs, ReadOn };
    const auto read = [&left](std::string_view piece) {
        if (left.empty())
            return piece.empty() ? Verdict::ReadOn : piece.back() == '/' ? Verdict::Matches : Verdict::Differs;
        const std::size_t n = std::min(piece.size(), left.size());
        if (!piece.ends_with(left.substr(left.size() - n))) return Verdict::Differs;
        left.remove_suffix(n);
        if (left.empty() && n < piece.size())
            return piece[piece.size() - n - 1] == '/' ? Verdict::Matches : Verdict::Differs;
        return Verdict::ReadOn;
    };
    Verdict verdict = read(object.Name());
    for (const Transform* at = object.Transform().Parent(); verdict == Verdict::ReadOn && at; at = at->Parent()) {
        verdict = read("/");
        if (verdict == Verdict::ReadOn) verdict = read(at->GameObject().Name());
    }
    if (verdict == Verdict::ReadOn) verdict = read("/");
    if (verdict == Verdict::ReadOn) verdict = read(object.OwnerScene().Name());
    // Read to the path's start: the whole path is the query when nothing of the query is left.
    return verdict == Verdict::Matches || (verdict == Verdict::ReadOn && left.empty());
}

}  // namespace plat
