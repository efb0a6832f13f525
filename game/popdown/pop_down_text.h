// The tutorials' text box. One host per scene shows one box at a time from a template that the tutorial names: the
// box pops in, stays for its minimum time, and from then on a tap on it (or on the host) runs the host's action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/target_framerate.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_stack.h"
#include "game/meta/core/map_types.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"
#include "platform/ui/pointer_events.h"

namespace plat {
class RectTransform;
}

namespace Harrowdel {

class ITextLocalizer;
class TextLocalizer;

// One box on screen; its object is where a tap-close hand points.
class IPopDownTextContent : public virtual kestrel::engine::IComponent {
  public:
    virtual const std::vector<plat::Ref<TextLocalizer>>& Texts() const = 0;
    virtual plat::RectTransform* RectTransform() const = 0;
    virtual const std::function<void()>& OnClick() const = 0;
    virtual void SetOnClick(std::function<void()> action) = 0;
    // The parent of the text rows, in row order.
    virtual plat::RectTransform* Content() const = 0;
    virtual float MinVisible() const = 0;
};

using PopDownTextPromise = plat::Promise<plat::Ref<IPopDownTextContent>>;

class PopDownTextContent;

class IPopDownText {
  public:
    virtual ~IPopDownText() = default;
    // Makes a box from the template with one key per row (surplus rows removed, surplus keys ignored), places it
    // at the anchored position and pops it in; resolves once the box has been up for its minimum time.
    virtual plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys,
                                               const plat::Ref<PopDownTextContent>& contentTemplate) = 0;
    virtual plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys,
                                               const plat::Ref<PopDownTextContent>& contentTemplate,
                                               glm::vec2 position) = 0;
    // Removes the box and resolves at once with it.
    virtual plat::Ref<PopDownTextPromise> Hide(const plat::Ref<IPopDownTextContent>& content) = 0;
    virtual plat::Ref<PopDownTextPromise> HideInstantly(const plat::Ref<IPopDownTextContent>& content) = 0;
    // The action of a tap on the open box, or none.
    virtual const std::function<void()>& OnClick() const = 0;
    virtual void SetOnClick(std::function<void()> action) = 0;
    // The box still popping in or waiting out its minimum time, whose show has not resolved yet; none otherwise.
    // Hiding it resolves its show with it.
    virtual plat::Ref<IPopDownTextContent> Appearing() const = 0;
};

class PopDownTextContent : public kestrel::engine::EngineComponent,
                           public virtual IPopDownTextContent,
                           public plat::IPointerClickHandler {
  public:
    plat::Ref<plat::RectTransform> content;
    std::vector<plat::Ref<TextLocalizer>> texts;
    float minVisible = 0.5f;
    // Played as the box pops in; may be none.
    std::shared_ptr<kestrel::audio::SoundClip> appearSound;

    const std::vector<plat::Ref<TextLocalizer>>& Texts() const override { return texts; }
    plat::RectTransform* RectTransform() const override;
    const std::function<void()>& OnClick() const override { return onClick_; }
    void SetOnClick(std::function<void()> action) override { onClick_ = std::move(action); }
    plat::RectTransform* Content() const override { return content.Peek(); }
    float MinVisible() const override { return minVisible; }
    void OnPointerClick(plat::PointerEventData& event) override;
    bool RequiresContext() const override { return false; }

  private:
    std::function<void()> onClick_;
};

class PopDownText : public kestrel::engine::EngineComponent,
                    public IPopDownText,
                    public IHighlightable,
                    public plat::IPointerClickHandler {
  public:
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    // The map whose page turning stops while a box is up; none in a scene without a map.
    plat::InjectOptional<IMapView> sagamap;
    // The dialogs' dim, which the host's box goes under when a dialog opens over it; none in a scene without one.
    plat::InjectOptional<IBackgroundDimming> BackgroundDimming;
    plat::InjectOptional<IDialogStack> DialogStack;

    using IPopDownText::Show;
    plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys,
                                       const plat::Ref<PopDownTextContent>& contentTemplate) override;
    plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys,
                                       const plat::Ref<PopDownTextContent>& contentTemplate,
                                       glm::vec2 position) override;
    plat::Ref<PopDownTextPromise> Hide(const plat::Ref<IPopDownTextContent>& content) override;
    plat::Ref<PopDownTextPromise> HideInstantly(const plat::Ref<IPopDownTextContent>& content) override;
    const std::function<void()>& OnClick() const override { return onClick_; }
    void SetOnClick(std::function<void()> action) override { onClick_ = std::move(action); }
    plat::Ref<IPopDownTextContent> Appearing() const override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    void OnPointerClick(plat::PointerEventData& event) override;
    // Whether the shown box accepts taps.
    bool Open() const { return open_; }
    // The box's own tap, forwarded here.
    void HandleClick();
    bool RequiresContext() const override { return false; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void SetPageTurning(bool allow);
    void OnDimmingChanged(BackgroundDimmingState state);
    // Draws the host last, over the dim and the dialogs (its box over them), or just before the dim (its box dimmed
    // with the rest).
    void PlaceOverDim(bool over);
    plat::Routine OpenAfter(plat::Ref<PopDownTextContent> box, plat::Ref<PopDownTextPromise> promise);
    void Settle(const plat::Ref<IPopDownTextContent>& box);

    bool open_ = false;
    // A box is on screen, from its show to its hide.
    bool boxUp_ = false;
    // The top dialog when the box was shown, the one the box speaks of; none for a box over the level alone.
    plat::Ref<IDialog> shownWith_;
    // The shows not yet resolved, by box.
    std::vector<std::pair<plat::Ref<IPopDownTextContent>, plat::Ref<PopDownTextPromise>>> appearing_;
    std::function<void()> onClick_;
};

}  // namespace Harrowdel
