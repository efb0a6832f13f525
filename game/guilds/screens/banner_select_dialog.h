// The leader's banner editor: a preview over five looping carousels (pattern, primary colour, secondary colour,
// emblem, emblem colour). A carousel is dragged or flung and snaps to the nearest cell, which becomes the choice; a
// tap on a cell glides to it. Done hands the five parts to the guild's profile, which saves them when it closes.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/util/easing.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/guilds/screens/banner_select.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "platform/core/callback.h"
#include "platform/ui/pointer_events.h"

namespace plat {
class Button;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class GuildBanner;

// One cell of a carousel: a pattern, a colour or an emblem on a background of one of two colours.
class BannerItem : public kestrel::engine::EngineComponent {
  public:
    plat::Event<int> OnTap;
    plat::Ref<plat::Image> image;
    plat::Ref<plat::Button> button;
    float selectedScale = 1.2f;
    plat::Ref<plat::RectTransform> itemParent;
    plat::Ref<plat::Image> background;
    glm::vec4 bg0{1.0f};
    glm::vec4 bg1{0.9f, 0.9f, 0.9f, 1.0f};

    BannerColor color;
    BannerSprite sprite;
    BannerIcon icon;
    int locationIndex = 0;
    int bgid = 0;

    void Init(const BannerSprite& part);
    void Init(const BannerColor& part);
    void Init(const BannerIcon& part);
    void Select();
    void Deselect();
    // Places the cell at its location, and shows the other background for now when flip is set.
    void UpdatePosition(int location, int spacing, bool flip);
    void SetBackgroundColor(int id);
    void FlipBackgroundTemp();
    void FlipBackgroundColor();

  private:
    void BindButton();
    bool bound_ = false;
};

// A looping carousel of cells. The position p is in scroll units (one cell is 1 / (n - 1)); it is not clamped, and
// wraps by a whole turn once it passes half a turn either way, while the cells step around the centre.
class BannerCarousel : public kestrel::engine::EngineComponent,
                       public plat::IBeginDragHandler,
                       public plat::IDragHandler,
                       public plat::IEndDragHandler {
  public:
    plat::Ref<plat::RectTransform> itemsParent;
    int itemSpacing = 200;
    int itemWidth = 180;
    plat::Ref<BannerItem> item;
    float snapStrength = 1.0f;
    float snapCurve = 0.5f;
    float deceleration = 8.0f;
    float selectionDistance = 20.0f;
    float tapSelectTime = 0.25f;
    kestrel::util::EaseType tapTweenType = kestrel::util::EaseType::easeOutCubic;

    bool isDragging = false;
    float normalizedSpacing = 0.0f;
    float normalizedLoopLength = 0.0f;
    float scrollWidth = 0.0f;
    float normalizedInertia = 0.0f;
    int selectedIndex = 0;
    int closestIndex = 0;
    int itemCount = 0;
    std::vector<plat::Ref<BannerItem>> items;

    float ScrollPosition() const { return position_; }
    void SetScrollPos(float position);
    void SetScrollToIndex(int index);
    void TweenToIndex(int location);
    void UpdateItemPositions(int closestScrollIndex);
    // One frame of the carousel's motion; Update runs it with the frame's time.
    void Step(float deltaTime);
    bool Tweening() const;

    void OnBeginDrag(plat::PointerEventData& event) override;
    void OnDrag(plat::PointerEventData& event) override;
    void OnEndDrag(plat::PointerEventData& event) override;

  protected:
    void Update() override;
    // Lays the cells out for n parts, made by the kind.
    void Build(int count);
    void DeselectSelected();
    virtual void InitItem(BannerItem& cell, int index) = 0;
    // Selects the cell and announces its part, when someone listens.
    virtual void SelectItem(BannerItem& cell) = 0;
    virtual bool HasListeners() const = 0;

  private:
    float position_ = 0.0f;
    // Canvas units a second of the finger, for the fling.
    float dragVelocity_ = 0.0f;
};

template <class T>
class BannerItemSelector : public BannerCarousel {
  public:
    plat::Event<const T&> OnSelected;

    void Init(const std::vector<T>& data) {
        data_ = data;
        Build(static_cast<int>(data_.size()));
    }
    // Moves to every cell whose part has the id, and announces it.
    void SetBannerItem(const std::string& id) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || PartOf(*items[i]).id != id) continue;
            SetScrollToIndex(static_cast<int>(i));
            if (HasListeners()) SelectItem(*items[i]);
        }
    }

  protected:
    void InitItem(BannerItem& cell, int index) override { cell.Init(data_[index]); }
    void SelectItem(BannerItem& cell) override {
        cell.Select();
        OnSelected.Dispatch(PartOf(cell));
    }
    bool HasListeners() const override { return OnSelected.ListenerCount() > 0; }
    virtual const T& PartOf(const BannerItem& cell) const = 0;

    std::vector<T> data_;
};

class BannerSelectorSprite : public BannerItemSelector<BannerSprite> {
  protected:
    const BannerSprite& PartOf(const BannerItem& cell) const override { return cell.sprite; }
};
class BannerSelectorColor : public BannerItemSelector<BannerColor> {
  protected:
    const BannerColor& PartOf(const BannerItem& cell) const override { return cell.color; }
};
class BannerSelectorIcon : public BannerItemSelector<BannerIcon> {
  protected:
    const BannerIcon& PartOf(const BannerItem& cell) const override { return cell.icon; }
};

class BannerSelectDialog : public DirectOpenDialog<>, public IBannerSelectDialog {
  public:
    plat::Ref<GuildBanner> banner;
    plat::Ref<BannerSelectorSprite> patternSelector;
    plat::Ref<BannerSelectorColor> primaryColorSelector;
    plat::Ref<BannerSelectorColor> secondaryColorSelector;
    plat::Ref<BannerSelectorIcon> iconSelector;
    plat::Ref<BannerSelectorColor> iconColorSelector;
    plat::Ref<plat::Button> randomButton;
    plat::Ref<plat::Button> doneButton;

    BannerSprite SelectedPattern;
    BannerColor SelectedPrimary;
    BannerColor SelectedSecondary;
    BannerIcon SelectedIcon;
    BannerColor SelectedIconColor;
    plat::Event<> OnDoneClicked;

    void SetSelectorsOnOpen(const std::string& pattern, const std::string& primaryColor,
                            const std::string& secondaryColor, const std::string& icon,
                            const std::string& iconColor) override;
    void InitSelectors(const plat::Ref<IBannerFeature>& bannerFeature);
    void RandomizeBanner();
    void EnableSelectors(bool enabled);
    void SetOpenSelectors();

  protected:
    void Awake() override;

  private:
    plat::Ref<IBannerFeature> bannerFeature_;
    std::string openPattern_;
    std::string openPrimary_;
    std::string openSecondary_;
    std::string openIcon_;
    std::string openIconColor_;
};

class BannerSelectDialogMediator : public DialogMediator<BannerSelectDialog> {
  public:
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;
    plat::InjectOptional<IGuildProfileDialog> GuildProfileDialog;

    void OnRegister() override;

  protected:
    void OnBackButtonPressed() override { Close(); }

  private:
    void OnDone();
};

class BannerSelectDialogProxy : public DialogProxyOf<BannerSelectDialog>, public IBannerSelectDialog {
  public:
    void SetSelectorsOnOpen(const std::string& pattern, const std::string& primaryColor,
                            const std::string& secondaryColor, const std::string& icon,
                            const std::string& iconColor) override {
        if (auto dialog = Instance())
            dialog->SetSelectorsOnOpen(pattern, primaryColor, secondaryColor, icon, iconColor);
    }
};

}  // namespace Harrowdel
