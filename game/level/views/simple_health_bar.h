// A centred row of icons showing a value from 0 to 1: full icons, at most one partly filled icon, then empty ones.
// It is the icon row of every monster health and armour bar.
#pragma once

#include <string>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/scene/component.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class ISimpleHealthBar {
  public:
    virtual ~ISimpleHealthBar() = default;
};

class SimpleHealthbar : public plat::Component, public ISimpleHealthBar {
  public:
    static constexpr int MaxIconCount = 15;

    // Sprite names. With iconHalves the full icon's left half is the full icon and its right half the background
    // and empty icon, so that both lie on one texture.
    std::string fullIcon;
    std::string bgIcon;
    std::string emptyIcon;
    bool iconHalves = false;
    int partialAccuracy = 0;
    int maxIcons = 1;
    float targetValue = 1.0f;
    bool useChildObjects = false;
    plat::Ref<plat::Transform> itemContainer;
    // Icon spacing; 0 measures the full icon.
    float size = 0.0f;

    float Value() const { return targetValue; }
    void SetValue(float value);
    int MaxIcons() const { return maxIcons; }
    void SetMaxIcons(int icons);
    const std::string& FullIcon() const { return fullIcon; }
    // A new full icon is measured again, and the partly filled icons are cut from it anew.
    void SetFullIcon(const std::string& icon);
    const std::string& BackgroundIcon() const { return bgIcon; }
    void SetBackgroundIcon(const std::string& icon);
    const std::string& EmptyIcon() const { return emptyIcon; }
    void SetEmptyIcon(const std::string& icon);
    plat::Transform& ItemContainer() const;
    // The renderers of the container's children from index `from` to `to`, both included, counting towards `to`
    // and stopping at the container's bounds.
    std::vector<plat::Ref<plat::SpriteRenderer>> GetRenderers(int from, int to) const;
    const std::vector<plat::Ref<plat::SpriteRenderer>>& Renderers() const { return renderers_; }
    plat::SpriteRenderer* PartialRendererB() const { return partialB_.Peek(); }
    // Draws at once what the next late pass would draw.
    void Redraw();
    // Shows or hides every renderer of the row (icons, the partial piece and whatever hangs under them) without
    // switching an object off; icons made later follow.
    bool Shown() const { return shown_; }
    void SetShown(bool shown);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    plat::Ref<plat::SpriteRenderer> NewIcon(plat::Transform& parent);
    void Assign(plat::SpriteRenderer& renderer, int kind, int level);
    const plat::render::Sprite* Source(const std::string& name);
    void MakePartials();
    void DropPartials();

    std::vector<plat::Ref<plat::SpriteRenderer>> renderers_;
    plat::Ref<plat::SpriteRenderer> partialB_;
    std::vector<plat::render::Sprite> partialA_;
    std::vector<plat::render::Sprite> partialBSprites_;
    std::vector<int> assigned_;  // what each renderer shows: -1 none, 0 full, 1 empty, 2+k partial k
    float appliedValue_ = -1.0f;
    bool setAll_ = true;
    bool hasPartialSprites_ = false;
    plat::render::Sprite fullCut_;
    plat::render::Sprite emptyCut_;
    bool haveCuts_ = false;
    bool shown_ = true;
};

}  // namespace Harrowdel
