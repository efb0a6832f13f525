/*
 * Builds the credits' rich text from role tables and name lists, then scrolls it as an endless
 * loop. Registration fills the texts, each pre-open starts a routine that measures the blocks a
 * frame later, and opening starts a second routine that moves the list and wraps blocks round. The
 * two routines share the measured content height, and the drag flag set by the scroll listener
 * tells the second when to leave the list alone. The texts must be set before the measuring, and
 * the logo handles noted on the way are given back on destruction.
 */
#include "game/meta/credits/credits_dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(CreditsDialog, Dialog, scrollRect, contentLayout, contentElements, logoButton, gameVersion, companyButton,
              teamText, previousTeamText, specialThanksText, supportText, objectsToMove, gameLogo, gameLogos, team,
              previousTeam, specialThanks, gameUrl, companyUrl);
PLAT_REGISTER(CreditsDialogMediator, plat::Component);

namespace {

// A role of a block: the name of its text and how many people it lists. A role without people is followed directly
// by the next title.
struct CreditsRole {
    // A member pointer rather than a text, so the title is looked up in the language in force when
    // the block is built.
    std::string (ILang::*title)();
    int names;
};

// The order and counts cut up one flat list of names: the first ten roles take names 1 to 10,
// Marketing takes none and CustomerSupport takes the 11th. Changing a count shifts the names under
// every later title.
constexpr CreditsRole kTeamRoles[] = {
    {&ILang::ExecutiveProducer, 1},  {&ILang::Producer, 1},
    {&ILang::WrittenBy, 1},          {&ILang::LeadDesigner, 1},
    {&ILang::LevelDesigner, 1},      {&ILang::LeadProgrammer, 1},
    {&ILang::Programmer, 1},         {&ILang::ServerProgrammer, 1},
    {&ILang::LeadArtist, 1},         {&ILang::QALead, 1},
    {&ILang::Marketing, 0},          {&ILang::CustomerSupport, 1},
    {&ILang::SoundAndMusicBy, 1},    {&ILang::AdditionalWriting, 1},
    {&ILang::OriginalGameIdeaBy, 1},
};

// These counts use up 19 names: 1 + 2 + 7 + 7 + 1 + 1, so Programmers get the 4th to the 10th.
constexpr CreditsRole kPreviousTeamRoles[] = {
    {&ILang::Producer, 1}, {&ILang::Designer, 2},  {&ILang::Programmers, 7},
    {&ILang::Artists, 7},  {&ILang::Marketing, 1}, {&ILang::QA, 1},
};

constexpr int kSpecialThanksCount = 18;

// The top edge and the height of a rectangle in world space.
std::pair<float, float> WorldTopAndHeight(const plat::RectTransform& rect) {
    // The corners are compared rather than picked by index, so the result holds for a rotated or
    // flipped rectangle too.
    float low = 1e30f, high = -1e30f;
    for (const glm::vec3& corner : rect.WorldCorners()) {
        low = std::min(low, corner.y);
        high = std::max(high, corner.y);
    }
    return {high, high - low};
}

// Where the content stands: the world y of its top edge.
float WorldTop(const plat::RectTransform& rect) {
    return WorldTopAndHeight(rect).first;
}

glm::vec2 MoveTowards(glm::vec2 current, glm::vec2 target, float maxStep) {
    glm::vec2 difference = target - current;
    float distance = std::sqrt(difference.x * difference.x + difference.y * difference.y);
    // A step that would reach or pass the target ends on it; the zero test also keeps the division
    // below from running on no distance. From (0, 0) towards (0, -100) with step 2 the result is
    // (0, -2).
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + difference / distance * maxStep;
}

}  // namespace

void CreditsDialog::Start() {
    DirectOpenDialog::Start();
    plat::Ref<plat::RectTransform> content = Content();
    if (!content) return;
    for (const plat::Ref<plat::RectTransform>& object : objectsToMove) {
        if (!object) continue;
        object->SetParent(content.Get(), true);
        // Set after the new parent, so the object has unit scale under the content whatever the
        // move left it with.
        object->SetLocalScale(glm::vec3(1.0f));
    }
}

std::string CreditsDialogMediator::Title(const std::string& text) {
    // The text goes in as an argument, so braces in a name come out unchanged instead of being
    // read as format fields.
    return fmt::format("<color={1}>{0}</color>", text, CreditsLines::TitleColour);
}

std::string CreditsDialogMediator::Content(const std::string& text) {
    return fmt::format("<color={1}>{0}</color>", text, CreditsLines::ContentColour);
}

std::string CreditsDialogMediator::LargeTitle(const std::string& text) {
    return fmt::format("<size={2}><color={1}>{0}</color></size>", text, CreditsLines::TitleColour,
                       CreditsLines::LargeTitleSize);
}

std::string CreditsDialogMediator::Role(const std::string& title, const std::vector<std::string>& names,
                                        std::size_t& next, int count) const {
    std::string lines = Title(title) + "\n";
    // The index belongs to the caller and carries on from role to role. A list that runs short
    // leaves the later titles without names; names left over are dropped.
    for (int i = 0; i < count && next < names.size(); ++i) lines += Content(names[next++]) + "\n";
    if (count > 0) lines += "\n";
    return lines;
}

std::string CreditsDialogMediator::TeamBlock() const {
    if (!Lang) return {};
    std::string block;
    block.reserve(512);
    std::size_t next = 0;
    // The explicit operator-> yields the pointer that ->* needs to call the title's getter.
    for (const CreditsRole& role : kTeamRoles)
        block += Role((Lang.operator->()->*role.title)(), view->team, next, role.names);
    return block;
}

std::string CreditsDialogMediator::PreviousTeamBlock() const {
    if (!Lang) return {};
    std::string block;
    block.reserve(512);
    block += LargeTitle(Lang->PreviousVersions()) + "\n\n\n";
    std::size_t next = 0;
    for (const CreditsRole& role : kPreviousTeamRoles)
        block += Role((Lang.operator->()->*role.title)(), view->previousTeam, next, role.names);
    return block;
}

std::string CreditsDialogMediator::SpecialThanksBlock() const {
    if (!Lang) return {};
    std::string block;
    block.reserve(512);
    block += LargeTitle(Lang->SpecialThanks()) + "\n\n\n";
    const std::vector<std::string>& names = view->specialThanks;
    for (std::size_t i = 0; i < names.size() && i < kSpecialThanksCount; ++i) block += Content(names[i]) + "\n";
    block += "\n";
    return block;
}

void CreditsDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    ShowLogo();
    if (view->teamText) view->teamText->SetText(TeamBlock());
    if (view->previousTeamText) view->previousTeamText->SetText(PreviousTeamBlock());
    if (view->specialThanksText) view->specialThanksText->SetText(SpecialThanksBlock());
    if (view->gameVersion) view->gameVersion->SetText(Content("v. " + GameSettings::FullVersionString()));
    // Only a China build for iOS has a support line; every other keeps a blank one, so the layout stays the same.
    if (view->supportText) {
        // Lang is part of the test, so a missing lookup falls back to the blank line too.
        bool iosSupport = GameSettings::IsChina && !GameSettings::IsAndroid && Lang;
        view->supportText->SetText(iosSupport ? Lang->ChinaSupportIOS() : std::string(" "));
    }
}

// The logo of the player's language, when the dialog has one; otherwise the authored picture stays.
void CreditsDialogMediator::ShowLogo() {
    if (!Lang || !ResourceManager || !view->gameLogo) return;
    const LanguageSpritePair* pair = FindLanguagePair(view->gameLogos, Lang->Language());
    if (!pair) return;
    kestrel::io::SpriteHandle handle = pair->sprite;
    std::shared_ptr<kestrel::io::SpriteAsset> asset = ResourceManager->Load(handle);
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    if (!asset || !sprites) return;
    std::string name = asset->image;
    // An image "art/logo_a" is looked up as "logo_a"; other paths are used whole.
    if (name.starts_with("art/")) name = name.substr(4);
    plat::render::SpriteRef sprite = sprites->Find(name);
    // Noted before the picture is checked, so OnDestroy unloads the asset even when its picture is
    // missing.
    loadedHandles_.push_back(handle);
    if (!sprite) {
        kestrel::debug::Log::Error("[CreditsDialog] No picture " + asset->image + " for " + handle.handle);
        return;
    }
    view->gameLogo->SetSprite(sprite);
}

plat::Ref<plat::Promise<>> CreditsDialogMediator::OnPreOpen(bool reshow) {
    if (setUp_) StopRoutine(setUp_);
    setUp_ = StartRoutine(SetUp());
    return DialogMediator::OnPreOpen(reshow);
}

// A frame after the texts were set they have their sizes: each block keeps its height, and the list wraps after the
// sum of them.
plat::Routine CreditsDialogMediator::SetUp() {
    co_await plat::NextFrame();
    contentHeight_ = 0.0f;
    for (const plat::Ref<plat::RectTransform>& element : view->contentElements) {
        if (!element) continue;
        float height = plat::LayoutSizesOf(*element, 1).preferred;
        plat::Ref<plat::LayoutElement> layout = element->GameObject().GetOrAddComponent<plat::LayoutElement>();
        layout->SetMinSize({layout->MinSize().x, height});
        plat::MarkLayoutDirty(*element);
        contentHeight_ += height;
    }
    float spacing = view->contentLayout ? view->contentLayout->Spacing() : 0.0f;
    // Spacing is counted once per block, so the gap from the last block round to the first is
    // included. Three blocks of 400, 500 and 600 with spacing 10 give 1500 + 30 - 1 = 1529.
    contentHeight_ += spacing * static_cast<float>(view->contentElements.size()) - 1.0f;
    if (view->scrollRect)
        if (auto* listener = dynamic_cast<IScrollRectListener*>(
                view->scrollRect->GameObject().GetComponent<ScrollRectListener>().Get())) {
            // Cleared first, since each opening runs this again and would stack up listeners.
            listener->OnDragStarted().RemoveAllListeners();
            listener->OnDragEnded().RemoveAllListeners();
            listener->OnDragStarted().AddListener(this, [this] { isScrolling_ = true; });
            listener->OnDragEnded().AddListener(this, [this] { isScrolling_ = false; });
        }
    auto link = [this](const plat::Ref<plat::Button>& button, std::string url) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        // The address is copied into the handler, which outlives this call; an empty one makes the
        // button do nothing.
        button->onClick.AddListener(this, [this, url] {
            if (!url.empty()) urls_.Open(url);
        });
    };
    link(view->logoButton, view->gameUrl);
    link(view->companyButton, view->companyUrl);
    setUp_ = {};
}

void CreditsDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    if (scroll_) StopRoutine(scroll_);
    scroll_ = StartRoutine(Scroll());
}

// Waits a moment, then glides the list up, faster and faster to its speed, and wraps the blocks that leave the view
// round to the other end. A drag has the list to itself.
plat::Routine CreditsDialogMediator::Scroll() {
    plat::Ref<plat::ScrollRect> scroll = view->scrollRect;
    if (!scroll || !scroll->Content()) co_return;
    plat::RectTransform& area = dynamic_cast<plat::RectTransform&>(scroll->Transform());
    float previous = WorldTop(*scroll->Content());
    float delay = StartDelay;
    co_await plat::NextFrame();
    while (scroll && scroll->Content()) {
        const plat::Time& time = plat::Engine::Current().Time();
        // Counted down once per opening: a drag does not start the wait again.
        delay = std::max(0.0f, delay - time.DeltaTime());
        if (delay <= 0.0f && !isScrolling_ && std::fabs(scroll->Velocity().y) < ScrollSpeed) {
            // The scroll view counts velocity towards the top of the list; the content rising is negative.
            glm::vec2 target(0.0f, -ScrollSpeed);
            // The step is ScrollSpeed times the frame time, so from rest the full speed takes
            // about one second if nothing slows the list.
            scroll->SetVelocity(MoveTowards(scroll->Velocity(), target, ScrollSpeed * time.UnscaledDeltaTime()));
        }
        auto [areaTop, areaHeight] = WorldTopAndHeight(area);
        float top = areaTop;
        float bottom = areaTop - areaHeight;
        float now = WorldTop(*scroll->Content());
        if (now != previous) {
            // World y grows upwards, so 1 means the content rises and blocks can leave at the top.
            int dir = now > previous ? 1 : -1;
            for (const plat::Ref<plat::RectTransform>& element : view->contentElements)
                if (element) TryRepositionElement(*element, contentHeight_, area, top, bottom, dir);
        }
        // Read again after the wrap, so a shift it causes is not taken for movement in the next
        // frame.
        previous = WorldTop(*scroll->Content());
        co_await plat::NextFrame();
    }
    scroll_ = {};
}

bool CreditsDialogMediator::TryRepositionElement(plat::RectTransform& element, float contentHeight,
                                                 plat::RectTransform& /*scrollArea*/, float scrollTop,
                                                 float scrollBottom, int dir) {
    auto [y, h] = WorldTopAndHeight(element);
    float shift = 0.0f;
    // y - h is the bottom edge: a block moves only once it is wholly out of view. At a content
    // height of 1529, the anchored y of one that left at the top goes from -200 to -1729.
    if (dir == 1 && y - h > scrollTop) {
        shift = -contentHeight;
    } else if (dir == -1 && y < scrollBottom) {
        shift = contentHeight;
    } else {
        return false;
    }
    element.SetAnchoredPosition(element.AnchoredPosition() + glm::vec2(0.0f, shift));
    // With the layout on, its next pass would put the block back in its row.
    if (view->contentLayout) view->contentLayout->SetEnabled(false);
    return true;
}

void CreditsDialogMediator::OnDestroy() {
    if (ResourceManager)
        for (kestrel::io::SpriteHandle& handle : loadedHandles_) ResourceManager->Unload(handle);
    loadedHandles_.clear();
    DialogMediator::OnDestroy();
}

}  // namespace Harrowdel
