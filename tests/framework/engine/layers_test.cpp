/*
 * Checks the registry of named render layers and how a layer is put on game objects. The first two
 * tests read the registry alone: its order, its numbers, and the link from a layer to its
 * highlight twin. The last one needs the engine fixture, since it builds a three-level object tree
 * and watches how far down a layer reaches.
 */
#include "framework/engine/layers.h"

#include <gtest/gtest.h>

#include <set>

#include "engine_fixture.h"

namespace Harrowdel {
namespace {

TEST(LayersTest, RegistryHoldsTheLayersWithTheirTwinsInOrder) {
    std::vector<std::string> names;
    for (const Layer* layer : Layers::All()) names.push_back(layer->LayerName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"None", "Overlay", "OverlayTop", "OverlayTopHighlight", "Grid", "GridHighlight",
                                        "Dice", "DiceHighlight", "Hud", "HudHighlight", "Dim", "DimHighlight"}));
    // Every real layer is a defined render layer of its own number.
    std::set<int> numbers;
    for (const Layer* layer : Layers::All())
        if (layer->Real()) EXPECT_TRUE(numbers.insert(layer->Index()).second) << layer->LayerName();
    // Twelve names less None, which is not a real layer. The insert above reports false for a
    // number already taken, so two layers sharing one would fail there.
    EXPECT_EQ(numbers.size(), 11u);
    EXPECT_FALSE(numbers.contains(-1));
    EXPECT_FALSE(numbers.contains(5));  // the UI's own layer stays apart
}

TEST(LayersTest, LookUpByNameAndNumber) {
    EXPECT_EQ(Layers::GetLayer("GridHighlight"), Layers::Grid().Highlight());
    EXPECT_EQ(Layers::GetLayer("None"), nullptr);
    EXPECT_EQ(Layers::GetLayer("gridhighlight"), nullptr);  // exact names only
    EXPECT_EQ(Layers::GetLayer(Layers::Dice().Index()), &Layers::Dice());
    EXPECT_EQ(Layers::GetLayer(-1), nullptr);
    // Overlay has no highlight twin, so asking for it gives null and not the layer itself.
    EXPECT_EQ(Layers::Overlay().GetLayer(true), nullptr);
    EXPECT_EQ(Layers::Overlay().GetLayer(false), &Layers::Overlay());
    EXPECT_TRUE(Layers::Hud().Highlight()->IsHighlightLayer());
    EXPECT_FALSE(Layers::Hud().IsHighlightLayer());
    EXPECT_EQ(Layers::Hud().Highlight()->Highlight(), nullptr);
}

class LayerSetTest : public kestrel::engine::test::EngineFixture {};

TEST_F(LayerSetTest, SetWithOrWithoutChildrenAndRecursiveWithAPredicate) {
    auto root = plat::GameObject::Create("Root");
    auto child = plat::GameObject::Create("Child");
    auto grandchild = plat::GameObject::Create("Grandchild");
    child->Transform().SetParent(&root->Transform());
    grandchild->Transform().SetParent(&child->Transform());

    Layers::Grid().Set(*root, false);
    EXPECT_EQ(root->Layer(), Layers::Grid().Index());
    // The child is still on layer 0, as created: the call with false stopped at the root.
    EXPECT_EQ(child->Layer(), 0);
    Layers::Dice().Set(*root, true);
    EXPECT_EQ(grandchild->Layer(), Layers::Dice().Index());
    // A rejected child keeps its layer, and so does everything below it.
    Layers::Hud().SetRecursive(*root, [&](plat::GameObject& o) { return &o != child.Get(); });
    EXPECT_EQ(root->Layer(), Layers::Hud().Index());
    EXPECT_EQ(child->Layer(), Layers::Dice().Index());
    EXPECT_EQ(grandchild->Layer(), Layers::Dice().Index());
}

}  // namespace
}  // namespace Harrowdel
