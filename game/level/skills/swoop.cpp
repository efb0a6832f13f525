/*
 * Sends the attack down one whole column of the visible board, whichever of its tiles was aimed
 * at. ExecuteSkill first moves the target to the column's front tile, then Dive builds an aiming
 * object there, waits a frame and starts the effect and the attack. GetTargeter and
 * GetAffectedArea share one row convention: the front row is height - 1 and the farthest visible
 * row is height minus the visible height.
 */
#include "game/level/skills/swoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using SwoopBase = AreaAttackOf<SwoopLevel>;
PLAT_REGISTER(SwoopLevel, AreaAttackLevel);
PLAT_REGISTER(SwoopBase, AreaAttack, levels);
PLAT_REGISTER(Swoop, SwoopBase);

namespace {

// The tolerance is one millionth of the larger magnitude. The tiny floor matters for two zeros,
// where the relative tolerance is 0 and the strict comparison would fail.
bool ApproximatelyEqual(float a, float b) {
    const float floor = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), floor);
}

// A range of 2 to 2 looks up the key itself with 2; a range of 2 to 4 looks up the key with
// "Range" appended and passes both, so each key needs two texts. Fractions are cut off.
std::string SwoopText(kestrel::ILangBase& lang, const SwoopLevel& record, const std::string& key) {
    const auto& range = record.EpicenterDamage();
    const int min = static_cast<int>(range.Min());
    const int max = static_cast<int>(range.Max());
    if (ApproximatelyEqual(range.Min(), range.Max())) return lang.Get(key, {min});
    return lang.Get(key + "Range", {min, max});
}

}  // namespace

std::string Swoop::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("SwoopSkill");
}

std::string Swoop::GetDescription(kestrel::ILangBase& lang, int level) const {
    const SwoopLevel* record = Stage(level);
    return record ? SwoopText(lang, *record, "SwoopSkillDescription") : std::string();
}

std::string Swoop::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const SwoopLevel* record = Stage(level);
    if (!record) return lang.Get("EvoNotAvailable");
    return SwoopText(lang, *record, "SwoopSkillDescriptionNextStep");
}

// Creates an object sitting exactly on the front tile and pointing at the farthest visible one.
// With a height of 10 and 6 visible rows these are rows 9 and 4. A missing tile just skips its
// part of the setup.
GameObjectRef SwoopExecutor::GetTargeter(const plat::Ref<ITileView>& tile) {
    const int x = gridController->GetLocation(tile).x;
    const int height = gridController->Height();
    plat::Ref<ITileView> farthest =
        gridController->GetTile(Coordinate::Get(x, height - gridController->VisibleHeight()));
    plat::Ref<ITileView> front = gridController->GetTile(Coordinate::Get(x, height - 1));
    auto object = plat::GameObject::Create("SwoopTargeter");
    plat::Ref<EffectTarget> effectTarget = object->AddComponent<EffectTarget>();
    if (farthest) effectTarget->SetTargets(GameObjectRef(&farthest->GameObject()));
    if (front) {
        plat::Transform& transform = object->Transform();
        transform.SetParent(&front->GameObject().Transform(), false);
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(1.0f));
    }
    return GameObjectRef(object.Get());
}

void SwoopExecutor::ExecuteSkill() {
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    // Called for its side effect on the target; the returned object is not needed. It must precede
    // Dive, which both aims and attacks from the target.
    modifyTarget(target);
    ClearOutline();
    coroutineStarter->Start(Dive());
}

plat::Routine SwoopExecutor::Dive() {
    // Holds a reference across the wait, because the coroutine would otherwise resume with nothing
    // but a raw pointer to the executor.
    plat::Ref<SwoopExecutor> self(this);
    GameObjectRef from = GetTargeter(target);
    co_await plat::NextFrame();
    skillEffector = Skill()->ActivateSkill(from);
    InvokeAttack(skillEffector, target, MemberAttack(), true);
}

// Replaces the target with the front tile of the same column, so aiming at (3, 5) on a board 10
// high gives (3, 9). If there is no such tile, the target stays as it was.
GameObjectRef SwoopExecutor::modifyTarget(const plat::Ref<ITileView>& tile) {
    const int x = gridController->GetLocation(tile).x;
    if (plat::Ref<ITileView> front = gridController->GetTile(Coordinate::Get(x, gridController->Height() - 1)))
        target = front;
    return GameObjectRef(&target->GameObject());
}

bool SwoopExecutor::ValidDistance(const plat::Ref<ITileView>& tile) {
    if (!tile || tile->Empty()) return AreaAttackExecutor::ValidDistance(tile);
    plat::Ref<ITileOccupantView> occupant = tile->Occupant();
    if (!occupant) return AreaAttackExecutor::ValidDistance(tile);
    // Measures to the occupant rather than to the tile passed in, and the maximum itself is still
    // in range. Missing or unoccupied tiles fall back to the inherited check.
    return gridController->GetDistance(occupant) <= Skill()->MaxDistance();
}

void SwoopExecutor::GetAffectedArea(Coordinate location, AffectedArea& result) {
    result.clear();
    // The whole column goes into one group under the key 1.0, and the row aimed at plays no part.
    std::vector<Coordinate>& cells = result[1.0f];
    const int height = gridController->Height();
    // Runs from the front row backwards. The second bound matters when more rows are visible than
    // exist: a height of 4 with 6 visible would otherwise run down to row -2.
    for (int y = height - 1; y >= height - gridController->VisibleHeight() && y >= 0; --y)
        cells.push_back(Coordinate::Get(location.x, y));
}

void SwoopExecutor::onExecute(const plat::Ref<ITileOccupantView>& occupant, int, int) {
    if (occupant)
        PlayRecipientEffects(plat::Ref<IEffect>(Skill()->ActivateEffect()), GameObjectRef(&occupant->GameObject()));
}

}  // namespace Harrowdel
