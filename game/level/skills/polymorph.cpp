/*
 * Turns the aimed monster and a few random others into toads of the same size. ExecuteSkill
 * prepares each monster with a promise and a state listener, then ReplaceRoutine swaps them one
 * after another once the activation effect is over. A swapped monster's detaching starts
 * EndRoutine, which waits for the newcomer to settle and resolves the promise; when all promises
 * are resolved the skill ends. For a stage of limited duration, ReplaceRoutine also notes each
 * monster's state in a shared list, from which OnOccupantCreated gives the toad what it needs to
 * turn back.
 */
#include "game/level/skills/polymorph.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/level/core/occupant_extra_data.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/recipe.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

PLAT_REGISTER(PolymorphLevel, PlayerSkillLevel, extraToads, duration);
PLAT_REGISTER(GridTargetingSkillOf<PolymorphLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Polymorph, GridTargetingSkillOf<PolymorphLevel>, replaceEffect, replaceDelay, toads, noStunToads);

namespace {

using kestrel::promise::PromiseUtil;

// The longest a replaced tile is waited for: a replacement that never settles must not hold the turn.
constexpr int kMaxSettleFrames = 60 * 10;

// The frame size of an occupant's settings, from its frame template.
bool FrameSize(const ITileOccupantSettings& settings, int& width, int& height) {
    // An empty or unloaded frame counts as having no size, so the frames must be loaded before
    // GetHandleFor can match anything.
    auto& frame = const_cast<OccupantFrameHandle&>(settings.FrameHandle());
    if (frame.Empty() || !frame.Loaded()) return false;
    plat::Ref<plat::GameObject> prototype = frame.PrototypeObject();
    plat::Ref<IOccupantFrame> view = prototype ? prototype->GetComponent<IOccupantFrame>() : nullptr;
    if (!view) return false;
    width = view->Width();
    height = view->Height();
    return true;
}

}  // namespace

plat::Ref<Effect> Polymorph::ReplaceEffect() const {
    // An effect that is not loaded yet gives none instead of being loaded in the middle of play;
    // LoadResources does that beforehand.
    if (replaceEffect.IsEmpty() || !replaceEffect.IsLoaded()) return {};
    return plat::Ref<Effect>(replaceEffect.Get());
}

// The first toad whose frame has exactly the asked size wins, so list order decides between
// equals. Dice bosses draw from their own list. An empty handle means that nothing fits, which
// ValidTarget takes as a refusal.
TileOccupantSettingsHandle Polymorph::GetHandleFor(int width, int height, bool isDiceBoss) const {
    for (const TileOccupantSettingsHandle& handle : (isDiceBoss ? noStunToads : toads).list) {
        auto settings = handle.Resource();
        int w = 0;
        int h = 0;
        if (settings && FrameSize(*settings, w, h) && w == width && h == height) return handle;
    }
    return {};
}

std::string Polymorph::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("PolymorphSkill");
}

std::string Polymorph::GetDescription(kestrel::ILangBase& lang, int level) const {
    const PolymorphLevel* stage = Stage(level);
    if (!stage) return {};
    // The number of extra toads is part of the text key: a stage with 2 reads
    // "PolymorphSkillDescription2". Each count used in the data therefore needs its own text.
    return lang.Get("PolymorphSkillDescription" + std::to_string(stage->extraToads));
}

std::string Polymorph::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const PolymorphLevel* previous = Stage(level - 1);
    if (level <= 2 || !previous || !Stage(level)) return lang.Get("EvoNotAvailable");
    // The key is built from the stage before: at level 3, with 1 extra toad at level 2, it is
    // "PolymorphSkillDescription1NextStep".
    return lang.Get("PolymorphSkillDescription" + std::to_string(previous->extraToads) + "NextStep");
}

void Polymorph::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    // Called only for its side effect of loading the effect; the result is not needed here.
    if (!replaceEffect.IsEmpty() && !replaceEffect.IsLoaded()) replaceEffect.Get();
    for (auto* list : {&toads, &noStunToads})
        for (TileOccupantSettingsHandle& handle : list->list) {
            if (handle.Empty()) continue;
            auto settings = resources.Load(handle);
            if (settings) settings->LoadResources(resources);
        }
}

// ---- the executor ----

bool PolymorphExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    // The base check must come first and refuse a null tile, because the tile is dereferenced
    // right after it.
    if (!GridPlayerSkillExecutor::ValidTarget(tile) || tile->Empty()) return false;
    MonsterRef monster = plat::Cast<IMonsterView>(tile->Occupant());
    if (!monster || monster->HasSubTargets()) return false;
    if (monster->AttackStrength() < 1 && !monster->NightmareException()) return false;
    // A monster that no toad fits, or that waits for its recipe to be matched before anything may replace it, would
    // never be replaced: the skill would wait for it for ever.
    if (monster->ReplaceOnlyOnRecipeMatch()) {
        const plat::Ref<IRecipeExecutor> recipe = monster->ActiveRecipe();
        if (recipe && !recipe->Completed()) return false;
    }
    if (!Skill()) return false;
    // The same lookup as in ReplaceRoutine, so a monster accepted here has a toad to become.
    return !Skill()->GetHandleFor(monster->Width(), monster->Height(), monster->IsDiceBoss()).Empty();
}

void PolymorphExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

void PolymorphExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    GetTargetOccupantArea(result);
}

void PolymorphExecutor::ExecuteSkill() {
    detachPromises.clear();
    // The base class would stop following the finger only when the promise settles, which here is
    // after the last swap.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    // The die's turn and the cast effect took time since Fire checked the target, so the monster
    // may be gone by now. The skill then finishes through AfterSkill, not Cancel.
    MonsterRef aimed = target && !target->Empty() ? plat::Cast<IMonsterView>(target->Occupant()) : MonsterRef();
    if (!aimed || !dice) {
        AfterSkill();
        return;
    }
    std::vector<plat::Ref<ITileView>> valid;
    GetValidTiles(valid, true);
    std::vector<MonsterRef> order{aimed};
    // SetUpReplace also strikes the aimed monster's tiles from the list, so it cannot be drawn
    // again as an extra.
    std::vector<plat::Ref<plat::Promise<>>> promises{SetUpReplace(aimed, valid)};
    // Shuffled by the game play's source of chance, so that a seeded game turns the same monsters each time.
    for (std::size_t i = valid.size(); i > 1; --i)
        std::swap(valid[i - 1], valid[static_cast<std::size_t>(kestrel::util::PlayRandom().Range(0, int(i)))]);
    const IPolymorphLevel* stage = GetLevel<IPolymorphLevel>();
    const int extra = stage ? stage->ExtraToads() : 0;
    for (int i = 0; i < extra && !valid.empty(); ++i) {
        MonsterRef next = plat::Cast<IMonsterView>(valid.front()->Occupant());
        // A tile without a monster is dropped and the count stepped back, so it costs no extra
        // toad. The loop still ends, because the list shrinks on each such pass.
        if (!next) {
            valid.erase(valid.begin());
            --i;
            continue;
        }
        order.push_back(next);
        promises.push_back(SetUpReplace(next, valid));
    }
    // Listeners and promises are in place before this point, since without an effect Play returns
    // a resolved promise and the swaps need not wait. The order is captured by copy because this
    // method returns long before they are done.
    Play(Skill()->ActivateEffect(), GameObjectRef(&dice->GameObject()))->Then(this, [this, order] {
        if (coroutiner) coroutiner->Start(ReplaceRoutine(order));
    });
    PromiseUtil::All(promises)->Then(this, [this] { AfterSkill(); });
}

plat::Ref<plat::Promise<>> PolymorphExecutor::SetUpReplace(const MonsterRef& monster,
                                                           std::vector<plat::Ref<ITileView>>& valid) {
    std::vector<Coordinate> cells;
    monster->GetAllLocation(cells);
    // Removes every tile the monster covers: one of 2 by 2 fills four entries but must be picked
    // only once.
    std::erase_if(valid, [&](const plat::Ref<ITileView>& tile) {
        return std::find(cells.begin(), cells.end(), tile->Coordinate()) != cells.end();
    });
    auto promise = plat::MakePromise<>();
    detachPromises.emplace_back(monster, promise);
    monster->OccupantStateChange().AddListener(this, &PolymorphExecutor::OnMonsterDetached);
    // The monster is exchanged, not beaten, so it gives up its loot and its frame is told to go
    // silently.
    monster->ClearLoot();
    if (plat::Ref<IOccupantFrame> frame = monster->OccupantFrame()) frame->SetDestroySilently(true);
    return promise;
}

// The list is taken by value so that it lives in the coroutine across the waits.
plat::Routine PolymorphExecutor::ReplaceRoutine(std::vector<MonsterRef> order) {
    // The routines keep their executor alive until they are over.
    plat::Ref<PolymorphExecutor> self(this);
    bool first = true;
    for (const MonsterRef& monster : order) {
        // Waits before each monster but the first: three monsters with a delay of 0.2 are due at
        // 0, 0.2 and 0.4 seconds.
        if (!first) co_await plat::WaitSeconds(Skill()->ReplaceDelay());
        first = false;
        // A monster may have left the grid during the wait; its detaching has then already set off
        // the end of its promise.
        if (!monster.IsReadable() || !monster->Attached()) continue;
        auto replacement = Skill()->GetHandleFor(monster->Width(), monster->Height(), monster->IsDiceBoss()).Resource();
        const IPolymorphLevel* stage = GetLevel<IPolymorphLevel>();
        if (stage && stage->Duration() != PolymorphLevel::INFINITE) {
            plat::Ref<IOccupantFrame> frame = monster->OccupantFrame();
            int countdown = frame && monster->HasSkillCounter() ? monster->SkillCountDown() : 0;
            // Must be noted before ReplaceOccupant, while the monster still holds its values and
            // before the toad's creation is signalled.
            reversions.push_back({monster->Location(), monster->ExtraData(), monster->Settings(), monster->Health(),
                                  monster->Armor(), countdown});
            if (occupantCreated) {
                // Removing before adding keeps a single registration however many monsters are
                // swapped.
                occupantCreated->RemoveListener(this, &PolymorphExecutor::OnOccupantCreated);
                occupantCreated->AddListener(this, &PolymorphExecutor::OnOccupantCreated);
            }
        }
        if (plat::Ref<IOccupantFrame> frame = monster->OccupantFrame()) {
            frame->SetDamageSilently(true);
            frame->SetDestroySilently(true);
        }
        gridController->ReplaceOccupant(plat::Ref<ITileOccupantView>(monster), replacement, Skill()->ReplaceEffect());
    }
}

void PolymorphExecutor::OnOccupantCreated(plat::Ref<ITileOccupantView> occupant) {
    if (!occupant) return;
    // Newcomers are matched by location alone; one that appears elsewhere is left untouched.
    auto found = std::find_if(reversions.begin(), reversions.end(),
                              [&](const Reversion& reversion) { return reversion.at == occupant->Location(); });
    if (found != reversions.end()) {
        // Copied first, because the erase on the next line invalidates what the iterator points
        // to.
        Reversion reversion = *found;
        reversions.erase(found);
        occupant->SetReplaceable(false);
        // Data the monster already carried is passed on as it is. Otherwise a new group is made
        // from the notes: a monster with 40 health, 5 armor and a countdown of 2 is recorded to
        // come back with those values.
        if (reversion.carriedData)
            occupant->SetExtraData(reversion.carriedData);
        else
            occupant->SetExtraData(plat::New<ReplaceGroupData>(OccupantReplaceGroup(
                ItemTransformation(reversion.revertTo, reversion.health, reversion.armor, reversion.skillCountdown))));
    }
    if (reversions.empty() && occupantCreated)
        occupantCreated->RemoveListener(this, &PolymorphExecutor::OnOccupantCreated);
}

void PolymorphExecutor::OnMonsterDetached(plat::Ref<ITileOccupantView> occupant, OccupantState, OccupantState to) {
    // The listener hears every state change, but only the final detaching counts.
    if (to != OccupantState::Detached) return;
    occupant->OccupantStateChange().RemoveListener(this, &PolymorphExecutor::OnMonsterDetached);
    for (const auto& [monster, promise] : detachPromises)
        if (plat::Ref<ITileOccupantView>(monster) == occupant) {
            if (coroutiner)
                coroutiner->Start(EndRoutine(monster, promise));
            else
                promise->Resolve();
            return;
        }
}

plat::Routine PolymorphExecutor::EndRoutine(MonsterRef monster, plat::Ref<plat::Promise<>> promise) {
    plat::Ref<PolymorphExecutor> self(this);
    // The monster is off the grid by now, so its last location tells which tile to watch for the
    // newcomer.
    const Coordinate at = monster->Location();
    // Gives up after 600 frames, ten seconds at 60 frames a second, and resolves all the same so
    // that the turn can go on.
    for (int frame = 0; frame < kMaxSettleFrames; ++frame) {
        plat::Ref<ITileView> tile = gridController->GetTile(at);
        if (tile && !tile->Empty() && tile->Occupant() && tile->Occupant()->Is(OccupantState::Stopped)) break;
        co_await plat::NextFrame();
    }
    if (levelEnder) levelEnder->SetBlockVictory(false);
    promise->Resolve();
}

}  // namespace Harrowdel
