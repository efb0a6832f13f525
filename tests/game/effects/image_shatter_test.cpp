// A picture of a screen breaks into pieces that draw in its canvas: each piece shows its own part of the image's
// sprite, which is only a part of its atlas, and the pieces, left where they were cut, draw the picture where the
// image stood, off the parent's centre and at the scale between the two.
#include <gtest/gtest.h>

#include "game/effects/fracture_chunk.h"
#include "game/effects/fracture_creator.h"
#include "game/effects/voronoi.h"
#include "platform/render/atlas.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "tests/game/effects/host_stage.h"

namespace Harrowdel {
namespace {

enum class Hue { Red, Blue, Green, Other };

// The atlas colours have one channel near 200 and the others at 32, far from the limits. A blended
// pixel, such as half red and half blue at (120, 32, 120), passes no test and counts as Other.
Hue HueOf(plat::render::Color32 c) {
    if (c.x > 150 && c.y < 80 && c.z < 80) return Hue::Red;
    if (c.z > 150 && c.x < 80 && c.y < 80) return Hue::Blue;
    if (c.y > 150 && c.x < 80 && c.z < 80) return Hue::Green;
    return Hue::Other;
}

class ImageShatterTest : public testing::HostStageTest {
  protected:
    ImageShatterTest() {
        // Open has run this build function before it returns, so the image already exists when the
        // sprite is set below.
        Open("screen", [this] {
            auto canvas = plat::GameObject::CreateUi("Canvas");
            canvas->AddComponent<plat::Canvas>();
            canvas->AddComponent<plat::CanvasScaler>();
            card = plat::GameObject::CreateUi("Card", &canvas->Transform());
            card->Transform().SetLocalScale(glm::vec3(1.5f));
            picture = plat::GameObject::CreateUi("Picture", &card->Transform());
            auto& rect = dynamic_cast<plat::RectTransform&>(picture->Transform());
            // With the card's scale of 1.5 the picture measures 450 by 360 on the canvas, so
            // pieces cut without regard to that scale would visibly miss it.
            rect.SetSizeDelta({300.0f, 240.0f});
            rect.SetAnchoredPosition({120.0f, -80.0f});
            image = picture->AddComponent<plat::Image>();
            // The template for the pieces: a sibling of the picture, kept inactive so that it
            // draws nothing itself.
            chunk = plat::GameObject::CreateUi("Chunk", &card->Transform());
            chunk->AddComponent<plat::MeshGraphic>()->SetRaycastTarget(false);
            chunk->AddComponent<FractureChunk>();
            chunk->SetActive(false);
        });
        // An atlas page of green with the sprite in its middle: red on its left half, blue on its right.
        plat::render::Image page(64, 64, {0x20, 0xC0, 0x20, 0xFF});
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                page.SetPixel(x, y,
                              x < 32 ? plat::render::Color32{0xD0, 0x20, 0x20, 0xFF}
                                     : plat::render::Color32{0x20, 0x20, 0xD0, 0xFF});
        sprite.name = "picture";
        // Nearest filtering keeps the green around the sprite from bleeding into its edge.
        sprite.texture = plat::render::Texture::FromImage(page, plat::render::TextureFilter::Nearest);
        sprite.rect = {16, 16, 32, 32};
        // The same area as rect, as a share of the page: 16 / 64 = 0.25 and 32 / 64 = 0.5.
        sprite.uv = {0.25f, 0.25f, 0.5f, 0.5f};
        // The image gets the address of a fixture member, which outlives this constructor; a local
        // would be gone by the later frames.
        image->SetSprite(plat::render::SpriteRef(nullptr, &sprite));
        Frames(2);
    }

    plat::Ref<plat::GameObject> card, picture, chunk;
    plat::Ref<plat::Image> image;
    plat::render::Sprite sprite;
    plat::Ref<FractureCreator> creator =
        plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); });
};

TEST_F(ImageShatterTest, UnmovedPiecesDrawThePictureWhereTheImageStood) {
    const plat::render::Image whole = Capture("image-whole.png");
    std::vector<plat::Ref<plat::GameObject>> pieces;
    creator->CreateImageObjects(*image, 12, *chunk, card->Transform(), false, pieces);
    ASSERT_GE(pieces.size(), 2u);
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece->ActiveSelf()) << "pieces wait hidden until the picture breaks";
        EXPECT_EQ(piece->Transform().Parent(), &card->Transform());
        ASSERT_TRUE(piece->GetComponent<FractureChunk>()->Picture());
        piece->SetActive(true);
    }
    // With the image hidden, the second capture shows the pieces alone.
    picture->SetActive(false);
    const plat::render::Image broken = Capture("image-pieces.png");

    int shown = 0, moved = 0, outside = 0;
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x) {
            const Hue before = HueOf(whole.Pixel(x, y));
            const Hue after = HueOf(broken.Pixel(x, y));
            shown += before == Hue::Red || before == Hue::Blue;
            // Counts a change in either direction: a gap turns red into Other, a piece out of
            // place turns Other into red, and a wrong part of the sprite turns red into blue.
            moved += (before == Hue::Red || before == Hue::Blue || after == Hue::Red || after == Hue::Blue) &&
                     before != after;
            outside += after == Hue::Green;
        }
    ASSERT_GT(shown, 2000) << "the picture is on screen";
    // Less than 2 percent may differ: of 10000 picture pixels, at most 199.
    EXPECT_LT(moved, shown / 50) << "the pieces draw the picture in its place, within the seams between them";
    EXPECT_EQ(outside, 0) << "no piece shows the atlas beyond the sprite";
}

TEST_F(ImageShatterTest, AnImageWithoutASpriteGivesNoPieces) {
    image->SetSprite({});
    std::vector<plat::Ref<plat::GameObject>> pieces;
    creator->CreateImageObjects(*image, 12, *chunk, card->Transform(), true, pieces);
    EXPECT_TRUE(pieces.empty());
    // The two children are the picture and the chunk template, so no copy was left under the card.
    EXPECT_EQ(card->Transform().ChildCount(), 2);
}

}  // namespace
}  // namespace Harrowdel
