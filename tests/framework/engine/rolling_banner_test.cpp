/*
 * Checks a banner whose parts unroll by growing the fill of their images. Each part is linked to
 * the images of its neighbours, and a part moves down by the height shown above it. Roll starts
 * the first part and then the rest together, while RollUp puts everything back at once. The
 * fixture wires three parts under an inactive root, and the tests step time and read fills and
 * offsets.
 */
#include "framework/engine/rolling_banner.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {
namespace {

class RollingBannerTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        // The base goes first, since the tween driver is installed on its engine.
        EngineFixture::SetUp();
        plat::TweenDriver::Install(*engine);
        root = plat::GameObject::CreateUi("Banner");
        root->SetActive(false);
        float durations[] = {0.5f, 0.25f, 0.25f};
        for (int i = 0; i < 3; ++i) {
            auto object = plat::GameObject::CreateUi("Part" + std::to_string(i), &root->Transform());
            dynamic_cast<plat::RectTransform&>(object->Transform()).SetSizeDelta({300, 100});
            auto image = object->AddComponent<plat::Image>();
            image->SetType(plat::ImageType::Filled);
            image->SetFillMethod(plat::FillMethod::Vertical);
            auto part = object->AddComponent<BannerPart>();
            part->image = image;
            part->duration = durations[i];
            parts.push_back(part);
        }
        // A second pass, because next refers to a part made later than its own.
        for (int i = 0; i < 3; ++i) {
            if (i > 0) parts[i]->previous = parts[i - 1]->image;
            if (i < 2) parts[i]->next = parts[i + 1]->image;
        }
        banner = root->AddComponent<RollingBanner>();
        banner->bannerParts = parts;
        root->SetActive(true);
    }
    float Fill(int i) { return parts[i]->image->FillAmount(); }
    float Y(int i) { return parts[i]->AnchoredPosition().y; }

    plat::Ref<plat::GameObject> root;
    std::vector<plat::Ref<BannerPart>> parts;
    plat::Ref<RollingBanner> banner;
};

TEST_F(RollingBannerTest, FirstPartRollsThenTheOthersTogetherPushingEachOtherDown) {
    EXPECT_FALSE(banner->Rolled());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Fill(i), 0.0f);  // rolled up when made
    float duration = 0.0f;
    auto rolled = banner->Roll(duration);
    // The sum 0.5 + 0.25 + 0.25, although the last two parts overlap.
    EXPECT_EQ(duration, 1.0f);
    EXPECT_TRUE(banner->Rolled());
    Seconds(0.25f);
    EXPECT_GT(Fill(0), 0.3f);
    EXPECT_EQ(Fill(1), 0.0f);
    // The part below moves down by the height part 0 shows.
    EXPECT_NEAR(Y(1), -100.0f * Fill(0), 1e-3f);
    Seconds(0.27f);
    // At 0.52 s only the first part is done: the promise resolves then, not when the whole banner
    // is open.
    EXPECT_TRUE(rolled->IsResolved());
    EXPECT_EQ(Fill(0), 1.0f);
    Frame(2);
    EXPECT_GT(Fill(1), 0.0f);
    EXPECT_NEAR(Fill(1), Fill(2), 1e-6f);  // started together
    Seconds(0.3f);
    EXPECT_EQ(Fill(2), 1.0f);
    EXPECT_NEAR(Y(1), -100.0f, 1e-3f);
    // Two full heights of 100 above it.
    EXPECT_NEAR(Y(2), -200.0f, 1e-3f);

    banner->RollUp();
    EXPECT_FALSE(banner->Rolled());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fill(i), 0.0f);
        EXPECT_EQ(Y(i), 0.0f);
    }
    banner->bannerParts.clear();
    // With no parts, Roll throws instead of returning a promise.
    EXPECT_THROW(banner->Roll(), std::logic_error);
}

}  // namespace
}  // namespace Harrowdel
