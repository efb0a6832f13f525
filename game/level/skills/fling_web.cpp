/*
 * Carries out the web skill and supplies its texts. ExecuteSkill works out the block once, starts
 * the web's flight and the die's effect, then passes the block and lock count to StunBlock when
 * that effect finishes. StunBlock waits for the monsters' effects, optionally plays the locks
 * effect, and ends in GrantLocks, which closes the skill. The web runs on its own tweens beside
 * this chain, so a missing web leaves stuns and locks unaffected.
 */
#include "game/level/skills/fling_web.h"

#include <algorithm>

#include "framework/core/promise_all.h"
#include "framework/io/resource_manager.h"
#include "game/effects/effector.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(FlingWebLevel, PlayerSkillLevel, locks);
PLAT_REGISTER(FlingWeb, AreaAttack, levels, targetEffect, targetLocksEffect, targetMonsterSound, webDelay,
              webFlingDuration, webStayDuration, webPrefab);

using kestrel::geom::Coordinate;

std::vector<const IPlayerSkillLevel*> FlingWeb::Levels() const {
    std::vector<const IPlayerSkillLevel*> result;
    for (const auto& level : levels.list) result.push_back(&level);
    return result;
}

// Levels count from 1, so level 1 reads index 0. Level 0 gives null, which lets
// GetDescriptionNextStep ask for level - 1 without a check of its own. The pointer refers into the
// list and holds only while the list is not resized.
const FlingWebLevel* FlingWeb::Stage(int level) const {
    if (level < 1 || level > static_cast<int>(levels.list.size())) return nullptr;
    return &levels.list[static_cast<std::size_t>(level - 1)];
}

std::string FlingWeb::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FlingWebSkill");
}

std::string FlingWeb::GetDescription(kestrel::ILangBase& lang, int level) const {
    const FlingWebLevel* stage = Stage(level);
    // A missing stage reads as zero locks and so gets the text without locks.
    int count = stage ? stage->locks : 0;
    if (count == 0) return lang.Get("FlingWebSkillDescription0");
    if (count == 1) return lang.Get("FlingWebSkillDescription1");
    return lang.Get("FlingWebSkillDescriptionMany", {count});
}

std::string FlingWeb::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const FlingWebLevel* now = Stage(level);
    const FlingWebLevel* before = Stage(level - 1);
    if (!now || !before) return lang.Get("EvoNotAvailable");
    if (before->locks == 0) return lang.Get("FlingWebSkillDescription0NextStep");
    // Passes the new total and the gain: from 1 lock to 3 the figures are 3 and 2.
    return lang.Get("FlingWebSkillDescription1NextStep", {now->locks, now->locks - before->locks});
}

void FlingWeb::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    for (EffectHandle* handle : {&targetEffect, &targetLocksEffect})
        if (!handle->IsEmpty() && !handle->IsLoaded()) handle->Get();
    if (!webPrefab.Empty()) resources.LoadPrefab(webPrefab);
    if (!targetMonsterSound.IsEmpty() && !targetMonsterSound.IsLoaded()) targetMonsterSound.Get();
}

// Rows count down towards the back. With width 6, height 8 and 5 visible rows, aiming at (5, 3)
// gives left 4 and top 3, since row 2 is out of view; the block is columns 4 and 5, rows 3 and 4.
// Both clamps assume at least two columns and two visible rows. The first cell must stay the top
// left one, because FlingTheWeb anchors the web to it.
std::vector<Coordinate> WebBlock(Coordinate aimed, int width, int height, int visibleHeight) {
    int left = std::min(aimed.x, width - 2);
    int top = std::max(aimed.y - 1, height - visibleHeight);
    return {Coordinate::Get(left, top), Coordinate::Get(left, top + 1), Coordinate::Get(left + 1, top),
            Coordinate::Get(left + 1, top + 1)};
}

void FlingWebExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) {
    GetValidTargets(result, includeUntargetable);
}

// Uses the same WebBlock call as ExecuteSkill, so the outlined cells are the ones that get
// stunned.
void FlingWebExecutor::GetAffectedArea(Coordinate coordinate, AffectedArea& result) {
    result.clear();
    result[1.0f] =
        WebBlock(coordinate, gridController->Width(), gridController->Height(), gridController->VisibleHeight());
}

// The inherited version is not called, so the step it would have done of leaving the targeter is
// repeated here, and skillEffector is not set by this cast.
void FlingWebExecutor::ExecuteSkill() {
    // The grid layer's firing is not used: the web is aimed by the block, and the effect plays from the die.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    plat::Ref<IEffector> cast = Skill()->ActivateSkill(plat::Ref<plat::GameObject>(&dice->GameObject()));
    std::vector<Coordinate> block = WebBlock(target->Coordinate(), gridController->Width(), gridController->Height(),
                                             gridController->VisibleHeight());
    FlingTheWeb(block);
    const IFlingWebLevel* level = GetLevel<IFlingWebLevel>();
    int locksGained = level ? level->Locks() : 0;
    if (!cast) {
        // Without an activate effect the stuns land at once.
        StunBlock(block, locksGained);
        return;
    }
    // The block and lock count are captured by value because this function has returned by the
    // time the effect finishes.
    cast->Promise()->Then(this, [this, block, locksGained] { StunBlock(block, locksGained); });
}

void FlingWebExecutor::FlingTheWeb(const std::vector<Coordinate>& block) {
    plat::Ref<ITileView> anchor = gridController->GetTile(block.front());
    if (!anchor || Skill()->Web().Empty()) return;
    plat::Transform& anchorTransform = anchor->GameObject().Transform();
    plat::Ref<plat::GameObject> made = Skill()->Web().Get(true, &anchorTransform);
    plat::Ref<IWeb> web = made ? made->GetComponent<IWeb>() : plat::Ref<IWeb>();
    if (!web) {
        // An object without an IWeb could not be driven or faded, so it is removed at once.
        if (made) made->Destroy();
        return;
    }
    web->SetPlane(plat::Ref<plat::Transform>(&anchorTransform));
    // The block's centre, half a tile right of and below the anchor tile's centre, a little above the board.
    const float half = gridController->TileSize() * 0.5f;
    const glm::vec3 targetPosition = anchorTransform.TransformPoint({half, -half, -0.25f});
    plat::Transform& webTransform = made->Transform();
    webTransform.SetPosition(targetPosition);
    const glm::vec3 startPosition = dice->GameObject().Transform().Position();
    webTransform.SetRotation(anchorTransform.Rotation());
    web->Zero();
    plat::Ref<IFlingWeb> skill = Skill();
    plat::GameObject* object = made.Get();
    plat::tween::Value(plat::Tweens(), object, 0.0f, 1.0f, skill->WebFlingDuration(),
                       [object, web = web.Get(), startPosition, targetPosition](float f) {
                           // Scale follows the square of progress while position is linear:
                           // halfway through, the web is at half the distance but a quarter of its
                           // scale.
                           web->SetAnchorScale(std::min(f * f, 1.0f));
                           float t = std::clamp(f, 0.0f, 1.0f);
                           object->Transform().SetPosition(startPosition + (targetPosition - startPosition) * t);
                       })
        .SetDelay(skill->WebDelay());
    // Counted from now, not from landing, so the delay and flight are added in. The default
    // durations give 0 + 0.3 + 1 = 1.3.
    plat::Tweens().DelayedCall(skill->WebDelay() + skill->WebFlingDuration() + skill->WebStayDuration(), object,
                               [web = web.Get()] { web->Disappear(); });
}

void FlingWebExecutor::StunBlock(std::vector<Coordinate> block, int locksGained) {
    std::vector<plat::Ref<IMonsterView>> monsters;
    gridController->GetVisibleOccupants<IMonsterView>(monsters, [&block](const plat::Ref<IMonsterView>& monster) {
        // Monsters already stunned are left out, so they get neither a new stun nor the effect.
        if (!monster->CanBeStunned(StunCause::Skill) || monster->Stunned()) return false;
        std::vector<Coordinate> cells;
        monster->GetAllLocation(cells);
        // One shared cell is enough: a large monster with a single corner in the block is caught.
        return std::any_of(cells.begin(), cells.end(), [&block](Coordinate cell) {
            return std::find(block.begin(), block.end(), cell) != block.end();
        });
    });
    std::vector<plat::Ref<plat::Promise<>>> effects;
    plat::Ref<Effect> onMonster = Skill()->TargetMonsterEffect();
    for (const auto& monster : monsters) {
        monster->Stun(StunCause::Skill, false);
        effects.push_back(Play(onMonster, plat::Ref<plat::GameObject>(&monster->GameObject())));
    }
    // The sound plays once for the whole cast, however many monsters were caught.
    if (!monsters.empty())
        if (plat::Ref<Effect> sound = Skill()->TargetMonsterSound()) sound->Play();
    kestrel::promise::All<>::Of(effects)->Then(this, [this, locksGained] {
        if (locksGained >= 1 && locks) {
            Play(Skill()->TargetLocksEffect(), plat::Ref<plat::GameObject>(&locks->GameObject()))
                ->Then(this, [this, locksGained] { GrantLocks(locksGained); });
            // Without this return the locks would be granted here and again after the locks
            // effect.
            return;
        }
        GrantLocks(locksGained);
    });
}

// Both branches of StunBlock end here. Locks are granted by using a negative number of them, so a
// gain of 2 passes -2. AfterSkill runs even with no locks to give, since it brings the grid's own
// outlines back and ends the skill.
void FlingWebExecutor::GrantLocks(int locksGained) {
    if (locksGained > 0 && gameRecorder) gameRecorder->UseLocks(-locksGained, true, true);
    ClearOutline();
    AfterSkill();
}

}  // namespace Harrowdel
