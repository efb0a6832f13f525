/*
 * Turns a list of combo items into a timed schedule, plays each entry through a child player, and
 * reads, writes and copies the items. ComboEffectPlayable works out start and end times for one
 * speed and keeps them; PlayCombo pairs each scheduled entry with a promise and passes them to
 * PlayRoutine, which waits out the gaps and calls StartEntry. The caller gets one promise combined
 * from all of these, so an entry that is skipped or fails to start must still resolve its own. The
 * codec stores an item's inline settings under a key chosen by its effect kind, apart from the
 * ordinary fields.
 */
#include "game/effects/combo_effect.h"

#include <algorithm>
#include <array>

#include "framework/core/promise_all.h"
#include "platform/core/log.h"

namespace Harrowdel {

namespace {

// The registered inline type of each kind, by EffectType value.
constexpr std::array<const char*, 28> kInlineTypes = {
    "",
    "CameraShakeEffectInline",
    "CameraTintEffectInline",
    "ColorEffectInline",
    "ActivateEffectInline",
    "DestroyEffectInline",
    "DetachEffectInline",
    "EventEffectInline",
    "LightEffectInline",
    "PositionEffectInline",
    "ParticleEffectInline",
    "RotateEffectInline",
    "ScaleEffectInline",
    "ShadowHideEffectInline",
    "ShakeEffectInline",
    "SortingLayerEffectInline",
    "ToTargetEffectInline",
    "TowardsEffectInline",
    "ExplosionForceEffectInline",
    "ToTargetParticleEffectInline",
    "SoundEffectInline",
    "",
    "TimeEffectInline",
    "ToTargetArcEffectInline",
    "SiblingIndexEffectInline",
    "EngineEventEffectInline",
    "ToTargetLineEffectInline",
    "ExplosionTweenEffectInline",
};

}  // namespace

// The enum value is the table position, so 1 gives CameraShakeEffectInline. As an unsigned index a
// negative value becomes huge, so the one comparison covers both ends of the range.
std::string ComboItem::InlineTypeName(EffectType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kInlineTypes.size() ? kInlineTypes[index] : "";
}

plat::Ref<IEffect> ComboItem::Effect() const {
    // A kind other than None hides the asset completely, even when inlineEffect is null.
    if (inlineEffectType != EffectType::None) return inlineEffect;
    Harrowdel::Effect* asset = effect.Get();
    return asset ? asset->Self() : plat::Ref<IEffect>();
}

float ComboItem::GetDuration(float comboSpeed) const {
    plat::Ref<IEffect> played = Effect();
    if (!played) {
        plat::Log(plat::LogLevel::Warning, "Effect missing {}", effectName);
        return 0.0f;
    }
    // A transient item counts as taking no time, so nothing in the schedule waits for it.
    if (transient) return 0.0f;
    // The two speeds multiply: item speed 2 in a combo at speed 1.5 plays at 3, and a 3-second
    // camera shake then counts as 1 second.
    return played->GetDuration(speed * comboSpeed);
}

// Builds the schedule once and hands out the same vector until the speed changes. The entries
// point at the items in the list, so that list must not be altered while a schedule is in use.
// Start times never go down from one entry to the next, and PlayRoutine relies on that order.
const std::vector<ComboItemEffect>& ComboEffectPlayable::CreateComboEffects(float speed) {
    if (!comboItems_.empty() && speed_ != speed) Release();
    if (!comboItems_.empty()) return comboItems_;
    speed_ = speed;
    const ComboItemEffect* last = nullptr;
    for (const ComboItem& item : *effects_) {
        if (item.Disabled()) continue;
        float itemDelay = std::max(item.Delay(), 0.0f);
        float start = 0.0f;
        if (!last) {
            start = itemDelay;
        } else if (item.StartWithPrevious() || last->Item()->Transient()) {
            // The delay counts from the start of the previous entry. It is clamped at zero here,
            // so an item cannot start before the one it accompanies.
            start = last->StartTime() + itemDelay;
        } else {
            // A negative delay overlaps the previous entry but cannot reach back past its start.
            // After an entry running from 2 to 5, a delay of -1 starts at 4, while -4 gives max(2,
            // 1) = 2.
            start = std::max(last->StartTime(), last->EndTime() + item.Delay());
        }
        float duration = item.GetDuration(speed);
        // Repeats run back to back: start 1, duration 0.5 and three repeats give entries at 1, 1.5
        // and 2, the last ending at 2.5.
        for (int i = 0; i < item.Repeat(); ++i) {
            ComboItemEffect entry;
            entry.Populate(&item, start, start + duration);
            comboItems_.push_back(entry);
            start += duration;
        }
        // Points at the last repeat, so the next item is timed from it. Adding entries may move
        // the vector's storage, which is why the pointer is read only before the next item's
        // entries are added and is then set afresh.
        last = &comboItems_.back();
    }
    return comboItems_;
}

float ComboEffectPlayable::GetDuration(float speed) {
    float end = 0.0f;
    // The last entry need not end last: with one entry from 0 to 5 and another from 1 to 2, the
    // combo lasts 5.
    for (const auto& entry : CreateComboEffects(speed)) end = std::max(end, entry.EndTime());
    return end;
}

// Appends pointers into the given list; they hold only as long as that vector is not changed.
// Items without an effect are passed over.
void FindComboItems(const std::vector<ComboItem>& items, std::vector<const ComboItem*>& result,
                    const std::function<bool(IEffect&)>& test) {
    for (const ComboItem& item : items) {
        plat::Ref<IEffect> effect = item.Effect();
        if (effect && test(*effect)) result.push_back(&item);
    }
}

void FilterComboItems(const std::vector<ComboItem>& items, std::vector<plat::Ref<IEffect>>& result,
                      const EffectFilter& filter) {
    EffectFilter nested = filter.WithoutPredicate();
    for (const ComboItem& item : items) {
        plat::Ref<IEffect> effect = item.Effect();
        if (!effect) continue;
        // Each nested search fills its own list, so it cannot disturb results gathered before it.
        // Appending keeps the order of the items.
        std::vector<plat::Ref<IEffect>> found;
        effect->DoFilter(found, nested);
        result.insert(result.end(), found.begin(), found.end());
    }
}

// The combo itself is tested first, then its items in order. A nested combo does the same through
// its own DoFilter.
void ComboEffect::DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) {
    FilterSelf(result, filter);
    FilterComboItems(effects, result, filter);
}

ComboEffectPlayable& ComboEffect::Playable() {
    // Made at first use and then kept, so the schedule carries over from one play to the next. It
    // reads this effect's own item list through a pointer.
    if (!playable_) playable_ = std::make_unique<ComboEffectPlayable>(&effects);
    return *playable_;
}

void ComboEffect::FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) {
    result.clear();
    FindComboItems(effects, result, test);
}

template <class C>
plat::Ref<plat::Promise<>> ComboEffect::Player<C>::PlayCombo(float speed, const plat::Ref<IEffector>&,
                                                             ComboEffectPlayable& playable,
                                                             const GameObjects& objects) {
    std::vector<Entry> entries;
    std::vector<plat::Ref<plat::Promise<>>> promises;
    for (const auto& timed : playable.CreateComboEffects(speed)) {
        Entry entry{*timed.Item(), timed.StartTime(), plat::MakePromise<>()};
        promises.push_back(entry.promise);
        entries.push_back(std::move(entry));
    }
    // Combined before the routine starts, so an entry that resolves at once is already counted.
    plat::Ref<plat::Promise<>> all(kestrel::promise::All<>::Of(promises));
    bool ignoreTimescale = this->Effect() && this->Effect()->IgnoreTimescale();
    plat::RoutineHandle routine =
        coroutineStarter->Start(PlayRoutine(std::move(entries), speed, objects, this->PlaySerial(), ignoreTimescale));
    if (routine) {
        comboRoutines.push_back(routine);
    } else {
        // No routine can run (the starter is gone): nothing will play, so nothing may stay pending.
        for (auto& promise : promises) promise->Resolve();
    }
    return all;
}

template <class C>
plat::Routine ComboEffect::Player<C>::PlayRoutine(std::vector<Entry> entries, float speed, GameObjects objects,
                                                  std::uint64_t serial, bool ignoreTimescale) {
    // The routine may be suspended for a long time, so it holds a reference to its player.
    plat::Ref<Player> self(this);
    if (this->delay > 0.0f) co_await plat::WaitSeconds(this->delay);
    float elapsed = 0.0f;
    for (Entry& entry : entries) {
        // Start times count from the beginning, while waits are the gaps between them: starts of
        // 0, 0.5, 0.5 and 2 wait 0, 0.5, 0 and 1.5 seconds. Entries with the same start begin
        // without a wait in between.
        float wait = entry.start - elapsed;
        if (wait > 0.0f) {
            if (ignoreTimescale) {
                co_await plat::WaitRealSeconds(wait);
            } else {
                co_await plat::WaitSeconds(wait);
            }
            elapsed += wait;
        }
        // During the wait the player may have been cancelled or begun another play, which shows in
        // a different serial. Entries of the old play must not start then.
        if (serial != this->PlaySerial() || this->cancel) co_return;
        StartEntry(entry, speed, objects);
        // Starting an entry runs other code, which may itself cancel this combo.
        if (this->cancel) co_return;
    }
}

template <class C>
void ComboEffect::Player<C>::StartEntry(Entry& entry, float speed, const GameObjects& objects) {
    const ComboItem& item = entry.item;
    GameObjectRef target = item.Target();
    // An inactive target skips the entry but counts it as finished, so the combo can still
    // complete.
    if (target && item.TargetMustBeActive() && !target->ActiveInHierarchy()) {
        entry.promise->Resolve();
        return;
    }
    plat::Ref<IEffect> effect = item.Effect();
    if (!effect) {
        entry.promise->Resolve();
        return;
    }
    plat::Ref<ISingleEffectPlayer> player;
    try {
        player = playerProvider->Executor(effect);
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Error, "[ComboEffect] No player for {}: {}", item.EffectName(), e.what());
        entry.promise->Resolve();
        return;
    }
    plat::Ref<Effector> effector = plat::New<Effector>(player);
    plat::Ref<plat::Promise<>> promise = entry.promise;
    // A transient entry is finished as soon as it begins, so the combo does not wait for it. Its
    // player is still listed until it completes, so that DoStop can reach it. Other players become
    // children of this one and resolve the entry when they complete.
    if (item.Transient() || player->Transient()) {
        promise->Resolve();
        transientChildren.push_back(player);
        effector->OnComplete(this, [this, player] { std::erase(transientChildren, player); });
    } else {
        player->SetParent(plat::Ref<ISingleEffectPlayer>(this));
        children.push_back(player);
        effector->OnComplete(this, [promise] { promise->Resolve(); });
    }
    // A target set on the item replaces the objects the whole combo was played on.
    GameObjects on = target ? GameObjects{target} : objects;
    try {
        player->Play(item.Speed() * speed, plat::Ref<IEffector>(effector), on);
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Error, "[ComboEffect] {} failed to play: {}", item.EffectName(), e.what());
        promise->Resolve();
    }
}

template <class C>
void ComboEffect::Player<C>::StopRoutines() {
    for (auto& routine : comboRoutines) coroutineStarter->Stop(routine);
}

template <class C>
void ComboEffect::Player<C>::DoStop() {
    // Stopped first, so that no further entry starts while the children are being stopped.
    StopRoutines();
    // Copies: stopping a child may change the lists.
    auto nested = children;
    for (auto& child : nested) child->Stop();
    auto transients = transientChildren;
    for (auto& child : transients) child->Stop();
}

// Drops the children without stopping them; the handles are stopped before they are forgotten.
// Transient players stay listed, since they may outlast the combo and take themselves off when
// they complete.
template <class C>
void ComboEffect::Player<C>::Reset(bool nullPromise) {
    SingleEffectPlayer<C>::Reset(nullPromise);
    children.clear();
    StopRoutines();
    comboRoutines.clear();
}

template <class C>
void ComboEffect::Player<C>::Release() {
    // A player with a parent ignores a direct call. The parent detaches each child first and then
    // releases it, as the loop below does. The released flag is set before that loop, so a call
    // coming back from a child returns here.
    if (this->Parent() || this->released) return;
    plat::Ref<Player> self(this);
    this->released = true;
    auto nested = std::move(children);
    children.clear();
    for (auto& child : nested) {
        child->SetParent(nullptr);
        child->Release();
    }
    this->FinishRelease();
}

template class ComboEffect::Player<IComboEffect>;

}  // namespace Harrowdel

namespace Harrowdel {
// inlineEffect is absent from this list because its type depends on inlineEffectType; the codec
// below handles it by hand.
PLAT_RECORD(ComboItem, effectName, target, targetMustBeActive, effect, disabled, speed, startWithPrevious, delay,
            repeat, transient, inlineEffectType);
PLAT_REGISTER(ComboEffect, Effect, effects, ignoreTimescale);
}  // namespace Harrowdel

namespace plat {

void Codec<Harrowdel::ComboItem>::Read(const Doc& doc, Harrowdel::ComboItem& item, ReadContext& context) {
    using Harrowdel::EffectType;
    using Harrowdel::EffectTypeExtensions;
    if (!doc.IsMap()) throw DocError(doc.Place(), "expected a combo item as a map of fields");
    Doc fields = doc;
    // The inline settings are taken out of a copy, so the general field reader does not meet them;
    // this covers settings left over from another kind too. The loop ends at ExplosionTween, so a
    // kind added after it needs this bound and the kInlineTypes table extended.
    for (int kind = 1; kind <= static_cast<int>(EffectType::ExplosionTween); ++kind)
        fields.Remove(EffectTypeExtensions::GetComboInlineName(static_cast<EffectType>(kind)));
    ReadFields(RequireType(typeid(Harrowdel::ComboItem)), fields, &item, context);
    // The item may hold an effect from an earlier read, which must not survive when the new data
    // has none.
    item.inlineEffect.Reset();
    if (item.inlineEffectType == EffectType::None) return;
    const Doc* settings = doc.Find(EffectTypeExtensions::GetComboInlineName(item.inlineEffectType));
    // This kind refers to an object that exists elsewhere, so a reference is read instead of
    // creating a settings object. Without an entry the effect stays null.
    if (item.inlineEffectType == EffectType::Component) {
        if (!settings) return;
        Codec<Ref<Harrowdel::IEffect>>::Read(*settings, item.inlineEffect, context);
        return;
    }
    std::string typeName = Harrowdel::ComboItem::InlineTypeName(item.inlineEffectType);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->CanCreate())
        throw DocError(doc.Place(), fmt::format("the effect kind {} has no inline settings type \"{}\"",
                                                Harrowdel::EffectTypeName(item.inlineEffectType), typeName));
    Ref<Object> made = type->Create();
    // An absent entry is accepted and leaves the new object with its default values.
    if (settings) {
        if (!settings->IsMap()) throw DocError(settings->Place(), "expected the inline settings as a map of fields");
        ReadFields(*type, *settings, static_cast<Object*>(made.Get()), context);
    }
    item.inlineEffect = Cast<Harrowdel::IEffect>(made);
}

void Codec<Harrowdel::ComboItem>::Write(Doc& doc, const Harrowdel::ComboItem& item, WriteContext& context) {
    WriteFields(RequireType(typeid(Harrowdel::ComboItem)), doc, &item, context);
    if (!item.inlineEffect.IsReadable()) return;
    Doc settings;
    if (item.inlineEffectType == Harrowdel::EffectType::Component) {
        // Without a writer for objects in the context, the reference is written as an empty
        // document.
        settings = context.writeObject ? context.writeObject(Cast<Object>(item.inlineEffect)) : Doc();
    } else if (const TypeInfo* type = TypeRegistry::Of(*AsObject(item.inlineEffect.Get()))) {
        WriteFields(*type, settings, static_cast<const Object*>(AsObject(item.inlineEffect.Get())), context);
    }
    doc.Set(Harrowdel::EffectTypeExtensions::GetComboInlineName(item.inlineEffectType), std::move(settings));
}

void Codec<Harrowdel::ComboItem>::Copy(Harrowdel::ComboItem& to, const Harrowdel::ComboItem& from,
                                       CloneContext& context) {
    // The plain assignment comes first because it overwrites everything, including fields that
    // CopyFields then adapts to the clone.
    to = from;
    CopyFields(RequireType(typeid(Harrowdel::ComboItem)), &to, &from, context);
    // A referenced component inside the cloned tree becomes its copy; inline settings are shared.
    if (from.inlineEffectType == Harrowdel::EffectType::Component && !from.inlineEffect.IsEmpty())
        to.inlineEffect = Cast<Harrowdel::IEffect>(context.Map(Cast<Object>(from.inlineEffect)));
}

}  // namespace plat
