/*
 * Adapts the platform's clock, input, physics and camera to the interfaces that game code uses.
 * Most calls are plain forwards, with the engine or host looked up at the time of the call rather
 * than stored. The back button is the exception: BackKey keeps a program-wide count of claims, and
 * EngineInput hides the Escape key from its back button queries while a claim holds.
 */
#include "framework/engine/engine_services.h"

#include <stdexcept>

#include "platform/core/reflect.h"

#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"

namespace kestrel::engine {

namespace {
// Fetched anew for each reading, so an EngineTime keeps working when another engine becomes
// current; one must exist.
plat::Time& Clock() {
    return plat::Engine::Current().Time();
}
}  // namespace

float EngineTime::DeltaTime() const {
    return Clock().DeltaTime();
}
float EngineTime::RealtimeSinceStartup() const {
    return Clock().RealtimeSinceStartup();
}
float EngineTime::FixedTime() const {
    return Clock().FixedTime();
}
float EngineTime::UnscaledDeltaTime() const {
    return Clock().UnscaledDeltaTime();
}
float EngineTime::TimeScale() const {
    return Clock().TimeScale();
}
void EngineTime::SetTimeScale(float scale) {
    Clock().SetTimeScale(scale);
}
float EngineTime::FixedDeltaTime() const {
    return Clock().FixedDeltaTime();
}
float EngineTime::TimeSinceLevelLoad() const {
    return Clock().TimeSinceLevelLoad();
}

namespace {
// The claims count in the engine they were made in: an engine that ends with a claim still held leaves none behind.
int backKeyClaims = 0;
// Used only for comparison and never dereferenced, so it may outlast its engine.
const plat::Engine* backKeyClaimedIn = nullptr;
// Where the last claim ended: the release that ended it may still be read later in that frame.
const plat::Engine* backKeyFreedIn = nullptr;
int backKeyFreedFrame = -1;

const plat::Engine* RunningEngine() {
    return plat::Engine::Exists() ? &plat::Engine::Current() : nullptr;
}
}  // namespace

void BackKey::Claim() {
    // Claims left from another engine are dropped before the new one is counted.
    if (backKeyClaimedIn != RunningEngine()) backKeyClaims = 0;
    backKeyClaimedIn = RunningEngine();
    ++backKeyClaims;
}

void BackKey::Release() {
    // A release without a claim is ignored, which keeps the count from going below zero.
    if (backKeyClaims == 0) return;
    if (backKeyClaimedIn != RunningEngine()) {  // its engine has ended, and the claim with it
        backKeyClaims = 0;
        return;
    }
    // Claims made without an engine have no frame to record, so the clock is not read for them.
    if (--backKeyClaims > 0 || !backKeyClaimedIn) return;
    backKeyFreedIn = backKeyClaimedIn;
    backKeyFreedFrame = Clock().FrameCount();
}

// With two claims, the first release leaves one and the key stays claimed. If the second comes in
// frame 100, this still answers true for the rest of that frame and false from frame 101, so one
// key release can't both close a claimant and count as a back press.
bool BackKey::Claimed() {
    const plat::Engine* engine = RunningEngine();
    if (backKeyClaims > 0 && backKeyClaimedIn == engine) return true;
    return engine && backKeyFreedIn == engine && backKeyFreedFrame == Clock().FrameCount();
}

const StillAccelerometer& StillAccelerometer::Instance() {
    static const StillAccelerometer still;
    return still;
}

EngineTouch IInput::GetTouch(int index) const {
    // The list is taken once, so the bounds check and the read see the same touches. With two
    // touches, indexes -1 and 2 both throw.
    std::vector<EngineTouch> touches = Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("Index out of bounds.");
    return touches[static_cast<std::size_t>(index)];
}

// Either pointer may be null, which selects the host's input or the still accelerometer. Neither
// is owned here, so a given object must outlive this one.
EngineInput::EngineInput(plat::Input* input, const IAccelerometer* accelerometer)
    : input_(input), accelerometer_(accelerometer) {}

plat::Input& EngineInput::Real() const {
    return input_ ? *input_ : plat::Host::Current().Input();
}
const IAccelerometer& EngineInput::Accelerometer() const {
    return accelerometer_ ? *accelerometer_ : StillAccelerometer::Instance();
}
bool EngineInput::TouchSupported() const {
    return Real().TouchSupported();
}

glm::vec3 EngineInput::MousePosition() const {
    glm::vec2 position = Real().PointerPosition();
    return {position.x, position.y, 0.0f};
}

// The desktop pointer is the primary button; no other button exists.
bool EngineInput::GetMouseButton(int button) const {
    return button == 0 && Real().PointerHeld();
}
bool EngineInput::GetMouseButtonDown(int button) const {
    return button == 0 && Real().PointerPressed();
}
bool EngineInput::GetMouseButtonUp(int button) const {
    return button == 0 && Real().PointerReleased();
}
bool EngineInput::GetKey(plat::Key key) const {
    return Real().KeyHeld(key);
}

glm::vec3 EngineInput::Acceleration() const {
    return Accelerometer().Acceleration();
}

void EngineInput::GetAccelerationEvents(std::optional<std::vector<AccelerationEvent>>& events) const {
    // An empty optional gets a vector; an existing one is cleared and reused, so events of an
    // earlier call don't pile up.
    if (!events) events.emplace();
    events->clear();
    const auto& measured = Accelerometer().Events();
    events->insert(events->end(), measured.begin(), measured.end());
}

// Only the three back button queries heed a claim; GetKey with Escape still reports the key as
// held.
bool EngineInput::BackButton() const {
    return !BackKey::Claimed() && Real().KeyHeld(plat::Key::Escape);
}
bool EngineInput::BackButtonUp() const {
    return !BackKey::Claimed() && Real().KeyReleased(plat::Key::Escape);
}
bool EngineInput::BackButtonDown() const {
    return !BackKey::Claimed() && Real().KeyPressed(plat::Key::Escape);
}

std::optional<plat::RaycastHit> EnginePhysics::Raycast(const plat::Ray& ray) const {
    return plat::physics::Raycast(ray);
}

std::vector<plat::RaycastHit> EnginePhysics::RaycastAll(glm::vec3 origin, glm::vec3 direction) const {
    // Normalizing makes the direction's length irrelevant. It must not be zero, since that has no
    // unit vector; the overload below passes its ray on unchanged.
    return plat::physics::RaycastAll(plat::Ray{origin, glm::normalize(direction)});
}

std::vector<plat::RaycastHit> EnginePhysics::RaycastAll(const plat::Ray& ray, float maxDistance) const {
    plat::RaycastOptions options;
    options.maxDistance = maxDistance;
    return plat::physics::RaycastAll(ray, options);
}

glm::vec3 EnginePhysics::Gravity() const {
    return plat::physics::Gravity();
}
void EnginePhysics::SetGravity(glm::vec3 gravity) {
    plat::physics::SetGravity(gravity);
}

plat::Ref<ITransform> EngineCamera::Transform() {
    // Qualified to reach the platform's transform, as this method hides it; the wrapper is made
    // once and shared by later calls.
    if (!wrapped_) wrapped_ = plat::New<EngineTransform>(&plat::Component::Transform());
    return wrapped_;
}

glm::vec3 EngineCamera::ScreenToWorldPoint(glm::vec3 screen) {
    return plat::Camera::ScreenToWorldPoint(screen);
}
glm::vec3 EngineCamera::WorldToScreenPoint(glm::vec3 world) {
    return plat::Camera::WorldToScreenPoint(world);
}

plat::Ray EngineCamera::ScreenPointToRay(glm::vec3 screen) {
    // The screen point's z is ignored, and the renderer's ray is copied into the ray type that the
    // physics casts take.
    plat::render::Ray ray = plat::Camera::ScreenPointToRay(glm::vec2(screen.x, screen.y));
    return plat::Ray{ray.origin, ray.direction};
}

PLAT_REGISTER(EngineCamera, plat::Camera);

}  // namespace kestrel::engine
