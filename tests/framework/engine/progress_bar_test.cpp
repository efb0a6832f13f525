#include "framework/engine/progress_bar.h"

#include <gmock/gmock.h>

#include "engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/world/mesh_renderer.h"

namespace kestrel::engine::test {
namespace {

// Counts hand-overs instead of drawing.
class CountingRenderer : public ProgressBarRenderer {
  public:
    // Logs each call in order, so a test can tell a renderer that was never touched from one that
    // was hidden.
    void setVisible(bool visible) override { shown.push_back(visible); }
    void setProgress(float progress) override { handed.push_back(progress); }
    std::pair<glm::vec2, glm::vec2> getBounds() const override { return {}; }
    std::vector<float> handed;
    std::vector<bool> shown;
};

using ProgressBarTest = EngineFixture;

TEST_F(ProgressBarTest, IntAndFloatBarsClampAndDerive) {
    auto object = plat::GameObject::Create("Bar");
    auto bar = object->AddComponent<IntProgressBar>();
    // A maximum below 1 is raised to 1, which also keeps the division for the progress away from
    // zero.
    bar->SetMax(0);
    EXPECT_EQ(bar->Max(), 1);
    bar->SetMax(10);
    bar->SetValue(5);
    // Lowering the maximum pulls the value down from 5 to 3, so the progress becomes 3 / 3 = 1.
    bar->SetMax(3);
    EXPECT_EQ(bar->Value(), 3);
    EXPECT_EQ(bar->Progress(), 1.0f);
    bar->SetValue(-2);
    EXPECT_EQ(bar->Value(), 0);

    auto floats = object->AddComponent<FloatProgressBar>();
    // The float bar has the same floor of 1, so a fraction such as 0.5 is not kept as a maximum.
    floats->SetMax(0.5f);
    EXPECT_EQ(floats->Max(), 1.0f);
}

TEST_F(ProgressBarTest, HandsOverOnlyChangesAndFieldWrites) {
    auto object = plat::GameObject::Create("Bar");
    auto renderer = object->AddComponent<CountingRenderer>();
    auto bar = object->AddComponent<IntProgressBar>();
    bar->SetMax(4);
    Frame();
    EXPECT_THAT(renderer->handed, testing::ElementsAre(0.0f));  // dirty from the start
    // Equal to the progress already handed over, so the next frame passes nothing on.
    bar->SetProgress(0.0f);
    Frame();
    EXPECT_EQ(renderer->handed.size(), 1u);
    // The write bypasses SetValue, so the bar has to notice it on the next frame: 3 / 4 = 0.75.
    bar->currentValue = 3;  // as an animation writes it
    Frame();
    EXPECT_THAT(renderer->handed, testing::ElementsAre(0.0f, 0.75f));
    // A write to progress itself is noticed too, with no value or maximum written: 0.5 replaces
    // the 0.75.
    bar->progress = 0.5f;
    Frame();
    EXPECT_EQ(renderer->handed.back(), 0.5f);
}

TEST_F(ProgressBarTest, DisabledBeforeFirstHandOverLeavesRendererAlone) {
    auto object = plat::GameObject::Create("Bar");
    auto renderer = object->AddComponent<CountingRenderer>();
    auto bar = object->AddComponent<ProgressBar>();
    // Nothing has been handed over yet, so disabling must not hide the renderer.
    bar->SetEnabled(false);
    EXPECT_TRUE(renderer->shown.empty());
    bar->SetEnabled(true);
    Frame();
    // After one hand-over, disabling does hide it. The log holds that single false, so enabling
    // made no setVisible call either.
    bar->SetEnabled(false);
    EXPECT_THAT(renderer->shown, testing::ElementsAre(false));
}

TEST_F(ProgressBarTest, DemonstrationReachesEachStopExactly) {
    auto object = plat::GameObject::Create("Bar");
    auto renderer = object->AddComponent<CountingRenderer>();
    auto bar = object->AddComponent<ProgressBar>();
    object->AddComponent<dev_progressAnimation>();
    std::vector<float> seen;
    for (int i = 0; i < 60 * 5; ++i) {
        Frame();
        seen.push_back(bar->Progress());
    }
    // Contains compares floats exactly, so the animation has to land on each stop itself and not
    // merely pass near it.
    for (float stop : {0.3f, 0.6f, 1.0f}) EXPECT_THAT(seen, testing::Contains(stop)) << stop;
    // Eased: the first step away from 0 is much smaller than the mean step.
    auto firstMove = std::find_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f; });
    ASSERT_NE(firstMove, seen.end());
    EXPECT_LT(*firstMove, 0.3f / 72.0f);
    // Input above 1 is clamped first; the usual 3t² - 2t³ would give -4 at t = 2.
    EXPECT_EQ(dev_progressAnimation::smoothstep(2.0f), 1.0f);
}

// Renderer drawings, read back from the combined mesh.
class RendererTest : public EngineFixture {
  protected:
    // Builds a renderer on an inactive object and activates it once its icons, materials and count
    // are set, so the first activation finds them in place. Each call points the fixture's object
    // at the new bar.
    template <class R>
    plat::Ref<R> Make(int count, bool withEmpty, std::function<void(R&)> more = {}) {
        object = plat::GameObject::Create("Bar");
        object->SetActive(false);
        auto renderer = object->AddComponent<R>();
        // Runs before the shared settings, so an icon, full material or count set in here would be
        // overwritten. It suits fields that only one renderer type has.
        if (more) more(*renderer);
        renderer->fullIcon = WholeSprite(100, 50);
        renderer->emptyIcon = WholeSprite(100, 50);
        renderer->fullMaterial = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "full");
        if (withEmpty)
            renderer->emptyMaterial = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "empty");
        renderer->maxIconCount = count;
        object->SetActive(true);
        return renderer;
    }
    // The x extent of each sub-mesh, with its material's name.
    static std::vector<std::string> Slots(const RepeatRendererBase& r) {
        std::vector<std::string> out;
        const auto& mesh = *r.CombinedMesh();
        for (std::size_t i = 0; i < mesh.subMeshes.size(); ++i) {
            // The bounds start inverted so that the first vertex sets both.
            float lo = 1e9f, hi = -1e9f;
            for (auto index : mesh.subMeshes[i]) {
                lo = std::min(lo, mesh.vertices[index].position.x);
                hi = std::max(hi, mesh.vertices[index].position.x);
            }
            // Sub-mesh i is drawn with material i. The "(clone)" in the expected names shows that
            // the renderer draws with a copy of the assigned material.
            out.push_back(fmt::format("{}:{:.2f}-{:.2f}", r.DrawnMaterials()[i]->Name(), lo, hi));
        }
        return out;
    }
    plat::Ref<plat::GameObject> object;
};

TEST_F(RendererTest, RepeatDrawsFullThenEmptyIcons) {
    auto bar = Make<RepeatProgressBar>(5, true);
    // 0.4 of 5 icons is 2 full ones, leaving 3 empty.
    bar->setProgress(0.4f);
    Frame();
    EXPECT_THAT(Slots(*bar),
                testing::ElementsAre("full (clone):0.00-1.00", "full (clone):1.00-2.00", "empty (clone):2.00-3.00",
                                     "empty (clone):3.00-4.00", "empty (clone):4.00-5.00"));
    // With no empty material the three empty slots are left out of the mesh altogether.
    auto bare = Make<RepeatProgressBar>(5, false);
    bare->setProgress(0.4f);
    Frame();
    EXPECT_EQ(Slots(*bare).size(), 2u);
}

TEST_F(RendererTest, RepeatAndFillSplitsTheBoundarySlot) {
    auto bar = Make<RepeatAndFillProgressBar>(4, true);
    // 0.6 * 4 = 2.4: two whole full icons, a third slot split at 2.40 and one whole empty icon,
    // five sub-meshes in all.
    bar->setProgress(0.6f);
    Frame();
    EXPECT_THAT(Slots(*bar),
                testing::ElementsAre("full (clone):0.00-1.00", "full (clone):1.00-2.00", "full (clone):2.00-2.40",
                                     "empty (clone):2.40-3.00", "empty (clone):3.00-4.00"));
    // The full part keeps the left of its texture, the empty part the right.
    const auto& v = bar->CombinedMesh()->vertices;
    // Each sub-mesh has four vertices of its own. Vertex 1 is the right edge of the full part in
    // sub-mesh 2, and vertex 0 the left edge of the empty part in sub-mesh 3, so both meet at
    // texture x 0.4.
    EXPECT_NEAR(v[2 * 4 + 1].uv.x, 0.4f, 1e-5f);
    EXPECT_NEAR(v[3 * 4 + 0].uv.x, 0.4f, 1e-5f);
    // 0.5 * 4 is exactly 2, yet the full part of the split is still emitted, with zero width.
    bar->setProgress(0.5f);
    Frame();
    EXPECT_EQ(Slots(*bar)[2], "full (clone):2.00-2.00");
}

TEST_F(RendererTest, ExtendedSkipsTinySplitAndShowsBackground) {
    auto bar = Make<ExtendedRepeatAndFillProgressBar>(4, true);
    // The same progress gives four sub-meshes here, since this renderer leaves out the zero-width
    // part.
    bar->setProgress(0.5f);
    Frame();
    EXPECT_THAT(Slots(*bar), testing::ElementsAre("full (clone):0.00-1.00", "full (clone):1.00-2.00",
                                                  "empty (clone):2.00-3.00", "empty (clone):3.00-4.00"));
    auto withBack = Make<ExtendedRepeatAndFillProgressBar>(4, true, [](auto& r) {
        r.backgroundIcon = WholeSprite(100, 50);
        r.backgroundMaterial = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "back");
    });
    withBack->setProgress(0.6f);
    Frame();
    // Once a background is set, the rest of the split slot is drawn with it and not with the empty
    // icon.
    EXPECT_EQ(Slots(*withBack)[3], "back (clone):2.40-3.00");
    auto before = withBack->CombinedMesh();
    // The count stays 4 and no frame runs, but a new mesh must still appear.
    withBack->UpdateMax(4);
    EXPECT_NE(withBack->CombinedMesh(), before);  // redrawn at once
}

TEST_F(RendererTest, NewMaterialRedrawsWithoutProgressChange) {
    auto bar = Make<RepeatProgressBar>(2, true);
    bar->setProgress(1.0f);
    Frame();
    // Progress stays at 1, so only the changed material field can cause the redraw.
    bar->fullMaterial = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "gold");
    Frame();
    EXPECT_EQ(bar->DrawnMaterials()[0]->Name(), "gold (clone)");
}

TEST_F(RendererTest, ScalingBarStretchesOnlyTheMiddle) {
    auto object = plat::GameObject::Create("Bar");
    object->SetActive(false);
    auto bar = object->AddComponent<ScalingProgressBar>();
    bar->beginSprite = WholeSprite(50, 40);
    bar->middleSprite = WholeSprite(10, 40);
    bar->endSprite = WholeSprite(50, 40);
    bar->material = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "bar");
    bar->maxLength = 5.0f;
    object->SetActive(true);
    // The filled length is 0.1 * 5 = 0.5, less than the two 0.5 end caps together, so no mesh is
    // made.
    bar->setProgress(0.1f);
    Frame();
    EXPECT_EQ(object->GetComponent<plat::MeshFilter>()->sharedMesh, nullptr);
    bar->setProgress(0.5f);
    Frame();
    auto mesh = bar->CombinedMesh();
    ASSERT_TRUE(mesh);
    // Reads the mesh afresh on each call, so it also measures later changes made in place.
    auto middleWidth = [&] {
        const auto& v = mesh->vertices;
        auto m = static_cast<std::size_t>(bar->MiddleMeshIndex());
        return v[m * 4 + 1].position.x - v[m * 4].position.x;
    };
    // 0.5 * 5 = 2.5, less 1.0 for the caps, leaves 1.5 for the middle.
    EXPECT_NEAR(middleWidth(), 1.5f, 1e-5f);
    float beginLeft = mesh->vertices[0].position.x;
    bar->setProgress(0.8f);
    Frame();
    // Growing moves vertices in the mesh already built: the middle becomes 0.8 * 5 - 1 = 3 wide
    // while the left edge stays put and the end cap keeps its 0.5.
    EXPECT_EQ(bar->CombinedMesh(), mesh);
    EXPECT_EQ(bar->BuildCount(), 1);
    EXPECT_NEAR(middleWidth(), 3.0f, 1e-5f);
    EXPECT_EQ(mesh->vertices[0].position.x, beginLeft);
    auto e = static_cast<std::size_t>(bar->EndMeshIndex());
    EXPECT_NEAR(mesh->vertices[e * 4 + 1].position.x - mesh->vertices[e * 4].position.x, 0.5f, 1e-5f);
    // The bounds span the full maximum length, not the part filled at 0.8.
    EXPECT_EQ(bar->getBounds().second, glm::vec2(5.0f, 0.4f));
}

}  // namespace
}  // namespace kestrel::engine::test
