/*
 * Turns the delivered episodes into three ordered level sequences and answers lookups on them.
 * Build runs when the source promise resolves: it sorts, splits, numbers the levels, stores the
 * slices and then resolves ready_. Until the slices are stored, looking one up throws. Within a
 * slice, progress and level indices run through the levels of its episodes as if they were one
 * long list. Episodes added by RegisterEpisode stay outside the slices, and EpisodeOf by level
 * tries them last.
 */
#include "game/data/episode_list.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(EpisodeList, plat::Object);

namespace {

int LevelCount(const EpisodeRef& episode) {
    return static_cast<int>(episode->Levels().size());
}

// The list's episode holding the level or having it as the root of its chain; -1 when none.
int FindInList(const std::vector<EpisodeRef>& episodes, const LevelRef& level) {
    // A level that is not listed itself still matches through its root, so the root is compared as
    // well.
    auto root = level->RootLevel();
    for (std::size_t i = 0; i < episodes.size(); ++i)
        for (auto& listed : episodes[i]->Levels())
            if (listed == level || listed == root) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- slices ----

EpisodeRef EpisodeListSlice::LastEpisode() const {
    // Designer data gives every slice that is looked up an episode; an empty slice answers none.
    return episodes_.empty() ? EpisodeRef() : episodes_.back();
}

// Walks the episodes in order and, for each listed level, its NextLevel chain; the first episode
// that reaches the level wins.
int EpisodeListSlice::FindByLevel(const LevelRef& level) const {
    std::vector<LevelRef> successors;
    for (std::size_t i = 0; i < episodes_.size(); ++i) {
        for (auto& listed : episodes_[i]->Levels()) {
            if (listed == level) return static_cast<int>(i);
            successors.clear();
            // A level that names itself as its successor (it repeats) ends the walk instead of looping for ever.
            for (auto next = listed->NextLevel(); next && next != listed; next = next->NextLevel()) {
                // The loop condition catches only a return to the listed level's own
                // self-reference. A chain such as A, B, C, B stops here once B and C are
                // collected.
                if (std::find(successors.begin(), successors.end(), next) != successors.end()) break;
                successors.push_back(next);
            }
            if (std::find(successors.begin(), successors.end(), level) != successors.end()) return static_cast<int>(i);
        }
    }
    return -1;
}

EpisodeRef EpisodeListSlice::EpisodeByLevel(const LevelRef& level) const {
    int index = -1;
    return EpisodeByLevel(level, index);
}

EpisodeRef EpisodeListSlice::EpisodeByLevel(const LevelRef& level, int& index) const {
    index = FindByLevel(level);
    if (index < 0) throw std::runtime_error("[EpisodeListSlice] No episode found for level " + level->LevelName());
    return episodes_[static_cast<std::size_t>(index)];
}

EpisodeRef EpisodeListSlice::EpisodeByProgress(const Progression& progression) const {
    return EpisodeByProgress(progression.GetTotalProgress(mode_));
}

// Progress counts finished levels. With episodes of 3 and 4 levels, 2 falls in the first (2 < 3),
// 3 in the second (3 < 7), and 7 or more gives the last episode.
EpisodeRef EpisodeListSlice::EpisodeByProgress(int progress) const {
    int sum = 0;
    for (auto& episode : episodes_) {
        sum += LevelCount(episode);
        if (progress < sum) return episode;
    }
    return LastEpisode();
}

int EpisodeListSlice::GetLevelCount(bool includeFTUE) const {
    int count = 0;
    for (auto& episode : episodes_)
        if (includeFTUE || !episode->TutorialEpisode()) count += LevelCount(episode);
    return count;
}

LevelRef EpisodeListSlice::Next(const Progression& progression) const {
    if (auto level = LevelByIndex(progression.GetTotalProgress(mode_))) return level;
    auto last = LastEpisode();
    if (!last) return {};
    auto levels = last->Levels();
    return levels.empty() ? LevelRef() : levels.back();
}

// Follows the order of the listed levels, not NextLevel, so a level that is merely a successor of
// a listed one yields an empty reference.
LevelRef EpisodeListSlice::Next(const LevelRef& level) const {
    for (std::size_t i = 0; i < episodes_.size(); ++i) {
        auto levels = episodes_[i]->Levels();
        // Testing for the last level first does two things: it crosses into the next episode, and
        // it guarantees that at + 1 below stays inside the vector.
        if (!levels.empty() && levels.back() == level) {
            if (i + 1 == episodes_.size()) return {};
            auto following = episodes_[i + 1]->Levels();
            return following.empty() ? LevelRef() : following.front();
        }
        auto at = std::find(levels.begin(), levels.end(), level);
        if (at != levels.end()) return *(at + 1);
    }
    return {};
}

LevelRef EpisodeListSlice::LevelByIndex(int levelNumber) const {
    // Negative numbers count as 0. With episodes of 3 and 4 levels, 5 passes the first as 5 - 3 =
    // 2 and picks the third level of the second; 7 runs past the end and gives the final level.
    int i = std::max(levelNumber, 0);
    for (auto& episode : episodes_) {
        auto levels = episode->Levels();
        int count = static_cast<int>(levels.size());
        if (i < count) return levels[static_cast<std::size_t>(i)];
        i -= count;
    }
    auto last = LastEpisode();
    if (!last) return {};
    auto levels = last->Levels();
    return levels.empty() ? LevelRef() : levels.back();
}

LevelRef EpisodeListSlice::LevelByProgress(const Progression& progression, bool includeNotCompleted) const {
    return LevelByProgress(progression.GetTotalProgress(mode_), includeNotCompleted);
}

LevelRef EpisodeListSlice::LevelByProgress(int progress, bool includeNotCompleted) const {
    // progress - 1 is the last finished level. At progress 0 it is -1, which LevelByIndex raises
    // to 0, so the first level comes back.
    return LevelByIndex(includeNotCompleted ? progress : progress - 1);
}

void EpisodeListSlice::LevelsInRange(int start, int end, std::vector<LevelRef>& result) const {
    result.clear();
    // start and end are shifted to be relative to each episode in turn. With episodes of 3 and 4
    // levels, the range 2 to 5 takes index 2 of the first, then start becomes 0 and end 5 - 3 = 2,
    // which takes indices 0 and 1 of the second.
    for (auto& episode : episodes_) {
        auto levels = episode->Levels();
        int count = static_cast<int>(levels.size());
        if (start < 0 || start >= count) {
            start -= count;
        } else {
            for (int at = start; at < end && at < count; ++at) result.push_back(levels[static_cast<std::size_t>(at)]);
            start = 0;
        }
        end -= count;
    }
}

bool EpisodeListSlice::Contains(const EpisodeRef& episode) const {
    return std::find(episodes_.begin(), episodes_.end(), episode) != episodes_.end();
}

bool EpisodeListSlice::Contains(const LevelRef& level) const {
    return FindByLevel(level) >= 0;
}

// ---- the list ----

EpisodeList::EpisodeList(plat::Ref<plat::Promise<std::vector<EpisodeRef>>> episodePromise,
                         plat::Ref<kestrel::io::IRootResourceManager> resourceManager)
    : resourceManager_(std::move(resourceManager)), source_(std::move(episodePromise)) {
    source_->Then(this, [this](const std::vector<EpisodeRef>& episodes) { Build(episodes); });
    // A failed source fails ready_ with the same error, and the slices are then never built.
    source_->Fail(this, [this](const plat::Error& error) { ready_->ReportFail(error); });
    source_->Progress(this, [this](float progress) { ready_->ReportProgress(progress); });
}

void EpisodeList::Build(const std::vector<EpisodeRef>& delivered) {
    std::vector<EpisodeRef> sorted = delivered;
    // Sorting comes first because episode positions and level numbers follow from this order, not
    // from the order of delivery.
    std::sort(sorted.begin(), sorted.end(),
              [](const EpisodeRef& a, const EpisodeRef& b) { return a->SortingName() < b->SortingName(); });
    std::array<std::vector<EpisodeRef>, 3> members;
    for (auto& episode : sorted) {
        if (!episode->IncludeIntoEpisodeList()) continue;
        const std::string& name = episode->SortingName();
        // The match is case-sensitive: a key ending in Nightmare goes to index 1, one ending in
        // Tutorial to 2, and the rest to 0. These indices are cast to ProgressionMode below, so
        // they must agree with its values.
        if (name.ends_with("Nightmare"))
            members[1].push_back(episode);
        else if (name.ends_with("Tutorial"))
            members[2].push_back(episode);
        else
            members[0].push_back(episode);
    }
    std::array<EpisodeListSlice, 3> built;
    for (int mode = 0; mode < 3; ++mode) {
        // Numbers start at 1 in each slice and run on across its episodes: episodes of 3 and 4
        // levels get 1 to 3 and 4 to 7. IsCompleted and IsOpen depend on this.
        int counter = 1;
        for (std::size_t i = 0; i < members[mode].size(); ++i) {
            auto& episode = members[mode][i];
            episode->SetEpisodeNum(static_cast<int>(i));
            for (auto& level : episode->Levels()) {
                level->SetSagaMapNumber(counter);
                level->SetSubLevelIndex(0);
                level->InitSubLevels();
                ++counter;
            }
        }
        built[mode] = EpisodeListSlice(members[mode], static_cast<ProgressionMode>(mode));
    }
    // The slices must be in place before Resolve, because code waiting on Ready may look them up
    // at once.
    slices_ = std::move(built);
    for (auto& episode : sorted) episode->LoadResources(*resourceManager_);
    ready_->Resolve();
}

EpisodeListSlice& EpisodeList::Slice(ProgressionMode mode) {
    if (!slices_) throw std::logic_error("[EpisodeList] The episode list is not ready");
    return slices_->at(static_cast<std::size_t>(mode));
}

IEpisodeListSlice& EpisodeList::GetSlice(const Progression& progression) {
    return Slice(progression.GetMode());
}

IEpisodeListSlice& EpisodeList::GetSlice(ProgressionMode type) {
    return Slice(type);
}

IEpisodeListSlice& EpisodeList::GetSlice(const EpisodeRef& episode) {
    for (int mode = 0; mode < 3; ++mode)
        if (Slice(static_cast<ProgressionMode>(mode)).Contains(episode))
            return Slice(static_cast<ProgressionMode>(mode));
    throw std::runtime_error("[EpisodeList] No slice found for episode " + (episode ? episode->ToString() : "null"));
}

IEpisodeListSlice& EpisodeList::GetSlice(const LevelRef& level) {
    for (int mode = 0; mode < 3; ++mode)
        if (Slice(static_cast<ProgressionMode>(mode)).Contains(level)) return Slice(static_cast<ProgressionMode>(mode));
    throw std::runtime_error("[EpisodeList] No slice found for level " + level->LevelName());
}

EpisodeRef EpisodeList::EpisodeOf(const Progression& progression) {
    return EpisodeOf(progression.GetMode(), progression.GetTotalProgress(progression.GetMode()));
}

EpisodeRef EpisodeList::EpisodeOf(ProgressionMode mode, int progress) {
    return GetSlice(mode).EpisodeByProgress(progress);
}

EpisodeRef EpisodeList::EpisodeOf(const LevelRef& level) {
    int index = -1;
    return EpisodeOf(level, index);
}

EpisodeRef EpisodeList::EpisodeOf(const LevelRef& level, int& episodeIndex) {
    for (int mode = 0; mode < 3; ++mode) {
        auto& episodes = Slice(static_cast<ProgressionMode>(mode)).Episodes();
        episodeIndex = FindInList(episodes, level);
        if (episodeIndex >= 0) return episodes[static_cast<std::size_t>(episodeIndex)];
    }
    // Standalone episodes come after the slices, so an episode on a map wins. The Slice calls
    // above also make this lookup throw before the list is built, even for a standalone level.
    episodeIndex = FindInList(standalone_, level);
    if (episodeIndex >= 0) return standalone_[static_cast<std::size_t>(episodeIndex)];
    throw std::runtime_error("[EpisodeList] No episode found for level " + level->LevelName());
}

bool EpisodeList::IsCompleted(const Progression& progression, const LevelRef& level) {
    // With a progress of 3, the levels numbered 1 to 3 are completed.
    return progression.GetTotalProgress(progression.GetMode()) >= level->SagaMapNumber();
}

bool EpisodeList::IsOpen(const Progression& progression, const LevelRef& level) {
    // The + 1 also opens the level right after the completed ones: with a progress of 3, level 4
    // is open and level 5 is not.
    return progression.GetTotalProgress(progression.GetMode()) + 1 >= level->SagaMapNumber();
}

void EpisodeList::RegisterEpisode(const EpisodeRef& episode) {
    // Registering the same episode again keeps the one entry at its first position.
    if (std::find(standalone_.begin(), standalone_.end(), episode) == standalone_.end()) standalone_.push_back(episode);
}

}  // namespace Harrowdel
