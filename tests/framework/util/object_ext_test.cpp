/*
 * Builds small object trees in a live engine and checks the helpers that search, scale, layer and
 * resize them, along with rectangle, collider, mesh, timeline and text helpers. The search tests
 * depend on the order in which children are attached, because earlier branches are visited first.
 * Several cases come in pairs that differ by one flag, so the meaning of that flag shows in the
 * changed result.
 */
#include "framework/util/object_ext.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/util/component_ext.h"
#include "platform/scene/layer_names.h"

namespace kestrel::util {
namespace {

using test::EngineFixture;

struct Marker : plat::Component {};

plat::Ref<plat::GameObject> Child(plat::GameObject& parent, const char* name) {
    plat::Ref<plat::GameObject> child = plat::GameObject::Create(name);
    child->Transform().SetParent(&parent.Transform(), false);
    return child;
}

TEST_F(EngineFixture, FindChildRecursivePrefersDirectChildrenThenEarlierBranches) {
    auto root = plat::GameObject::Create("x");
    auto a = Child(*root, "a");
    auto b = Child(*root, "b");
    auto deepUnderA = Child(*a, "target");
    auto deepUnderB = Child(*b, "target");
    EXPECT_EQ(FindChildRecursive(root->Transform(), "target"), &deepUnderA->Transform());
    // Attached last, yet it wins: the search by name looks at the direct children before going
    // deeper.
    auto direct = Child(*root, "target");
    EXPECT_EQ(FindChildRecursive(root->Transform(), "target"), &direct->Transform());
    // The starting object itself is not a candidate.
    EXPECT_EQ(FindChildRecursive(root->Transform(), "x"), nullptr);
    EXPECT_EQ(FindChildRecursive(b->Transform(), "target"), &deepUnderB->Transform());
    // The predicate form goes depth first instead: direct has no children either, but the leaf
    // under a is reached before it.
    auto* found = FindChildRecursive(root->Transform(), [](plat::Transform& t) { return t.ChildCount() == 0; });
    EXPECT_EQ(found, &deepUnderA->Transform());
}

TEST_F(EngineFixture, SetWorldScaleLeavesZeroWhereTheParentIsFlat) {
    auto parent = plat::GameObject::Create("parent");
    parent->Transform().SetLocalScale({4, 0, 1});
    auto child = Child(*parent, "child");
    // The local scale is the wanted world scale over the parent's: 2 / 4 = 0.5 and 2 / 1 = 2. The
    // parent's y of 0 cannot be divided by, so y becomes 0.
    SetWorldScale(child->Transform(), {2, 2, 2});
    Near(child->Transform().LocalScale(), {0.5f, 0.0f, 2.0f});
}

TEST_F(EngineFixture, LayerWalkSkipsARejectedSubtree) {
    auto root = plat::GameObject::Create("root");
    auto keep = Child(*root, "keep");
    auto under = Child(*keep, "under");
    auto other = Child(*root, "other");
    SetLayerRecursive(*root, 5, [](plat::GameObject& o) { return o.Name() != "keep"; });
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(other->Layer(), 5);
    EXPECT_EQ(keep->Layer(), 0);
    // Its own name would pass, but the walk does not go below the rejected keep.
    EXPECT_EQ(under->Layer(), 0);

    // By name: the whole tree or the object alone; a name no layer bears is refused by the object.
    SetLayer(*root, std::string_view("UI"), true);
    EXPECT_EQ(under->Layer(), 5);
    SetLayer(*root, std::string_view("Default"), false);
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_EQ(under->Layer(), 5);
    EXPECT_THROW(SetLayer(*root, std::string_view("NoSuchLayer"), false), std::out_of_range);
}

TEST_F(EngineFixture, ComponentLookupsThatSkipTheOwnObject) {
    auto parent = plat::GameObject::Create("parent");
    auto self = Child(*parent, "self");
    auto child = Child(*self, "child");
    auto parentMarker = parent->AddComponent<Marker>();
    auto ownMarker = self->AddComponent<Marker>();
    auto childMarker = child->AddComponent<Marker>();
    // The flag says whether to skip the own object; without it the component finds itself.
    EXPECT_EQ(GetComponentInParent<Marker>(*ownMarker, true), parentMarker);
    EXPECT_EQ(GetComponentInParent<Marker>(*ownMarker, false), ownMarker);
    EXPECT_EQ(GetComponentInParentsOnly<Marker>(*ownMarker), parentMarker);
    EXPECT_EQ(GetComponentsInChildrenOnly<Marker>(*ownMarker), std::vector<plat::Ref<Marker>>{childMarker});
    EXPECT_EQ(GetComponentInChildrenOnly<Marker>(*ownMarker), childMarker);
    child->SetActive(false);
    // Inactive children are passed over unless the flag asks for them.
    EXPECT_FALSE(GetComponentInDirectChildren<Marker>(*ownMarker));
    EXPECT_EQ(GetComponentInDirectChildren<Marker>(*ownMarker, true), childMarker);
}

TEST_F(EngineFixture, RectangleSizeKeepsThePivotAndPointsPlaceByTheirCorner) {
    auto canvas = plat::GameObject::CreateUi("canvas");
    auto item = plat::GameObject::CreateUi("item", &canvas->Transform());
    auto& rect = static_cast<plat::RectTransform&>(item->Transform());
    rect.SetSizeDelta({80, 40});
    glm::vec2 lower = rect.OffsetMin();
    glm::vec2 upper = rect.OffsetMax();
    SetSize(rect, {100, 50});
    // The size grows by 20 by 10 and the pivot is central, so each side moves by half of that.
    EXPECT_EQ(rect.OffsetMin(), lower + glm::vec2(-10, -5));
    EXPECT_EQ(rect.OffsetMax(), upper + glm::vec2(10, 5));
    SetLeftBottomPosition(rect, {0, 0});
    // With the lower left corner at the origin, the central pivot of a 100 by 50 rectangle is at
    // (50, 25).
    EXPECT_EQ(glm::vec2(rect.LocalPosition()), glm::vec2(50, 25));
}

TEST(RectExtensions, ClosestPointAndEncapsulate) {
    plat::Rect box{0, 0, 10, 10};
    EXPECT_EQ(GetClosestPointInBounds(box, {12, -3}), glm::vec2(10, 0));
    EXPECT_EQ(GetClosestPointInBounds(box, {5, 5}), glm::vec2(5, 5));
    // The fields are x, y, width and height: x now spans -2 to 10 and y spans 0 to 12, so both
    // sizes are 12.
    EXPECT_EQ(Encapsulate(box, glm::vec2(-2, 12)), (plat::Rect{-2, 0, 12, 12}));
    EXPECT_EQ(Encapsulate(RectInt{0, 0, 2, 2}, RectInt{3, -1, 1, 1}), (RectInt{0, -1, 4, 3}));
}

TEST_F(EngineFixture, EdgePathClosesAndMeshesAreTwoSided) {
    auto object = plat::GameObject::Create("edge");
    auto edge = object->AddComponent<plat::EdgeCollider2D>();
    std::vector<glm::vec2> path{{0, 0}, {1, 0}, {1, 1}};
    SetPath(*edge, path);
    // The first point is repeated at the end to close the outline, so three points become four.
    ASSERT_EQ(edge->Points().size(), 4u);
    EXPECT_EQ(edge->Points().back(), edge->Points().front());

    plat::render::Mesh mesh;
    std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Populate(mesh, square);
    // The four corners are stored twice, once for each side, and each side has two triangles of
    // three indices.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.subMeshes.at(0).size(), 12u);
    for (std::size_t i = 6; i < 12; ++i) EXPECT_GE(mesh.subMeshes[0][i], 4u);
    // The back triangles run in the opposite direction, so the first back index is the third front
    // index moved to the second copy.
    EXPECT_EQ(mesh.subMeshes[0][6], mesh.subMeshes[0][2] + 4);
}

TEST(TimelineExtensions, BindingIndexOutsideTheTracksIsNone) {
    plat::Timeline timeline;
    timeline.tracks.resize(2);
    EXPECT_EQ(TryGetBindingAt(timeline, -1), nullptr);
    EXPECT_EQ(TryGetBindingAt(timeline, 2), nullptr);
    // The result points into the timeline's own tracks, not at a copy.
    EXPECT_EQ(TryGetBindingAt(timeline, 1), &timeline.tracks[1]);
}

TEST_F(EngineFixture, DisabledTextEffectSwitchesTheShadowOff) {
    auto object = plat::GameObject::CreateUi("label");
    auto label = object->AddComponent<plat::Text>();
    TextColor colours{.color = {1, 0, 0, 1}, .shadow = TextEffect{.enabled = true}, .outline = std::nullopt};
    SetShadowAndOutline(*label, colours);
    EXPECT_TRUE(label->Style().shadow);
    // Takes away the shadow and leaves the text colour as it was.
    SetTextEffect(*label, TextEffectKind::Shadow, TextEffect{.enabled = false});
    EXPECT_FALSE(label->Style().shadow);
    EXPECT_EQ(label->Colour(), glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace kestrel::util
