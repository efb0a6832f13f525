#include <gtest/gtest.h>

#include <string>

#include "platform/scene/object_path.h"
#include "scene_fixture.h"

namespace plat::test {
namespace {

class ObjectPaths : public EngineTest {};

// A query matches the whole path, or a tail of it that starts after a "/", as it did against the built path; never a
// tail that starts inside a name, nor more than the path. A name may hold a "/" of its own.
TEST_F(ObjectPaths, MatchTheWholePathOrATailThatStartsAfterASlash) {
    Ref<GameObject> root = GameObject::Create("Hud");
    Ref<GameObject> middle = GameObject::Create("Pop/Down");
    Ref<GameObject> leaf = GameObject::Create("Text(Clone)");
    middle->Transform().SetParent(&root->Transform(), false);
    leaf->Transform().SetParent(&middle->Transform(), false);
    const std::string path = leaf->Path();
    ASSERT_TRUE(path.ends_with("/Hud/Pop/Down/Text(Clone)")) << path;

    EXPECT_TRUE(PathIs(*leaf, "Text(Clone)"));
    EXPECT_TRUE(PathIs(*leaf, "Down/Text(Clone)"));
    EXPECT_TRUE(PathIs(*leaf, "Pop/Down/Text(Clone)"));
    EXPECT_TRUE(PathIs(*leaf, path));
    EXPECT_FALSE(PathIs(*leaf, "ext(Clone)"));
    EXPECT_FALSE(PathIs(*leaf, "/Text(Clone)"));
    EXPECT_FALSE(PathIs(*leaf, "Text"));
    EXPECT_FALSE(PathIs(*leaf, "Hud/Text(Clone)"));
    EXPECT_FALSE(PathIs(*leaf, ""));
    EXPECT_FALSE(PathIs(*leaf, "/" + path));
    EXPECT_FALSE(PathIs(*root, "Text(Clone)"));
    // Every tail of the path, and each with a character before it, as the built path answers.
    for (std::size_t from = 0; from <= path.size(); ++from)
        for (const std::string& query : {path.substr(from), "x" + path.substr(from), "/" + path.substr(from)}) {
            const bool built = path == query || (path.size() > query.size() && path.ends_with(query) &&
                                                 path[path.size() - query.size() - 1] == '/');
            EXPECT_EQ(PathIs(*leaf, query), built) << "\"" << query << "\" of " << path;
        }
}

}  // namespace
}  // namespace plat::test
