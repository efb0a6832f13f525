// The highlight dim: a full-screen tint fades in on the dim camera while chosen objects are raised above it on the
// highlight cameras; taps on the dim reach the listeners added after the highlight.
#pragma once

#include <optional>
#include <vector>

#include "game/highlight/highlight_cameras.h"
#include "platform/core/callback.h"
#include "platform/core/color.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"
#include "platform/ui/pointer_events.h"

namespace Harrowdel {

// How a dim looks and fades; the highlighter uses its colour and duration.
struct Dim {
    float duration = 0.0f;
    float delay = 0.0f;
    plat::Ease ease = plat::Ease(0);
    plat::Color color{0.0f, 0.0f, 0.0f, 0.0f};

    Dim() = default;
    Dim(float duration, plat::Ease ease, plat::Color color) : duration(duration), ease(ease), color(color) {}
    Dim Copy(float newDuration) const { return Dim(newDuration, ease, color); }
    float Duration() const { return duration; }
    plat::Ease Ease() const { return ease; }
    float Delay() const { return delay; }
    plat::Color Color() const { return color; }
};

// The tappable graphic of the highlight dim.
class HighlighterDim : public plat::Component, public plat::IPointerClickHandler {
  public:
    plat::Event<>& OnClick() { return onClick_; }
    void OnPointerClick(plat::PointerEventData& event) override;

  private:
    plat::Event<> onClick_;
};

// A marker for the scene editor, which draws the bounds of the object's collider; the game never reads it.
class HighlightArea : public plat::Component {};

class IHighlighter {
  public:
    virtual ~IHighlighter() = default;
    virtual plat::Ref<plat::Promise<>> Highlight(const Dim& dim,
                                                 const std::vector<plat::Ref<IHighlightable>>& list) = 0;
    virtual plat::Ref<plat::Promise<>> Highlight(const std::vector<plat::Ref<plat::GameObject>>& objects) = 0;
    virtual plat::Ref<plat::Promise<>> Highlight(const Dim& dim,
                                                 const std::vector<plat::Ref<plat::GameObject>>& objects) = 0;
    virtual plat::Ref<plat::Promise<>> HighlightNothing(const Dim& dim) = 0;
    virtual plat::Ref<plat::Promise<>> Unhighlight() = 0;
    virtual plat::Ref<plat::Promise<>> Unhighlight(float duration) = 0;
    virtual bool Locked() const = 0;
    virtual void Lock(const plat::Object* locker, bool doLock) = 0;
    virtual bool Highlighting() const = 0;
    // Listeners stay until the raised objects are next returned, so add them after highlighting.
    template <class O, class F>
    void AddClickListener(O* owner, F&& callback) {
        if (plat::Event<>* clicks = ClickEvent()) clicks->AddListener(owner, std::forward<F>(callback));
    }

  protected:
    // The dim object's click event, or null without a dim object.
    virtual plat::Event<>* ClickEvent() = 0;
};

// What the level's highlighter and the screens' one do alike: every form of Highlight comes down to one of scene
// objects, an unhighlight returns at once or after a fade out, and the promise of a fade that a return cuts short
// still settles.
class HighlighterBase : public plat::Object, public IHighlighter {
  public:
    plat::Ref<plat::Promise<>> Highlight(const Dim& dim, const std::vector<plat::Ref<IHighlightable>>& list) override;
    plat::Ref<plat::Promise<>> Highlight(const std::vector<plat::Ref<plat::GameObject>>& objects) override;
    plat::Ref<plat::Promise<>> Highlight(const Dim& dim,
                                         const std::vector<plat::Ref<plat::GameObject>>& objects) override;
    plat::Ref<plat::Promise<>> HighlightNothing(const Dim& dim) override;
    plat::Ref<plat::Promise<>> Unhighlight() override;
    // At once for a duration of 0 or less, else after fading out over the dim's own duration.
    plat::Ref<plat::Promise<>> Unhighlight(float duration) override;
    bool Locked() const override { return locker_ != nullptr; }
    void Lock(const plat::Object* locker, bool doLock) override { locker_ = doLock ? locker : nullptr; }
    bool Highlighting() const override { return dim_.has_value(); }

  protected:
    // Ends a highlight under way, shows the dim and raises the objects; settles once the dim is shown.
    virtual plat::Ref<plat::Promise<>> DoHighlight(const Dim& dim,
                                                   const std::vector<plat::Ref<plat::GameObject>>& objects) = 0;
    // While highlighting: fades the dim out over `duration`, then returns as ReturnNow does.
    virtual void FadeOut(float duration, plat::Ref<plat::Promise<>> promise) = 0;
    // While highlighting: returns the raised objects and takes the dim down now; `promise` settles last.
    virtual void ReturnNow(const plat::Ref<plat::Promise<>>& promise) = 0;

    // Keeps the promise of a fade under way, so that a return that drops the fade still settles it.
    void KeepFade(plat::Ref<plat::Promise<>> promise);
    // Settles every kept fade still pending, then `last` when it is pending: a continuation of any of them finds the
    // highlighter as the return left it.
    void SettleFades(const plat::Ref<plat::Promise<>>& last = {});

    std::optional<Dim> dim_;  // the dim shown, while highlighting

  private:
    const plat::Object* locker_ = nullptr;           // an identity only compared, never read
    std::vector<plat::Ref<plat::Promise<>>> fades_;  // the promises of the fades begun and not yet settled
};

class Highlighter : public HighlighterBase, public plat::IPostConstruct {
  public:
    explicit Highlighter(plat::Ref<Cameras> cameras) : cameras_(std::move(cameras)) {}

    plat::InjectOptional<HighlighterDim> dimObject{"HighlighterDim"};
    HighlighterDim* DimObject() const { return dimObject.Get() ? dimObject.Get().Get() : nullptr; }
    // The engine number of the "Dim" render layer.
    static int DimLayer() { return Layers::Dim().Index(); }

    // Deactivates the dim object once it is injected.
    void PostConstruct() override;

  protected:
    plat::Event<>* ClickEvent() override;

    plat::Ref<plat::Promise<>> DoHighlight(const Dim& dim,
                                           const std::vector<plat::Ref<plat::GameObject>>& objects) override;
    void FadeOut(float duration, plat::Ref<plat::Promise<>> promise) override;
    void ReturnNow(const plat::Ref<plat::Promise<>>& promise) override { ReturnObjects(promise, false); }

  private:
    void ReturnObjects(const plat::Ref<plat::Promise<>>& unhighlightPromise, bool nextHighlightRequested);
    void ActivateDim(bool active);
    IFullScreenOverlay* Overlay() const;
    // Adds a tint and keeps its promise, so that a fade that a return drops still settles.
    void Fade(plat::Color from, plat::Color to, float duration, std::function<void()> onComplete,
              plat::Ref<plat::Promise<>> promise);

    plat::Ref<Cameras> cameras_;
    std::vector<plat::Ref<IHighlightCamera>> highlightCameras_;
};

}  // namespace Harrowdel
