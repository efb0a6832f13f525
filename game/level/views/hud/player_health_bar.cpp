/*
 * Keeps the player's health and shield counts and animates the bars that show them. The counts
 * change at once, while the visible change is packed into a modification: one slot serves the
 * health and damage bars, with a queue behind it, and another serves the shields. LateUpdate
 * starts what stands in the slots, and completion frees the slot again. After a loss the health
 * bar moves first, and the damage bar keeps the old level until UpdateHealth is called. The
 * mediator supplies the start health and the damage, and records what got past the shields.
 */
#include "game/level/views/hud/player_health_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/core/coroutine_starter.h"
#include "framework/util/math_util.h"
#include "framework/util/random.h"
#include "game/data/level_meta.h"
#include "game/level/core/battle_rules.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(HealthBarTween, kestrel::util::Tween, maxParticles, particles, effect);
PLAT_REGISTER(HealthBar, kestrel::engine::EngineComponent, damageEffect, shieldActivationParticles, healNumber,
              damageNumber, animatedTextMaxTime, animatedTextOffsets, potentialDamageTween, healthIncreaseTween,
              actualDamageTween, shieldAppearTween, shieldDisappearTween, shieldDestroyTween, damageMaskRect,
              damageBarRect, healthMaskRect, healthBarRect, shield, shieldAmount, healthAmount, healthEnd, damageEnd);

// One rectangle of the bar, with its optional end cap, moved sideways from the offsets stored at the last Refresh.
class HealthBar::HealthBarBounds {
  public:
    HealthBarBounds(plat::Ref<plat::RectTransform> rect, plat::Ref<plat::RectTransform> end)
        : rect_(std::move(rect)), end_(std::move(end)) {
        // The cap stays hidden until the first Tween shows it.
        if (end_) end_->GameObject().SetActive(false);
        Refresh();
    }
    // x is measured from the stored offsets and not from the last position, so repeated calls do
    // not add up. The end cap moves the opposite way to the rectangle.
    void Tween(float x) {
        if (rect_) {
            rect_->SetOffsetMin(offsetMin_ + glm::vec2(x, 0.0f));
            rect_->SetOffsetMax(offsetMax_ + glm::vec2(x, 0.0f));
        }
        if (end_) {
            if (!end_->GameObject().ActiveInHierarchy()) end_->GameObject().SetActive(true);
            end_->SetOffsetMin(endOffsetMin_ - glm::vec2(x, 0.0f));
            end_->SetOffsetMax(endOffsetMax_ - glm::vec2(x, 0.0f));
        }
    }
    // Makes the present position the new zero. It has to follow the last Tween of a change, or the
    // next change would start from the old place.
    void Refresh() {
        if (rect_) {
            offsetMin_ = rect_->OffsetMin();
            offsetMax_ = rect_->OffsetMax();
        }
        if (end_) {
            endOffsetMin_ = end_->OffsetMin();
            endOffsetMax_ = end_->OffsetMax();
        }
    }

  private:
    plat::Ref<plat::RectTransform> rect_;
    plat::Ref<plat::RectTransform> end_;
    glm::vec2 offsetMin_{0.0f}, offsetMax_{0.0f}, endOffsetMin_{0.0f}, endOffsetMax_{0.0f};
};

// One animated change of a bar. Completion runs once: from the tween's end, from Cancel, or at once when both ends
// are equal, so a heal at full health never holds the queue.
class HealthBar::BarModification {
  public:
    virtual ~BarModification() = default;

    plat::Ref<plat::GameObject> gameObject;
    glm::vec3 numberOrigin{0.0f};
    // Health points for the health and damage bars, but a fill or alpha from 0 to 1 for the
    // shield.
    float to = 0.0f;
    float from = 0.0f;
    int text = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    // Points at a tween held by the bar, so the bar must outlive the modification.
    const HealthBarTween* tween = nullptr;
    plat::Ref<AnimatedTextSignal> numberSignal;
    AnimatedTextTemplate number;
    bool hasNumber = false;
    bool emitParticles = false;
    // LateUpdate looks at the current modification each time it runs; this flag keeps it from
    // being started twice.
    bool started = false;
    bool completed = false;
    float widthPerUnit = 0.0f;
    plat::Tween activeTween;
    std::optional<float> duration;

    virtual bool DoParticlesAtEnd() const { return true; }
    virtual int NumParticles() const { return std::abs(static_cast<int>(to - from)); }
    virtual glm::vec3 ParticlePosition(plat::ParticleSystem& particles) const {
        auto* parent = dynamic_cast<plat::RectTransform*>(particles.GameObject().Transform().Parent());
        auto* own = dynamic_cast<plat::RectTransform*>(&particles.GameObject().Transform());
        glm::vec3 world = particles.GameObject().Transform().Position();
        if (parent && parent->LocalPosition().x < -parent->Size().x)
            return glm::vec3(std::abs(parent->LocalPosition().x + parent->Size().x), world.y, world.z);
        return own ? glm::vec3(own->AnchoredPosition(), own->LocalPosition().z) : world;
    }
    virtual void Start(plat::Object* owner) {
        started = true;
        SendNumber(text);
        // The tween runs over a distance, not over health points: at 4 units of width per point, a
        // change from 10 to 7 runs from 0 to -12.
        RunValueTween(owner, 0.0f, widthPerUnit * static_cast<float>(static_cast<int>(to - from)));
    }
    // For a health or damage change the final offset is applied before completion, because
    // completion stores the offsets then in place as the new baseline.
    void Cancel() {
        if (completed) return;
        activeTween.Cancel(false);
        if (onUpdate) onUpdate(widthPerUnit * static_cast<float>(static_cast<int>(to - from)));
        Complete();
    }
    void Complete() {
        if (completed) return;
        // Set before the callback, so a Cancel or Complete reached from inside it does nothing.
        // The callback may drop the last reference to this object, so no member may be touched
        // after it.
        completed = true;
        if (onComplete) onComplete();
    }

  protected:
    void SendNumber(int value) {
        if (!numberSignal || !hasNumber || number.Empty()) return;
        numberSignal->Dispatch(
            std::make_shared<AnimatedTextSignalPayload>(number, numberOrigin, std::to_string(value)));
    }
    void RunValueTween(plat::Object* owner, float start, float end) {
        if (start == end) {
            // Nothing to animate: complete now rather than stay current for ever.
            if (onUpdate) onUpdate(end);
            Complete();
            return;
        }
        if (!gameObject || !tween) {
            if (onUpdate) onUpdate(end);
            Complete();
            return;
        }
        // Copied so that the update callback does not need the modification. The start and
        // completion callbacks do capture it, so it must stay referenced until the tween has ended
        // or been cancelled.
        auto update = onUpdate;
        activeTween = tween->Value(
            *gameObject, owner,
            [update](float v) {
                if (update) update(v);
            },
            start, end);
        if (duration) activeTween.SetDuration(*duration);
        activeTween.OnStart(owner, [this]() { DoParticles(false); });
        activeTween.OnComplete(owner, [this]() {
            // Particles come first, since Complete may free this object.
            DoParticles(true);
            Complete();
        });
        // The bar itself going away takes the modification with it.
        activeTween.OnOwnerDestroyed(owner, [this]() { completed = true; });
    }
    void DoParticles(bool end) {
        // Called at both the start and the end of the tween; DoParticlesAtEnd picks the one that
        // emits.
        if (end != DoParticlesAtEnd() || !emitParticles || !tween || !tween->particles) return;
        // A change of 30 points with maxParticles at 20 emits 20. maxParticles must not be
        // negative, as std::clamp needs its bounds in order.
        int count = std::clamp(NumParticles(), 0, tween->maxParticles);
        plat::ParticleSystem& source = *tween->particles;
        plat::Transform* parent = source.GameObject().Transform().Parent();
        // Emitting from a clone leaves the source where it is, so one burst cannot move another
        // that is still running.
        plat::Ref<plat::GameObject> clone = source.GameObject().Clone(plat::CloneOptions{.parent = parent});
        if (!clone) return;
        clone->Transform().SetLocalScale(source.GameObject().Transform().LocalScale());
        glm::vec3 at = ParticlePosition(source);
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&clone->Transform())) {
            rect->SetAnchoredPosition(glm::vec2(at));
            glm::vec3 local = rect->LocalPosition();
            rect->SetLocalPosition(glm::vec3(local.x, local.y, at.z));
        } else {
            clone->Transform().SetLocalPosition(at);
        }
        clone->SetActive(true);
        if (auto system = clone->GetComponent<plat::ParticleSystem>()) system->Emit(count);
        // The clone ends with its emission instead of piling up for the rest of the level.
        plat::Tweens().DelayedCall(*clone, 5.0f, owner_(), [object = clone]() {
            if (object) object->Destroy();
        });
    }
    virtual plat::Object* owner_() const { return gameObject.Get(); }
};

// A change of the shield image. The tweened value is a fill or an alpha and not a distance, and
// its particles come at the start of the tween.
class HealthBar::ShieldBarModification : public HealthBar::BarModification {
  public:
    std::function<void(int)> onStart;
    int shieldDelta = 0;
    plat::Ref<plat::Image> shieldImage;

    bool DoParticlesAtEnd() const override { return false; }
    int NumParticles() const override { return std::abs(shieldDelta); }
    glm::vec3 ParticlePosition(plat::ParticleSystem& particles) const override {
        glm::vec3 local = particles.GameObject().Transform().LocalPosition();
        // The burst sits at the end of the filled width: an image 100 wide and filled to 0.5 gives
        // 50.
        float width = shieldImage ? shieldImage->Rect().Size().x * shieldImage->FillAmount() : 0.0f;
        return glm::vec3(width, local.y, local.z);
    }
    void Start(plat::Object* owner) override {
        started = true;
        if (onStart) onStart(shieldDelta);
        if (hasNumber) SendNumber(shieldDelta);
        RunValueTween(owner, from, to);
    }
};

// Defined here, where the nested classes are complete, because destroying an owned HealthBarBounds
// needs its full type.
HealthBar::HealthBar() = default;
HealthBar::~HealthBar() = default;

void HealthBar::Start() {
    EngineComponent::Start();
    // The offsets found now become the zero for the first change. Changes made before this find no
    // bounds, which is why the tween handlers test for them.
    maskBounds_ = std::make_unique<HealthBarBounds>(healthMaskRect, plat::Ref<plat::RectTransform>());
    healthBounds_ = std::make_unique<HealthBarBounds>(healthBarRect, healthEnd);
    damageMaskBounds_ = std::make_unique<HealthBarBounds>(damageMaskRect, plat::Ref<plat::RectTransform>());
    damageBounds_ = std::make_unique<HealthBarBounds>(damageBarRect, damageEnd);
    if (shield) shield->SetFillAmount(0.0f);
    // Keeps a second Start from adding the listener again.
    if (!listening_ && ChangingScene) {
        listening_ = true;
        ChangingScene->AddListener(this, &HealthBar::OnChangingScene);
    }
}

float HealthBar::Now() const {
    return plat::Engine::Current().Time().TimeSinceLevelLoad();
}

void HealthBar::SetMax(int value) {
    max_ = value;
    health_ = value;
    // The damage bar is taken to stand at the same level, so the next UpdateHealth has nothing to
    // catch up with.
    pendingHealth_ = value;
    float width = healthBarRect ? healthBarRect->Rect().width : 0.0f;
    // A bar 200 wide with 50 health gives 4 per point. A maximum of 0 gives 0 instead of a
    // division by zero.
    widthPerUnit_ = value != 0 ? width / static_cast<float>(value) : 0.0f;
    if (healthAmount) healthAmount->SetText(std::to_string(value));
}

// Positive values are damage; zero and negative ones take the heal path. A hit of 5 against 3
// shields has 3 absorbed and 2 taken from health, and returns 2, the part that got through. A heal
// returns 0.
int HealthBar::Modify(int modification, bool emitParticles) {
    int absorbed = std::min(modification, shields_);
    // Worked out before ModifyShields lowers shields_; afterwards the absorbed part would be
    // counted again.
    int rest = modification - shields_;
    // The shield shows a number only when it takes the whole hit. Otherwise the health change
    // shows the full amount, so one number appears for one hit.
    if (absorbed >= 1) ModifyShields(-absorbed, rest < 1, emitParticles);
    if (rest >= 1) {
        if (damageMaskRect) damageMaskRect->GameObject().SetActive(true);
        if (damageEnd) damageEnd->GameObject().SetActive(true);
        ModifyHealth(health_, health_ - rest, modification, emitParticles);
        if (Effect* effect = damageEffect.Get()) effect->Play(GameObjectRef(&GameObject()));
    }
    if (modification <= 0) {
        // The change is limited by the range 0 to max_, but the number shown is the whole heal
        // that was asked for.
        int change = kestrel::util::MathUtil::ClampDelta(health_, -modification, 0, max_);
        ModifyHealth(health_, health_ + change, -modification, false);
    }
    return std::max(rest, 0);
}

void HealthBar::ModifyHealth(int from, int to, int text, bool emitParticles) {
    // With regenerate_ set, a drop below 1 refills the bar. From here on the change counts as a
    // heal, in the choice of tween and number and in the difference sent to listeners.
    if (to < 1 && regenerate_) to = max_;
    // Set ahead of the animation, so a second hit in the same frame starts from the reduced value.
    health_ = to;
    auto modification = std::make_shared<BarModification>();
    modification->gameObject = healthMaskRect ? GameObjectRef(&healthMaskRect->GameObject()) : GameObjectRef();
    modification->from = static_cast<float>(from);
    modification->to = static_cast<float>(to);
    modification->text = text;
    modification->onUpdate = [this](float v) { TweenHealthBar(v); };
    bool heal = from < to;
    modification->onComplete = [this, heal]() {
        // Completing frees the modification that holds this callback, so read its captures first.
        const bool healed = heal;
        HealthBar* bar = this;
        bar->TweenHealthBarDone();
        // A heal pulls the damage bar along at once. This must follow TweenHealthBarDone, which
        // has just emptied the slot, so that the damage change can take it without queueing.
        if (healed) bar->UpdateHealth(true);
    };
    bool damage = to < from;
    modification->tween = damage ? &potentialDamageTween : &healthIncreaseTween;
    modification->number = damage ? damageNumber : healNumber;
    modification->hasNumber = true;
    modification->numberSignal = NumberSignal.Get();
    modification->numberOrigin = GameObject().Transform().Position();
    modification->emitParticles = emitParticles;
    modification->widthPerUnit = widthPerUnit_;
    AddBarModification(std::move(modification));
    if (healthAmount) healthAmount->SetText(std::to_string(health_));
    healthModified_.Dispatch(health_, to - from);
}

// Moves the damage bar from pendingHealth_, the level it shows, to the real health. Losses since
// the last call are merged: 10 to 7 to 5 gives one change of -5. If both are equal nothing is
// queued.
void HealthBar::UpdateHealth(bool instant) {
    if (pendingHealth_ != health_) {
        auto modification = std::make_shared<BarModification>();
        modification->gameObject = healthMaskRect ? GameObjectRef(&healthMaskRect->GameObject()) : GameObjectRef();
        modification->from = static_cast<float>(pendingHealth_);
        modification->to = static_cast<float>(health_);
        modification->text = health_ - pendingHealth_;
        modification->onUpdate = [this](float v) { TweenDamageBar(v); };
        modification->onComplete = [this]() { TweenDamageBarDone(); };
        modification->tween = &actualDamageTween;
        modification->widthPerUnit = widthPerUnit_;
        // A duration of 0 still goes through the normal start and completion, so the bounds are
        // refreshed and the damage parts hidden as usual.
        if (instant) modification->duration = 0.0f;
        // Queued and not put over the current change, so a running health animation can play to
        // its end first.
        Enqueue(std::move(modification));
    }
    pendingHealth_ = health_;
}

void HealthBar::ModifyShields(int delta, bool showNumber, bool emitParticles) {
    if (!shield) return;
    // The tween works on fractions of the largest shield: taking 2 from 4 of 8 runs from 0.5 to
    // 0.25. Without a maximum both ends are 0.
    float from = maxShields_ != 0 ? static_cast<float>(shields_) / static_cast<float>(maxShields_) : 0.0f;
    float to = maxShields_ != 0 ? static_cast<float>(shields_ + delta) / static_cast<float>(maxShields_) : 0.0f;
    auto modification = std::make_shared<ShieldBarModification>();
    modification->gameObject = GameObjectRef(&shield->GameObject());
    modification->shieldImage = shield;
    modification->numberOrigin = shield->GameObject().Transform().Position();
    modification->number = damageNumber;
    modification->hasNumber = showNumber;
    modification->numberSignal = NumberSignal.Get();
    modification->shieldDelta = std::abs(delta);
    modification->onUpdate = [this](float v) { TweenShield(v); };
    modification->onComplete = [this]() { TweenShieldsDone(); };
    modification->from = from;
    modification->to = to;
    modification->tween = &shieldDestroyTween;
    modification->emitParticles = emitParticles;
    // Installed before shields_ is lowered. This completes the running shield change, and if that
    // completion already saw 0 shields it would hide the shield and reset it before the last hit
    // is shown.
    AddShieldModification(std::move(modification));
    shields_ += delta;
    if (shieldAmount) shieldAmount->SetText(shields_ == 0 ? std::string() : std::to_string(shields_));
}

// Three cases. With no shield yet the points are set afresh. A full shield grows without
// animation, as its fill is still full: 5 of 5 plus 3 becomes 8 of 8. A worn shield is set to the
// sum and appears anew.
void HealthBar::AddShields(int shields, bool showParticles, std::shared_ptr<HealthBarDecorator> magicObject) {
    if (showParticles && shieldActivationParticles) shieldActivationParticles->Emit(1);
    if (maxShields_ < 1) {
        SetShieldPoints(shields);
    } else if (maxShields_ == shields_) {
        shields_ += shields;
        maxShields_ += shields;
        if (shieldAmount) shieldAmount->SetText(std::to_string(shields_));
    } else {
        SetShieldPoints(shields_ + shields);
    }
    if (magicObject) {
        if (AudioPlayer) magicObject->Start(GameObject().Transform(), *AudioPlayer);
        magicShieldObjects_.push_back(std::move(magicObject));
    }
}

void HealthBar::SetShieldPoints(int value) {
    auto modification = std::make_shared<ShieldBarModification>();
    modification->gameObject = shield ? GameObjectRef(&shield->GameObject()) : GameObjectRef();
    modification->shieldImage = shield;
    modification->shieldDelta = value;
    // Runs when LateUpdate starts the modification and not here, so the shield object is switched
    // on only then.
    modification->onStart = [this](int v) {
        if (!shield) return;
        shield->GameObject().SetActive(true);
        if (shieldAmount) shieldAmount->SetText(std::to_string(v));
        shield->SetFillAmount(1.0f);
    };
    modification->onUpdate = [this](float v) { TweenShield(v); };
    modification->onComplete = [this]() { TweenShieldsDone(); };
    modification->from = 0.0f;
    modification->to = 1.0f;
    modification->tween = &shieldAppearTween;
    // The running shield modification completes first: its completion may reset the shields, and the new points
    // must be set after that, or the next AddShields would replace them instead of adding.
    AddShieldModification(std::move(modification));
    // The maximum never shrinks here: 2 of 5 plus 1 gives 3 of 5, so a later hit is measured
    // against 5.
    maxShields_ = std::max(maxShields_, value);
    shields_ = value;
    if (shield) shield->SetFillAmount(0.0f);
    // An earlier fade or ClearShields may have left the image and its number transparent.
    SetShieldAlpha(1.0f);
}

// Fades out a shield that still has points and stops its decorators. TweenShieldsDone calls this
// again when the fade ends; by then shields_ is 0, so no second fade is made and the two do not
// call each other for ever.
void HealthBar::ResetShields(bool damaged) {
    if (shields_ > 0) {
        auto modification = std::make_shared<ShieldBarModification>();
        modification->gameObject = shield ? GameObjectRef(&shield->GameObject()) : GameObjectRef();
        modification->shieldImage = shield;
        modification->shieldDelta = shields_;
        modification->onUpdate = [this](float v) { FadeShield(v); };
        modification->onComplete = [this]() { TweenShieldsDone(); };
        modification->from = 1.0f;
        modification->to = 0.0f;
        modification->tween = &shieldDisappearTween;
        // Added while shields_ is still above 0, so that completing the running change does not
        // trigger a reset of its own.
        AddShieldModification(std::move(modification));
    }
    shields_ = 0;
    maxShields_ = 0;
    std::vector<std::shared_ptr<HealthBarDecorator>> decorators;
    // The list is emptied before the first Stop, so a reset that follows finds no decorators and
    // none is stopped twice.
    decorators.swap(magicShieldObjects_);
    for (const auto& decorator : decorators)
        if (AudioPlayer) decorator->Stop(damaged, *AudioPlayer);
}

// Drops the points without a fade; SetShieldPoints makes the image visible again when new shields
// arrive.
void HealthBar::ClearShields() {
    maxShields_ = 0;
    shields_ = 0;
    SetShieldAlpha(0.0f);
}

// The modification in place is completed before the new one is installed; its completion may itself install
// another (a reset), which is completed too, so that exactly the new one is current afterwards.
void HealthBar::AddBarModification(std::shared_ptr<BarModification> modification) {
    while (barModification_) {
        std::shared_ptr<BarModification> running = barModification_;
        running->Cancel();
        // A modification already marked completed returns from Cancel without clearing the slot.
        // Without this line the loop would never end.
        if (barModification_ == running) barModification_.reset();
    }
    barModification_ = std::move(modification);
    TweakModificationPos(*barModification_);
}

void HealthBar::AddShieldModification(std::shared_ptr<BarModification> modification) {
    while (shieldModification_) {
        std::shared_ptr<BarModification> running = shieldModification_;
        running->Cancel();
        // Needed for the same reason as in AddBarModification.
        if (shieldModification_ == running) shieldModification_.reset();
    }
    shieldModification_ = std::move(modification);
    TweakModificationPos(*shieldModification_);
}

// Takes the free slot directly or waits behind the current change; either way LateUpdate does the
// starting.
void HealthBar::Enqueue(std::shared_ptr<BarModification> modification) {
    if (barModification_)
        queue_.push_back(std::move(modification));
    else
        barModification_ = std::move(modification);
}

void HealthBar::TweakModificationPos(BarModification& modification) {
    float now = Now();
    // Numbers that follow one another quickly are spread sideways, further each time: with offsets
    // of 10 the second moves 10 to a random side and the third 20. A long enough pause starts
    // again at 0. Health and shield changes share this count.
    if (animatedTextMaxTime > now - lastModTime_) {
        originOffset_ += animatedTextOffsets;
        float side = kestrel::util::GlobalRandom().Value() < 0.5f ? -1.0f : 1.0f;
        modification.numberOrigin.x += side * originOffset_;
    } else {
        originOffset_ = 0.0f;
    }
    lastModTime_ = now;
}

void HealthBar::LateUpdate() {
    // One queued change is taken per call. If it completes at once on starting, the next one waits
    // for the next LateUpdate.
    if (!barModification_ && !queue_.empty()) {
        barModification_ = queue_.front();
        queue_.pop_front();
    }
    StartModification(barModification_);
    StartModification(shieldModification_);
}

void HealthBar::StartModification(const std::shared_ptr<BarModification>& current) {
    if (!current || current->started) return;
    // Held here: starting may complete it, which clears the bar's pointer.
    std::shared_ptr<BarModification> modification = current;
    if (modification->tween)
        if (Effect* effect = modification->tween->effect.Get()) effect->Play(GameObjectRef(&GameObject()));
    modification->Start(this);
}

void HealthBar::OnChangingScene() {
    std::deque<std::shared_ptr<BarModification>> queued;
    // Taking the list out first keeps the walk over it valid whatever the completions do to
    // queue_.
    queued.swap(queue_);
    for (const auto& modification : queued) modification->Cancel();
}

// True from the moment a change is added, even before LateUpdate has started it.
bool HealthBar::Block() const {
    return barModification_ || shieldModification_ || !queue_.empty();
}

void HealthBar::TweenHealthBar(float value) {
    if (maskBounds_) maskBounds_->Tween(value);
    // The bar moves against its mask. HealthBarBounds turns the sign round again for the end cap,
    // so the cap travels with the mask: for -12 the mask and cap go to -12 and the bar to +12.
    if (healthBounds_) healthBounds_->Tween(-value);
}

void HealthBar::TweenHealthBarDone() {
    // The slot is freed first, then the reached offsets become the baseline for the next change.
    barModification_.reset();
    if (maskBounds_) maskBounds_->Refresh();
    if (healthBounds_) healthBounds_->Refresh();
}

void HealthBar::TweenDamageBar(float value) {
    if (damageMaskBounds_) damageMaskBounds_->Tween(value);
    if (damageBounds_) damageBounds_->Tween(-value);
}

void HealthBar::TweenDamageBarDone() {
    barModification_.reset();
    if (damageMaskBounds_) damageMaskBounds_->Refresh();
    if (damageBounds_) damageBounds_->Refresh();
    // The damage bar now agrees with the health bar, so its mask and cap are hidden until Modify
    // shows them for the next loss.
    if (damageMaskRect) damageMaskRect->GameObject().SetActive(false);
    if (damageEnd) damageEnd->GameObject().SetActive(false);
}

void HealthBar::TweenShield(float value) {
    if (shield) shield->SetFillAmount(value);
}

void HealthBar::FadeShield(float value) {
    SetShieldAlpha(value);
}

void HealthBar::SetShieldAlpha(float alpha) {
    if (shield) {
        glm::vec4 colour = shield->Colour();
        shield->SetColour(glm::vec4(glm::vec3(colour), alpha));
    }
    if (shieldAmount) {
        glm::vec4 colour = shieldAmount->Colour();
        shieldAmount->SetColour(glm::vec4(glm::vec3(colour), alpha));
    }
}

void HealthBar::TweenShieldsDone() {
    shieldModification_.reset();
    // Runs after each shield change but acts only when no points are left: the number is cleared,
    // the object switched off, and ResetShields clears the maximum and stops the decorators.
    if (shields_ < 1) {
        if (shieldAmount) shieldAmount->SetText(std::string());
        if (shield) shield->GameObject().SetActive(false);
        ResetShields(true);
    }
}

// Returns an empty reference when there is no child named Target.
plat::Ref<plat::GameObject> HealthBar::Target() {
    plat::Transform* found = GameObject().Transform().Find("Target");
    return found ? plat::Ref<plat::GameObject>(&found->GameObject()) : plat::Ref<plat::GameObject>();
}

// Reuses the source's EffectTarget if it has one and resets it, so nothing from an earlier aim
// remains. The target is set even without Targeting; the conversion between cameras also needs a
// dice plane.
void HealthBar::TargetFrom(plat::GameObject& source, const plat::Ref<plat::GameObject>& target, bool fromDice) {
    plat::Ref<EffectTarget> effectTarget = source.GetComponent<EffectTarget>();
    if (!effectTarget) effectTarget = source.AddComponent<EffectTarget>();
    effectTarget->Reset();
    effectTarget->SetTargets(target);
    if (!Targeting) return;
    plat::Ref<kestrel::engine::ICamera> to = fromDice ? plat::Ref<kestrel::engine::ICamera>(Targeting->DiceCamera())
                                                      : plat::Ref<kestrel::engine::ICamera>(Targeting->GridCamera());
    if (const auto& plane = Targeting->Planes().DicePlane())
        effectTarget->TargetWithCameras(Targeting->HudCamera(), to, *plane, false);
}

void HealthBar::TargetFromDice(kestrel::engine::IComponent& targeter) {
    TargetFrom(targeter.GameObject(), Target(), true);
}

void HealthBar::TargetShieldFromDice(kestrel::engine::IComponent& targeter) {
    // Aims at the shield image itself, or at an empty reference if the bar has none.
    TargetFrom(targeter.GameObject(), shield ? GameObjectRef(&shield->GameObject()) : GameObjectRef(), true);
}

void HealthBar::TargetFromGrid(plat::GameObject& gameObject) {
    TargetFrom(gameObject, Target(), false);
}

plat::Ref<IParticleAttractor> HealthBar::ParticleAttractor() {
    // The qualified name is needed because inside this class the plain name means this method.
    return GameObject().GetComponent<Harrowdel::ParticleAttractor>();
}

void HealthBar::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    // Whatever the caller had in the list is dropped.
    result.clear();
    result.emplace_back(&GameObject());
}

void HealthBarMediator::OnRegister() {
    HighlightableMediator<HealthBar>::OnRegister();
    // The base registration runs first, and the handlers below rely on the view it provides.
    LevelReady->AddListener(this, &HealthBarMediator::OnLevelReady);
    Damaged->AddListener(this, &HealthBarMediator::OnDamaged);
}

void HealthBarMediator::OnLevelReady(plat::Ref<IEpisode>, plat::Ref<LevelMeta>, std::shared_ptr<Player>) {
    // Health carries over between the stages of a level made of several. A bar that no stage has filled yet takes
    // the start health, also for a later stage loaded on its own, as a retry of a lost boss stage loads it.
    if (View()->Max() == 0)
        View()->SetMax(BattleRules->StartHealth());
    else
        View()->ClearShields();
}

void HealthBarMediator::OnDamaged(DamagePlayerPayload payload) {
    // Only damage that passed the shields is added to the turn's total: a hit of 5 against 3
    // shields adds 2, and a heal adds 0.
    int lost = View()->Modify(payload.Damage(), payload.EmitParticles());
    GameRecorder->SetTurnDamage(GameRecorder->TurnDamage() + lost);
}

}  // namespace Harrowdel
