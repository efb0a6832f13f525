/*
 * Fills a scene with one canvas of sample widgets when the scene manager runs the registered
 * callback. The callback passes its own copy of the art to Build, which creates the tree top-down
 * from a root canvas. Small helpers create a child, position it by anchors and add its picture or
 * text. Later children draw over earlier ones, so the order of creation is also the drawing order.
 * Missing sprites leave flat coloured rectangles, and the layout stays the same.
 */
#include "platform/ui/ui_test_scene.h"

#include "platform/render/atlas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace plat {

namespace {

// The colours are written as bytes over 255: 0x2B is 43, so the red of kInk is about 0.17.
const glm::vec4 kInk{0x2B / 255.0f, 0x1D / 255.0f, 0x14 / 255.0f, 1.0f};
const glm::vec4 kParchment{0xEA / 255.0f, 0xD9 / 255.0f, 0xB0 / 255.0f, 1.0f};
const glm::vec4 kGold{0xE3 / 255.0f, 0xAD / 255.0f, 0.0f, 1.0f};
const glm::vec4 kNight{0x17 / 255.0f, 0x13 / 255.0f, 0x21 / 255.0f, 1.0f};

// The cast is to a reference, so an object with a plain Transform throws std::bad_cast. Pass only
// objects made by CreateUi.
RectTransform& RectOf(GameObject& object) {
    return dynamic_cast<RectTransform&>(object.Transform());
}

// A child stretched over its parent's rectangle with insets (left, bottom, right, top).
Ref<GameObject> Stretched(const std::string& name, GameObject& parent, glm::vec4 insets = glm::vec4(0.0f)) {
    Ref<GameObject> object = GameObject::CreateUi(name, &parent.Transform());
    RectTransform& rect = RectOf(*object);
    rect.SetAnchorMin({0, 0});
    // With the anchors on opposite corners the rectangle follows the parent's size. The right and
    // top insets are negated because offsets grow right and up: {24, 14, 24, 10} in a 520 by 130
    // button leaves 472 by 106.
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({insets.x, insets.y});
    rect.SetOffsetMax({-insets.z, -insets.w});
    return object;
}

// A child anchored at the parent's top, centred, `top` below it.
Ref<GameObject> Placed(const std::string& name, GameObject& parent, glm::vec2 size, float top) {
    Ref<GameObject> object = GameObject::CreateUi(name, &parent.Transform());
    RectTransform& rect = RectOf(*object);
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta(size);
    // y runs upwards, so a distance below the top edge is negative. The pivot is on the top edge
    // too, which makes `top` the gap above the object whatever its height.
    rect.SetAnchoredPosition({0, -top});
    return object;
}

Ref<Image> AddImage(GameObject& object, const UiTestSceneArt& art, const std::string& sprite, glm::vec4 colour) {
    Ref<Image> image = object.AddComponent<Image>();
    image->SetSprite(art.atlas, sprite);
    if (image->Sprite()) {
        image->SetType(image->Sprite()->HasBorder() ? ImageType::Sliced : ImageType::Simple);
    } else {
        image->SetColour(colour);
    }
    return image;
}

// The font is stored by name and looked up at layout time, so an unknown name raises nothing here.
Ref<Text> AddText(GameObject& object, const UiTestSceneArt& art, std::string content, float size, glm::vec4 colour,
                  HorizontalAlign align = HorizontalAlign::Left, VerticalAlign vertical = VerticalAlign::Top) {
    Ref<Text> text = object.AddComponent<Text>();
    text->SetFontName(art.font);
    text->SetFontSize(size);
    text->SetColour(colour);
    text->SetAlignment(align, vertical);
    text->SetText(std::move(content));
    return text;
}

Ref<Button> MakeButton(GameObject& parent, const UiTestSceneArt& art, const std::string& name, const std::string& label,
                       glm::vec2 size, float top) {
    Ref<GameObject> object = Placed(name, parent, size, top);
    Ref<Image> image = AddImage(*object, art, "button", kGold);
    Ref<Button> button = object->AddComponent<Button>();
    // Without an atlas or a pressed sprite the button keeps its default transition.
    if (const render::Sprite* pressed = art.atlas ? art.atlas->Find("button_pressed") : nullptr) {
        button->SetTransition(Transition::SpriteSwap);
        button->SetSprites({nullptr, pressed, nullptr});
    }
    // Text turns its own raycast target off, so the label over the button doesn't take the taps
    // meant for it.
    Ref<GameObject> labelObject = Stretched("Label", *object, {24, 14, 24, 10});
    Ref<Text> text = AddText(*labelObject, art, label, 46, kInk, HorizontalAlign::Centre, VerticalAlign::Middle);
    text->SetShadow(true, {0, 2}, {1, 0.95f, 0.8f, 0.6f});
    return button;
}

void Build(const UiTestSceneArt& art) {
    Ref<GameObject> root = GameObject::CreateUi("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    RectOf(*root).SetSizeDelta({1080, 1920});

    // First child of the root, so it lies behind everything else.
    Ref<GameObject> backdrop = Stretched("Backdrop", *root);
    backdrop->AddComponent<Image>()->SetColour(kNight);

    // The story panel: rich text in both languages, wrapped inside a nine-slice parchment.
    Ref<GameObject> story = Placed("Story", *root, {960, 580}, 60);
    // The panel spans 60 to 640 from the top, which leaves 40 before the list at 680. Inside it
    // the texts follow one another with gaps of 10: title 50 to 130, English 140 to 350, Chinese
    // 360 to 520.
    AddImage(*story, art, "panel", kParchment);
    Ref<GameObject> title = Placed("Title", *story, {840, 80}, 50);
    AddText(*title, art, "<b>The Ferryman's Toll</b>", 56, kInk, HorizontalAlign::Centre);
    Ref<GameObject> english = Placed("English", *story, {840, 210}, 140);
    AddText(*english, art,
            "The river is <color=#B1411B>high</color> tonight. Pay the ferryman <b>three gold</b>, or roll "
            "the dice and <size=120%>take your chances</size> with the current.",
            36, kInk);
    Ref<GameObject> chinese = Placed("Chinese", *story, {840, 160}, 360);
    Ref<Text> chineseText = AddText(*chinese, art,
                                    "今夜河水<color=#578ECC>涨得很高</color>。付给船夫<b>三枚金币</b>，"
                                    "或者掷骰子，和湍急的河流赌一把运气吧！",
                                    38, kInk);
    chineseText->SetLanguage("zh-Hans");

    // A masked list of thirty rows in a vertical layout, sized by its content.
    // It stretches between the story and the buttons, so taller screens show more rows.
    Ref<GameObject> listPanel = Placed("ListPanel", *root, {960, 800}, 680);
    RectTransform& listRect = RectOf(*listPanel);
    // These anchors and offsets replace the size and position given to Placed. The width stays 960
    // (480 each side of the centre), while the height is the canvas less 420 and 680: 820 at a
    // canvas height of 1920.
    listRect.SetAnchorMin({0.5f, 0});
    listRect.SetAnchorMax({0.5f, 1});
    listRect.SetOffsetMin({-480, 420});
    listRect.SetOffsetMax({480, -680});
    AddImage(*listPanel, art, "panel", kParchment);
    Ref<GameObject> viewport = Stretched("Viewport", *listPanel, {40, 40, 40, 40});
    viewport->AddComponent<Image>()->SetColour({0, 0, 0, 0.08f});
    viewport->AddComponent<RectMask>();
    Ref<ScrollRect> scroll = listPanel->AddComponent<ScrollRect>();
    scroll->SetViewport(&RectOf(*viewport));
    Ref<GameObject> content = GameObject::CreateUi("Content", &viewport->Transform());
    RectTransform& contentRect = RectOf(*content);
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    // With pivot and anchors on the viewport's top edge, the content grows downwards and its first
    // row starts at the top.
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetOffsetMin({0, -100});
    contentRect.SetOffsetMax({0, 0});
    Ref<VerticalLayoutGroup> rows = content->AddComponent<VerticalLayoutGroup>();
    rows->SetSpacing(12);
    rows->SetPadding({8, 8, 8, 8});
    rows->SetChildForceExpand(true, false);
    // The width already follows the viewport through the anchors, so only the height is fitted: 30
    // rows of 120, 29 gaps of 12 and 16 of padding make 3964.
    content->AddComponent<ContentSizeFitter>()->SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    scroll->SetContent(&contentRect);
    for (int i = 1; i <= 30; ++i) {
        // Each row has its own name because all the labels share one; a path such as "Row7/Label"
        // tells them apart.
        Ref<GameObject> row = GameObject::CreateUi(fmt::format("Row{}", i), &content->Transform());
        row->AddComponent<LayoutElement>()->SetPreferredSize({-1, 120});
        // Odd rows are lighter than even ones, which shows only when the "row" sprite is missing.
        AddImage(*row, art, "row", i % 2 ? glm::vec4(0.85f, 0.76f, 0.55f, 1) : glm::vec4(0.80f, 0.70f, 0.50f, 1));
        row->AddComponent<Button>();
        Ref<GameObject> label = Stretched("Label", *row, {40, 10, 40, 10});
        AddText(*label, art, fmt::format("Chapter {}  ·  第{}章", i, i), 40, kInk, HorizontalAlign::Left,
                VerticalAlign::Middle);
    }

    // Buttons and a toggle along the bottom.
    // The controls keep to the bottom edge.
    Ref<Button> play = MakeButton(*root, art, "Play", "Roll the dice", {520, 130}, 0);
    RectTransform& playRect = RectOf(play->GameObject());
    // Moves the button from the top edge to the bottom one; its size stays, as both anchors are
    // one point. It spans 250 to 380, 40 below the list's lower edge at 420.
    playRect.SetAnchorMin({0.5f, 0});
    playRect.SetAnchorMax({0.5f, 0});
    playRect.SetPivot({0.5f, 0});
    playRect.SetAnchoredPosition({0, 250});
    Ref<Button> back = MakeButton(*root, art, "Back", "返回", {360, 120}, 1700);
    RectTransform& backRect = RectOf(back->GameObject());
    // Again replaces the `top` passed above: the button spans 100 to 220 from the bottom, 30 under
    // "Play".
    backRect.SetAnchorMin({0, 0});
    backRect.SetAnchorMax({0, 0});
    backRect.SetPivot({0, 0});
    backRect.SetAnchoredPosition({60, 100});
    Ref<GameObject> toggleObject = Placed("Sound", *root, {420, 110}, 1705);
    RectTransform& toggleRect = RectOf(*toggleObject);
    toggleRect.SetAnchorMin({1, 0});
    toggleRect.SetAnchorMax({1, 0});
    toggleRect.SetPivot({1, 0});
    // At 110 high this centres the toggle at 160, level with the middle of "Back".
    toggleRect.SetAnchoredPosition({-60, 105});
    Ref<Toggle> toggle = toggleObject->AddComponent<Toggle>();
    Ref<GameObject> box = GameObject::CreateUi("Switch", &toggleObject->Transform());
    RectTransform& boxRect = RectOf(*box);
    boxRect.SetAnchorMin({0, 0.5f});
    boxRect.SetAnchorMax({0, 0.5f});
    boxRect.SetPivot({0, 0.5f});
    boxRect.SetSizeDelta({160, 90});
    AddImage(*box, art, "toggle_off", glm::vec4(0.4f, 0.35f, 0.3f, 1));
    // A child of the switch and stretched over it, so the "on" picture covers the "off" one
    // exactly when shown.
    Ref<GameObject> on = Stretched("On", *box);
    Ref<Image> onImage = AddImage(*on, art, "toggle_on", kGold);
    toggle->SetTargetGraphic(box->GetComponent<Image>().Get());
    toggle->SetGraphic(onImage.Get());
    toggle->SetIsOn(true, false);
    // The left inset clears the 160 wide switch and leaves a gap of 20.
    Ref<GameObject> toggleLabel = Stretched("Label", *toggleObject, {180, 0, 0, 0});
    AddText(*toggleLabel, art, "Sound", 40, kParchment, HorizontalAlign::Left, VerticalAlign::Middle);
}

}  // namespace

// The callback captures the art by value, so it shares ownership of the atlas and the caller may
// drop its own copy.
void RegisterUiTestScene(SceneManager& scenes, UiTestSceneArt art) {
    scenes.Register("UiTestScene", [art](Scene&) { Build(art); });
}

}  // namespace plat
