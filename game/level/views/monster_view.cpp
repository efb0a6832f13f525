/*
 * Runs a monster's state on the grid: it keeps the sprite renderers and their materials, passes
 * health and armour through to the occupant frame, and turns stun, examination and attack
 * readiness into animator flags and poses. Attack readiness goes through SetCanAttack, which
 * Refresh, OnStun and Examined call. The status list feeds both AttackStrength and the indicator,
 * which RefreshStatusIndicator creates when statuses exist and destroys when none are left.
 * OnDisable clears the statuses and the record of fired health skills, so a monster enabled again
 * starts without them.
 */
#include "game/level/views/monster_view.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterViewRenderers, plat::Component, renderers, bodyRenderers);
PLAT_REGISTER(MonsterView, TileOccupantView, health, armor, bodyParts, stunnedParticlesContainers);

namespace {

// The hash is computed on the first call and kept, so later state changes don't hash the name
// again.
int CanAttackHash() {
    static const int hash = plat::Animator::StringToHash("CanAttack");
    return hash;
}

int StunnedHash() {
    static const int hash = plat::Animator::StringToHash("Stunned");
    return hash;
}

}  // namespace

// Order counts: the same renderers listed in another order are unequal, because body renderers are
// addressed by index.
bool MonsterViewRenderers::AreEqual(const std::vector<plat::Ref<plat::SpriteRenderer>>& a,
                                    const std::vector<plat::Ref<plat::SpriteRenderer>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Collects the renderers below this object and picks out those tagged BodyPart. The stored lists
// are replaced only when one of them differs, and then both together, so they come from the same
// search.
void MonsterViewRenderers::Refresh() {
    auto all = GameObject().GetComponentsInChildren<plat::SpriteRenderer>(true);
    std::vector<plat::Ref<plat::SpriteRenderer>> body;
    for (auto& renderer : all)
        if (renderer->GameObject().CompareTag("BodyPart")) body.push_back(renderer);
    if (!AreEqual(all, renderers) || !AreEqual(body, bodyRenderers)) {
        renderers = std::move(all);
        bodyRenderers = std::move(body);
    }
}

void MonsterViewRenderers::Awake() {
    // A list counts as stale when it is empty or holds an entry that no longer refers to a
    // renderer.
    bool stale = renderers.empty() ||
                 std::any_of(renderers.begin(), renderers.end(), [](const auto& renderer) { return !renderer; });
    if (stale) {
        kestrel::debug::Log::ErrorFormat(
            "[MonsterViewRenderer ({})] Refreshed renderer cache. This should be done in edit-mode, because it is bad "
            "for performance.",
            GameObject().Name());
        Refresh();
    }
    // Originals are recorded here and nowhere else. An override set before this point would be
    // taken for the original, and a renderer found by a later Refresh has no entry.
    for (auto& renderer : renderers)
        if (renderer) originals_[renderer.Identity()] = renderer->SharedMaterial();
}

std::shared_ptr<plat::render::Material> MonsterViewRenderers::GetOriginalMaterial(
    const plat::Ref<plat::SpriteRenderer>& renderer) const {
    auto found = originals_.find(renderer.Identity());
    return found == originals_.end() ? nullptr : found->second;
}

plat::Ref<IMonsterSettings> MonsterView::MonsterSettings() const {
    // Kept once taken, also when the occupant's settings are replaced later.
    if (!cachedSettings_) cachedSettings_ = GetSettings<IMonsterSettings>();
    return cachedSettings_;
}

// Looks the component up once and adds one if the template has none, so callers can rely on
// getting a reference.
MonsterViewRenderers& MonsterView::RendererLists() {
    if (!cachedRenderers_) {
        cachedRenderers_ = GameObject().GetComponent<MonsterViewRenderers>();
        if (!cachedRenderers_) {
            kestrel::debug::Log::ErrorFormat(
                "[MonsterView ({})] Created missing MonsterViewRenderer. This should be done in edit-mode.",
                GameObject().Name());
            cachedRenderers_ = GameObject().AddComponent<MonsterViewRenderers>();
        }
    }
    return *cachedRenderers_;
}

// The maximum belongs to the frame's bar, not to this view; without a readable frame or a bar the
// answer is 0.
int MonsterView::MaxHealth() {
    auto frame = OccupantFrame();
    auto bar = frame.IsReadable() ? frame->HealthBar() : nullptr;
    return bar ? bar->Max() : 0;
}

int MonsterView::MaxArmor() {
    auto frame = OccupantFrame();
    auto bar = frame.IsReadable() ? frame->ShieldBar() : nullptr;
    return bar ? bar->Max() : 0;
}

int MonsterView::Shields() {
    auto frame = OccupantFrame();
    auto bar = frame.IsReadable() ? frame->ShieldBar() : nullptr;
    return bar ? bar->NumItems() : 0;
}

int MonsterView::Health() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->Health() : 0;
}

// Without a readable frame the value is dropped, as this view holds no copy of it.
void MonsterView::SetHealth(int value) {
    if (auto frame = OccupantFrame(); frame.IsReadable()) frame->SetHealth(value);
}

int MonsterView::Armor() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->Armor() : 0;
}

void MonsterView::SetArmor(int value) {
    if (auto frame = OccupantFrame(); frame.IsReadable()) frame->SetArmor(value);
}

// A stunned monster also counts as silenced when its skill can be interrupted; with no skill, or
// one that can't be, only the base class decides.
bool MonsterView::Silenced() const {
    if (TileOccupantView::Silenced()) return true;
    plat::Ref<MonsterSkill> skill = Skill();
    return Stunned() && skill && skill->Interruptable();
}

plat::Ref<plat::GameObject> MonsterView::BodyParts() {
    return bodyParts ? bodyParts : TileOccupantView::BodyParts();
}

// Statuses are applied in list order, each to the result of the one before. The floor of 0 comes
// last, so a passing negative can still be raised: 3 changed to -2 and then to 1 gives 1, while
// ending on -2 gives 0.
int MonsterView::AttackStrength() const {
    int value = UnmodifiedAttackStrength();
    for (auto& status : statuses_)
        if (status.IsReadable()) value = status->ModifyAttackStrength(value);
    return std::max(value, 0);
}

void MonsterView::GetHealthSkillInvocations(std::vector<const IHealthSkillInvocation*>& result) const {
    MonsterSettings()->GetHealthSkillInvocations(result);
    // try_emplace leaves an existing entry alone, so asking again doesn't turn a fired skill back
    // into an unfired one.
    for (const IHealthSkillInvocation* invocation : result) healthSkills_.try_emplace(invocation, false);
}

bool MonsterView::IsInvoked(const IHealthSkillInvocation* skill) const {
    auto found = healthSkills_.find(skill);
    return found != healthSkills_.end() && found->second;
}

void MonsterView::SetAnimatorBool(int hash, bool value) {
    for (auto& animator : GameObject().GetComponentsInChildren<plat::Animator>(false)) animator->SetBool(hash, value);
}

// The flag and animators change at once, but the attack pose follows after a random wait, so
// monsters enabled together tend not to move in step. A draw of 0.37 becomes 3.7, rounds to 4 and
// waits 0.4 seconds. An inactive object starts no routine.
void MonsterView::SetCanAttack(bool canAttack) {
    canAttack_ = canAttack;
    SetAnimatorBool(CanAttackHash(), canAttack);
    if (canAttack && GameObject().ActiveInHierarchy()) {
        // 0.0 to 1.0 seconds in tenths, halves to even.
        float wait = std::nearbyint(kestrel::util::GlobalRandom().Range(0.0f, 1.0f) * 10.0f) / 10.0f;
        StartRoutine(AttackPoseAfter(wait));
    }
}

plat::Routine MonsterView::AttackPoseAfter(float wait) {
    // Counted before the wait, so the number covers poses begun, not poses finished.
    ++attackPoses_;
    co_await plat::WaitSeconds(wait);
    Play(OccupantAnimation::AttackPose);
}

void MonsterView::Refresh(bool canAttack) {
    SetCanAttack(canAttack);
    stunned = false;
    // Reuses the end-of-stun path to switch off the particles and the animator flag. The cause
    // None keeps a dice boss from starting its countdown.
    OnStun(false, StunCause::None);
}

// A stun always takes the ability to attack away. Its end gives it back only if the battle rules
// list this monster among the attackers; otherwise canAttack_ stays as it is.
void MonsterView::OnStun(bool isStunned, StunCause cause) {
    for (auto& container : stunnedParticlesContainers)
        if (container) container->SetActive(isStunned);
    SetAnimatorBool(StunnedHash(), isStunned);
    if (isStunned) {
        SetCanAttack(false);
        Play(OccupantAnimation::HitGround);
        return;
    }
    if (BattleRules.Get()) {
        plat::Ref<IMonsterView> self(this);
        for (auto& attacker : BattleRules.Get()->Attackers())
            if (attacker == self) {
                SetCanAttack(true);
                break;
            }
    }
    if (cause == StunCause::Spawn && IsDiceBoss()) StartBossCountdown();
}

void MonsterView::StartBossCountdown() {
    // A dice boss whose spawn stun was refused starts showing its skill countdown, when its skill may run. The
    // executor is told which monster it asks for before it is asked.
    auto frame = OccupantFrame();
    if (!frame.IsReadable() || !MonsterSkillChargingPhase.Get()) return;
    // Only a skill whose executor says its counter may run shows the countdown.
    plat::Ref<MonsterSkill> skill = Skill();
    if (!skill || !MonsterSkillProvider.Get()) return;
    plat::Ref<IMonsterSkillExecutor> executor = MonsterSkillProvider.Get()->Executor(plat::Ref<IMonsterSkill>(skill));
    if (!executor) return;
    executor->SetOccupant(plat::Ref<ITileOccupantView>(this));
    if (!executor->Enableable()) return;
    auto counter = frame->Counter();
    plat::Ref<IEffect> effect = MonsterSkillChargingPhase.Get()->CountDownEffect();
    if (!counter.IsReadable() || !effect) return;
    plat::Ref<IEffector> effector = effect->Play(plat::Ref<plat::GameObject>(&counter->GameObject()));
    if (!effector) return;
    // Shared by the copies of the callback, so the counter is enabled once even if the stage is
    // reported again. The counter may be gone by then, hence the second readability test.
    auto enabled = std::make_shared<bool>(false);
    effector->When(EffectLifecycle::ReturnStart).Do(this, [counter, enabled] {
        if (*enabled || !counter.IsReadable()) return;
        *enabled = true;
        counter->SetEnabled(true);
    });
    effector->OnComplete(this, [counter] {
        if (counter.IsReadable()) counter->Pulser().Pulse(counter->GameObject());
    });
}

// Shows the monster as able to attack while it is examined and puts the earlier state back
// afterwards. couldAttack_ holds a single value, so calls with true and false have to alternate.
void MonsterView::Examined(bool examine) {
    examined_ = examine;
    if (examine) {
        Play(OccupantAnimation::HitGround);
        // Has to be saved before SetCanAttack(true) overwrites canAttack_.
        couldAttack_ = canAttack_;
        SetCanAttack(true);
    } else {
        SetCanAttack(couldAttack_);
    }
}

// A negative index means all body renderers, and an index past the end changes nothing. A null
// material puts back the one recorded in Awake.
void MonsterView::SetBodyOverrideMaterial(std::shared_ptr<plat::render::Material> material, int rendererIndex) {
    auto& lists = RendererLists();
    const auto& body = lists.BodyRenderers();
    for (int i = 0; i < int(body.size()); ++i) {
        if (rendererIndex >= 0 && rendererIndex != i) continue;
        auto& renderer = body[std::size_t(i)];
        if (!renderer) continue;
        renderer->SetSharedMaterial(material ? material : lists.GetOriginalMaterial(renderer));
    }
}

// The search starts at 0, so orders of -3 and -1 give 0, not -1.
int MonsterView::MaxSortingOrder() {
    int highest = 0;
    for (auto& renderer : Renderers())
        if (renderer) highest = std::max(highest, renderer->sortingOrder);
    return highest;
}

plat::Transform* MonsterView::StatusIndicatorParent() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? &frame->GameObject().Transform() : &GameObject().Transform();
}

void MonsterView::InitializeStatusIndicator(MonsterStatusIndicator& indicator) {
    indicator.Initialize(plat::Ref<IMonsterView>(this));
}

void MonsterView::AddStatus(plat::Ref<IMonsterStatus> status) {
    statuses_.push_back(std::move(status));
    // Sent after the list has changed, because listeners read it back through GetStatuses.
    // RefreshStatusIndicator sends the event again, so a listener already attached hears one
    // change twice.
    statusesChanged_.Dispatch();
    RefreshStatusIndicator();
}

void MonsterView::SetStatuses(const std::vector<plat::Ref<IMonsterStatus>>& statuses) {
    statuses_ = statuses;
    statusesChanged_.Dispatch();
    RefreshStatusIndicator();
}

// Brings the indicator in line with the list: created when there are statuses and none exists,
// destroyed when the list is empty. After a failed load the reference stays null, so the next
// refresh tries again, and the monster carries on without an indicator.
void MonsterView::RefreshStatusIndicator() {
    if (!statuses_.empty() && !statusIndicator_) {
        if (ResourceManager.Get()) {
            try {
                auto handle = ResourceManager.Get()->LoadPrefab(StatusIndicatorTemplate);
                statusIndicator_ = handle.Get(true, StatusIndicatorParent());
            } catch (const std::exception& e) {
                kestrel::debug::Log::ErrorFormat("[MonsterView ({})] no status indicator: {}", GameObject().Name(),
                                                 e.what());
            }
        }
        if (statusIndicator_)
            if (auto indicator = statusIndicator_->GetComponent<MonsterStatusIndicator>())
                InitializeStatusIndicator(*indicator);
    } else if (statuses_.empty() && statusIndicator_) {
        statusIndicator_->Destroy();
        statusIndicator_.Reset();
    }
    statusesChanged_.Dispatch();
}

void MonsterView::OnDisable() {
    healthSkills_.clear();
    statuses_.clear();
    if (statusIndicator_) statusIndicator_->Destroy();
    statusIndicator_.Reset();
    TileOccupantView::OnDisable();
}

}  // namespace Harrowdel
