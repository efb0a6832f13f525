/*
 * Runs the banner editor: a carousel turns drags, flings, taps and direct jumps into one scroll
 * position, and its per-frame step settles that position on a cell. The step then announces the
 * cell's part, and the dialog's listeners paint it on the preview and keep it as the choice. The
 * cells form a ring and are moved around the nearest one, so neighbours stand on both sides. A
 * carousel must be filled from the banner feature before an id can be found in it. The mediator
 * enables the carousels on opening and hands the chosen ids on at Done.
 */
#include "game/guilds/screens/banner_select_dialog.h"

#include <algorithm>
#include <cmath>

#include "framework/util/random.h"
#include "framework/util/tween_settings.h"
#include "game/guilds/screens/guild_banner.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(BannerItem, kestrel::engine::EngineComponent, image, button, selectedScale, itemParent, background, bg0,
              bg1);
PLAT_REGISTER(BannerCarousel, kestrel::engine::EngineComponent, itemsParent, itemSpacing, itemWidth, item, snapStrength,
              snapCurve, deceleration, selectionDistance, tapSelectTime, tapTweenType);
PLAT_REGISTER(BannerSelectorSprite, BannerCarousel);
PLAT_REGISTER(BannerSelectorColor, BannerCarousel);
PLAT_REGISTER(BannerSelectorIcon, BannerCarousel);
PLAT_REGISTER(BannerSelectDialog, Dialog, banner, patternSelector, primaryColorSelector, secondaryColorSelector,
              iconSelector, iconColorSelector, randomButton, doneButton);
PLAT_REGISTER(BannerSelectDialogMediator, plat::Component);

namespace {
plat::render::SpriteRef SpriteNamed(const std::string& name) {
    auto* library = plat::render::SpriteLibrary::Current();
    if (name.empty() || !library || !library->Has(name)) return {};
    return library->Find(name);
}

// The index of a location on a ring of n cells, in 0 to n - 1.
int Wrap(int index, int n) {
    // A remainder keeps the sign of the dividend, hence the second pass: Wrap(-7, 5) goes through
    // -2 to 3. n must be above zero; both callers return early on an empty ring.
    return ((index % n) + n) % n;
}
}  // namespace

// --- BannerItem ---

void BannerItem::BindButton() {
    if (bound_ || !button) return;
    // Bound once: a copied cell carries no listeners of its template.
    bound_ = true;
    // Reads locationIndex at the moment of the tap, so it reports where the cell stands now and
    // not where it stood when bound.
    button->onClick.AddListener(this, [this] { OnTap.Dispatch(locationIndex); });
}

// The part is stored as well as shown, because the selector reads it back from the cell to match
// an id or announce a choice.
void BannerItem::Init(const BannerSprite& part) {
    sprite = part;
    if (image) image->SetSprite(SpriteNamed(part.sprite));
    BindButton();
}

void BannerItem::Init(const BannerColor& part) {
    color = part;
    if (image) image->SetColour({part.color.r, part.color.g, part.color.b, part.color.a});
    BindButton();
}

void BannerItem::Init(const BannerIcon& part) {
    icon = part;
    if (image) image->SetSprite(SpriteNamed(part.icon));
    BindButton();
}

void BannerItem::Select() {
    if (itemParent) itemParent->SetLocalScale(glm::vec3(selectedScale));
}

void BannerItem::Deselect() {
    if (itemParent) itemParent->SetLocalScale(glm::vec3(1.0f));
}

// An unchanged location leaves the background alone too. A flip leaves bgid untouched, so a later
// move without flip restores the cell's own colour.
void BannerItem::UpdatePosition(int location, int spacing, bool flip) {
    if (location == locationIndex) return;
    locationIndex = location;
    if (auto* rect = GameObject().GetComponent<plat::RectTransform>().Peek())
        rect->SetAnchoredPosition({float(location * spacing), 0.0f});
    if (flip)
        FlipBackgroundTemp();
    else
        SetBackgroundColor(bgid);
}

void BannerItem::SetBackgroundColor(int id) {
    bgid = id;
    if (background) background->SetColour(id == 1 ? bg1 : bg0);
}

void BannerItem::FlipBackgroundTemp() {
    if (background) background->SetColour(bgid == 1 ? bg0 : bg1);
}

// Changes bgid itself, so unlike the temporary flip the new colour lasts through later moves.
void BannerItem::FlipBackgroundColor() {
    SetBackgroundColor(bgid == 1 ? 0 : 1);
}

// --- BannerCarousel ---

void BannerCarousel::Build(int n) {
    // The selector stores its data before calling this, since InitItem reads each part by index.
    for (const auto& cell : items)
        if (cell) cell->GameObject().Destroy();
    items.clear();
    itemCount = n;
    if (n < 1 || !item || !itemsParent) return;
    // A carousel of one cell has no spacing; the lists hold several.
    scrollWidth = float(itemWidth) + float(itemSpacing) * float(n - 1);
    itemsParent->SetSizeDelta({scrollWidth, itemsParent->SizeDelta().y});
    // Position 1 is n - 1 cells from the first, so a whole turn is one cell more. With 5 cells the
    // spacing is 0.25 and the turn 1.25.
    normalizedSpacing = n > 1 ? 1.0f / float(n - 1) : 0.0f;
    normalizedLoopLength = normalizedSpacing + 1.0f;
    item->GameObject().SetActive(false);
    for (int i = 0; i < n; ++i) {
        auto cell = item->GameObject().Clone<BannerItem>(plat::CloneOptions{.parent = itemsParent.Peek()});
        if (!cell) continue;
        cell->GameObject().SetActive(true);
        InitItem(*cell, i);
        cell->OnTap.AddListener(this, &BannerCarousel::TweenToIndex);
        // The later half sits to the left of the origin, so the backgrounds alternate round the ring.
        const int location = i <= n / 2 ? i : i - n;
        // Set directly, since UpdatePosition returns early for a location the cell already holds.
        // With 5 cells the locations are 0, 1, 2, -2, -1 and the backgrounds 0, 1, 0, 0, 1.
        cell->locationIndex = location;
        if (auto* rect = cell->GameObject().GetComponent<plat::RectTransform>().Peek())
            rect->SetAnchoredPosition({float(location * itemSpacing), 0.0f});
        cell->SetBackgroundColor(i <= n / 2 ? i % 2 : (n - i) % 2);
        items.push_back(cell);
    }
    closestIndex = 0;
    selectedIndex = 0;
    // Matters for an even count: with 4 cells, cell 2 moves from location 2 to -2.
    UpdateItemPositions(0);
}

void BannerCarousel::UpdateItemPositions(int closestScrollIndex) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    const int half = n / 2;
    // Walks the ring once from half a turn before the nearest cell: locations run on without a gap
    // while the cell index wraps. With 5 cells and scroll index 2, cells 0 to 4 take locations 0
    // to 4.
    int cell = Wrap(closestIndex - half, n);
    for (int k = 0; k < n; ++k, cell = (cell + 1) % n) {
        const int location = closestScrollIndex + k - half;
        // On an odd ring a cell carried past its home range lands on a location of the other
        // parity, so its background flips to keep neighbours different; in the example above, at
        // locations 3 and 4.
        const bool flip = n % 2 == 1 && (location < -half || location > half);
        if (items[cell]) items[cell]->UpdatePosition(location, itemSpacing, flip);
    }
}

void BannerCarousel::SetScrollPos(float position) {
    // The strip moves against the position: with 5 cells 200 apart, 0.25 puts it at -200, which
    // centres location 1.
    position_ = position;
    // One scroll unit is the distance from the first cell to the last.
    if (itemsParent)
        itemsParent->SetAnchoredPosition(
            {-position_ * float(itemSpacing) * float(std::max(1, itemCount - 1)), itemsParent->AnchoredPosition().y});
}

void BannerCarousel::DeselectSelected() {
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(items.size()) && items[selectedIndex])
        items[selectedIndex]->Deselect();
}

// Changes the position alone; a later Step wraps it and moves the cells. With 5 cells, index 4
// gives position 1, which wraps to -0.25, or location -1: still cell 4.
void BannerCarousel::SetScrollToIndex(int index) {
    DeselectSelected();
    SetScrollPos(normalizedSpacing * float(index));
}

bool BannerCarousel::Tweening() const {
    return plat::Tweens().IsTweening(&GameObject());
}

// Takes a location, not a cell index, so the strip glides straight to the tapped cell even across
// the ring's seam.
void BannerCarousel::TweenToIndex(int location) {
    plat::Tweens().Cancel(&GameObject());
    auto tween = plat::tween::Value(plat::Tweens(), this, position_, normalizedSpacing * float(location), tapSelectTime,
                                    [this](float value) {
                                        DeselectSelected();
                                        SetScrollPos(value);
                                    });
    // Tweening and Cancel look the tween up by this owner; without it Step would move the strip
    // during the glide.
    tween.SetOwner(&GameObject());
    if (auto ease = kestrel::util::ToEngineEase(tapTweenType)) tween.SetEase(*ease);
}

void BannerCarousel::OnBeginDrag(plat::PointerEventData&) {
    // A running glide would keep writing the position, so the finger cancels it. Clearing the
    // velocity keeps the previous drag out of the next fling.
    isDragging = true;
    dragVelocity_ = 0.0f;
    plat::Tweens().Cancel(&GameObject());
}

void BannerCarousel::OnDrag(plat::PointerEventData& event) {
    // The pointer moves in screen pixels; the carousel in its canvas's units.
    const plat::Canvas* canvas = plat::Canvas::Of(GameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // With scale 2, 100 pixels are 50 canvas units; with 5 cells 200 apart the position then falls
    // by 50 / 800 = 0.0625, a quarter of a cell.
    const float dx = scale > 0.0f ? event.delta.x / scale : event.delta.x;
    const float units = float(itemSpacing) * float(std::max(1, itemCount - 1));
    if (units > 0.0f) SetScrollPos(position_ - dx / units);
    const float dt = plat::Engine::Exists() ? plat::Engine::Current().Time().UnscaledDeltaTime() : 0.0f;
    // Averaging with the running value keeps one jerky move from deciding the fling.
    if (dt > 0.0f) dragVelocity_ = 0.5f * dragVelocity_ + 0.5f * (dx / dt);
}

void BannerCarousel::OnEndDrag(plat::PointerEventData&) {
    isDragging = false;
    normalizedInertia = scrollWidth > 0.0f ? dragVelocity_ / scrollWidth : 0.0f;
}

void BannerCarousel::Update() {
    EngineComponent::Update();
    Step(plat::Engine::Exists() ? plat::Engine::Current().Time().UnscaledDeltaTime() : 0.0f);
}

// The order matters: the position is moved and wrapped first, then the cells are placed around it,
// then it snaps and may select. A tween owns the position while it runs.
void BannerCarousel::Step(float dt) {
    const int n = static_cast<int>(items.size());
    if (n == 0 || Tweening()) return;
    const float s = normalizedSpacing;
    const float loop = normalizedLoopLength;
    float p = position_;
    bool wrapped = false;
    if (!isDragging) {
        const float slow = n > 1 ? deceleration / (float(itemSpacing) * float(n - 1)) : 0.0f;
        // Slows the fling from either side and stops it at zero, so it cannot turn back.
        normalizedInertia = normalizedInertia > 0.0f ? std::max(0.0f, normalizedInertia - slow)
                                                     : std::min(0.0f, normalizedInertia + slow);
        p -= normalizedInertia * dt;
        // Half a turn either way wraps by a whole one.
        if (p > (loop + s / 2.0f) / 2.0f) {
            // The limit lies a quarter of a cell beyond half a turn, which keeps the result clear
            // of the opposite limit. With 5 cells, 0.7 passes 0.6875 and becomes -0.55.
            p -= loop;
            wrapped = true;
        } else if (p < -(loop + s / 2.0f) / 2.0f) {
            p += loop;
            wrapped = true;
        }
    }
    // A whole turn of an odd ring shifts locations by an odd number, so the lasting backgrounds
    // must swap with it.
    if (wrapped && n % 2 == 1)
        for (const auto& cell : items)
            if (cell) cell->FlipBackgroundColor();
    SetScrollPos(p);
    const int m = s > 0.0f ? static_cast<int>(std::nearbyint(p / s)) : 0;
    const int nearest = Wrap(m, n);
    // A wrap needs new places even when the nearest cell is the same: 0.7 is location 3 and -0.55
    // is location -2, both cell 3.
    if (nearest != closestIndex || wrapped) {
        closestIndex = nearest;
        UpdateItemPositions(m);
    }
    if (isDragging) {
        DeselectSelected();
        return;
    }
    const float target = s * float(m);
    const float d = std::fabs(target - p);
    // The pull weakens with distance and cannot go negative. With the default strength and curve,
    // 5 cells and a frame of 0.02, it is 0.005 at the cell and 0.0025 half a cell away.
    const float step =
        n > 1 ? std::max(0.0f, dt * snapStrength * (1.0f - 2.0f * snapCurve * d * float(n - 1)) / float(n - 1)) : d;
    SetScrollPos(p + std::clamp(target - p, -step, step));
    // Selects once the cell is close, 20 / 980 of a unit with 5 cells at the defaults, and the
    // fling has died down. This repeats each frame at rest, so listeners must accept the same part
    // again.
    if (scrollWidth > 0.0f && d < selectionDistance / scrollWidth && step + 0.001f >= std::fabs(normalizedInertia)) {
        // Must come before selectedIndex changes, as it shrinks the cell that index names.
        DeselectSelected();
        if (HasListeners() && items[closestIndex]) SelectItem(*items[closestIndex]);
        selectedIndex = closestIndex;
    }
}

// --- BannerSelectDialog ---

void BannerSelectDialog::Awake() {
    DirectOpenDialog::Awake();
    if (doneButton) doneButton->onClick.AddListener(this, [this] { OnDoneClicked.Dispatch(); });
}

void BannerSelectDialog::InitSelectors(const plat::Ref<IBannerFeature>& bannerFeature) {
    if (!bannerFeature) return;
    bannerFeature_ = bannerFeature;
    if (patternSelector) {
        patternSelector->Init(bannerFeature->Patterns().list);
        patternSelector->OnSelected.AddListener(this, [this](const BannerSprite& part) {
            if (banner) banner->UpdatePattern(part);
            SelectedPattern = part;
        });
    }
    auto colours = [this](const plat::Ref<BannerSelectorColor>& selector, const std::vector<BannerColor>& list,
                          void (GuildBanner::*update)(const BannerColor&), BannerColor BannerSelectDialog::* selected) {
        if (!selector) return;
        selector->Init(list);
        // The listener outlives this call, so the two member pointers are captured by value.
        selector->OnSelected.AddListener(this, [this, update, selected](const BannerColor& part) {
            if (banner) ((*banner).*update)(part);
            this->*selected = part;
        });
    };
    colours(primaryColorSelector, bannerFeature->PrimaryColors().list, &GuildBanner::UpdatePrimary,
            &BannerSelectDialog::SelectedPrimary);
    colours(secondaryColorSelector, bannerFeature->SecondaryColors().list, &GuildBanner::UpdateSecondary,
            &BannerSelectDialog::SelectedSecondary);
    if (iconSelector) {
        iconSelector->Init(bannerFeature->Icons().list);
        iconSelector->OnSelected.AddListener(this, [this](const BannerIcon& part) {
            if (banner) banner->UpdateIcon(part);
            SelectedIcon = part;
        });
    }
    colours(iconColorSelector, bannerFeature->IconColors().list, &GuildBanner::UpdateIconColor,
            &BannerSelectDialog::SelectedIconColor);
    if (randomButton) randomButton->onClick.AddListener(this, &BannerSelectDialog::RandomizeBanner);
}

void BannerSelectDialog::RandomizeBanner() {
    auto roll = [](const auto& selector) {
        if (!selector || selector->itemCount < 1) return;
        // Only jumps the carousel; the preview and the choice follow when Step settles on the new
        // cell.
        selector->SetScrollToIndex(kestrel::util::GlobalRandom().Range(0, selector->itemCount));
    };
    roll(patternSelector);
    roll(primaryColorSelector);
    roll(secondaryColorSelector);
    roll(iconSelector);
    roll(iconColorSelector);
}

void BannerSelectDialog::EnableSelectors(bool enabled) {
    const std::initializer_list<kestrel::engine::EngineComponent*> selectors{
        patternSelector.Peek(), primaryColorSelector.Peek(), secondaryColorSelector.Peek(), iconSelector.Peek(),
        iconColorSelector.Peek()};
    for (kestrel::engine::EngineComponent* selector : selectors)
        if (selector) selector->SetEnabled(enabled);
}

void BannerSelectDialog::SetSelectorsOnOpen(const std::string& pattern, const std::string& primaryColor,
                                            const std::string& secondaryColor, const std::string& icon,
                                            const std::string& iconColor) {
    // The ids are kept because the mediator applies them again when the dialog opens.
    openPattern_ = pattern;
    openPrimary_ = primaryColor;
    openSecondary_ = secondaryColor;
    openIcon_ = icon;
    openIconColor_ = iconColor;
    SetOpenSelectors();
}

void BannerSelectDialog::SetOpenSelectors() {
    if (patternSelector) patternSelector->SetBannerItem(openPattern_);
    if (primaryColorSelector) primaryColorSelector->SetBannerItem(openPrimary_);
    if (secondaryColorSelector) secondaryColorSelector->SetBannerItem(openSecondary_);
    if (iconSelector) iconSelector->SetBannerItem(openIcon_);
    if (iconColorSelector) iconColorSelector->SetBannerItem(openIconColor_);
}

// --- BannerSelectDialogMediator ---

void BannerSelectDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->EnableSelectors(false);
    BannerPromise->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
        // The promise may resolve after the view is gone.
        if (view) view->InitSelectors(banners);
    });
    view->OnOpen().AddListener(this, [this] {
        view->EnableSelectors(true);
        view->SetOpenSelectors();
    });
    view->OnClose().AddListener(this, [this] { view->EnableSelectors(false); });
    view->OnDoneClicked.AddListener(this, &BannerSelectDialogMediator::OnDone);
}

void BannerSelectDialogMediator::OnDone() {
    // The parts are those last announced, so a carousel still in motion contributes its previous
    // choice. The dialog closes even without a profile to receive them.
    if (GuildProfileDialog && view)
        GuildProfileDialog->UpdateBanner(view->SelectedPattern.id, view->SelectedPrimary.id, view->SelectedSecondary.id,
                                         view->SelectedIcon.id, view->SelectedIconColor.id);
    Close();
}

}  // namespace Harrowdel
