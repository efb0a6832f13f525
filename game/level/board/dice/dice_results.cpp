#include "game/level/board/dice/dice_results.h"

#include <algorithm>

#include "framework/util/collections.h"
#include "framework/util/keyed_random.h"
#include "framework/util/random.h"
#include "game/level/core/face_types.h"
#include "game/level/core/play_draw_keys.h"

namespace Harrowdel {

namespace {

// The faces come from a stream of their own, begun afresh at each start of play. Rolls come one after another in the
// order of the game, so the stream gives the same faces to the same rolls however the frames fall; drawn from the
// play generator, a roll would take the draws of a death's loot or a skill's damage that some frame rate lets land
// first.
int DrawFace() {
    static std::uint64_t start = 0;
    static kestrel::util::RandomSource rolls;
    if (kestrel::util::PlayStarts() != start) {
        start = kestrel::util::PlayStarts();
        rolls.Seed(kestrel::util::KeyedPlayRandom({PlayDrawKeys::kDiceRolls}).Next());
    }
    return rolls.Range(1, 7);
}

}  // namespace

RandomDiceResult::RandomDiceResult(int result) : result_(result) {
    if (result_ < 1) Roll();
}

int RandomDiceResult::Roll() {
    result_ = DrawFace();
    return result_;
}

DecidedDiceResult::DecidedDiceResult(int result, plat::Ref<IDiceResult> revert) : RandomDiceResult(result) {
    SetRevertTo(std::move(revert));
}

void GiveDecidedFace(IDiceView& die, FaceType type) {
    die.SetResult(plat::New<DecidedDiceResult>(die.GetFace(type), die.Result()));
}

const std::vector<plat::Ref<IDiceView>>& ResultForcer::Dice() const {
    static const std::vector<plat::Ref<IDiceView>> none;
    const LevelDiceViews& list = dice.Get();
    return list ? *list : none;
}

void ResultForcer::RevertAll() {
    for (const auto& die : Dice())
        if (die) die->RevertResult();
}

// Decided results an earlier forcing left are dropped first, and a forcing that fails leaves no trace.
template <class Step>
bool ResultForcer::Forcing(Step step) {
    RevertAll();
    bool forced = step();
    if (!forced) RevertAll();
    return forced;
}

bool ResultForcer::Force(const std::vector<FaceType>& faces) {
    return Forcing([&] { return ForceExplicit(faces); });
}

bool ResultForcer::Force(const std::vector<ForcedFace>& faces) {
    std::vector<FaceType> types;
    types.reserve(faces.size());
    for (const ForcedFace& face : faces) types.push_back(face.face);
    return Force(types);
}

bool ResultForcer::Force(const std::vector<DesireFaces>& desires) {
    return Forcing([&] { return ForceDesired(desires); });
}

bool ResultForcer::Force(const IForceRoll& forceRoll) {
    if (forceRoll.ExplicitDice()) return Force(forceRoll.Faces());
    return Force(forceRoll.DesireFaces());
}

bool ResultForcer::ForceExplicit(const std::vector<FaceType>& faces) {
    const auto& list = Dice();
    // A script with more faces than dice forces the dice there are.
    std::size_t count = std::min(faces.size(), list.size());
    for (std::size_t i = 0; i < count; ++i) {
        IDiceView& die = *list[i];
        if (!die.HasFace(faces[i])) return false;
        bool locked = die.Is(DiceState::Locked);
        if (locked && !die.Is(std::vector<FaceType>{faces[i]})) return false;
        if (!locked) GiveDecidedFace(die, faces[i]);
    }
    return true;
}

bool ResultForcer::ForceDesired(const std::vector<DesireFaces>& desires) {
    const auto& list = Dice();
    sortedDesires_.clear();
    for (const DesireFaces& desire : desires) {
        int count =
            static_cast<int>(std::ranges::count_if(list, [&](const auto& die) { return die->HasFace(desire.face); }));
        sortedDesires_.push_back({desire, count});
    }
    // The face that the fewest dice can show is served first.
    std::ranges::sort(sortedDesires_, {}, &SortableDesireFaces::faceCount);

    std::vector<plat::Ref<IDiceView>> working(list.begin(), list.end());
    kestrel::util::Collections::Shuffle(working, kestrel::util::PlayRandom());

    for (const SortableDesireFaces& sorted : sortedDesires_) {
        const DesireFaces& desire = sorted.df;
        std::vector<FaceType> type{desire.face};
        for (int n = 0; n < desire.amount; ++n) {
            auto taken = std::ranges::find_if(
                working, [&](const auto& die) { return die->Is(DiceState::Locked) && die->Is(type); });
            if (taken == working.end())
                taken = std::ranges::find_if(
                    working, [&](const auto& die) { return die->HasFace(desire.face) && !die->Is(DiceState::Locked); });
            if (taken == working.end()) return false;
            if (!(*taken)->Is(DiceState::Locked)) GiveDecidedFace(**taken, desire.face);
            working.erase(taken);
        }
        if (desire.exactly) {
            for (const auto& die : working) {
                die->RevertResult();
                std::vector<FaceType> faces = die->FaceTypes();
                GiveDecidedFace(*die, FaceTypeExtensions::RandomExcept(desire.face, faces));
            }
            working.clear();
        }
    }
    return true;
}

}  // namespace Harrowdel
