/*
 * Carries out one hit on an occupant: it picks an effect, plans replacements for a death, and then
 * hangs the loot, detach and destroy steps on that effect's timeline. The plan and the loot are
 * made up front and wait in the command's fields, because the steps that use them may run long
 * after Execute has returned. Detaching takes the occupant off the grid before its replacements
 * are created, and destroying comes last. Without an effect, detach and destroy run inside Execute
 * in the same order.
 */
#include "game/level/board/damage_occupant_command.h"

#include <algorithm>
#include <typeinfo>

#include "framework/util/list_ext.h"
#include "game/effects/fracture_chunk.h"
#include "game/effects/state_effects.h"
#include "game/level/core/healer.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/recipe.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

namespace {

// An event effect whose marker is exactly of class P (a derived marker does not count).
template <class P>
bool MarksEvent(IEventEffect& event) {
    plat::Ref<IEventEffectPayload> payload = event.Payload();
    if (!payload.IsReadable()) return false;
    const IEventEffectPayload& marker = *payload.Get();
    // Applied to a dereferenced object of a polymorphic class, typeid gives the object's own
    // class; comparing the Ref would give one answer for all markers.
    return typeid(marker) == typeid(P);
}

// An empty Ref comes back both when there are no effects and when the getter has none, so callers
// need a single test.
plat::Ref<IEffect> EffectOr(const plat::Ref<OccupantEffects>& effects,
                            plat::Ref<IEffect> (OccupantEffects::*get)() const) {
    return effects ? ((*effects).*get)() : plat::Ref<IEffect>();
}

// The footprint of an occupant made from the settings: its frame's width and height. The frame is read from the
// settings' own handle, which makes its template once and keeps it; a copy of the handle would make another that
// nothing ever frees at every death planned.
glm::ivec2 FootprintOf(const plat::Ref<ITileOccupantSettings>& settings) {
    auto& frame = const_cast<OccupantFrameHandle&>(settings->FrameHandle());
    if (plat::Ref<plat::GameObject> prototype = frame.PrototypeObject(); prototype)
        if (plat::Ref<IOccupantFrame> typed = prototype->GetComponent<IOccupantFrame>(); typed)
            return {std::max(1, typed->Width()), std::max(1, typed->Height())};
    // Without a template or a frame component the occupant counts as one cell. The max above
    // likewise turns a width or height of 0 into 1, so a footprint always has at least one cell.
    return {1, 1};
}

// Settings held directly win over those behind the handle. An empty Ref means neither gave any,
// and Fits then refuses the transformation.
plat::Ref<ITileOccupantSettings> SettingsOf(const IItemTransformation& trans) {
    if (plat::Ref<ITileOccupantSettings> settings = trans.Settings(); settings) return settings;
    if (plat::Ref<TileOccupantSettings> loaded = trans.Handle().Resource(); loaded)
        return plat::Ref<ITileOccupantSettings>(loaded);
    return {};
}

}  // namespace

void DamageOccupantCommand::Execute(const DamagePayloadPtr& damage) {
    // Kept in a field because GetReplacements and Detach read the payload again, Detach possibly
    // from a callback. The pointer must not be null, as it is dereferenced before any test.
    damage_ = damage;
    const DamagePayload& p = *damage_;
    plat::Ref<ITileOccupantView> o = p.Occupant();
    if (!o.IsReadable()) return;
    plat::Ref<OccupantEffects> effects = o->Effects();

    // 1. The effect to play.
    plat::Ref<IEffect> effect = p.OverrideEffect();
    // An override wins here; otherwise it is the death or damage effect, which a collected item's
    // own collect effect replaces if it has one. The replace effect further down can still
    // displace any of these, an override included.
    if (!effect) {
        effect = EffectOr(effects, p.Dead() ? &OccupantEffects::DeathEffect : &OccupantEffects::DamageEffect);
        if (plat::Ref<IItemView> item = plat::Cast<IItemView>(o); item.IsReadable() && p.Collected())
            if (plat::Ref<IItemEffects> itemEffects = item->ItemEffects(); itemEffects)
                if (plat::Ref<IEffect> collect = itemEffects->CollectEffect(); collect) effect = collect;
    }

    // 2. A dying occupant keeps what killed it.
    if (p.Dead()) o->SetDeathContext(gameRecorder->DamageContext());

    // 3-4. The replacement plan.
    replacements_ = std::make_shared<Replacements>();
    // Set only when a replace effect took over, not whenever a plan exists. A planned replacement
    // without such an effect therefore still gets the death support effect at the end.
    bool replaced = false;
    if (p.Dead() && p.ProcessDeath()) {
        plat::Ref<IRecipeExecutor> recipe = o->ActiveRecipe();
        // An unfinished recipe holds back the replacement only when the occupant asks for a match.
        // With no active recipe at all, the replacement goes ahead even then.
        if (!recipe || !o->ReplaceOnlyOnRecipeMatch() || recipe->Completed()) {
            GetReplacements(o, *replacements_);
            if (!replacements_->empty()) {
                if (plat::Ref<IEffect> replace = EffectOr(effects, &OccupantEffects::ReplaceEffect); replace) {
                    effect = replace;
                    replaced = true;
                }
            }
        }
    }

    // 5. No victory while replacements are on their way.
    levelEnder->SetBlockVictory(levelEnder->BlockVictory() || !replacements_->empty());

    // 6.
    if (p.Dead())
        if (plat::Ref<IOccupantFrame> frame = o->OccupantFrame(); frame)
            if (plat::Ref<IOccupantInfoContainer> info = frame->InfoContainer(); info) info->SetStatic(true);

    // 7. Everything below follows this effect's timeline; without an effect the timeline is over at once.
    plat::Ref<IEffector> effector = effect ? effect->Play(o->Effectee()) : plat::Ref<IEffector>();

    if (p.Dead()) {
        // 8.1-8.2
        o->SetState(OccupantState::Dying);
        o->SetDead(true);
        o->Play(OccupantAnimation::Death);
        DestroyFrame(o);
        if (p.ProcessDeath()) {
            // 8.3 New target and the planned loot.
            if (plat::Ref<IMonsterView> target = gameRecorder->Target();
                target.IsReadable() && plat::Ref<ITileOccupantView>(target) == o) {
                // Only a dying occupant that is the current target causes a change. Without
                // Retarget the target becomes empty rather than staying on the dead monster.
                plat::Ref<IMonsterView> next =
                    p.Retarget() ? battleRules->FindTarget(o->Location().x, nullptr, 1) : plat::Ref<IMonsterView>();
                gameRecorder->SetTarget(next, false);
            }
            // The loot is worked out now and waits in loot_ for the end of the loot event.
            if (!o->Collectable() && looter) loot_ = looter->Loot(o, true);
            if (effector) {
                effector
                    ->When<IEventEffect>([](IEventEffect& event) { return MarksEvent<EventPayloadLoot>(event); },
                                         {EffectLifecycle::End})
                    .Once(this, [this] {
                        // Moving the list out leaves loot_ empty before any collector runs, so the
                        // loop walks a list that nothing else can reach.
                        auto loot = std::move(loot_);
                        for (const auto& callback : loot)
                            if (plat::Ref<ILootCollector> collector = callback->Collector(); collector)
                                collector->Collect(callback, true);
                    });
            }
        }
        // 8.4-8.5
        if (effector) {
            // The occupant is captured by value because the locals of Execute are gone when the
            // event comes, while the plan is fetched from its field at that moment.
            effector
                ->When<IEventEffect>([](IEventEffect& event) { return MarksEvent<EventPayloadDetach>(event); },
                                     {EffectLifecycle::Start})
                .Once(this, [this, o] { Detach(o, replacements_.get()); });
            // The plan is dropped only here: resetting it earlier would hand the detach callback a
            // null plan, and nothing would be created.
            effector->Then(this, [this, o] {
                Destroy(o);
                replacements_.reset();
            });
        } else {
            Detach(o, replacements_.get());
            Destroy(o);
            replacements_.reset();
        }
    } else {
        // 9. A hurt reaction, back to where it was unless something else moved it on meanwhile.
        replacements_.reset();
        const OccupantState before = o->State();
        o->SetState(OccupantState::Hurting);
        if (effector) {
            effector->OnComplete(before, this,
                                 [o](const OccupantState& state) { o->SetStateIf(OccupantState::Hurting, state); });
        } else {
            // With no effect to wait for, the reaction begins and ends within this call.
            o->SetStateIf(OccupantState::Hurting, before);
        }
    }

    // 10-11.
    if (p.Dead() && !replaced)
        if (plat::Ref<IEffect> support = EffectOr(effects, &OccupantEffects::DeathSupportEffect); support)
            support->Play(o->Effectee());
    // Unlike the support effect above, this one plays for a hurt as well as for a death.
    if (plat::Ref<IAttackModifier> modifier = o->AttackModifier(); modifier)
        if (plat::Ref<IEffect> onHit = modifier->OnHitEffect(); onHit) onHit->Play(o->Effectee());
}

// Moves the frame out to the occupant's parent, so that it is no longer a child of the occupant
// while its destroy effect plays. A frame with no destroy effect, or one set to go silently, stays
// where it is.
void DamageOccupantCommand::DestroyFrame(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    if (!frame || !frame->DestroyEffect() || frame->DestroySilently()) return;
    plat::GameObject& frameObject = frame->GameObject();
    for (const auto& chunk : frameObject.GetComponentsInChildren<FractureChunk>(true))
        chunk->GameObject().SetActive(true);
    // Read before the frame changes parent, while the occupant's scaling still counts in it. A
    // frame of scale 1 inside an occupant of scale 2, itself under a parent of scale 1, gets 2 and
    // keeps its size.
    const glm::vec3 worldScale = frameObject.Transform().LossyScale();
    frameObject.Transform().SetParent(occupant->GameObject().Transform().Parent(), true);
    frameObject.Transform().SetLocalScale(worldScale);
    // The frame's own picture already stands on the frame's object, and it cannot become its own child.
    for (const auto& sprite : frameObject.GetComponentsInChildren<plat::SpriteRenderer>(false))
        if (&sprite->GameObject() != &frameObject)
            sprite->GameObject().Transform().SetParent(&frameObject.Transform(), true);
    frame->Play(frame->DestroyEffect(), true);
    if (plat::Ref<IEffect> frameDeath = EffectOr(occupant->Effects(), &OccupantEffects::FrameDeathEffect); frameDeath)
        frame->Play(frameDeath, false);
}

// A replacer on the payload stands alone at the occupant's location and bypasses the Replaceable
// test. Otherwise cells of the footprint are drawn one by one against the replace group.
void DamageOccupantCommand::GetReplacements(const plat::Ref<ITileOccupantView>& o, Replacements& result) {
    result.clear();
    const DamagePayload& p = *damage_;
    if (plat::Ref<TileOccupantSettings> replacer = p.Replacer(); replacer) {
        result[o->Location()] = ReplacementEntry{plat::Ref<ITileOccupantSettings>(replacer), false, 0, 0, 0};
        return;
    }
    const std::optional<OccupantReplaceGroup>& group = o->TransformTo();
    if (!o->Replaceable() || !group) return;
    std::vector<Coordinate> area;
    o->GetAllLocation(area);
    std::vector<Coordinate> used;
    const std::vector<const IItemTransformation*> transformations = group->ItemTransformations();
    // Each pass removes at least the drawn cell, so the loop ends even if nothing fits. A 2x2 area
    // takes four passes with 1x1 replacements, but one with a 2x2 replacement.
    while (!area.empty()) {
        std::size_t index = 0;
        // The upper bound of Range has to be exclusive here, since the size itself is no valid
        // index.
        if (o->RandomizeReplacePosition())
            index = static_cast<std::size_t>(random->Range(0, static_cast<int>(area.size())));
        const Coordinate c = area[index];
        area.erase(area.begin() + static_cast<std::ptrdiff_t>(index));
        // One roll serves the whole cell. With probabilities 0.3 and 0.5, a roll of 0.6 passes the
        // first at 0.3 and draws the second at 0.8, while 0.9 draws nothing. Such a cell is not
        // marked as used, so a later footprint may still cover it.
        const float roll = random->Value();
        float cumulative = 0.0f;
        for (const IItemTransformation* trans : transformations) {
            cumulative += trans->Probability();
            if (!(roll < cumulative)) continue;
            // With probabilities 0.3 and 0.5 and a roll of 0.2, a first transformation that does
            // not fit has its 0.3 taken back out, and the second is then drawn at 0.5.
            if (Fits(o, c, *trans, used)) {
                plat::Ref<ITileOccupantSettings> settings = SettingsOf(*trans);
                if (!settings) break;
                const glm::ivec2 size = FootprintOf(settings);
                // Covered cells leave the area so they get no roll of their own, and join the used
                // ones so no later footprint overlaps them.
                for (const Coordinate& cell : c.Expand(size.x, size.y)) {
                    std::erase(area, cell);
                    used.push_back(cell);
                }
                result[c] = ReplacementEntry{settings, trans->OverrideState(), trans->Health(), trans->Armor(),
                                             trans->SkillCountdown()};
                break;
            }
            // A drawn transformation that does not fit hands its share on to the ones after it.
            cumulative -= trans->Probability();
        }
    }
}

// The box runs from the cell to the occupant's far corner, less the cells already given away. For
// a 2x2 occupant at (0,0), a 2x1 footprint at (1,0) is refused because (2,0) lies outside.
bool DamageOccupantCommand::Fits(const plat::Ref<ITileOccupantView>& o, Coordinate c, const IItemTransformation& trans,
                                 const std::vector<Coordinate>& removedArea) const {
    const Coordinate location = o->Location();
    std::vector<Coordinate> box = c.ExpandTo(location.x + o->Width(), location.y + o->Height(), false);
    std::erase_if(box, [&](const Coordinate& cell) {
        return std::find(removedArea.begin(), removedArea.end(), cell) != removedArea.end();
    });
    plat::Ref<ITileOccupantSettings> settings = SettingsOf(trans);
    if (!settings) return false;
    const glm::ivec2 size = FootprintOf(settings);
    for (const Coordinate& cell : c.Expand(size.x, size.y))
        if (std::find(box.begin(), box.end(), cell) == box.end()) return false;
    return true;
}

// The occupant leaves the grid first, so its cells are free when the replacements are created on
// them. The destroyed signal goes out in any case, with an empty list when there is no plan or the
// death is not processed.
void DamageOccupantCommand::Detach(const plat::Ref<ITileOccupantView>& o, const Replacements* replacements) {
    const DamagePayload& p = *damage_;
    gridController->RemoveOccupant(o);
    std::vector<plat::Ref<ITileOccupantView>> created;
    if (replacements && p.ProcessDeath()) {
        created = ReplaceOccupant(*replacements);
        gameRecorder->Counters().OccupantReplaced(o);
    }
    occupantDestroyed->Dispatch(o, created);
    // The skill comes after the replacements and the signal, so it acts on a board where the new
    // occupants already stand.
    if (p.ProcessDeath())
        if (plat::Ref<MonsterSkill> skill = o->Skill(); skill && skill->ActivateOnDestroy()) {
            if (plat::Ref<IEffect> activation = EffectOr(o->Effects(), &OccupantEffects::SkillActivationEffect);
                activation)
                activation->Play(o->Effectee());
            if (plat::Ref<IMonsterSkillExecutor> executor =
                    monsterSkillProvider->Executor(plat::Ref<IMonsterSkill>(skill));
                executor) {
                executor->SetOccupant(o);
                executor->Execute();
            }
        }
    if (o->Collectable() && p.Collected() && p.ProcessDeath()) {
        treasureSignal->Dispatch(o);
        gameRecorder->Collect(o);
    }
}

// Works through the plan in order and returns just the occupants the creator really made; an entry
// it could not create is skipped.
std::vector<plat::Ref<ITileOccupantView>> DamageOccupantCommand::ReplaceOccupant(const Replacements& replacements) {
    std::vector<plat::Ref<ITileOccupantView>> created;
    for (const auto& [anchor, entry] : replacements) {
        plat::Ref<ITileOccupantView> n = occupantCreator->Create(entry.settings, anchor);
        if (!n) continue;
        if (entry.overrideState) {
            n->SetHealth(entry.health);
            n->SetArmor(entry.armor);
            if (entry.skillCountdown > 0)
                if (plat::Ref<IOccupantFrame> frame = n->OccupantFrame(); frame)
                    if (plat::Ref<IOccupantCounter> counter = frame->Counter(); counter) {
                        // Set before the countdown, so that the automatic start value does not
                        // take the place of the planned one.
                        n->SetSkipAutomaticCountdownInit(true);
                        n->SetSkillCountDown(entry.skillCountdown);
                        counter->SetCountDown(entry.skillCountdown);
                    }
        }
        // Set before the created signal, so listeners meet the occupant while it is still
        // emerging.
        n->SetState(OccupantState::Emerging);
        occupantCreated->Dispatch(n);
        created.push_back(n);
        plat::Ref<IEffect> spawn = EffectOr(n->Effects(), &OccupantEffects::SpawnEffect);
        if (spawn) {
            spawn->Play(n->Effectee())->OnComplete(n, this, [](const plat::Ref<ITileOccupantView>& spawned) {
                // An occupant that something else moved on during the spawn effect keeps its newer
                // state, and is stunned only if it is Stopped.
                spawned->SetStateIf(OccupantState::Emerging, OccupantState::Stopped);
                if (spawned->Is(OccupantState::Stopped)) spawned->Stun(StunCause::Spawn, false);
            });
        } else {
            n->SetState(OccupantState::Stopped);
        }
    }
    return created;
}

// Catches an occupant whose effect ended without detaching it. This late detach passes no plan, so
// it creates no replacements and counts none.
void DamageOccupantCommand::Destroy(const plat::Ref<ITileOccupantView>& o) {
    if (!o->Is(OccupantState::Detached)) Detach(o, nullptr);
    gridController->DestroyOccupant(o);
}

}  // namespace Harrowdel
