#include "game/level/views/level_preloads.h"

#include "framework/engine/sound_clip.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(LevelPreloads, plat::Component, art, sounds, numberGlyphs, referencedAssets);

plat::AssetDatabase* LevelPreloads::Assets = nullptr;

void LevelPreloads::Awake() {
    plat::render::SpriteLibrary* library = plat::render::SpriteLibrary::Current();
    if (!library) return;
    held_.clear();
    // Ready or under way on the library's thread, this only takes the atlas; missed, it is built here, in the load.
    for (const std::string& name : art) {
        std::shared_ptr<const plat::render::TextureAtlas> atlas = library->AtlasOf(name);
        held_.push_back(atlas ? atlas : library->Folder(name));
    }
    // The world's renderers read a folder's sprite data on its first sprite; over the pages just taken that is only
    // the folder's index, but it is a file read. A single sprite's name is no folder of the world's.
    worldHeld_.clear();
    for (const std::string& name : art) {
        if (name.find('/') != std::string::npos) continue;
        try {
            worldHeld_.push_back(plat::SpriteLibrary::Shared().Folder(name));
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the first sprite that needs it reports it
        }
    }
}

void LevelPreloads::Start() {
    // By now every object of the scene has woken and loaded what its content names. The effects go first, so that
    // the clips they name are decoded with the others.
    assetsLoaded_ = Assets && !referencedAssets.empty() ? Assets->LoadReferenced(referencedAssets) : 0;
    soundsPrepared_ = kestrel::audio::SoundClip::PrepareLoaded();
    PrepareNumberGlyphs();
}

void LevelPreloads::PrepareNumberGlyphs() {
    numberTextsPrepared_ = 0;
    plat::UiSystem* ui = plat::UiSystem::Current();
    plat::FontLibrary* fonts = ui ? ui->Fonts() : nullptr;
    if (!fonts || numberGlyphs.empty()) return;
    auto holdsNumber = [this](const std::string& content) {
        return content.find_first_not_of(numberGlyphs + " ") == std::string::npos;
    };
    for (const plat::Ref<plat::GameObject>& root : GameObject().OwnerScene().RootObjects()) {
        if (!root) continue;
        for (const plat::Ref<plat::Text>& text : root->GetComponentsInChildren<plat::Text>(true)) {
            // A text that fits its box picks its size as it lays out: no size is known ahead.
            if (!text || text->BestFit() || !holdsNumber(text->Content())) continue;
            const plat::FontFamily* family = fonts->FindFamily(text->FontName());
            if (!family) continue;
            plat::TextStyle style = text->Style();
            style.font = *family;
            style.box = glm::vec2(0.0f);  // no limit: every glyph is laid out
            style.wrap = false;
            plat::LayoutText(*fonts, numberGlyphs, style);
            ++numberTextsPrepared_;
        }
    }
}

}  // namespace Harrowdel
