// The episode list: the episodes of the live features sorted and split into the normal, hard and tutorial level
// sequences of the world map, with the lookups by level, number, progress and successor.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/data/episode.h"
#include "game/data/progression.h"
#include "platform/core/promise.h"

namespace Harrowdel {

using EpisodeRef = plat::Ref<IEpisode>;
using LevelRef = plat::Ref<LevelMeta>;

// The level sequence of one map. In EpisodeListSlice, lookups by index or progress fall back to
// the ends of the map, while lookups by level either match or report that nothing was found.
class IEpisodeListSlice {
  public:
    virtual ~IEpisodeListSlice() = default;
    virtual const std::vector<EpisodeRef>& Episodes() const = 0;
    virtual EpisodeRef LastEpisode() const = 0;
    // Whether the level is on this map (one of its episodes', or a successor of one); EpisodeByLevel throws if not.
    virtual bool Contains(const LevelRef& level) const = 0;
    virtual EpisodeRef EpisodeByLevel(const LevelRef& level) const = 0;
    // index receives the position in Episodes(), or -1 when the level is not found and the call
    // throws.
    virtual EpisodeRef EpisodeByLevel(const LevelRef& level, int& index) const = 0;
    virtual EpisodeRef EpisodeByProgress(const Progression& progression) const = 0;
    virtual EpisodeRef EpisodeByProgress(int progress) const = 0;
    // Passing false leaves out episodes whose TutorialEpisode() is true, whichever slice they are
    // in.
    virtual int GetLevelCount(bool includeFTUE) const = 0;
    // Once every level is finished, the map's last level is returned again.
    virtual LevelRef Next(const Progression& progression) const = 0;
    // Empty after the map's last level and for a level that no episode lists directly.
    virtual LevelRef Next(const LevelRef& level) const = 0;
    // Zero-based, whereas SagaMapNumber starts at 1: index 0 is the level numbered 1.
    virtual LevelRef LevelByIndex(int levelNumber) const = 0;
    virtual LevelRef LevelByProgress(const Progression& progression, bool includeNotCompleted) const = 0;
    // With includeNotCompleted the result is the level to play next, without it the last one
    // finished.
    virtual LevelRef LevelByProgress(int progress, bool includeNotCompleted) const = 0;
    // Clears result, then takes the zero-based positions from start up to but not including end,
    // stopping where the map ends.
    virtual void LevelsInRange(int start, int end, std::vector<LevelRef>& result) const = 0;
};

class IEpisodeList {
  public:
    virtual ~IEpisodeList() = default;
    // Wait for this before calling GetSlice or EpisodeOf; in EpisodeList they throw
    // std::logic_error until the slices exist.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual IEpisodeListSlice& GetSlice(const Progression& progression) = 0;
    virtual IEpisodeListSlice& GetSlice(ProgressionMode type) = 0;
    virtual IEpisodeListSlice& GetSlice(const EpisodeRef& episode) = 0;
    // Successors of listed levels match too. Levels found only in standalone episodes do not, and
    // EpisodeList throws for them.
    virtual IEpisodeListSlice& GetSlice(const LevelRef& level) = 0;
    virtual EpisodeRef EpisodeOf(const Progression& progression) = 0;
    virtual EpisodeRef EpisodeOf(ProgressionMode mode, int progress) = 0;
    virtual EpisodeRef EpisodeOf(const LevelRef& level) = 0;
    // episodeIndex counts within the slice or the standalone list that matched and does not tell
    // which of them it was. It is -1 when no episode is found.
    virtual EpisodeRef EpisodeOf(const LevelRef& level, int& episodeIndex) = 0;
    // This and IsOpen compare the level's number with the progress in the progression's current
    // mode, so the level has to belong to that mode's map for the answer to mean anything.
    virtual bool IsCompleted(const Progression& progression, const LevelRef& level) = 0;
    virtual bool IsOpen(const Progression& progression, const LevelRef& level) = 0;
    virtual void RegisterEpisode(const EpisodeRef& episode) = 0;
};

class EpisodeListSlice : public IEpisodeListSlice {
  public:
    EpisodeListSlice() = default;
    EpisodeListSlice(std::vector<EpisodeRef> episodes, ProgressionMode mode)
        : episodes_(std::move(episodes)), mode_(mode) {}

    const std::vector<EpisodeRef>& Episodes() const override { return episodes_; }
    EpisodeRef LastEpisode() const override;
    EpisodeRef EpisodeByLevel(const LevelRef& level) const override;
    EpisodeRef EpisodeByLevel(const LevelRef& level, int& index) const override;
    EpisodeRef EpisodeByProgress(const Progression& progression) const override;
    EpisodeRef EpisodeByProgress(int progress) const override;
    int GetLevelCount(bool includeFTUE) const override;
    LevelRef Next(const Progression& progression) const override;
    LevelRef Next(const LevelRef& level) const override;
    LevelRef LevelByIndex(int levelNumber) const override;
    LevelRef LevelByProgress(const Progression& progression, bool includeNotCompleted) const override;
    LevelRef LevelByProgress(int progress, bool includeNotCompleted) const override;
    void LevelsInRange(int start, int end, std::vector<LevelRef>& result) const override;

    bool Contains(const EpisodeRef& episode) const;
    bool Contains(const LevelRef& level) const override;
    ProgressionMode Mode() const { return mode_; }

  private:
    // The slice's episode holding the level or one of its listed levels' successors, and its position; -1 when none.
    int FindByLevel(const LevelRef& level) const;

    std::vector<EpisodeRef> episodes_;
    // Selects which total the overloads taking a Progression read, whatever mode that progression
    // is in itself.
    ProgressionMode mode_ = ProgressionMode::Normal;
};

class EpisodeList : public plat::Object, public IEpisodeList {
  public:
    EpisodeList(plat::Ref<plat::Promise<std::vector<EpisodeRef>>> episodePromise,
                plat::Ref<kestrel::io::IRootResourceManager> resourceManager);

    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    IEpisodeListSlice& GetSlice(const Progression& progression) override;
    IEpisodeListSlice& GetSlice(ProgressionMode type) override;
    IEpisodeListSlice& GetSlice(const EpisodeRef& episode) override;
    IEpisodeListSlice& GetSlice(const LevelRef& level) override;
    EpisodeRef EpisodeOf(const Progression& progression) override;
    EpisodeRef EpisodeOf(ProgressionMode mode, int progress) override;
    EpisodeRef EpisodeOf(const LevelRef& level) override;
    EpisodeRef EpisodeOf(const LevelRef& level, int& episodeIndex) override;
    bool IsCompleted(const Progression& progression, const LevelRef& level) override;
    bool IsOpen(const Progression& progression, const LevelRef& level) override;
    void RegisterEpisode(const EpisodeRef& episode) override;

    // The standalone episodes, in registration order.
    const std::vector<EpisodeRef>& Standalone() const { return standalone_; }

  private:
    // Changes the delivered episodes and levels in place by writing their numbers, so other
    // holders of the same objects see them.
    void Build(const std::vector<EpisodeRef>& delivered);
    EpisodeListSlice& Slice(ProgressionMode mode);

    plat::Ref<kestrel::io::IRootResourceManager> resourceManager_;
    // Indexed by ProgressionMode value. The optional keeps a list that is not ready apart from a
    // ready one whose slices are empty.
    std::optional<std::array<EpisodeListSlice, 3>> slices_;
    // Registration neither numbers these episodes nor loads their resources.
    std::vector<EpisodeRef> standalone_;
    // Created here so that it exists before the constructor body attaches the source callbacks
    // that settle it.
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
    plat::Ref<plat::Promise<std::vector<EpisodeRef>>> source_;
};

}  // namespace Harrowdel
