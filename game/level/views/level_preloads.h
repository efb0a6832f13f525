// What a level shows or plays only once play is under way (a die's highlight, the targeting arrows, the end dialogs'
// art, the sounds of combos, hits and skills), made ready with the scene so that no frame of play reads, decodes or
// uploads it.
//
// The art folders are held for the scene's life: the loading screen has them packed on its thread and uploaded while
// it shows, and the scene takes them before that screen goes, or the release of unused art after it would drop them
// again. Every sound clip the level's content has loaded is decoded on the sound loader's thread from the scene's
// start on, and so are the clips named here, which content loads only when it first plays them.
//
// The effects of hits, deaths and skills are loaded when first played; those under `referencedAssets` that the
// scene's content names are loaded at the scene's start instead, with what they name in turn. The world's own sprite
// data of the `art` folders (the dice, the aiming arrows) is read with the load too.
//
// The numbers of play (counters, charges, shields, the floating damage and heals) show digits that the scene's first
// frames may not have drawn at their size and outline: each text of the scene that holds a number, or nothing yet, has
// the glyphs of `numberGlyphs` drawn into the glyph pages at the scene's start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace kestrel::audio {
struct SoundClip;
}

namespace plat {
class AssetDatabase;
}

namespace plat::render {
class TextureAtlas;
}

namespace Harrowdel {

class LevelPreloads : public plat::Component {
  public:
    // Sprite or folder names ("dice", "skill_area").
    std::vector<std::string> art;
    // Sounds of what the scene loads on demand (the recipe wave's, the end dialogs').
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> sounds;
    // What a number of the level can show.
    std::string numberGlyphs = "0123456789+-/%";
    // Content folders ("effects/", not their subfolders) whose assets the scene's content names are loaded at its
    // start.
    std::vector<std::string> referencedAssets;

    // Where content comes from; the application sets it once.
    static plat::AssetDatabase* Assets;

    // The atlases held, in the order of `art`; a name that is no sprite or folder holds nothing.
    const std::vector<std::shared_ptr<const plat::render::TextureAtlas>>& Held() const { return held_; }
    // How many sound clips the scene's start had decoded ahead.
    int SoundsPrepared() const { return soundsPrepared_; }
    // How many of the scene's texts had their number glyphs drawn ahead.
    int NumberTextsPrepared() const { return numberTextsPrepared_; }
    // How many named assets the scene's start loaded.
    int AssetsLoaded() const { return assetsLoaded_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    std::vector<std::shared_ptr<const plat::render::TextureAtlas>> held_;
    int soundsPrepared_ = 0;
    int numberTextsPrepared_ = 0;
    int assetsLoaded_ = 0;
    // The world's sprite data of the `art` folders.
    std::vector<std::shared_ptr<plat::render::TextureAtlas>> worldHeld_;

    void PrepareNumberGlyphs();
};

}  // namespace Harrowdel
