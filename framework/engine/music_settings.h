// Which music plays where: the tracks of the splash, the first-time flow, the map and each kind of level.
#pragma once

#include <memory>

#include "framework/engine/level_kinds.h"
#include "framework/engine/sound_clip.h"

namespace kestrel::audio {

// What a level's music depends on.
struct LevelMusicQuery {
    Harrowdel::LevelType type = Harrowdel::LevelType::Sagamap;
    // The episode's own music, already loaded; empty when it has none.
    std::shared_ptr<Music> episodeMusic;
};

class IMusicSettings {
  public:
    virtual ~IMusicSettings() = default;
    virtual std::shared_ptr<Music> GetSplashMusic() const = 0;
    virtual std::shared_ptr<Music> GetFTUEMusic() const = 0;
    virtual std::shared_ptr<Music> GetMetaMusic(Harrowdel::ProgressionMode mode) const = 0;
    virtual std::shared_ptr<Music> GetLevelMusic(Harrowdel::ProgressionMode mode,
                                                 const LevelMusicQuery& level) const = 0;
};

struct MusicSettings : IMusicSettings {
    MusicHandle splash;
    MusicHandle ftue;
    MusicHandle metaNormal;
    MusicHandle metaNightmare;
    MusicHandle levelNormal;
    MusicHandle levelNightmare;
    MusicHandle levelTitan;

    std::shared_ptr<Music> GetSplashMusic() const override;
    std::shared_ptr<Music> GetFTUEMusic() const override;
    std::shared_ptr<Music> GetMetaMusic(Harrowdel::ProgressionMode mode) const override;
    std::shared_ptr<Music> GetLevelMusic(Harrowdel::ProgressionMode mode, const LevelMusicQuery& level) const override;
};

}  // namespace kestrel::audio
