// The shine band's corners and sweeps, and the letter-by-letter appearance on synthetic text quads.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/engine/shine.h"
#include "framework/engine/text_appear_effect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

class ShineTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEmptyScene();
        object = plat::GameObject::CreateUi("Shine");
        auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
        rect.SetSizeDelta({200, 100});  // pivot in the middle: y from -50 to 50
        shine = object->AddComponent<Shine>();
        Frame();
    }
    void TearDown() override {
        shine.Reset();
        object.Reset();
        EngineFixture::TearDown();
    }
    plat::Ref<plat::GameObject> object;
    plat::Ref<Shine> shine;
};

TEST_F(ShineTest, SettersClampAndTheBandSitsOnItsRows) {
    EXPECT_EQ(shine->Phase(), -1.0f);  // set when made
    shine->SetPhase(3.0f);
    EXPECT_EQ(shine->Phase(), 1.0f);
    shine->SetThickness(0.0f);
    EXPECT_EQ(shine->Thickness(), 0.01f);
    shine->SetThickness(1.0f);
    shine->SetPhase(0.5f);
    shine->overflow = 10;
    shine->SetColour({0.5f, 1.0f, 0.0f, 0.5f});
    shine->BuildMesh();
    const auto& v = shine->Vertices();
    ASSERT_EQ(v.size(), 8u);
    // offset = 2 x 100 x 0.5; rows from the rect's own extents.
    float rows[4] = {100 - 50, 100 - 12.5f, 100 + 12.5f, 100 + 50};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].position.x, i % 2 == 0 ? -110.0f : 110.0f) << i;
        EXPECT_EQ(v[i].position.y, rows[i / 2]) << i;
    }
    // 0.5 x 255 = 127.5 rounds to even (128); full alpha is truncated (127); the outer rows are clear.
    EXPECT_EQ(v[0].color, plat::render::Color32(128, 255, 0, 0));
    EXPECT_EQ(v[3].color, plat::render::Color32(128, 255, 0, 127));
    EXPECT_EQ(v[7].color.w, 0);
    EXPECT_EQ(v[6].uv, glm::vec2(0, 1));
    EXPECT_EQ(v[1].uv, glm::vec2(1, 0));
}

TEST_F(ShineTest, APhaseChangeOnlyMovesTheCornersAndAColourChangeRebuildsThem) {
    shine->BuildMesh();
    int built = shine->Rebuilds();
    shine->SetPhase(0.0f);
    shine->BuildMesh();
    EXPECT_EQ(shine->Rebuilds(), built);
    EXPECT_EQ(shine->Vertices()[0].position.y, -50.0f);
    shine->SetColour({1, 0, 0, 1});
    shine->BuildMesh();
    EXPECT_EQ(shine->Rebuilds(), built + 1);
    EXPECT_EQ(shine->Vertices()[2].color, plat::render::Color32(255, 0, 0, 255));
    shine->SetThickness(2.0f);
    shine->BuildMesh();
    EXPECT_EQ(shine->Rebuilds(), built + 2);
}

TEST_F(ShineTest, ANewSweepResolvesTheRunningOneAndEachEndsWhereItGoes) {
    auto first = shine->AnimateP(1.0f, 0.0f, true);
    Frame(10);
    EXPECT_TRUE(first->IsPending());
    EXPECT_GT(shine->Phase(), -1.0f);
    auto second = shine->AnimateP(0.5f, 0.0f, false);
    EXPECT_TRUE(first->IsResolved());
    Frame(2);
    EXPECT_LT(shine->Phase(), 1.0f);
    EXPECT_TRUE(second->IsPending());
    Seconds(0.6f);
    EXPECT_TRUE(second->IsResolved());
    EXPECT_EQ(shine->Phase(), -1.0f);
    // A sweep of no length sets its start and ends after its first wait.
    auto instant = shine->AnimateP(0.0f, 0.0f, true);
    shine->SetPhase(0.3f);
    Frame();
    EXPECT_TRUE(instant->IsResolved());
    EXPECT_EQ(shine->Phase(), -1.0f);
    // Inactive: nothing runs, and the promise is already kept.
    object->SetActive(false);
    EXPECT_TRUE(shine->AnimateP()->IsResolved());
}

// Six corners a letter in the text's order (top left, top right, bottom right twice, bottom left, top left); a
// zero-width group stands for a blank.
std::vector<plat::TextVertex> Letters(const std::vector<float>& widths) {
    std::vector<plat::TextVertex> out;
    float x = 0.0f;
    for (float w : widths) {
        glm::vec2 corners[6] = {{x, 10}, {x + w, 10}, {x + w, 0}, {x + w, 0}, {x, 0}, {x, 10}};
        for (glm::vec2 c : corners) out.push_back({c, {0, 0}, {1, 1, 1, 1}});
        x += w + 2.0f;
    }
    return out;
}

TEST_F(ShineTest, LettersAppearOneByOneGrowingFromTheirCentres) {
    auto textObject = plat::GameObject::CreateUi("Text");
    auto text = textObject->AddComponent<plat::Text>();
    auto effect = textObject->AddComponent<kestrel::ui::TextAppearEffect>();
    struct Case {
        float visible;
        std::size_t growing;  // first corner of the appearing letter
        float scale;
    };
    // Letters a, b, blank, c: three visible letters.
    for (Case c : {Case{0.0f, 0, 0.0f}, Case{1.0f, 18, 1.0f}, Case{0.5f, 6, 0.5f}}) {
        effect->SetVisible(c.visible);
        auto v = Letters({10, 10, 0, 10});
        auto original = v;
        effect->ModifyMesh(*text, v);
        glm::vec2 centre = (original[c.growing + 1].position + original[c.growing + 4].position) * 0.5f;
        for (std::size_t i = 0; i < c.growing; ++i) EXPECT_EQ(v[i].position, original[i].position) << i;
        for (std::size_t i = c.growing; i < c.growing + 6; ++i) {
            glm::vec2 expected = centre + c.scale * (original[i].position - centre);
            EXPECT_NEAR(v[i].position.x, expected.x, 1e-4f) << c.visible << " " << i;
            EXPECT_NEAR(v[i].position.y, expected.y, 1e-4f) << c.visible << " " << i;
        }
        for (std::size_t i = c.growing + 6; i < v.size(); ++i) {
            EXPECT_EQ(v[i].position, glm::vec2(0)) << i;
            EXPECT_EQ(v[i].colour, glm::vec4(0)) << i;
        }
    }
    effect->SetVisible(7.0f);
    EXPECT_EQ(effect->Visible(), 1.0f);
}

TEST_F(ShineTest, AnAppearingLetterBlendsFromItsColourInBytesRoundedToEven) {
    auto textObject = plat::GameObject::CreateUi("Text");
    auto effect = textObject->AddComponent<kestrel::ui::TextAppearEffect>();
    effect->appearColor = kestrel::engine::OverridingColor(true, plat::Color{0, 0, 0, 1});
    effect->colorCurve = plat::KeyedCurve::Line(0, 0, 1, 1);
    effect->scaleCurve = plat::KeyedCurve::Line(0, 1, 1, 1);
    // One letter at half its appearance: half way from black to white is 127.5, which rounds to 128.
    effect->SetVisible(0.5f);
    auto v = Letters({10});
    effect->ModifyMesh(*textObject->AddComponent<plat::Text>(), v);
    EXPECT_FLOAT_EQ(v[0].colour.x, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(v[5].colour.w, 1.0f);
    EXPECT_EQ(v[0].position, glm::vec2(0, 10));  // scale 1 leaves it in place
}

}  // namespace
}  // namespace Harrowdel
