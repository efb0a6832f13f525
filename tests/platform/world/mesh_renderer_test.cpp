/*
 * Checks that a mesh renderer adds its filter's mesh to a draw list, at its world pose and with
 * its sorting order, only once there is a mesh and while its object is active.
 */
#include "platform/world/mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace plat {
namespace {

TEST(MeshRendererTest, DrawsTheFiltersMeshAtTheWorldPoseWhileActive) {
    Engine engine(EngineOptions{[] { return 0.0; }});
    Ref<GameObject> parent = GameObject::Create("Parent");
    Ref<GameObject> object = GameObject::Create("Piece");
    object->Transform().SetParent(&parent->Transform());
    parent->Transform().SetPosition({1, 2, 0});
    object->Transform().SetLocalPosition({0.5f, 0, 0});
    Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->sortingOrder = 3;

    render::DrawList items;
    EXPECT_FALSE(renderer->AddTo(items));  // no filter yet
    Ref<MeshFilter> filter = object->AddComponent<MeshFilter>();
    EXPECT_FALSE(renderer->AddTo(items));  // no mesh
    filter->sharedMesh = std::make_shared<render::Mesh>(render::Mesh::Cube(1.0f));
    EXPECT_TRUE(renderer->AddTo(items));
    // The two refused calls above left nothing in the list.
    ASSERT_EQ(items.Records().size(), 1u);
    EXPECT_EQ(items.Records()[0].orderInLayer, 3);
    glm::vec3 centre{0.0f};
    // The mean of a cube's vertices is its centre: the parent's (1, 2, 0) plus the local (0.5, 0,
    // 0) gives (1.5, 2, 0).
    for (const render::Vertex& v : items.Vertices()) centre += v.position / float(items.Vertices().size());
    EXPECT_NEAR(glm::distance(centre, glm::vec3(1.5f, 2, 0)), 0.0f, 1e-5f);

    object->SetActive(false);
    EXPECT_FALSE(renderer->AddTo(items));
}

}  // namespace
}  // namespace plat
