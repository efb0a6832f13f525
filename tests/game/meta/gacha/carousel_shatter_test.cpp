// The outcome strip breaks the cards it stopped with: when it reports the prize, every card of the window has its
// badge cut into hidden pieces and no other card has any; a card that breaks shows its pieces in place of its
// badge and backgrounds and is gone once its effect (none here) has ended.
#include <gtest/gtest.h>

#include "game/effects/fracture_chunk.h"
#include "game/effects/fracture_creator.h"
#include "game/effects/voronoi.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "platform/host/host.h"
#include "platform/render/atlas.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

// Builds a strip of seven cards in an offscreen host, rolls it to a chosen prize and checks which
// cards were cut. The scene's builder makes one inactive card as the model, and the carousel makes
// its cards from it. The test gives the roll first, then starts rolling and slowing down, and
// steps the carousel by hand until it reports the prize. Inside that report it compares each
// card's pieces with the visible window, and afterwards it breaks the prize card and runs one
// frame so that its object goes.
class CarouselShatterTest : public ::testing::Test {
  protected:
    CarouselShatterTest() {
        host.Engine().Scenes().Register("strip", [this](plat::Scene&) { Build(); });
        host.Engine().Scenes().LoadScene("strip");
        Frame();
    }
    void Frame() {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    }

    static plat::Ref<plat::GameObject> Child(const std::string& name, plat::GameObject& parent) {
        return plat::GameObject::CreateUi(name, &parent.Transform());
    }

    void Build() {
        // The sprite belongs to the fixture and not to this method, because frames drawn after
        // Build returns still use it.
        sprite.name = "badge";
        sprite.texture = plat::render::Texture::FromImage(plat::render::Image(8, 8, {0xD0, 0x20, 0x20, 0xFF}));
        sprite.rect = {0, 0, 8, 8};
        sprite.uv = {0.0f, 0.0f, 1.0f, 1.0f};

        auto canvas = plat::GameObject::CreateUi("Canvas");
        canvas->AddComponent<plat::Canvas>();
        auto strip = Child("Strip", *canvas);
        dynamic_cast<plat::RectTransform&>(strip->Transform()).SetSizeDelta({1000.0f, 240.0f});
        auto container = Child("Items", *strip);

        prefab = Child("Card", *strip);
        // The model is put away before its card component is added; it is the cards made from it
        // that take part in the roll.
        prefab->SetActive(false);
        auto card = prefab->AddComponent<CarouselItem>();
        card->SetRequiresContext(false);
        auto icon = Child("Icon", *prefab);
        dynamic_cast<plat::RectTransform&>(icon->Transform()).SetSizeDelta({140.0f, 140.0f});
        card->icon = icon->AddComponent<plat::Image>().Get();
        // The reference is given no owner, so it does not keep the sprite alive; the fixture does.
        card->icon->SetSprite(plat::render::SpriteRef(nullptr, &sprite));
        card->newDiceInfoBg = Child("NewDice", *prefab).Get();
        card->shardsInfoBg = Child("Shards", *prefab).Get();
        auto chunk = Child("Chunk", *prefab);
        chunk->AddComponent<plat::MeshGraphic>();
        card->chunk = chunk->AddComponent<FractureChunk>().Get();
        card->chunks = 6;
        chunk->SetActive(false);

        carousel = strip->AddComponent<Carousel>();
        carousel->SetRequiresContext(false);
        carousel->itemPrefab = prefab.Get();
        carousel->itemContainer = dynamic_cast<plat::RectTransform*>(&container->Transform());
        carousel->numVisibleItems = 3;
        carousel->chosenDistanceFromVisibles = 1;
        // The creator receives a function that makes a new Voronoi generator, not one shared
        // generator.
        carousel->FractureCreator.Set(plat::Ref<IFractureCreator>(
            plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); })));
        // The cards a rebuild reuses, which here wake with no scene context.
        carousel->CreateItems(7);
        // The model's own setting is not relied on here: each card already in the container is
        // told again that it needs no context.
        for (plat::Transform* child : container->Transform().Children())
            child->GameObject().GetComponent<CarouselItem>()->SetRequiresContext(false);
    }

    plat::Host host{{.windowSize = {360, 480}, .offscreen = true, .virtualClock = true, .audio = false}};
    plat::render::Sprite sprite;
    plat::Ref<plat::GameObject> prefab;
    plat::Ref<Carousel> carousel;
};

TEST_F(CarouselShatterTest, TheStripBreaksTheCardsOfItsWindowAsItStopsOnThePrize) {
    auto roll = std::make_shared<GachaRollInfo>();
    // Seven choices, one for each card that CreateItems(7) made.
    for (int i = 0; i < 7; ++i)
        roll->Choices.push_back(std::make_shared<GachaRewardItem>("Die" + std::to_string(i), "", 10, 0, 1));
    // The prize is the same shared object as choice 4, so the later comparison with the card's
    // item is one of identity, not of equal contents.
    roll->Chosen = roll->Choices[4];
    carousel->SetRollInfo(roll);
    carousel->StartRolling();
    bool stopped = false;
    plat::Ref<CarouselItem> broken;
    carousel->StartSlowingDown(
        [](float) {},
        [&](CarouselItem& prize) {
            stopped = true;
            const auto& items = carousel->Items();
            bool prizeCut = false;
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                const auto& pieces = items[static_cast<std::size_t>(i)]->Pieces();
                // The check runs both ways: a visible card without pieces fails, and so does a
                // card outside the window that has some.
                EXPECT_EQ(!pieces.empty(), carousel->IsVisible(i)) << "card " << i;
                for (const auto& piece : pieces) EXPECT_FALSE(piece->ActiveSelf()) << "card " << i;
                prizeCut = prizeCut || (items[static_cast<std::size_t>(i)].Get() == &prize && !pieces.empty());
            }
            EXPECT_TRUE(prizeCut) << "the prize is in the window and cut too";
            EXPECT_EQ(prize.RewardItem(), roll->Chosen);
            // The reference is taken out of the callback so that the card can be broken once the
            // strip has stopped.
            broken = plat::Ref<CarouselItem>(&prize);
        },
        [](CarouselItem&) {});
    // The carousel is stepped directly, without drawing; 2000 steps of a sixtieth of a second
    // allow about 33 seconds for it to stop.
    for (int step = 0; step < 2000 && !stopped; ++step) carousel->Step(1.0f / 60.0f);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(broken);

    // Copied before the card breaks, so the pieces can be checked without asking the card again.
    const std::vector<plat::Ref<plat::GameObject>> pieces = broken->Pieces();
    plat::Ref<plat::Promise<>> gone = broken->Destroy();
    for (const auto& piece : pieces) EXPECT_TRUE(piece->ActiveSelf());
    EXPECT_FALSE(broken->icon->GameObject().ActiveSelf());
    EXPECT_FALSE(broken->newDiceInfoBg->ActiveSelf());
    EXPECT_FALSE(broken->shardsInfoBg->ActiveSelf());
    EXPECT_TRUE(gone->IsResolved()) << "without an effect the card breaks at once";
    // The promise has resolved already, but the object itself is gone only after a frame, which is
    // what empties the reference.
    Frame();
    EXPECT_FALSE(broken) << "the card's object is destroyed";
}

}  // namespace
}  // namespace Harrowdel
