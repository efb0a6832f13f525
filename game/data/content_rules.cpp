// What the content check knows of the game's records beyond their fields' forms: the text fields that name a baked
// image, a sprite or a sound, which play would otherwise find missing only when it shows or plays them.
#include <filesystem>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {
namespace {

// The field's text, or null when the document does not set it.
const plat::Doc* Named(const plat::Doc& doc, std::string_view field) {
    const plat::Doc* found = doc.IsMap() ? doc.Find(field) : nullptr;
    return found && found->IsString() && !found->AsString().empty() ? found : nullptr;
}

void RequireFile(const plat::Doc& doc, std::string_view field, plat::AssetDatabase& packaged,
                 std::string_view extension, std::string_view kind) {
    const plat::Doc* name = Named(doc, field);
    if (!name) return;
    std::filesystem::path file = packaged.DataDir() / (name->AsString() + std::string(extension));
    if (!std::filesystem::is_regular_file(file))
        throw plat::DocError(name->Place(), fmt::format("there is no {} \"{}\"", kind, name->AsString()));
}

void RequireSprite(const plat::Doc* name) {
    if (!name || !name->IsString() || name->AsString().empty()) return;
    plat::render::SpriteLibrary* library = plat::render::SpriteLibrary::Current();
    if (library && !library->Has(name->AsString()))
        throw plat::DocError(name->Place(), fmt::format("there is no sprite \"{}\"", name->AsString()));
}

[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("SpriteAsset", [](const plat::Doc& doc, plat::AssetDatabase& packaged) {
        RequireFile(doc, "image", packaged, ".png", "baked image");
    });
    plat::AddContentRule("SoundClip", [](const plat::Doc& doc, plat::AssetDatabase& packaged) {
        RequireFile(doc, "file", packaged, "", "baked sound");
    });
    plat::AddContentRule("DiceView",
                         [](const plat::Doc& doc, plat::AssetDatabase&) { RequireSprite(Named(doc, "thumbnail")); });
    plat::AddContentRule("MapFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        if (const plat::Doc* settings = doc.IsMap() ? doc.Find("settings") : nullptr)
            RequireSprite(Named(*settings, "nightmareNodeSprite"));
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
