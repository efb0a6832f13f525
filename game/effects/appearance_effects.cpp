/*
 * Plays three kinds of visual effect on a set of objects. The colour player walks a table of
 * component kinds, captures a component's colour and setter in a changer, and tweens it to the
 * target and optionally back; overlapping flashes that return share one recorded base colour per
 * component. The light player hangs a temporary light on each object and tweens its intensity and
 * range. The particle player runs a coroutine that borrows systems from pools shared by all its
 * players and gives them back. Colour and light callbacks compare play serials, so one left from
 * an earlier play does not disturb the current state.
 */
#include "game/effects/appearance_effects.h"

#include <algorithm>

#include "framework/core/sorting_setters.h"
#include "framework/util/object_ext.h"
#include "framework/util/original_transform.h"
#include "game/effects/effect_tweening.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(ColorEffectInline, EffectInline, affectChildren, duration, color, alphaOnly, easing, returnTrip,
              returnDuration, returnDelay, easeBack, ignoreTimescale, canvas, canvasGroup);
PLAT_REGISTER(ColorEffect, Effect, colorEffect);
PLAT_REGISTER(LightEffectInline, EffectInline, lightType, duration, rangeFrom, intensityFrom, color, rangeTo,
              intensityTo, easeTo, returnTrip, returnDuration, easeBack);
PLAT_REGISTER(LightEffect, Effect, lightEffect);
PLAT_REGISTER(ParticleEffectInline, EffectInline, duration, onTop, matchLayer, offset, prefab, particles,
              useParentColor, useCache, createInSceneRoot, ignoreZeroTimescale);
PLAT_REGISTER(ParticleEffect, Effect, particleEffect);
PLAT_REGISTER(ColorEffectInline::Player, plat::Object);
PLAT_REGISTER(LightEffectInline::Player, plat::Object);
PLAT_REGISTER(ParticleEffectInline::Player, plat::Object);

glm::vec4 ColorEffectInline::TargetColor(glm::vec4 original) const {
    // With alphaOnly, an original of (0.2, 0.4, 0.6, 1) and a set alpha of 0 give (0.2, 0.4, 0.6,
    // 0).
    if (alphaOnly) return {original.x, original.y, original.z, color.a};
    return {color.r, color.g, color.b, color.a};
}

namespace {

using Changer = ColorEffectInline::Player::ColorChanger;
// The shader property every coloured material shares.
const std::string kColorProperty = "_Color";
using Kind = ColorEffectInline::Player::ColorKind;

// Builds the table entry for component type C. The colorer has to fill in the changer's original
// colour, owner and callback; if it returns early the changer stays empty and paints nothing.
// Without a filter the kind is enabled for any settings.
template <class C>
Kind MakeKind(Changer::Colorer colorer, Changer::Filter filter = nullptr) {
    return Kind{
        typeid(C),
        [](const plat::GameObject& go) { return static_cast<bool>(go.GetComponent<C>()); },
        [](const plat::GameObject& go) {
            std::vector<GameObjectRef> holders;
            for (auto& component : go.GetComponentsInChildren<C>(false)) holders.emplace_back(&component->GameObject());
            return holders;
        },
        [colorer, filter](plat::GameObject&) { return std::make_shared<Changer>(colorer, filter); },
    };
}

// A UI graphic's own colour; a text with an outline keeps the outline's colour and follows with its alpha.
template <class G>
void GraphicColorer(Changer& changer, plat::GameObject& go) {
    plat::Ref<G> graphic = go.GetComponent<G>();
    if (!graphic) return;
    changer.originalColor = graphic->Colour();
    changer.owner = plat::Ref<plat::Object>(graphic.Get());
    changer.callback = [graphic](glm::vec4 colour) {
        if (!graphic) return;
        graphic->SetColour(colour);
        // Decided at compile time, so the other graphic types need no Style or SetOutline of their
        // own.
        if constexpr (std::is_same_v<G, plat::Text>) {
            const plat::TextStyle& style = graphic->Style();
            if (style.outlineWidth > 0.0f) {
                glm::vec4 outline = style.outlineColour;
                // The outline takes the text's alpha outright: a black outline on a text fading
                // through alpha 0.3 becomes (0, 0, 0, 0.3).
                graphic->SetOutline(style.outlineWidth, {outline.x, outline.y, outline.z, colour.w});
            }
        }
    };
}

// The colour a component had before the first of the flashes now running on it. A flash that starts while another
// one has tinted the component takes this as its base, so it returns to the true colour and not to the tint.
struct TrueColor {
    plat::Ref<plat::Object> owner;
    glm::vec4 color{0.0f};
    // Claims not yet released; the entry is dropped when this reaches zero, so the next flash
    // records the colour afresh.
    int users = 0;
};

std::vector<TrueColor>& TrueColors() {
    // One list for all colour players, which is what lets flashes from different effects find each
    // other's record.
    static std::vector<TrueColor> colors;
    return colors;
}

// The true colour for a new flash on the owner: the recorded one while others run, else `current`, now recorded.
glm::vec4 ClaimTrueColor(const plat::Ref<plat::Object>& owner, glm::vec4 current) {
    std::vector<TrueColor>& colors = TrueColors();
    std::erase_if(colors, [](const TrueColor& entry) { return !entry.owner.IsReadable(); });
    for (TrueColor& entry : colors)
        if (entry.owner.Get() == owner.Get()) {
            // Example: a white sprite flashes red, so white is recorded with one user. A second
            // flash starts while the sprite is pink; it gets white instead of pink and the users
            // become two. The two releases bring the count to one and then to zero.
            ++entry.users;
            return entry.color;
        }
    colors.push_back({owner, current, 1});
    return current;
}

void ReleaseTrueColor(const plat::Ref<plat::Object>& owner) {
    std::vector<TrueColor>& colors = TrueColors();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        if (it->owner.Get() != owner.Get()) continue;
        // Erasing invalidates the iterator, so the loop must be left right afterwards. An owner
        // without an entry is simply ignored.
        if (--it->users <= 0) colors.erase(it);
        return;
    }
}

}  // namespace

const std::vector<Kind>& ColorEffectInline::Player::ColorCallbacks() {
    // UI graphics draw through their canvas directly, with no canvas renderer between, so the canvas entry has no
    // component kind here; the `canvas` switch stays in the settings.
    static const std::vector<Kind> kinds = {
        MakeKind<plat::CanvasGroup>(
            [](Changer& changer, plat::GameObject& go) {
                plat::Ref<plat::CanvasGroup> group = go.GetComponent<plat::CanvasGroup>();
                if (!group) return;
                // A group has only an alpha. The zeros fill the unused channels, and the callback
                // reads back nothing but w, so the red, green and blue of the effect's colour have
                // no influence here.
                changer.originalColor = {0.0f, 0.0f, 0.0f, group->Alpha()};
                changer.owner = plat::Ref<plat::Object>(group.Get());
                changer.callback = [group](glm::vec4 colour) {
                    if (group) group->SetAlpha(colour.w);
                };
            },
            [](const ColorEffectInline& settings) { return settings.canvasGroup; }),
        MakeKind<plat::MeshRenderer>([](Changer& changer, plat::GameObject& go) {
            plat::Ref<plat::MeshRenderer> renderer = go.GetComponent<plat::MeshRenderer>();
            // Leaving here keeps the callback empty and the owner unset: the tween still runs and
            // settles its promises, but no material is touched.
            if (!renderer || !renderer->Material() || !renderer->Material()->HasProperty(kColorProperty)) return;
            changer.originalColor = renderer->Material()->GetColor(kColorProperty);
            changer.owner = plat::Ref<plat::Object>(renderer.Get());
            changer.callback = [renderer](glm::vec4 colour) {
                if (!renderer) return;
                for (const auto& material : renderer->Materials())
                    if (material) material->SetColor(kColorProperty, colour);
            };
        }),
        MakeKind<plat::SpriteRenderer>([](Changer& changer, plat::GameObject& go) {
            plat::Ref<plat::SpriteRenderer> sprite = go.GetComponent<plat::SpriteRenderer>();
            if (!sprite) return;
            changer.originalColor = {sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a};
            changer.owner = plat::Ref<plat::Object>(sprite.Get());
            changer.callback = [sprite](glm::vec4 colour) {
                if (sprite) sprite->color = {colour.x, colour.y, colour.z, colour.w};
            };
        }),
        MakeKind<plat::Image>(&GraphicColorer<plat::Image>),
        MakeKind<plat::RawImage>(&GraphicColorer<plat::RawImage>),
        MakeKind<plat::Text>(&GraphicColorer<plat::Text>),
    };
    return kinds;
}

plat::Ref<plat::Promise<>> ColorEffectInline::Player::DoPlay() {
    const plat::Ref<ColorEffectInline>& settings = Effect();
    for (const GameObjectRef& go : gameObjects) {
        if (!go) continue;
        if (settings->affectChildren) {
            for (const Kind& kind : ColorCallbacks())
                for (const GameObjectRef& holder : kind.holders(*go)) ColorObject(holder);
        } else {
            ColorObject(go);
        }
    }
    // TweenComponent adds its promises to this list while the objects are walked, so they can be
    // combined only after the loop.
    return GetAll(promises);
}

// Colours the components on this one object, kind by kind; children are reached only through
// DoPlay, which calls this for each holder it finds.
void ColorEffectInline::Player::ColorObject(const GameObjectRef& go) {
    for (const Kind& kind : ColorCallbacks()) {
        if (!go || !kind.present(*go)) continue;
        std::shared_ptr<ColorChanger> changer = kind.creator(*go);
        // Checked before Initialize, so a kind that is switched off captures nothing and claims no
        // true colour.
        if (!changer->IsEnabled(*Effect())) continue;
        changer->Initialize(*go);
        if (Effect()->returnTrip && changer->owner.IsReadable()) {
            // Has to come after Initialize, which reads the colour as it is now, possibly tinted,
            // and before TweenComponent, which takes the start, the target and the return colour
            // from it. A one-way play never goes back, so it makes no claim.
            changer->originalColor = ClaimTrueColor(changer->owner, changer->originalColor);
            // One entry per claim, duplicates included, so that each claim is matched by one
            // release.
            heldColors.push_back(changer->owner);
        }
        TweenComponent(go, changer);
    }
}

// Sets up the way there and, for a round trip, the way back in a single call, each with its own
// promise. The return tween is not chained to the first one; it is created now and waits out its
// delay.
void ColorEffectInline::Player::TweenComponent(const GameObjectRef& go, const std::shared_ptr<ColorChanger>& changer) {
    const plat::Ref<ColorEffectInline>& settings = Effect();
    const glm::vec4 original = changer->OriginalColor();
    const glm::vec4 target = settings->TargetColor(original);
    const float s = speed;
    // The tween callbacks share ownership of the changer, which keeps the captured component
    // reference and setter alive after this method has returned.
    auto apply = [changer](glm::vec4 colour) {
        if (changer->Callback()) changer->Callback()(colour);
    };
    // Remembered so that the callbacks below can tell whether the player has since moved on to
    // another play.
    const std::uint64_t serial = PlaySerial();
    plat::Ref<plat::Promise<>> there = PromisePool().Acquire();
    promises.push_back(there);
    if (settings->returnTrip) {
        there->Then(this, [this, go, serial] {
            if (serial == PlaySerial() && !destroyed) NotifyLifecycle(EffectLifecycle::ReturnStart, GameObjects{go});
        });
    }
    // With no time to tween over, the target is painted at once. The ReturnStart listener is
    // attached above, before the promise is resolved.
    if (effects::IsZero(settings->duration)) {
        apply(target);
        there->Resolve();
    } else if (!go) {
        // There is no object left to carry a tween; resolving keeps the combined promise from
        // waiting for one that was never made.
        there->Resolve();
    } else {
        plat::Tween tween =
            tweenLib->Value(*go, original, target, settings->duration / s, plat::Callback<glm::vec4>(this, apply));
        // The promise has two ways to end: completion resolves it, and the loss of the object
        // hands it to Destroyed, since a tween whose owner is gone will not complete.
        effects::Eased(tween, settings->easing)
            .SetRealTime(settings->ignoreTimescale)
            .OnOwnerDestroyed(this, [this, there] { Destroyed(there); })
            .OnComplete(this, [there] { there->Resolve(); });
        tweens->Add(go, tween);
    }
    if (!settings->returnTrip) return;

    plat::Ref<plat::Promise<>> back = PromisePool().Acquire();
    promises.push_back(back);
    plat::Ref<plat::Object> owner = changer->owner;
    // Ends the return trip: gives up one claim on the component's true colour, reports ReturnEnd
    // and resolves the promise, in that order, so listeners hear of it after the claim is gone.
    auto returned = [this, go, back, serial, owner] {
        // heldColors belongs to the current play. A late call from an earlier play must not
        // release one of its claims, but it still resolves its own promise.
        if (serial == PlaySerial()) {
            // The claim may be missing, either because none was made or because ReleaseTrueColors
            // has already run. Releasing only what is found keeps the user count from being
            // lowered twice.
            auto held = std::find_if(heldColors.begin(), heldColors.end(),
                                     [&](const plat::Ref<plat::Object>& entry) { return entry.Get() == owner.Get(); });
            if (held != heldColors.end()) {
                ReleaseTrueColor(owner);
                heldColors.erase(held);
            }
            NotifyLifecycle(EffectLifecycle::ReturnEnd, GameObjects{go});
        }
        back->Resolve();
    };
    if (effects::IsZero(settings->returnDuration)) {
        apply(original);
        returned();
    } else if (go) {
        // With duration 1, returnDelay 0.5, returnDuration 1 and speed 2, the way there takes 0.5
        // s, the return starts at 0.75 s and ends at 1.25 s, which is what GetDuration gives.
        plat::Tween tween = tweenLib->Value(*go, target, original, settings->returnDuration / s,
                                            plat::Callback<glm::vec4>(this, apply));
        effects::Eased(tween, settings->easeBack)
            .SetRealTime(settings->ignoreTimescale)
            .SetDelay(settings->duration / s + settings->returnDelay / s)
            .OnOwnerDestroyed(this, [this, back] { Destroyed(back); })
            .OnComplete(this, returned);
        tweens->Add(go, tween);
    } else {
        returned();
    }
}

void ColorEffectInline::Player::ReleaseTrueColors() {
    for (const auto& owner : heldColors) ReleaseTrueColor(owner);
    // Stop and release both come through here; the emptied list makes a second call harmless to
    // the user counts.
    heldColors.clear();
}

// The base stops the play before the claims are dropped. A claim left behind would keep its record
// alive, and a later flash would return to that old colour even if the component had been given a
// new one in between.
void ColorEffectInline::Player::DoStop() {
    TweenEffectPlayer::DoStop();
    ReleaseTrueColors();
}

void ColorEffectInline::Player::DoRelease() {
    ReleaseTrueColors();
    TweenEffectPlayer::DoRelease();
}

// Gives each object a child that carries the light, so the object's own components stay untouched
// and removing the child undoes the effect.
plat::Ref<plat::Promise<>> LightEffectInline::Player::DoPlay() {
    const plat::Ref<LightEffectInline>& settings = Effect();
    std::vector<plat::Ref<plat::Promise<>>> parts;
    const std::uint64_t serial = PlaySerial();
    for (const GameObjectRef& go : gameObjects) {
        if (!go) continue;
        plat::Ref<plat::GameObject> holder = plat::GameObject::Create("LightEffect", &go->OwnerScene());
        holder->Transform().SetParent(&go->Transform(), false);
        // Puts the light at the object's own origin, from where it follows the object as its
        // child.
        kestrel::util::ResetToIdentity(holder->Transform());
        plat::Ref<plat::Light> light = holder->AddComponent<plat::Light>();
        light->type = settings->lightType;
        // The starting values are set directly, so the light does not show its defaults before the
        // first tween step.
        light->intensity = settings->intensityFrom;
        light->range = settings->rangeFrom;
        light->color = settings->color;
        std::erase_if(lights, [&](const auto& entry) { return entry.first == go; });
        lights.emplace_back(go, light);
        plat::Ref<plat::Promise<>> there = TweenLight(light, *go, speed, true);
        if (settings->returnTrip) {
            there->Then(this, [this, go, serial] {
                if (serial == PlaySerial()) NotifyLifecycle(EffectLifecycle::ReturnStart, GameObjects{go});
            });
        }
        parts.push_back(there);
        // Started together with the way there; TweenLight holds it back by the outgoing duration.
        if (settings->returnTrip) parts.push_back(TweenLight(light, *go, speed, false));
    }
    plat::Ref<plat::Promise<>> all = GetAll(parts);
    // The lights go only when all parts, returns included, have settled. The list is shared
    // between plays, so a late signal from an earlier play must not destroy the lights of the
    // current one.
    all->Then(this, [this, serial] {
        if (serial == PlaySerial()) Clear();
    });
    return all;
}

// Runs one direction for one light as two parallel tweens, intensity and range, and returns a
// promise for the pair.
plat::Ref<plat::Promise<>> LightEffectInline::Player::TweenLight(const plat::Ref<plat::Light>& light,
                                                                 plat::GameObject& go, float s, bool there) {
    const plat::Ref<LightEffectInline>& settings = Effect();
    const EaseType easing = there ? settings->easeTo : settings->easeBack;
    // With duration 2, returnDuration 1 and speed 2, the way there lasts 1 s, and the way back
    // waits 1 s and lasts 0.5 s, 1.5 s in all.
    const float length = (there ? settings->duration : settings->returnDuration) / s;
    const float delay = there ? 0.0f : settings->duration / s;
    // The way back swaps the ends: an intensity that went from 0 to 5 returns from 5 to 0, and the
    // range likewise.
    const float intensityFrom = there ? settings->intensityFrom : settings->intensityTo;
    const float intensityTo = there ? settings->intensityTo : settings->intensityFrom;
    const float rangeFrom = there ? settings->rangeFrom : settings->rangeTo;
    const float rangeTo = there ? settings->rangeTo : settings->rangeFrom;
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    plat::Tween intensity =
        tweenLib->Value(go, intensityFrom, intensityTo, length, plat::Callback<float>(light.Get(), [light](float v) {
                            if (light) light->intensity = v;
                        }));
    effects::Eased(intensity, easing).SetDelay(delay);
    tweens->Add(GameObjectRef(&go), intensity);
    plat::Tween range =
        tweenLib->Value(go, rangeFrom, rangeTo, length, plat::Callback<float>(light.Get(), [light](float v) {
                            if (light) light->range = v;
                        }));
    // Both tweens have the same length and delay, so the range tween alone settles the promise. It
    // also does so when its owner is destroyed; otherwise the combined promise would wait for a
    // light that can no longer finish.
    effects::Eased(range, easing)
        .SetDelay(delay)
        .OnComplete(promise.Get(), [promise] { promise->Resolve(); })
        .OnOwnerDestroyed(promise.Get(), [promise] { promise->Resolve(); });
    tweens->Add(GameObjectRef(&go), range);
    return promise;
}

void LightEffectInline::Player::Clear() {
    // Destroys the child made in DoPlay, not the target. A light may already have gone along with
    // its object, hence the check.
    for (auto& [target, light] : lights)
        if (light) light->GameObject().DestroyImmediate();
    lights.clear();
}

void LightEffectInline::Player::DoStop() {
    // The tweens are stopped before the lights they write to are destroyed.
    TweenEffectPlayer::DoStop();
    Clear();
}

namespace {
// Free instances per template; the instances belong to their scenes, so dead ones are dropped as they are met.
std::map<const plat::ParticleSystem*, std::vector<plat::Ref<plat::ParticleSystem>>>& ParticlePools() {
    // Keyed by the template's address, which does not keep the template alive. GetInstance and
    // ReleaseEmitter must use the same key, or instances would never be found again.
    static std::map<const plat::ParticleSystem*, std::vector<plat::Ref<plat::ParticleSystem>>> pools;
    return pools;
}
}  // namespace

// State of one play, shared by the player and its coroutine. The objects and the speed are copies,
// so changing the player's own afterwards does not reach a routine that is already running.
struct ParticleEffectInline::Player::Play {
    plat::Ref<ParticleEffectInline> settings;
    plat::Ref<plat::Promise<>> promise;
    GameObjects objects;
    std::vector<plat::Ref<plat::ParticleSystem>> emitters;
    float speed = 1.0f;
};

int ParticleEffectInline::Player::FreeInstances(const plat::ParticleSystem& prefab) {
    auto found = ParticlePools().find(&prefab);
    if (found == ParticlePools().end()) return 0;
    // Dead references are removed before counting, so the number covers only instances that still
    // exist.
    std::erase_if(found->second, [](const plat::Ref<plat::ParticleSystem>& s) { return !s; });
    return static_cast<int>(found->second.size());
}

bool ParticleEffectInline::Player::ResolvePrefab(ParticleEffectInline& settings) {
    // A prefab set directly wins over the particle template.
    if (settings.prefab) return true;
    if (settings.particles.Empty()) return false;
    try {
        if (!settings.particles.Loaded() && resources) resources->LoadPrefab(settings.particles);
        // Stored in the settings, so later plays skip the loading. After a failure the prefab
        // stays empty and the next play tries again.
        settings.prefab = settings.particles.Prototype();
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Error, "[ParticleEffect] the particles {} cannot be loaded: {}",
                  settings.particles.Path(), e.what());
    }
    return static_cast<bool>(settings.prefab);
}

plat::Ref<plat::Promise<>> ParticleEffectInline::Player::DoPlay() {
    auto play = std::make_shared<Play>();
    play->settings = Effect();
    play->promise = Acquire();
    if (!ResolvePrefab(*play->settings)) {
        // Nothing to place: the play ends at once.
        play->promise->Resolve();
        return play->promise;
    }
    play->objects = gameObjects;
    play->speed = speed;
    current_ = play;
    routine = coroutineStarter->Start(ParticleRoutine(play));
    // No routine was started, so nothing else would finish the play: the emitters are given back
    // and the promise is resolved here, unless it has already settled.
    if (!routine && play->promise->IsPending()) {
        Clear(*play);
        play->promise->Resolve();
    }
    return play->promise;
}

namespace {

glm::vec4 Vec(const plat::Color& color) {
    return {color.r, color.g, color.b, color.a};
}

// The particles start in the colour of the target's sprite, or else of its renderer's shared material.
void TakeParentColor(plat::GameObject& target, plat::ParticleSystem& particles) {
    // The sprite's own tint is preferred; a target with neither a sprite nor a renderer with a
    // material leaves the start colour as it is.
    if (auto sprite = target.GetComponent<plat::SpriteRenderer>()) {
        particles.startColor = plat::ColorRange(Vec(sprite->color));
    } else if (auto renderer = target.GetComponent<plat::Renderer>()) {
        if (const auto& material = renderer->SharedMaterial())
            particles.startColor = plat::ColorRange(glm::vec4(material->GetColor("_Color")));
    }
}

// A target with a sorting-layer keeper lends its layer to the particles, which draw one step above or below it.
void MatchSortingLayer(plat::GameObject& target, plat::GameObject& particles, bool onTop) {
    auto keeper = target.GetComponent<kestrel::util::SortingLayerSetter>();
    if (!keeper) return;
    auto own = particles.GetComponent<kestrel::util::SortingLayerSetter>();
    if (!own) own = particles.AddComponent<kestrel::util::SortingLayerSetter>();
    own->SetSortingLayerName(keeper->SortingLayerName());
    for (const auto& renderer : particles.GetComponentsInChildren<plat::ParticleSystemRenderer>(false)) {
        renderer->sortingLayerName = keeper->SortingLayerName();
        renderer->sortingOrder = keeper->SortingOrder() + (onTop ? 1 : -1);
    }
}

}  // namespace

// Places one instance per living object, then checks them once a frame until the time is up or all
// have died out, and finally gives the rest back and resolves the promise.
plat::Routine ParticleEffectInline::Player::ParticleRoutine(std::shared_ptr<Play> play) {
    // Holds the player alive while the coroutine is suspended, since the code after each wait
    // still uses its members.
    plat::Ref<Player> self(this);
    plat::Ref<kestrel::engine::ITime> clock = time.Get();
    ParticleEffectInline& settings = *play->settings;
    for (const GameObjectRef& go : play->objects) {
        if (!go) continue;
        plat::Ref<plat::ParticleSystem> instance = GetInstance(settings);
        plat::GameObject& object = instance->GameObject();
        // Kept inactive during the setup, so the system wakes only after its parent, position and
        // colour are in place.
        object.SetActive(false);
        object.Transform().SetParent(&go->Transform(), false);
        // Undoes what an earlier use left on a pooled instance; it must precede the placement
        // below, which would otherwise be overwritten.
        if (auto original = object.GetComponent<kestrel::effects::OriginalTransform>()) original->ForceRevert();
        if (settings.createInSceneRoot) {
            // Placed in the world on its own, the system takes the world's axes and size rather than its object's
            // turn and swell at that moment.
            object.Transform().SetParent(nullptr, true);
            object.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            object.Transform().SetLocalScale(glm::vec3(1.0f));
            // The offset runs along the world's axes here: a system at (2, 0, 0) with offset (0,
            // 1, 0) lands at (2, 1, 0) however the object is turned. In the other branch it is
            // measured in the object's own space.
            object.Transform().SetPosition(object.Transform().Position() + settings.offset);
        } else {
            object.Transform().SetLocalPosition(settings.offset);
        }
        if (settings.useParentColor) TakeParentColor(*go, *instance);
        if (settings.matchLayer) MatchSortingLayer(*go, object, settings.onTop);
        object.SetActive(true);
        play->emitters.push_back(instance);
        // A pooled instance woke long ago, so waking again does not replay it.
        if (!instance->playOnAwake || !instance->IsPlaying()) instance->Play(true);
    }
    float elapsed = 0.0f;
    // Duration 3 at speed 2 gives 1.5 s. With a duration of zero the body never runs, and the
    // instances just placed are given back at once.
    while (elapsed < settings.GetDuration(play->speed) && !play->emitters.empty()) {
        // Walks backwards so that erasing an entry does not shift one still to be visited; testing
        // before the decrement ends the unsigned index cleanly at zero.
        for (std::size_t i = play->emitters.size(); i-- > 0;) {
            plat::Ref<plat::ParticleSystem> emitter = play->emitters[i];
            if (!emitter) {
                play->emitters.erase(play->emitters.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (!emitter->IsAlive(true)) {
                // A system that has died out returns to the pool right away instead of waiting for
                // the play to end.
                ReleaseEmitter(settings, emitter);
                play->emitters.erase(play->emitters.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        const bool paused = clock->TimeScale() == 0.0f;
        // With time standing still the systems do not advance by themselves, so they are stepped
        // by real time.
        if (paused && settings.ignoreZeroTimescale)
            for (auto& emitter : play->emitters) emitter->Simulate(clock->UnscaledDeltaTime(), true, false);
        // The flag switches the count to real time at any time scale, not only at zero: at scale
        // 0.5 a duration of 2 lasts 2 real seconds with it and 4 without.
        elapsed += settings.ignoreZeroTimescale ? clock->UnscaledDeltaTime() : clock->DeltaTime();
        co_await plat::NextFrame();
    }
    // The emitters are given back before the promise resolves, so whoever waits on it finds them
    // already put away.
    Clear(*play);
    play->promise->Resolve();
}

plat::Ref<plat::ParticleSystem> ParticleEffectInline::Player::GetInstance(const ParticleEffectInline& settings) {
    if (!settings.prefab) throw std::invalid_argument("a particle effect has no particle system to place");
    if (!settings.useCache) return Instantiate(*settings.prefab);
    auto& free = ParticlePools()[settings.prefab.Peek()];
    // Pooled instances can be destroyed along with their scene, so dead entries are discarded
    // until a living one turns up; an emptied pool leads to a new copy.
    while (!free.empty()) {
        plat::Ref<plat::ParticleSystem> instance = free.back();
        free.pop_back();
        if (!instance) continue;
        // Removes leftover particles before the instance shows up at its new place.
        instance->Clear(true);
        return instance;
    }
    return Instantiate(*settings.prefab);
}

plat::Ref<plat::ParticleSystem> ParticleEffectInline::Player::Instantiate(const plat::ParticleSystem& prefab) {
    GameObjectRef copy = prefab.GameObject().Clone();
    copy->SetActive(true);
    // Gives the copy the component that ParticleRoutine reverts before each placement.
    copy->AddComponent<kestrel::effects::OriginalTransform>()->SetOriginals(nullptr);
    return copy->GetComponent<plat::ParticleSystem>();
}

void ParticleEffectInline::Player::ReleaseEmitter(const ParticleEffectInline& settings,
                                                  const plat::Ref<plat::ParticleSystem>& emitter) {
    if (!emitter) return;
    // Without a template there is no pool key, so the instance is destroyed just as when caching
    // is off.
    if (!settings.useCache || !settings.prefab) {
        emitter->GameObject().DestroyImmediate();
        return;
    }
    emitter->Stop(true, plat::StopBehavior::StopEmittingAndClear);
    // The holder is optional; without one the instance waits without a parent. Either way it
    // leaves the target, whose destruction would otherwise take it along.
    plat::Ref<plat::GameObject> holder = Pool.Get();
    emitter->Transform().SetParent(holder ? &holder->Transform() : nullptr, true);
    emitter->GameObject().SetActive(false);
    ParticlePools()[settings.prefab.Peek()].push_back(emitter);
}

void ParticleEffectInline::Player::Clear(Play& play) {
    for (auto& emitter : play.emitters)
        if (emitter) ReleaseEmitter(*play.settings, emitter);
    // Emptied so that a second call on the same play cannot put an instance into the pool twice,
    // which would lend it to two users.
    play.emitters.clear();
}

void ParticleEffectInline::Player::DoStop() {
    // The routine is stopped first, so it cannot go on driving emitters that are already back in
    // the pool.
    StopRoutine();
    if (current_) Clear(*current_);
}

}  // namespace Harrowdel
