/*
 * Plays the camera shake and the full-screen tint, each as a coroutine that advances a timed item
 * once a frame and resolves the play's promise when it ends. ShakeRoutine moves the shakeable
 * objects itself and puts one shared Shake on the CameraShake stack of each enabled camera; the
 * stacks read its offset. TintRoutine recolours an image under a temporary camera, then destroys
 * that camera. FullScreenOverlay works the other way round: its component update advances the
 * queued Tint items. Stopping a player stops the routine first and then undoes what the play did
 * to the scene.
 */
#include "game/effects/camera_effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/util/random.h"
#include "platform/core/codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"

namespace Harrowdel {

PLAT_REGISTER(CameraEffect, Effect);
PLAT_REGISTER(CameraEffectInline, EffectInline, duration);
// CameraShakeEffectInline and CameraTintEffectInline also stand as strings in the kInlineTypes
// table of combo_effect.cpp, which the combo item codec looks up in the type registry, so a rename
// has to reach both places.
PLAT_REGISTER(CameraShakeEffectInline, CameraEffectInline, shakeAmplitude, decreasePhaseStart, lockX, lockY, lockZ);
PLAT_REGISTER(CameraShakeEffect, CameraEffect, cameraShakeEffect);
PLAT_REGISTER(ModifiableCameraShakeEffectInline, CameraShakeEffectInline);
PLAT_REGISTER(ModifiableCameraShakeEffect, CameraEffect, cameraShakeEffect);
PLAT_REGISTER(CameraTintEffectInline, CameraEffectInline, tintColor, tintReturn, returnDuration);
PLAT_REGISTER(CameraTintEffect, CameraEffect, cameraTintEffect);
PLAT_REGISTER(CameraShakeable, kestrel::engine::EngineComponent, shakeMultiplier);
PLAT_REGISTER(CameraShake, kestrel::engine::EngineComponent);
PLAT_REGISTER(FullScreenOverlay, kestrel::engine::EngineComponent, colorShader, keepAlive);

namespace {

// A point drawn uniformly inside the unit sphere.
glm::vec3 InsideUnitSphere() {
    auto& random = kestrel::util::GlobalRandom();
    while (true) {
        // Points of the surrounding cube are drawn until one falls inside the sphere, which keeps
        // the spread even; normalising a cube point instead would favour the corners. The sphere
        // fills about 52% of the cube, so about two draws are needed on average.
        glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

template <class T>
std::vector<plat::Ref<T>> FindInLoadedScenes() {
    std::vector<plat::Ref<T>> found;
    if (!plat::Engine::Exists()) return found;
    for (const auto& scene : plat::Engine::Current().Scenes().LoadedScenes())
        for (const auto& root : scene->RootObjects())
            for (auto& component : root->template GetComponentsInChildren<T>(false)) found.push_back(component);
    return found;
}

// Without an engine the step is 0, so timed items stand still instead of failing.
float DeltaTime() {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().DeltaTime() : 0.0f;
}

}  // namespace

std::vector<plat::Ref<kestrel::engine::EngineCamera>> EnabledCameras() {
    std::vector<plat::Ref<kestrel::engine::EngineCamera>> cameras;
    if (!plat::Engine::Exists()) return cameras;
    // The enabled cameras are listed as they are enabled, so no scene needs walking; those of a scene that is
    // still being built are left out, as they would be by a walk of the loaded scenes.
    const std::vector<plat::Ref<plat::Scene>> loaded = plat::Engine::Current().Scenes().LoadedScenes();
    for (const plat::Ref<plat::Camera>& camera : plat::Camera::AllEnabled()) {
        auto engineCamera = plat::Cast<kestrel::engine::EngineCamera>(camera);
        // A camera of another type casts to null and is skipped. The game object is checked before
        // GameObject() is used below to find the owning scene.
        if (!engineCamera || !engineCamera->IsActiveAndEnabled() || !engineCamera->HasGameObject()) continue;
        const plat::Scene* scene = &engineCamera->GameObject().OwnerScene();
        if (std::ranges::any_of(loaded, [scene](const plat::Ref<plat::Scene>& s) { return s.Peek() == scene; }))
            cameras.push_back(engineCamera);
    }
    return cameras;
}

namespace {
// The counter lives inside a function so that it is ready even if a CameraShakeable is constructed
// during static initialisation.
int& ShakeableCount() {
    static int count = 0;
    return count;
}
}  // namespace

CameraShakeable::CameraShakeable() {
    ++ShakeableCount();
}

CameraShakeable::~CameraShakeable() {
    --ShakeableCount();
}

int CameraShakeable::Count() {
    return ShakeableCount();
}

glm::vec3 Shake::GetOriginalPosition(const plat::render::Camera* camera) const {
    auto found = originalPositions.find(camera);
    return found == originalPositions.end() ? glm::vec3(0.0f) : found->second;
}

// The strength comes from the time before this step, so the first frame shakes at full amplitude.
// With duration 2, decreasePhaseStart 0.5 and amplitude 1, a call at time 1.5 gives progress 0.75,
// rescaled to (0.75 - 0.5) / 0.5 = 0.5, and so an offset of length 0.5 at most.
glm::vec3 Shake::Update(float deltaTime) {
    float progress = duration > 0.0f ? 1.0f - std::max(duration - time, 0.0f) / duration : 1.0f;
    if (decreasePhaseStart < 1.0f)
        progress = std::max(progress - decreasePhaseStart, 0.0f) / (1.0f - decreasePhaseStart);
    time += deltaTime;
    // On the step that reaches the end the offset is exactly zero, so whatever adds it to a rest
    // position lands back on that position.
    if (time >= duration) {
        currentDelta = glm::vec3(0.0f);
    } else {
        float amplitude = shakeAmplitude * (1.0f - std::clamp(progress, 0.0f, 1.0f));
        currentDelta = amplitude * InsideUnitSphere();
    }
    return currentDelta;
}

// Swapping the ends makes the colour already reached the new start. Resetting the time makes
// Done() false again when the new duration is positive; currentColor stays as it was until the
// next Update.
void Tint::Revert(float newDuration) {
    std::swap(startColor, targetColor);
    duration = newDuration;
    time = 0.0f;
}

plat::Color Tint::Update(float deltaTime) {
    // A step that would reach or pass the end lands exactly on it: at time 0.9 of 1.0 a step of
    // 0.2 gives 1.0 and the target colour. If the duration was shortened below the time already
    // played, the time moves back towards it while the colour stays at the target.
    if (deltaTime >= std::fabs(duration - time)) {
        time = duration;
    } else {
        time += duration >= time ? deltaTime : -deltaTime;
    }
    if (time >= duration) {
        currentColor = targetColor;
    } else {
        float t = std::clamp(time / duration, 0.0f, 1.0f);
        currentColor = plat::Color{
            startColor.r + (targetColor.r - startColor.r) * t, startColor.g + (targetColor.g - startColor.g) * t,
            startColor.b + (targetColor.b - startColor.b) * t, startColor.a + (targetColor.a - startColor.a) * t};
    }
    return currentColor;
}

template <class T>
plat::render::Camera* CameraEffectComponent<T>::Camera() const {
    auto camera = GameObject().template GetComponent<kestrel::engine::EngineCamera>();
    return camera ? &camera->View() : nullptr;
}

template <class T>
void CameraEffectComponent<T>::Update() {
    // A completion run below may drop the last outside reference to this component, so the update
    // holds one of its own until it returns.
    plat::Ref<CameraEffectComponent> self(this);
    std::shared_ptr<T> played;
    if (!items.empty()) {
        // The shared pointer keeps the item alive if its completion clears the list, and lets the
        // sweep below recognise it so that its completion does not run twice. The item is still in
        // the list while that completion runs.
        played = items.front();
        DoUpdate(*played);
        if (played->Done() && played->OnComplete()) played->OnComplete()();
    }
    if (!items.empty()) {
        // Done items leave wherever they stand; one that never played (a 0-second item queued behind another, or
        // added by the completion that cleared the stack) still runs its completion, so whoever waits on it goes on.
        std::vector<std::shared_ptr<T>> done;
        for (auto& item : items)
            if (item->Done() && item != played) done.push_back(item);
        // The finished items are removed before their completions run, because a completion may
        // add to or clear the list and would upset a loop over it.
        std::erase_if(items, [](const std::shared_ptr<T>& item) { return item->Done(); });
        for (auto& item : done)
            if (item->OnComplete()) item->OnComplete()();
    }
    // Tested last, so an item added by a completion keeps the component awake.
    if (items.empty() && !KeepAlive()) {
        items = {};
        SetEnabled(false);
    }
}

// Does not wake the component: a stack that has gone to sleep must be enabled by the caller, as
// ShakeRoutine does.
void CameraShake::Add(std::shared_ptr<Shake> shake) {
    plat::render::Camera* camera = Camera();
    if (items.empty()) {
        shake->SetOriginalPosition(camera, plat::Component::Transform().LocalPosition());
    } else {
        // While another shake is queued the camera may be displaced, so the rest position is taken
        // from the last item. With rest x = 0 and a current x of 0.3, reading the transform would
        // make 0.3 the new rest position and the camera would stay there.
        shake->SetOriginalPosition(camera, items.back()->GetOriginalPosition(camera));
    }
    items.push_back(std::move(shake));
}

// Does not advance the shake: the same item sits on several cameras, and stepping it here would
// run it three times too fast with three of them.
void CameraShake::DoUpdate(Shake& shake) {
    plat::Component::Transform().SetLocalPosition(shake.GetCurrentPosition(Camera()));
}

void FullScreenOverlay::Add(std::shared_ptr<Tint> tint) {
    // An idle overlay takes the start colour at once, so the image does not show its previous
    // colour until the first update.
    if (items.empty() && colorShader) {
        colorShader->SetEnabled(true);
        plat::Color c = tint->StartColor();
        colorShader->SetColour({c.r, c.g, c.b, c.a});
    }
    items.push_back(std::move(tint));
}

void FullScreenOverlay::DoUpdate(Tint& tint) {
    plat::Color c = tint.Update(DeltaTime());
    if (colorShader) colorShader->SetColour({c.r, c.g, c.b, c.a});
}

// The component stays enabled here; its next update finds the list empty and puts it to sleep
// unless keepAlive is set.
void FullScreenOverlay::Clear() {
    if (colorShader) colorShader->SetEnabled(false);
    items.clear();
    onClick_ = nullptr;
}

void FullScreenOverlay::OnFullScreenClick() {
    if (onClick_) {
        // The action is copied because it may call Clear or SetOnClick, which would destroy the
        // function while it is running.
        auto action = onClick_;
        action();
    }
}

// The template's members are defined in this source file, so a stack for another item type needs
// its own instantiation here.
template class CameraEffectComponent<Shake>;
template class CameraEffectComponent<Tint>;

plat::Ref<plat::Promise<>> CameraShakeEffectInline::Player::DoPlay() {
    plat::Ref<plat::Promise<>> promise = Acquire();
    current_ = std::make_shared<Play>();
    routine = coroutineStarter->Start(ShakeRoutine(current_, Effect(), promise));
    // If no routine was started, nobody else would complete the promise and its waiters would
    // hang. The pending test keeps an already resolved promise from being resolved again.
    if (!routine && promise->IsPending()) {
        Clear(*current_);
        promise->Resolve();
    }
    return promise;
}

plat::Routine CameraShakeEffectInline::Player::ShakeRoutine(std::shared_ptr<Play> play,
                                                            plat::Ref<CameraShakeEffectInline> settings,
                                                            plat::Ref<plat::Promise<>> promise) {
    std::vector<plat::Ref<CameraShakeable>> shaken;
    // A walk of every loaded object costs a good part of a frame, and most scenes have nothing to shake.
    std::vector<plat::Ref<CameraShakeable>> shakeables;
    if (CameraShakeable::Count() > 0) shakeables = FindInLoadedScenes<CameraShakeable>();
    for (auto& shakeable : shakeables) {
        // An object that another play is shaking stays with that play: its present position is
        // displaced and would be saved as a false rest position.
        if (shakeable->Shaking()) continue;
        // UI objects are saved and moved by anchored position, others by local position. Clear
        // follows the same split.
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&shakeable->plat::Component::Transform())) {
            play->originalRects[shakeable] = rect->AnchoredPosition();
        } else {
            play->originals[shakeable] = shakeable->plat::Component::Transform().LocalPosition();
        }
        shakeable->SetShaking(true);
        shaken.push_back(shakeable);
    }
    play->shake = std::make_shared<Shake>(settings->duration, settings->shakeAmplitude,
                                          std::clamp(settings->decreasePhaseStart, 0.0f, 1.0f));
    for (auto& camera : EnabledCameras()) {
        auto stack = camera->GameObject().GetOrAddComponent<CameraShake>();
        stack->Add(play->shake);
        // The stack disables itself when it runs empty, so it has to be woken for each new shake.
        // A shake of zero duration skips the loop below and is dropped at the stack's next update.
        stack->SetEnabled(true);
    }
    while (!play->shake->Done()) {
        co_await plat::NextFrame();
        // The play may have been cleared during the wait. Its objects are then back in place and
        // may belong to another play, so they must not be moved again.
        if (play->cleared) co_return;
        glm::vec3 offset = play->shake->Update(DeltaTime());
        for (auto& shakeable : shaken) {
            // Shaken objects may have been destroyed meanwhile.
            if (!shakeable) continue;
            glm::vec3 m = shakeable->ShakeMultiplier();
            // An offset of (0.2, -0.1, 0.05) with multiplier (1, 0.5, 1) and lockZ set moves the
            // object by (0.2, -0.05, 0).
            glm::vec3 d(settings->lockX ? 0.0f : offset.x * m.x, settings->lockY ? 0.0f : offset.y * m.y,
                        settings->lockZ ? 0.0f : offset.z * m.z);
            auto& transform = shakeable->plat::Component::Transform();
            if (auto rect = play->originalRects.find(shakeable); rect != play->originalRects.end()) {
                // The offset is added to the saved rest position, not the current one, so offsets
                // do not pile up from frame to frame. A rect takes x and y and drops z.
                static_cast<plat::RectTransform&>(transform).SetAnchoredPosition(rect->second + glm::vec2(d));
            } else if (auto local = play->originals.find(shakeable); local != play->originals.end()) {
                transform.SetLocalPosition(local->second + d);
            }
        }
    }
    // Cleared before the promise resolves, so a waiter that starts another shake at once finds
    // these objects free to take.
    Clear(*play);
    promise->Resolve();
}

// Reached from both the end of the routine and DoStop; the cleared flag makes a second call do
// nothing. Objects destroyed meanwhile test as null and are passed over.
void CameraShakeEffectInline::Player::Clear(Play& play) {
    if (play.cleared) return;
    play.cleared = true;
    for (auto& [shakeable, position] : play.originals) {
        if (!shakeable) continue;
        shakeable->plat::Component::Transform().SetLocalPosition(position);
        shakeable->SetShaking(false);
    }
    for (auto& [shakeable, position] : play.originalRects) {
        if (!shakeable) continue;
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&shakeable->plat::Component::Transform()))
            rect->SetAnchoredPosition(position);
        shakeable->SetShaking(false);
    }
    play.originals.clear();
    play.originalRects.clear();
}

void CameraShakeEffectInline::Player::DoStop() {
    StopRoutine();
    if (current_) {
        // The camera stacks still hold this shake. Finishing it zeroes the offset and marks it
        // done, so a stack playing it returns its camera to rest at the next update and drops the
        // item. The shake is null if the routine has not yet created it.
        if (current_->shake) current_->shake->Finish();
        Clear(*current_);
    }
}

namespace {

void MatchOverlaySpace(plat::Canvas& canvas) {
    // Overlay canvases are drawn together, in the space of the first of them: the tint takes that canvas's scale so
    // that, fitted to the screen, it spans all of that space, and draws after every other overlay canvas.
    canvas.SetSortingOrder(std::numeric_limits<int>::max());
    plat::UiSystem* ui = plat::UiSystem::Current();
    if (!ui) return;
    for (const auto& other : ui->Canvases()) {
        if (other.Get() == &canvas || other->RenderMode() != plat::CanvasRenderMode::ScreenOverlay) continue;
        canvas.SetScaleFactor(other->ScaleFactor());
        return;
    }
}

}  // namespace

plat::Ref<plat::Promise<>> CameraTintEffectInline::Player::DoPlay() {
    plat::Ref<plat::Promise<>> promise = Acquire();
    float depth = std::numeric_limits<float>::lowest();
    // Measured before the tint camera exists, so that camera does not count itself. Enabled depths
    // of -1, 0 and 5 put the tint at 6, above them all.
    for (auto& camera : EnabledCameras()) depth = std::max(depth, camera->depth);
    tintCamera_ = plat::GameObject::Create("TintCamera");
    auto camera = tintCamera_->AddComponent<kestrel::engine::EngineCamera>();
    // Clearing only depth keeps the picture drawn so far, and the empty culling mask keeps scene
    // objects from being drawn a second time.
    camera->clearFlags = plat::render::ClearFlags::DepthOnly;
    camera->cullingMask = 0;
    camera->depth = depth + 1.0f;
    auto overlay = plat::GameObject::CreateUi("ColorOverlay", &tintCamera_->Transform());
    auto canvas = overlay->AddComponent<plat::Canvas>();
    canvas->SetRenderMode(plat::CanvasRenderMode::ScreenOverlay);
    MatchOverlaySpace(*canvas);
    auto image = overlay->AddComponent<plat::Image>();
    // Transparent at first, because the routine sets its first colour only after waiting a frame.
    image->SetColour({0, 0, 0, 0});
    routine = coroutineStarter->Start(TintRoutine(Effect(), promise, tintCamera_, plat::Ref<plat::Graphic>(image)));
    if (!routine && promise->IsPending()) {
        Clear();
        promise->Resolve();
    }
    return promise;
}

plat::Routine CameraTintEffectInline::Player::TintRoutine(plat::Ref<CameraTintEffectInline> settings,
                                                          plat::Ref<plat::Promise<>> promise,
                                                          plat::Ref<plat::GameObject> camera,
                                                          plat::Ref<plat::Graphic> image) {
    Tint tint(settings->duration, settings->tintColor);
    auto show = [&] {
        plat::Color c = tint.CurrentColor();
        if (image) image->SetColour({c.r, c.g, c.b, c.a});
    };
    if (tint.duration <= 0.0f) tint.Update(0.0f);
    while (!tint.Done()) {
        co_await plat::NextFrame();
        tint.Update(DeltaTime());
        show();
    }
    // Without a return phase the play ends on reaching the full colour, which disappears together
    // with its camera below.
    if (settings->tintReturn) {
        tint.Revert(settings->returnDuration);
        if (tint.duration <= 0.0f) tint.Update(0.0f);
        while (!tint.Done()) {
            co_await plat::NextFrame();
            tint.Update(DeltaTime());
            show();
        }
    }
    // The camera of this play only: the player may serve another play by now.
    if (camera) camera->DestroyImmediate();
    // Forgets the camera only if it is still this play's; resetting blindly would lose the camera
    // of a later play, and DoStop could no longer destroy it.
    if (tintCamera_ == camera) tintCamera_.Reset();
    promise->Resolve();
}

void CameraTintEffectInline::Player::Clear() {
    if (tintCamera_) tintCamera_->DestroyImmediate();
    tintCamera_.Reset();
}

// The routine is stopped before the camera it draws through is destroyed. The overlay image hangs
// below that camera's transform.
void CameraTintEffectInline::Player::DoStop() {
    StopRoutine();
    Clear();
}

}  // namespace Harrowdel
