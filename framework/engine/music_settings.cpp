/*
 * Picks the music for the splash, the FTUE, the meta scene or a level, and loads it when asked
 * for.
 */
#include "framework/engine/music_settings.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::audio {

PLAT_RECORD(MusicSettings, splash, ftue, metaNormal, metaNightmare, levelNormal, levelNightmare, levelTitan);

namespace {
std::shared_ptr<Music> Loaded(const MusicHandle& handle) {
    // An empty handle gives null, which BackgroundMusic refuses with an exception, so callers must
    // check before playing.
    if (handle.IsEmpty()) return nullptr;
    handle.Slot()->Load();
    return handle.Slot()->Share<Music>();
}
}  // namespace

std::shared_ptr<Music> MusicSettings::GetSplashMusic() const {
    return Loaded(splash);
}
std::shared_ptr<Music> MusicSettings::GetFTUEMusic() const {
    return Loaded(ftue);
}

std::shared_ptr<Music> MusicSettings::GetMetaMusic(Harrowdel::ProgressionMode mode) const {
    return Loaded(mode == Harrowdel::ProgressionMode::Hard ? metaNightmare : metaNormal);
}

std::shared_ptr<Music> MusicSettings::GetLevelMusic(Harrowdel::ProgressionMode mode,
                                                    const LevelMusicQuery& level) const {
    switch (level.type) {
        case Harrowdel::LevelType::Adventure:
            // Episode music comes first and is already loaded. The mode plays no part here: Hard
            // without episode music still gives levelNormal.
            return level.episodeMusic ? level.episodeMusic : Loaded(levelNormal);
        case Harrowdel::LevelType::Titan:
            return Loaded(levelTitan);
        case Harrowdel::LevelType::Sagamap:
            // An empty levelNightmare gives null in Hard, with no fallback to levelNormal.
            return Loaded(mode == Harrowdel::ProgressionMode::Hard ? levelNightmare : levelNormal);
        default:
            return Loaded(levelNormal);
    }
}

}  // namespace kestrel::audio
