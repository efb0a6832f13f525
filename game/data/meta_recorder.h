// What the meta game recorded of the level chosen on the map; the app root implements the recorder.
#pragma once

#include <optional>

#include "game/data/episode.h"
#include "game/data/level_values.h"

namespace Harrowdel {

struct SelectedLevel {
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> levelMeta;
    LevelType type = LevelType::Sagamap;
};

class IMetaRecorder {
  public:
    virtual ~IMetaRecorder() = default;
    // Absent before the first selection.
    virtual const std::optional<Harrowdel::SelectedLevel>& SelectedLevel() const = 0;
};

}  // namespace Harrowdel
