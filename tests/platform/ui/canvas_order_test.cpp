// Canvases of one sorting order draw one whole canvas after another, in the order the UI lists them (and hits them),
// so that a later canvas covers every item of an earlier one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_raise.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

TEST_F(UiTest, ALaterCanvasOfTheSameOrderCoversAllOfAnEarlierOne) {
    auto device = render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {108, 192}, .vsync = false});
    render::Renderer renderer;
    ui->SetScreenSize({108, 192});
    ui->SetRenderer(&renderer);

    // The first canvas: a red backdrop, then a green patch in its middle (its second item).
    Box("Red", nullptr, {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColour({1, 0, 0, 1});
    Box("Green", nullptr, {340, 760}, {400, 400})->GetComponent<Image>()->SetColour({0, 1, 0, 1});
    // The second canvas, found after the first: one blue sheet over the whole screen.
    auto second = GameObject::CreateUi("Second");
    second->AddComponent<Canvas>();
    second->AddComponent<CanvasScaler>();
    Box("Blue", second.Get(), {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColour({0, 0, 1, 1});

    renderer.BeginFrame(device->DrawableSize());
    Frame();
    render::Image shot = device->Screenshot();
    render::Color32 middle = shot.Pixel(54, 96);
    EXPECT_EQ(middle.z, 255);
    EXPECT_EQ(middle.y, 0);
    ui->SetRenderer(nullptr);
}

// A raised object draws above a sheet that a later sibling spreads over it, and over a later canvas of a lower order,
// and takes the touches where it shows; lowered, it is covered again.
TEST_F(UiTest, ARaisedObjectDrawsAndIsHitAboveWhatCoversItUntilLowered) {
    auto device = render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {108, 192}, .vsync = false});
    render::Renderer renderer;
    ui->SetScreenSize({108, 192});
    ui->SetRenderer(&renderer);

    Ref<GameObject> green = Box("Green", nullptr, {340, 760}, {400, 400});
    green->GetComponent<Image>()->SetColour({0, 1, 0, 1});
    // A child of the raised object rises with it.
    Box("Red", green.Get(), {0, 0}, {100, 100})->GetComponent<Image>()->SetColour({1, 0, 0, 1});
    Box("Blue", nullptr, {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColour({0, 0, 1, 1});
    auto second = GameObject::CreateUi("Second");
    second->AddComponent<Canvas>()->SetSortingOrder(5);
    second->AddComponent<CanvasScaler>();
    Box("Grey", second.Get(), {0, 700}, {1080, 600})->GetComponent<Image>()->SetColour({0.5f, 0.5f, 0.5f, 1});

    auto shoot = [&] {
        renderer.BeginFrame(device->DrawableSize());
        Frame();
        return device->Screenshot();
    };
    ui::Raise(*green, 10);
    render::Image raised = shoot();
    EXPECT_EQ(raised.Pixel(54, 96).y, 255) << "the raised object shows over the sheet";
    EXPECT_EQ(raised.Pixel(36, 112).x, 255) << "its child rises with it";
    EXPECT_NEAR(raised.Pixel(10, 96).x, 128, 2) << "the later canvas still draws where nothing is raised";
    EXPECT_EQ(raised.Pixel(54, 20).z, 255) << "and so does the sheet";
    Ref<GameObject> hit = ui->Raycast({54, 96});
    EXPECT_EQ(hit ? hit->Name() : "", "Green") << "the raised object takes the touch where it shows";
    hit = ui->Raycast({10, 96});
    EXPECT_EQ(hit ? hit->Name() : "", "Grey");
    ui::Lower(*green);
    EXPECT_FALSE(ui::RaisedOrder(*green));
    render::Image lowered = shoot();
    EXPECT_NEAR(lowered.Pixel(54, 96).x, 128, 2) << "the later canvas covers the object again";
    EXPECT_EQ(lowered.Pixel(54, 20).z, 255);
    hit = ui->Raycast({54, 96});
    EXPECT_EQ(hit ? hit->Name() : "", "Grey") << "the later canvas takes the touch again";
    ui->SetRenderer(nullptr);
}

// The canvases and the canvas groups above an object are searched once and kept, so each change to the hierarchy
// must show in the next answer: a canvas that comes, switches off, is nested in another, leaves, or changes its order;
// a group that is added above an object, switched off, or left behind when the object moves.
TEST_F(UiTest, KeptSearchesFollowEveryChangeToTheHierarchy) {
    auto names = [&] {
        std::string out;
        for (const Ref<Canvas>& found : ui->Canvases()) out += found->GameObject().Name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "Canvas ");
    auto second = GameObject::CreateUi("Second");
    Ref<Canvas> secondCanvas = second->AddComponent<Canvas>();
    EXPECT_EQ(names(), "Canvas Second ");
    secondCanvas->SetSortingOrder(-1);
    EXPECT_EQ(names(), "Second Canvas ") << "a new order sorts again without a change to the hierarchy";
    secondCanvas->SetEnabled(false);
    EXPECT_EQ(names(), "Canvas ");
    secondCanvas->SetEnabled(true);
    second->SetActive(false);
    EXPECT_EQ(names(), "Canvas ");
    second->SetActive(true);
    second->Transform().SetParent(&canvasObject->Transform());
    EXPECT_EQ(names(), "Canvas ") << "a nested canvas is drawn with its root";
    second->Transform().SetParent(nullptr);
    EXPECT_EQ(names(), "Second Canvas ");
    // Among canvases of one order the hierarchy decides: roots in their order, and depth first under a root.
    secondCanvas->SetSortingOrder(0);
    EXPECT_EQ(names(), "Canvas Second ");
    second->Transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "Second Canvas ");
    Ref<GameObject> holder = GameObject::Create("Holder");
    Ref<GameObject> deeper = GameObject::Create("Deeper");
    deeper->Transform().SetParent(&holder->Transform());
    second->Transform().SetParent(&deeper->Transform());
    EXPECT_EQ(names(), "Canvas Second ") << "under a plain holder, which comes after the first canvas";
    holder->Transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "Second Canvas ");
    holder->SetActive(false);
    EXPECT_EQ(names(), "Canvas ");
    holder->SetActive(true);
    second->DestroyImmediate();
    EXPECT_EQ(names(), "Canvas ");

    Ref<GameObject> outer = Box("Outer", nullptr, {0, 0}, {100, 100});
    Ref<GameObject> inner = Box("Inner", outer.Get(), {0, 0}, {10, 10});
    EXPECT_FLOAT_EQ(GroupStateOf(*inner).alpha, 1.0f);
    Ref<CanvasGroup> group = outer->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetInteractable(false);
    EXPECT_FLOAT_EQ(GroupStateOf(*inner).alpha, 0.5f) << "a group added above is found";
    EXPECT_FALSE(GroupStateOf(*inner).interactable);
    group->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(GroupStateOf(*inner).alpha, 0.25f) << "its settings are read afresh";
    group->SetEnabled(false);
    EXPECT_TRUE(GroupStateOf(*inner).interactable);
    group->SetEnabled(true);
    inner->Transform().SetParent(&canvasObject->Transform());
    EXPECT_TRUE(GroupStateOf(*inner).interactable) << "moved out from under the group";
    inner->Transform().SetParent(&outer->Transform());
    group->DestroyImmediate();
    EXPECT_TRUE(GroupStateOf(*inner).interactable) << "the group destroyed";
}

// The draw pass keeps its walk of a canvas's tree between frames, so every change to the tree must show in the next
// pass: an object that comes, switches off or on, leaves or moves among its siblings, a graphic that is switched off
// or destroyed, a group that fades the subtree out.
TEST_F(UiTest, TheDrawPassFollowsEveryChangeToTheTree) {
    Ref<GameObject> left = Box("Left", nullptr, {0, 0}, {100, 100});
    Ref<GameObject> right = Box("Right", nullptr, {500, 0}, {100, 100});
    // What each pass draws, as the left edges of its items in drawing order.
    auto drawn = [&] {
        render::DrawList list;
        ui->Draw(list);
        std::vector<float> edges;
        for (const render::DrawRecord& record : list.Records())
            edges.push_back(list.Vertices()[list.Indices()[record.firstIndex]].position.x);
        return edges;
    };
    EXPECT_EQ(drawn(), (std::vector<float>{0, 500}));
    Ref<GameObject> inner = Box("Inner", left.Get(), {20, 20}, {10, 10});
    EXPECT_EQ(drawn(), (std::vector<float>{0, 20, 500}));
    inner->SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{0, 500}));
    inner->SetActive(true);
    inner->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<float>{0, 500}));
    inner->GetComponent<Image>()->SetEnabled(true);
    right->Transform().SetAsFirstSibling();
    EXPECT_EQ(drawn(), (std::vector<float>{500, 0, 20}));
    Ref<CanvasGroup> group = left->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    EXPECT_EQ(drawn(), (std::vector<float>{500}));
    group->SetAlpha(1.0f);
    inner->Transform().SetParent(&right->Transform(), false);
    EXPECT_EQ(drawn(), (std::vector<float>{500, 520, 0}));
    right->GetComponent<Image>()->DestroyImmediate();
    EXPECT_EQ(drawn(), (std::vector<float>{520, 0}));
    inner->Transform().SetParent(nullptr);
    EXPECT_EQ(drawn(), (std::vector<float>{0}));
}

// Each canvas's walk, and what each scene root holds, are kept while nothing in that subtree changes shape, so a
// change deep in one tree must reach its canvas through every level above it, and a move from one canvas to another
// must show in both.
TEST_F(UiTest, KeptWalksFollowChangesDeepInOneTreeWhileTheOthersStand) {
    Ref<GameObject> other = GameObject::CreateUi("Other");
    other->AddComponent<Canvas>()->SetSortingOrder(1);
    other->AddComponent<CanvasScaler>();
    Frame();  // the scaler fits the second canvas to the screen
    Ref<GameObject> near = Box("Near", nullptr, {0, 0}, {100, 100});
    Ref<GameObject> middle = Box("Middle", near.Get(), {10, 0}, {50, 50});
    Ref<GameObject> far = Box("Far", other.Get(), {700, 0}, {100, 100});
    auto drawn = [&] {
        render::DrawList list;
        ui->Draw(list);
        std::vector<float> edges;
        for (const render::DrawRecord& record : list.Records())
            edges.push_back(list.Vertices()[list.Indices()[record.firstIndex]].position.x);
        return edges;
    };
    EXPECT_EQ(drawn(), (std::vector<float>{0, 10, 700}));
    Ref<GameObject> deep = Box("Deep", middle.Get(), {5, 0}, {10, 10});
    EXPECT_EQ(drawn(), (std::vector<float>{0, 10, 15, 700})) << "a grandchild of the canvas comes";
    deep->DestroyImmediate();
    Ref<GameObject> bare = Box("Bare", middle.Get(), {1, 0}, {10, 10});
    bare->GetComponent<Image>()->DestroyImmediate();
    EXPECT_EQ(drawn(), (std::vector<float>{0, 10, 700}));
    bare->AddComponent<Image>();
    EXPECT_EQ(drawn(), (std::vector<float>{0, 10, 11, 700})) << "a graphic added deep in the tree";
    middle->Transform().SetParent(&far->Transform(), false);
    EXPECT_EQ(drawn(), (std::vector<float>{0, 700, 710, 711})) << "moved from one canvas to the other";
    near->DestroyImmediate();
    EXPECT_EQ(drawn(), (std::vector<float>{700, 710, 711}));

    // A canvas deep under a plain root comes and goes with an object above it; the other roots are kept.
    auto names = [&] {
        std::string out;
        for (const Ref<Canvas>& found : ui->Canvases()) out += found->GameObject().Name() + " ";
        return out;
    };
    Ref<GameObject> stage = GameObject::Create("Stage");
    Ref<GameObject> holder = GameObject::Create("Holder");
    holder->Transform().SetParent(&stage->Transform());
    Ref<GameObject> label = GameObject::CreateUi("Label", &holder->Transform());
    EXPECT_EQ(names(), "Canvas Other ");
    label->AddComponent<Canvas>()->SetSortingOrder(2);
    EXPECT_EQ(names(), "Canvas Other Label ");
    holder->SetActive(false);
    EXPECT_EQ(names(), "Canvas Other ");
    holder->SetActive(true);
    EXPECT_EQ(names(), "Canvas Other Label ");
    label->Transform().SetParent(&canvasObject->Transform());
    EXPECT_EQ(names(), "Canvas Other ") << "nested in another canvas now";
    holder->DestroyImmediate();
    label->Transform().SetParent(nullptr);
    EXPECT_EQ(names(), "Canvas Other Label ");
}

}  // namespace
}  // namespace plat::test
