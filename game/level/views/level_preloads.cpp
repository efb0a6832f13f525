#include "game/level/views/level_preloads.h"

#include "framework/engine/sound_clip.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(LevelPreloads, plat::Component, art, sounds);

void LevelPreloads::Awake() {
    plat::render::SpriteLibrary* library = plat::render::SpriteLibrary::Current();
    if (!library) return;
    held_.clear();
    // Ready or under way on the library's thread, this only takes the atlas; missed, it is built here, in the load.
    for (const std::string& name : art) {
        std::shared_ptr<const plat::render::TextureAtlas> atlas = library->AtlasOf(name);
        held_.push_back(atlas ? atlas : library->Folder(name));
    }
}

void LevelPreloads::Start() {
    // By now every object of the scene has woken and loaded what its content names.
    soundsPrepared_ = kestrel::audio::SoundClip::PrepareLoaded();
}

}  // namespace Harrowdel
