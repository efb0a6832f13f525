// The highlight dim of a screen made of canvases alone (the map, its menu and its dialogs): a full-screen image of
// the screen's canvas fades to the dim's colour, and the chosen objects draw above it in a raised sorting order,
// in place. The dim takes the touches on everything else, so that only what is raised answers while it is up.
#pragma once

#include <functional>
#include <vector>

#include "game/highlight/highlighter.h"

namespace Harrowdel {

class UiHighlighter : public HighlighterBase {
  public:
    // The sorting orders of the tint (over the dialogs' canvases), of what a lesson raises above it, and of the
    // lessons' text boxes, which stand over both.
    static constexpr int kDimOrder = 80;
    static constexpr int kRaisedOrder = 90;
    static constexpr int kTextOrder = 100;

    // The dim's image carries the HighlighterDim; without one nothing dims and every promise settles at once.
    explicit UiHighlighter(plat::Ref<HighlighterDim> dim);
    ~UiHighlighter() override;

    // What is raised now, for a look at the screen.
    const std::vector<plat::Ref<plat::GameObject>>& Raised() const { return raised_; }

  protected:
    plat::Event<>* ClickEvent() override;
    plat::Ref<plat::Promise<>> DoHighlight(const Dim& dim,
                                           const std::vector<plat::Ref<plat::GameObject>>& objects) override;
    void FadeOut(float duration, plat::Ref<plat::Promise<>> promise) override;
    // Takes the dim down at once: the objects lowered, the image off, its listeners gone, every fade settled.
    void ReturnNow(const plat::Ref<plat::Promise<>>& promise) override;

  private:
    void LowerAll();
    // Tints the image from its present colour to `to`; a fade still running is cut short and its promise settles.
    void Fade(glm::vec4 to, float duration, plat::Ref<plat::Promise<>> promise, std::function<void()> done);

    plat::Ref<HighlighterDim> dimObject_;
    std::vector<plat::Ref<plat::GameObject>> raised_;
};

}  // namespace Harrowdel
