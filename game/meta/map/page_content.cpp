/*
 * Shows, changes and hides a map page's decorations as level nodes change state, and runs the
 * page's random figure plays and ambient loops. PageContent::Init hands itself to the markers as
 * the elements' utility; each marker finds or makes its element, listens to its nodes and turns a
 * matching trigger into TriggerAppear or TriggerSpecial. Elements answer with tweens, sprite swaps
 * or animator states, and send their sounds back through PageContent::PlaySound. Markers must be
 * initialised before their nodes are triggered, since an element starts hidden and waits for its
 * node. Hiding cancels the tweens and delayed calls tied to the game object.
 */
#include "game/meta/map/page_content.h"

#include <algorithm>
#include <cmath>

#include "framework/util/random.h"
#include "game/localization/lang.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BasePageElement, plat::Component);
PLAT_REGISTER(NewPageElement, BasePageElement);
PLAT_REGISTER(TempPageElement, BasePageElement);
PLAT_RECORD(AnimatedPageElement::RandomSettings, state, flipX, loopCount);
PLAT_REGISTER(AnimatedPageElement, BasePageElement, animator, appearState, idleState, specialState, appearMaxOffset,
              specialMaxOffset, canPlayAppearForIdle, specialFlipX, skipToTransitions, randoms, appearSounds,
              specialSounds, randomSounds);
PLAT_REGISTER(SimplePageElement, BasePageElement, image, specialSprite, scaleDownOnSpecial, appearSounds,
              specialSounds);
PLAT_REGISTER(EnvironmentPageElement, BasePageElement, image, fillDuration);
PLAT_REGISTER(TextPageElement, BasePageElement, label, specialLocId);
PLAT_RECORD(PageMarker::EventDescr, node, evt, delay);
PLAT_REGISTER(PageMarker, plat::Component, appear, special, elementPrefab, unmirrored);
PLAT_RECORD(PageContent::Ambients, node, clips, volume);
PLAT_REGISTER(PageContent, plat::Component, ambients, minRandomDelay, maxRandomDelay, markers);

namespace {

// Resizes the image to the new sprite's pixel size, since two pictures swapped on one element may
// differ in size. With an empty name, no library or an unknown sprite the old picture stays as it
// was.
void ShowSprite(const plat::Ref<plat::Image>& image, const std::string& name) {
    auto* library = plat::render::SpriteLibrary::Current();
    if (!image || !library || name.empty()) return;
    plat::render::SpriteRef sprite = library->Find(name);
    if (!sprite) return;
    image->SetSprite(sprite);
    image->Rect().SetSizeDelta(sprite.sprite->PixelSize());
}

}  // namespace

// OnHide runs while the object is still active, so a subclass can settle its own state before the
// tweens are cancelled and the object goes inactive.
void BasePageElement::Hide() {
    OnHide();
    plat::Tweens().Cancel(&GameObject());
    GameObject().SetActive(false);
}

void BasePageElement::TriggerAppear(bool instant) {
    GameObject().SetActive(true);
    OnAppear(instant);
}

void BasePageElement::ScaleUpAppear(bool instant, std::function<void()> onComplete) {
    // The scale is captured once, on the first appear. Later the transform may be at zero after a
    // shrink or part way through a tween, and reading it then would lose the true size. A zero
    // vector stands for not captured yet.
    if (originalScale_ == glm::vec3(0.0f)) originalScale_ = Transform().LocalScale();
    // The instant path runs the callback before returning; the animated one runs it when the 0.15
    // second tween completes. Callers must be ready for both.
    if (instant) {
        Transform().SetLocalScale(originalScale_);
        if (onComplete) onComplete();
        return;
    }
    Transform().SetLocalScale(glm::vec3(0.0f));
    plat::tween::Scale(plat::Tweens(), Transform(), originalScale_, 0.15f)
        .SetEase(plat::Ease::OutBack)
        .OnComplete(this, [onComplete] {
            if (onComplete) onComplete();
        });
}

// Draws one entry with equal chance. The number drawn is used directly as an index, so the integer
// Range has to exclude its upper bound: three sounds need 0, 1 or 2. An empty entry that is drawn
// gives silence, not another draw.
void BasePageElement::PlayRandomSound(const std::vector<std::shared_ptr<kestrel::audio::SoundClip>>& sounds) {
    if (sounds.empty() || !util_) return;
    const auto& pick =
        sounds[static_cast<std::size_t>(kestrel::util::GlobalRandom().Range(0, static_cast<int>(sounds.size())))];
    if (pick) util_->PlaySound(pick->Clip());
}

void SimplePageElement::Awake() {
    BasePageElement::Awake();
    if (!image) image = GameObject().GetComponentInChildren<plat::Image>(true).Get();
    if (image) {
        image->SetRaycastTarget(false);
        // The name is kept so that OnAppear can bring the first picture back after a special has
        // swapped it.
        originalSprite_ = image->SpriteSource().Name();
    }
}

void SimplePageElement::OnAppear(bool instant) {
    if (image && image->SpriteSource().Name() != originalSprite_) ShowSprite(image, originalSprite_);
    if (!instant) PlayRandomSound(appearSounds);
    ScaleUpAppear(instant, {});
}

// The sprite swap happens in both modes, but the sound belongs to the animated change alone. Each
// instant path returns before the last line, so restoring a page's state makes no noise.
void SimplePageElement::OnSpecial(bool instant) {
    if (image && !specialSprite.empty() && image->SpriteSource().Name() != specialSprite)
        ShowSprite(image, specialSprite);
    if (scaleDownOnSpecial) {
        if (instant) {
            Transform().SetLocalScale(glm::vec3(0.0f));
            return;
        }
        // A scale-up from a recent appear may still be running; left alive, it would pull against
        // the shrink on the same transform.
        plat::Tweens().Cancel(&GameObject());
        plat::tween::Scale(plat::Tweens(), Transform(), glm::vec3(0.0f), 0.15f);
    } else if (instant) {
        return;
    }
    PlayRandomSound(specialSounds);
}

void EnvironmentPageElement::Awake() {
    BasePageElement::Awake();
    if (!image) image = GameObject().GetComponentInChildren<plat::Image>(true).Get();
    if (image) image->SetRaycastTarget(false);
}

// Replaces the base scale-up with a fill from 0 to 1 over fillDuration, so the drawing keeps its
// size throughout. Without an image there is nothing to fill and the call returns.
void EnvironmentPageElement::OnAppear(bool instant) {
    if (!image) return;
    if (instant) {
        image->SetFillAmount(1.0f);
        return;
    }
    image->SetFillAmount(0.0f);
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, fillDuration, [this](float v) {
        if (image) image->SetFillAmount(v);
    });
}

void TextPageElement::Awake() {
    BasePageElement::Awake();
    if (!label) label = GameObject().GetComponentInChildren<plat::Text>(true).Get();
    if (label) {
        label->SetRaycastTarget(false);
        originalColor_ = label->Colour();
    }
}

// A mirrored parent has a negative world x scale. Giving the text a local x of -1 makes the
// product positive again: -1 times -1 is 1, so the letters read the right way round.
// PageMarker::Init calls this after copying the marker's scale, which this one replaces.
void TextPageElement::PostInit() {
    const plat::Transform* parent = Transform().Parent();
    flipX_ = parent && parent->LossyScale().x < 0.0f;
    Transform().SetLocalScale(NormalScale());
}

void TextPageElement::OnAppear(bool) {
    if (!label) return;
    // Until the first appear the label holds a localization key as its content. The lookup must
    // happen once, because SetText then overwrites that key and a second lookup would use the
    // translated text as one. Without a language service the content is shown as it stands.
    if (!localized_) {
        localized_ = true;
        ILang* lang = Util() ? Util()->Lang() : nullptr;
        originalText_ = lang ? lang->Get(label->Content()) : label->Content();
        if (lang && !specialLocId.empty()) specialText_ = lang->Get(specialLocId);
    }
    // An appear may arrive while the special routine is under way. Stopping it first keeps it from
    // writing the special text after the original text, colour and scale are put back.
    if (special_) StopRoutine(special_);
    plat::Tweens().Cancel(&GameObject());
    Transform().SetLocalScale(NormalScale());
    label->SetColour(originalColor_);
    label->SetText(originalText_);
}

void TextPageElement::OnSpecial(bool instant) {
    // The special text is filled in by the first OnAppear, so a special that comes earlier, or has
    // no text of its own, changes nothing.
    if (!label || specialText_.empty()) return;
    if (special_) StopRoutine(special_);
    if (instant) {
        label->SetText(specialText_);
        return;
    }
    special_ = StartRoutine(SpecialRoutine());
}

// Swaps the text in three steps lasting 1.65 seconds together: 0.15 to shrink and fade out, 0.3 to
// grow back with the new text, 1.2 to settle. Each wait equals the length of the tweens started
// before it, so a change to one duration needs the same change to its wait.
plat::Routine TextPageElement::SpecialRoutine() {
    // Moves each channel 70 percent of the way to one. A channel of 0.2 becomes 0.2 + 0.8 * 0.7 =
    // 0.76, while a channel already at 1 stays there.
    glm::vec4 light = originalColor_ + (glm::vec4(1.0f) - originalColor_) * 0.7f;
    glm::vec3 normal = NormalScale();
    plat::tween::Scale(plat::Tweens(), Transform(), normal * 0.8f, 0.15f).SetEase(plat::Ease::InBack);
    plat::tween::Alpha(plat::Tweens(), label->GameObject(), 0.0f, 0.15f).SetEase(plat::Ease::OutCubic);
    co_await plat::WaitSeconds(0.15f);
    // The text changes while the label is faded out. The lighter colour is set with zero alpha so
    // that the next tween can fade it in.
    label->SetText(specialText_);
    label->SetColour({light.x, light.y, light.z, 0.0f});
    plat::tween::Scale(plat::Tweens(), Transform(), normal * 1.1f, 0.3f).SetEase(plat::Ease::OutBack);
    plat::tween::Alpha(plat::Tweens(), label->GameObject(), light.w, 0.3f);
    co_await plat::WaitSeconds(0.3f);
    plat::tween::Scale(plat::Tweens(), Transform(), normal, 1.2f);
    plat::tween::Color(plat::Tweens(), label->GameObject(), originalColor_, 1.2f);
    co_await plat::WaitSeconds(1.2f);
    special_ = {};
}

void AnimatedPageElement::Awake() {
    BasePageElement::Awake();
    if (!animator) animator = GameObject().GetComponentInChildren<plat::Animator>(true).Get();
}

// Each play sets the speed again, because PlayIdle may have left the animator frozen at zero, and
// enables the animator again, because OnHide turns it off.
void AnimatedPageElement::PlayState(const std::string& state, float offset, float speed) {
    if (!animator || state.empty()) return;
    animator->SetEnabled(true);
    // With skipToTransitions set and a looping state current, an offset within 0.001 of 1 becomes
    // 0.9, which leaves the last tenth of the new state to play.
    if (skipToTransitions && std::abs(offset - 1.0f) < 1e-3f && animator->CurrentState() &&
        animator->IsCurrentStateLooping())
        offset = 0.9f;
    animator->speed = speed;
    animator->Play(state, offset);
}

// Negates x only when the wanted side differs from the recorded one, so repeated calls with the
// same value don't turn the figure back and forth. The sign is relative to the scale the figure
// was placed with.
void AnimatedPageElement::Flip(bool required) {
    if (required == flipped_) return;
    glm::vec3 scale = Transform().LocalScale();
    Transform().SetLocalScale({-scale.x, scale.y, scale.z});
    flipped_ = required;
}

// Picks the first state that is available: the appear state once, then the idle state, then the
// appear state again if allowed, then a still of the random state. With no usable state the
// animator is left as it is.
void AnimatedPageElement::PlayIdle() {
    Flip(false);
    auto& random = kestrel::util::GlobalRandom();
    if (!appearPlayed_ && !appearState.empty()) {
        // The first play starts at a random point, so figures sharing a state need not move in
        // step. A maximum of 0.5 starts it anywhere in the first half.
        PlayState(appearState, random.Range(0.0f, appearMaxOffset), 1.0f);
        appearPlayed_ = true;
    } else if (!idleState.empty()) {
        PlayState(idleState, 0.0f, 1.0f);
    } else if (canPlayAppearForIdle && !appearState.empty()) {
        PlayState(appearState, 0.0f, 1.0f);
    } else if (!randoms.state.empty()) {
        // Held on the random state's first frame until a random play moves it.
        PlayState(randoms.state, 0.0f, 0.0f);
    }
}

// PlayIdle comes first because it undoes a flip; ScaleUpAppear then captures the unflipped scale
// on the first appear.
void AnimatedPageElement::OnAppear(bool instant) {
    PlayIdle();
    if (!instant) PlayRandomSound(appearSounds);
    // Cleared before the call, since an instant appear runs the callback inside ScaleUpAppear;
    // clearing it afterwards would undo the result. Until the scale-up completes, CanPlayRandom
    // refuses.
    visible_ = false;
    ScaleUpAppear(instant, [this] { visible_ = true; });
}

void AnimatedPageElement::OnSpecial(bool instant) {
    if (specialState.empty()) return;
    Flip(specialFlipX);
    float offset = instant ? 1.0f : kestrel::util::GlobalRandom().Range(0.0f, specialMaxOffset);
    PlayState(specialState, offset, 1.0f);
    // From here CanPlayRandom refuses and ReturnAfterRandom does nothing, so a random play already
    // under way can't pull the figure out of its special state when its wait ends.
    specialPlayed_ = true;
    if (!instant) PlayRandomSound(specialSounds);
}

void AnimatedPageElement::OnHide() {
    visible_ = false;
    if (animator) animator->SetEnabled(false);
}

bool AnimatedPageElement::CanPlayRandom() const {
    return visible_ && !specialPlayed_ && !randoms.state.empty();
}

// Returns how long the caller should wait before ReturnAfterRandom, or 0 when nothing was played.
// A looping state is counted loopCount times: 1.5 seconds with a count of 3 gives 4.5. A state
// that doesn't loop counts once, whatever loopCount says.
float AnimatedPageElement::PlayRandom() {
    if (!CanPlayRandom() || !animator) return 0.0f;
    Flip(randoms.flipX);
    PlayState(randoms.state, 0.0f, 1.0f);
    // The zero-length step comes between Play and the reads below, so that the length and looping
    // flag are taken from the state just started.
    animator->Step(0.0f);
    PlayRandomSound(randomSounds);
    float length = animator->CurrentStateLength();
    if (animator->IsCurrentStateLooping() && randoms.loopCount >= 2) length *= static_cast<float>(randoms.loopCount);
    return length;
}

void AnimatedPageElement::ReturnAfterRandom() {
    if (!specialPlayed_) PlayIdle();
}

// May run again on the same marker: an element already held is kept, and Subscribe skips nodes it
// knows. The steps depend on their order. TurnBack moves the marker before its position, rotation
// and scale are copied to the element, and PostInit follows the copying so that it can adjust the
// scale. The closing Hide leaves the element waiting for its trigger.
void PageMarker::Init(kestrel::io::IResourceManager& resources, IPageContentUtil* util) {
    if (unmirrored) TurnBack();
    if (!elementPrefab.Empty()) {
        if (!element_) {
            elementIsFromPrefab_ = true;
            resources.LoadPrefab(elementPrefab);
            plat::Ref<plat::GameObject> made = elementPrefab.Get(true, &Transform());
            element_ = made ? made->GetComponent<BasePageElement>() : nullptr;
        }
    } else if (!element_) {
        element_ = GameObject().GetComponentInChildren<BasePageElement>(true);
    }
    if (!element_) return;
    element_->Init(util);
    element_->GameObject().SetActive(false);
    element_->Transform().SetPosition(Transform().Position());
    element_->Transform().SetRotation(Transform().Rotation());
    if (elementIsFromPrefab_) element_->Transform().SetLocalScale(Transform().LocalScale());
    Subscribe(appear.node.Peek());
    Subscribe(special.node.Peek());
    element_->PostInit();
    Hide();
}

void PageMarker::TurnBack() {
    auto* rect = dynamic_cast<plat::RectTransform*>(&Transform());
    // Once turned back, the marker has a positive world x scale, so a second Init on the same page
    // stops here instead of mirroring it again.
    if (!rect || Transform().LossyScale().x >= 0.0f) return;
    // Mirroring the anchors and the offset across the parent puts the marker where the mirror had taken it from; its
    // own mirror then cancels the page's, and turns its rectangle about the pivot back to where it was.
    glm::vec2 min = rect->AnchorMin();
    glm::vec2 max = rect->AnchorMax();
    glm::vec2 offset = rect->AnchoredPosition();
    // Mirroring swaps the roles of the two anchors, which keeps min at or below max. Anchors of
    // 0.2 and 0.3 become 0.7 and 0.8, and an offset of 40 becomes -40.
    rect->SetAnchorMin({1.0f - max.x, min.y});
    rect->SetAnchorMax({1.0f - min.x, max.y});
    rect->SetAnchoredPosition({-offset.x, offset.y});
    glm::vec3 scale = rect->LocalScale();
    rect->SetLocalScale({-scale.x, scale.y, scale.z});
}

// The appear and special events may name the same node. A second listener there would run
// OnTrigger twice for one trigger, so each node is taken once.
void PageMarker::Subscribe(LevelNode* node) {
    if (!node || std::find(subscribed_.begin(), subscribed_.end(), plat::Ref<LevelNode>(node)) != subscribed_.end())
        return;
    node->OnTrigger().AddListener(this, &PageMarker::OnTrigger);
    subscribed_.push_back(node);
}

void PageMarker::OnDestroy() {
    for (const plat::Ref<LevelNode>& node : subscribed_)
        if (node.IsReadable()) node->OnTrigger().RemoveListener(this, &PageMarker::OnTrigger);
    subscribed_.clear();
    plat::Component::OnDestroy();
}

// Matches both node and state. If the two events describe the same node and state, appear wins and
// special doesn't fire. PagePath replays a level's states instantly in rising order, so a marker
// that appears on Appear and changes on Completed gets both calls, in that order, when a finished
// level is restored.
void PageMarker::OnTrigger(const LevelNodeTriggerArgs& args) {
    if (!element_) return;
    auto fire = [this](const EventDescr& descr, bool instant, bool isAppear) {
        GameObject().SetActive(true);
        if (instant || descr.delay <= 0.0f) {
            isAppear ? element_->TriggerAppear(instant) : element_->TriggerSpecial(instant);
            return;
        }
        // The call is tied to the marker's game object, so PageMarker::Hide drops it if the marker
        // is hidden during the delay. The element is tested again because it may be gone by the
        // time the call runs.
        plat::Tweens().DelayedCall(GameObject(), descr.delay, this, [this, isAppear] {
            if (!element_) return;
            isAppear ? element_->TriggerAppear(false) : element_->TriggerSpecial(false);
        });
    };
    if (args.node == appear.node && args.state == appear.evt)
        fire(appear, args.instant, true);
    else if (args.node == special.node && args.state == special.evt)
        fire(special, args.instant, false);
}

void PageMarker::Hide() {
    plat::Tweens().Cancel(&GameObject());
    if (element_) element_->Hide();
}

// Destroys and unloads just what Init made from the prefab. Clearing the reference lets a later
// Init make a new element. An element that was already in the scene is hidden and kept.
void PageMarker::DestroyElement() {
    Hide();
    if (!element_) return;
    element_->GameObject().SetActive(false);
    if (elementIsFromPrefab_) {
        element_->GameObject().Destroy();
        elementPrefab.Unload();
        element_ = nullptr;
    }
}

void PageContent::Init(IMapView* mapView, kestrel::io::IResourceManager& resources, plat::Ref<IMapSoundPlayer> sounds,
                       ILang* lang, ProgressionMode mode) {
    mapView_ = mapView;
    sounds_ = std::move(sounds);
    lang_ = lang;
    mode_ = mode;
    if (markers.empty())
        for (auto& marker : GameObject().GetComponentsInChildren<PageMarker>(true)) markers.push_back(marker);
    // The list is rebuilt on each Init, so a repeated one doesn't enter a figure twice and double
    // its chance of being drawn.
    animatedElements_.clear();
    for (const plat::Ref<PageMarker>& marker : markers) {
        if (!marker) continue;
        marker->Init(resources, this);
        if (auto* animated = dynamic_cast<IAnimatedPageElement*>(marker->Element()))
            animatedElements_.emplace_back(animated);
    }
}

// Stops the random routine before touching the elements, so it can't start a play on one being
// hidden or destroyed. Without destroyContent the elements and the figure list stay for reuse, but
// random plays start again only with the next OnEnable.
void PageContent::CleanUp(bool destroyContent) {
    if (ambientHandle_.IsValid()) ambientHandle_.Stop(0.3f);
    ambientHandle_ = kestrel::audio::SoundHandle::Invalid();
    if (randomAnims_) StopRoutine(randomAnims_);
    randomAnims_ = {};
    for (const plat::Ref<PageMarker>& marker : markers) {
        if (!marker) continue;
        destroyContent ? marker->DestroyElement() : marker->Hide();
    }
    if (destroyContent) animatedElements_.clear();
}

void PageContent::OnEnable() {
    plat::Component::OnEnable();
    if (randomAnims_) StopRoutine(randomAnims_);
    randomAnims_ = StartRoutine(RandomAnimations());
    for (auto& ambient : ambients)
        if (ambient.node) ambient.node->OnTrigger().AddListener(this, &PageContent::OnNodeTrigger);
}

void PageContent::OnDisable() {
    for (auto& ambient : ambients)
        if (ambient.node) ambient.node->OnTrigger().RemoveListener(this, &PageContent::OnNodeTrigger);
    plat::Component::OnDisable();
}

void PageContent::OnDestroy() {
    if (ambientHandle_.IsValid()) ambientHandle_.Stop(0.3f);
    plat::Component::OnDestroy();
}

// Plays one figure at a time: draw, play, wait for its length, return it to idle, then pause. The
// figure played last is left out of the draw, so none plays twice running.
plat::Routine PageContent::RandomAnimations() {
    plat::Ref<IAnimatedPageElement> previous;
    for (;;) {
        std::vector<plat::Ref<IAnimatedPageElement>> candidates;
        for (const plat::Ref<IAnimatedPageElement>& element : animatedElements_)
            if (element && element != previous && element->CanPlayRandom()) candidates.push_back(element);
        if (!candidates.empty()) {
            plat::Ref<IAnimatedPageElement> pick = candidates[static_cast<std::size_t>(
                kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size())))];
            float length = pick->PlayRandom();
            if (length > 0.0f) co_await plat::WaitSeconds(length);
            // An element destroyed while it played has nothing to return to.
            if (pick) pick->ReturnAfterRandom();
            previous = pick;
        }
        // The pause is taken even when no figure could play, so each round suspends the routine at
        // least once and the endless loop can't spin. The default limits give 4 to 9 seconds.
        co_await plat::WaitSeconds(kestrel::util::GlobalRandom().Range(minRandomDelay, maxRandomDelay));
    }
}

// Starts an ambient loop when a node appears on a visible map. If several entries name the node,
// one is drawn, then one of its clips. A node with no entry leaves the current loop playing.
void PageContent::OnNodeTrigger(const LevelNodeTriggerArgs& args) {
    if (args.state != LevelNodeState::Appear || !mapView_ || !mapView_->IsVisible() || !sounds_) return;
    std::vector<const Ambients*> found;
    for (const auto& ambient : ambients)
        if (ambient.node == args.node) found.push_back(&ambient);
    if (found.empty()) return;
    auto& random = kestrel::util::GlobalRandom();
    const Ambients* pick = found[static_cast<std::size_t>(random.Range(0, static_cast<int>(found.size())))];
    // The old loop stops before the clips are checked, so an entry without clips serves to silence
    // the page.
    if (ambientHandle_.IsValid()) ambientHandle_.Stop(0.3f);
    if (pick->clips.empty()) return;
    const auto& clip = pick->clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(pick->clips.size())))];
    if (!clip) return;
    ambientHandle_ = sounds_->PlayClipOnLoop(clip->Clip(), 1.0f, 0.0f);
    ambientHandle_.SetVolume(pick->volume);
}

// Shared by the page's elements. While the last sound's handle is valid a new request is dropped,
// not queued, so of several elements appearing together the first to ask is heard.
void PageContent::PlaySound(const plat::AudioClipPtr& clip) {
    if (soundHandle_.IsValid() || !sounds_) return;
    soundHandle_ = sounds_->PlayClip(clip, 0.0f);
}

}  // namespace Harrowdel
