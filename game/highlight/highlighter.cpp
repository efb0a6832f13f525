#include "game/highlight/highlighter.h"

#include <algorithm>

#include "framework/util/pools.h"
#include "game/effects/camera_effects.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

namespace {
constexpr plat::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void HighlighterDim::OnPointerClick(plat::PointerEventData&) {
    onClick_.Dispatch();
}

void Highlighter::PostConstruct() {
    if (HighlighterDim* dim = DimObject()) dim->GameObject().SetActive(false);
}

plat::Event<>* Highlighter::ClickEvent() {
    HighlighterDim* dim = DimObject();
    return dim ? &dim->OnClick() : nullptr;
}

IFullScreenOverlay* Highlighter::Overlay() const {
    return cameras_ && cameras_->DimCamera() ? cameras_->DimCamera()->Overlay() : nullptr;
}

plat::Ref<plat::Promise<>> HighlighterBase::Highlight(const Dim& dim,
                                                      const std::vector<plat::Ref<IHighlightable>>& list) {
    auto objects = kestrel::util::ListPool<plat::Ref<plat::GameObject>>::Get(8);
    std::vector<plat::Ref<plat::GameObject>> own;
    for (const auto& highlightable : list) {
        if (!highlightable) continue;
        own.clear();
        highlightable->GetHighlightGameObjects(own);
        objects.insert(objects.end(), own.begin(), own.end());
    }
    return DoHighlight(dim, objects);
}

plat::Ref<plat::Promise<>> HighlighterBase::Highlight(const std::vector<plat::Ref<plat::GameObject>>& objects) {
    return DoHighlight(Dim(), objects);
}

plat::Ref<plat::Promise<>> HighlighterBase::Highlight(const Dim& dim,
                                                      const std::vector<plat::Ref<plat::GameObject>>& objects) {
    return DoHighlight(dim, objects);
}

plat::Ref<plat::Promise<>> HighlighterBase::HighlightNothing(const Dim& dim) {
    return DoHighlight(dim, {});
}

plat::Ref<plat::Promise<>> HighlighterBase::Unhighlight() {
    return dim_ ? Unhighlight(dim_->duration) : plat::ResolvedPromise();
}

plat::Ref<plat::Promise<>> HighlighterBase::Unhighlight(float duration) {
    if (!dim_) return plat::ResolvedPromise();
    auto promise = plat::MakePromise<>();
    // Any other duration only chooses the fade out: it lasts as long as the dim took to come in.
    if (duration <= 0.0f)
        ReturnNow(promise);
    else
        FadeOut(dim_->duration, promise);
    return promise;
}

void HighlighterBase::KeepFade(plat::Ref<plat::Promise<>> promise) {
    std::erase_if(fades_, [](const plat::Ref<plat::Promise<>>& fade) { return !fade || !fade->IsPending(); });
    fades_.push_back(std::move(promise));
}

void HighlighterBase::SettleFades(const plat::Ref<plat::Promise<>>& last) {
    auto fades = std::move(fades_);
    fades_.clear();
    for (const auto& fade : fades)
        if (fade && fade->IsPending() && fade != last) fade->Resolve();
    if (last && last->IsPending()) last->Resolve();
}

plat::Ref<plat::Promise<>> Highlighter::DoHighlight(const Dim& dim,
                                                    const std::vector<plat::Ref<plat::GameObject>>& objects) {
    if (!highlightCameras_.empty()) ReturnObjects(nullptr, true);
    dim_ = dim;
    auto promise = plat::MakePromise<>();
    if (!DimObject()) {
        promise->Resolve();
        return promise;
    }
    ActivateDim(true);
    for (const auto& object : objects) {
        if (!object) continue;
        // An object on a layer that none of the scene's cameras raises stays under the dim with the rest of the
        // scene: raising it on another camera's twin would draw it through the wrong camera, and failing here would
        // leave the dim up with half the objects raised and a promise that never settles.
        plat::Ref<IHighlightCamera> camera = cameras_->CameraFor(*object);
        if (!camera) continue;
        camera->Highlight(*object);
        if (std::find(highlightCameras_.begin(), highlightCameras_.end(), camera) == highlightCameras_.end())
            highlightCameras_.push_back(camera);
    }
    float dimDepth = cameras_->DimCamera() ? cameras_->DimCamera()->Camera().depth : 0.0f;
    for (const auto& camera : highlightCameras_)
        if (auto copy = camera->HighlighterCamera()) copy->depth += dimDepth;
    Fade(kClear, dim.color, dim.duration, [promise] { promise->Resolve(); }, promise);
    return promise;
}

void Highlighter::FadeOut(float duration, plat::Ref<plat::Promise<>> promise) {
    plat::Ref<Highlighter> self(this);
    // From the dim's colour, or from clear when no dim is shown.
    const auto from = dim_ ? dim_->color : kClear;
    Fade(from, kClear, duration, [self, promise] { self->ReturnObjects(promise, false); }, promise);
}

void Highlighter::Fade(plat::Color from, plat::Color to, float duration, std::function<void()> onComplete,
                       plat::Ref<plat::Promise<>> promise) {
    IFullScreenOverlay* overlay = Overlay();
    if (!overlay) {
        onComplete();
        return;
    }
    KeepFade(promise);
    overlay->Add(std::make_shared<Tint>(duration, from, to, std::move(onComplete)));
}

void Highlighter::ReturnObjects(const plat::Ref<plat::Promise<>>& unhighlightPromise, bool nextHighlightRequested) {
    auto cameras = std::move(highlightCameras_);
    highlightCameras_.clear();
    for (const auto& camera : cameras)
        if (camera) camera->Unhighlight();
    if (IFullScreenOverlay* overlay = Overlay()) overlay->Clear();
    dim_.reset();
    if (HighlighterDim* dim = DimObject()) dim->OnClick().RemoveAllListeners();
    if (!nextHighlightRequested) ActivateDim(false);
    // Settled last, so that a highlight begun in a continuation finds the dim and its listeners as they now are.
    // Clearing the overlay dropped any fade still running: its promise settles here too.
    SettleFades(unhighlightPromise);
}

void Highlighter::ActivateDim(bool active) {
    HighlighterDim* dim = DimObject();
    if (!dim) return;
    if (cameras_ && cameras_->DimCamera()) cameras_->DimCamera()->SetEnabled(active);
    dim->GameObject().SetActive(active);
}

PLAT_RECORD(Dim, duration, delay, ease, color);
PLAT_REGISTER(HighlighterDim, plat::Component);
PLAT_REGISTER(HighlightArea, plat::Component);

}  // namespace Harrowdel
