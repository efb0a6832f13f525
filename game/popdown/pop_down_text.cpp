/*
 * Clones a text box from a template, pops it in and settles one promise per show. Show starts the
 * scale tween, the tween's end starts OpenAfter, and that routine waits out the minimum time
 * before it wires the tap and resolves. Hide may come at any point between, so the later steps
 * check again that the box is there. Until a show resolves, appearing_ ties its promise to its
 * box. The host also changes its place among its siblings as the dialogs' dim comes and goes.
 */
#include "game/popdown/pop_down_text.h"

#include <algorithm>

#include "framework/engine/audio_player.h"
#include "framework/engine/target_framerate.h"
#include "game/dialogs/dialog.h"
#include "game/localization/text_localizer.h"
#include "game/meta/core/map_types.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

namespace {
constexpr float kPopInSeconds = 0.5f;

plat::Ref<PopDownTextPromise> ResolvedWith(const plat::Ref<IPopDownTextContent>& box) {
    auto promise = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
    promise->Resolve(box);
    return promise;
}
}  // namespace

void PopDownText::Start() {
    EngineComponent::Start();
    if (BackgroundDimming) BackgroundDimming->StateChanged().AddListener(this, &PopDownText::OnDimmingChanged);
}

void PopDownText::OnDestroy() {
    if (BackgroundDimming) BackgroundDimming->StateChanged().RemoveListener(this, &PopDownText::OnDimmingChanged);
    EngineComponent::OnDestroy();
}

// A dialog that opens over a box dims it with the rest of the screen, as the pause menu over a lesson; a box shown
// with a dialog on top speaks of that dialog and stands over its dim, as the lesson that explains a monster's card.
// Siblings under one canvas draw in their order, whatever the dim's own sorting order, so the host moves instead.
void PopDownText::OnDimmingChanged(BackgroundDimmingState state) {
    plat::Ref<IDialog> top = DialogStack ? DialogStack->Top() : plat::Ref<IDialog>();
    // A box shown over the level alone has no dialog in shownWith_, so it does not match and a
    // dialog opening later dims it.
    const bool boxOfTop = top && shownWith_.IsReadable() && top->Equals(shownWith_.Peek());
    PlaceOverDim(!state.visible || !boxUp_ || boxOfTop);
}

void PopDownText::PlaceOverDim(bool over) {
    if (!BackgroundDimming) return;
    auto* dim = dynamic_cast<plat::Component*>(&*BackgroundDimming);
    plat::Transform& host = GameObject().Transform();
    // Sibling indexes compare only under one parent, so with the dim elsewhere the host stays
    // where it is.
    if (!dim || dim->Transform().Parent() != host.Parent() || host.Parent() == nullptr) return;
    const int dimAt = dim->Transform().SiblingIndex();
    const int hostAt = host.SiblingIndex();
    // Over means over the dialogs as well: in the level their parent comes after the host, and a box that speaks of
    // a card must not stand behind it.
    if (over && hostAt + 1 < host.Parent()->ChildCount()) host.SetAsLastSibling();
    // Taking the dim's index pushes the dim one place up: with the dim at 2 and the host at 5, the
    // host lands on 2 and the dim on 3.
    if (!over && hostAt > dimAt) host.SetSiblingIndex(dimAt);
}

plat::RectTransform* PopDownTextContent::RectTransform() const {
    return dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
}

void PopDownTextContent::OnPointerClick(plat::PointerEventData&) {
    if (onClick_) {
        // Called through a copy, because the action may hide the box, which clears onClick_ while
        // it is still running.
        auto action = onClick_;
        action();
    }
}

plat::Ref<PopDownTextPromise> PopDownText::Show(const std::vector<std::string>& keys,
                                                const plat::Ref<PopDownTextContent>& contentTemplate) {
    return Show(keys, contentTemplate, glm::vec2(0.0f, 0.0f));
}

plat::Ref<PopDownTextPromise> PopDownText::Show(const std::vector<std::string>& keys,
                                                const plat::Ref<PopDownTextContent>& contentTemplate,
                                                glm::vec2 position) {
    SetPageTurning(false);
    boxUp_ = true;
    shownWith_ = DialogStack ? DialogStack->Top() : plat::Ref<IDialog>();
    PlaceOverDim(true);
    // Each show drops the previous action, so a caller sets its own after calling Show.
    onClick_ = nullptr;
    open_ = false;
    auto promise = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
    if (!contentTemplate.IsReadable()) {
        // Without a template the show resolves at once with no box. Page turning is already off by
        // then, and Hide, which accepts an empty box, turns it on again.
        promise->Resolve(plat::Ref<IPopDownTextContent>());
        return promise;
    }
    plat::CloneOptions options;
    options.parent = &GameObject().Transform();
    // Inactive until its rows, keys and position are set, so the copy does not come up with the
    // template's texts.
    options.startInactive = true;
    plat::Ref<plat::GameObject> copy = contentTemplate->GameObject().Clone(options);
    plat::Ref<PopDownTextContent> box = copy->GetComponent<PopDownTextContent>();
    const std::size_t rows = box->texts.size();
    // Surplus rows go at the end of the frame, so the indexes below do not shift meanwhile.
    if (plat::RectTransform* rowsParent = box->content.Peek()) {
        auto children = rowsParent->Children();
        // With 2 keys and 4 rows, children 2 and 3 go. Children beyond the count of texts are left
        // alone.
        for (std::size_t i = keys.size(); i < rows && i < children.size(); ++i) {
            // Put away at once, so that the box is laid out without it.
            children[i]->GameObject().SetActive(false);
            children[i]->GameObject().Destroy();
        }
    }
    for (std::size_t i = 0; i < keys.size() && i < rows; ++i)
        if (box->texts[i].IsReadable()) box->texts[i]->SetKey(keys[i]);
    // Read before the scale is zeroed below, since the tween must end at the template's own scale.
    const glm::vec3 target = copy->Transform().LocalScale();
    // Reset first, as the anchored position set next would otherwise be overwritten.
    copy->Transform().SetLocalPosition(glm::vec3(0.0f));
    if (plat::RectTransform* rect = box->RectTransform()) rect->SetAnchoredPosition(position);
    copy->SetActive(true);
    if (box->appearSound)
        if (plat::AudioClipPtr clip = box->appearSound->Clip())
            if (auto player = kestrel::audio::AudioPlayer::Instance) player->Play(clip, "Sfx", 0.0f);
    if (TargetFramerate.Get()) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    // Recorded before the tween starts, so that Appearing and Hide can find this show from its
    // first frame.
    appearing_.emplace_back(plat::Ref<IPopDownTextContent>(box), promise);
    copy->Transform().SetLocalScale(glm::vec3(0.0f));
    plat::Ref<PopDownText> self(this);
    // OutBack runs a little past the target scale and then settles on it.
    plat::tween::Scale(plat::Tweens(), copy->Transform(), target, kPopInSeconds)
        .SetEase(plat::Ease::OutBack)
        .OnComplete(this, [self, box, promise] {
            if (!self || !box) return;
            if (self->TargetFramerate.Get())
                self->TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(self), false);
            self->StartRoutine(self->OpenAfter(box, promise));
        });
    return promise;
}

plat::Routine PopDownText::OpenAfter(plat::Ref<PopDownTextContent> box, plat::Ref<PopDownTextPromise> promise) {
    // Counted from the end of the pop-in: with the default 0.5 seconds, a box takes its first tap
    // about one second after Show.
    co_await plat::WaitSeconds(box->MinVisible());
    // Hide has already resolved the show of a box hidden during the wait. Going on would open the
    // host to taps for a box that is gone.
    if (!box || !promise->IsPending()) co_return;
    plat::Ref<PopDownText> self(this);
    box->SetOnClick([self] {
        if (self) self->HandleClick();
    });
    // Opened and settled before the promise resolves, so that a handler run by Resolve finds the
    // box open and no longer appearing.
    open_ = true;
    Settle(plat::Ref<IPopDownTextContent>(box));
    promise->Resolve(plat::Ref<IPopDownTextContent>(box));
}

void PopDownText::Settle(const plat::Ref<IPopDownTextContent>& box) {
    // Entries whose box is gone are swept out along with the given one.
    std::erase_if(appearing_, [&](const auto& entry) { return entry.first == box || !entry.first; });
}

plat::Ref<IPopDownTextContent> PopDownText::Appearing() const {
    // Searched from the back, so the latest show wins when several are unresolved.
    for (auto it = appearing_.rbegin(); it != appearing_.rend(); ++it)
        if (it->first.IsReadable() && it->second->IsPending()) return it->first;
    return {};
}

plat::Ref<PopDownTextPromise> PopDownText::Hide(const plat::Ref<IPopDownTextContent>& content) {
    boxUp_ = false;
    shownWith_ = {};
    onClick_ = nullptr;
    open_ = false;
    if (content.IsReadable()) {
        // A box hidden while it still appears settles its show now, already gone.
        plat::Ref<PopDownTextPromise> pendingShow;
        for (const auto& [box, show] : appearing_)
            if (box == content) pendingShow = show;
        // The entry goes before the show resolves below, while pendingShow keeps the promise in
        // hand.
        Settle(content);
        content->SetOnClick(nullptr);
        content->GameObject().Destroy();
        if (pendingShow && pendingShow->IsPending()) pendingShow->Resolve(content);
    }
    // Already resolved when the caller gets it, with an empty box if that was passed in.
    auto promise = ResolvedWith(content);
    SetPageTurning(true);
    return promise;
}

plat::Ref<PopDownTextPromise> PopDownText::HideInstantly(const plat::Ref<IPopDownTextContent>& content) {
    return Hide(content);
}

void PopDownText::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    // Boxes are cloned as children of the host, so the host's object stands for whichever one is
    // up.
    result.push_back(plat::Ref<plat::GameObject>(&GameObject()));
}

void PopDownText::OnPointerClick(plat::PointerEventData&) {
    HandleClick();
}

void PopDownText::HandleClick() {
    // Taps on the host and on the box both end here. One that comes during the pop-in or the
    // minimum time is dropped, not kept for later.
    if (!open_ || !onClick_) return;
    auto action = onClick_;
    action();
}

void PopDownText::SetPageTurning(bool allow) {
    if (sagamap.Get()) sagamap->SetAllowManualPageChanges(allow);
}

// The tap action is not among the registered fields; OpenAfter sets it on each box it opens.
PLAT_REGISTER(PopDownTextContent, kestrel::engine::EngineComponent, content, texts, minVisible, appearSound);
PLAT_REGISTER(PopDownText, kestrel::engine::EngineComponent);

}  // namespace Harrowdel
