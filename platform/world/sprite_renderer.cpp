/*
 * Resolves a sprite name to this renderer's own copy of the library's sprite and adds it to the
 * draw list as a plain or a nine-slice item. Sprite() does the lookup: OnEnable calls it early to
 * load the atlas, and AddTo calls it for each draw.
 */
#include "platform/world/sprite_renderer.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/transform.h"
#include "platform/world/sprite_library.h"

namespace plat {

void SpriteRenderer::SetSprite(const render::Sprite& value) {
    resolved_ = value;
    sprite = value.name;
    // Equal names keep Sprite() from taking this for a changed name and replacing the given sprite
    // with the library's.
    resolvedName_ = sprite;
    hasSprite_ = true;
    failed_ = false;
}

const render::Sprite* SpriteRenderer::Sprite() {
    // `sprite` is a public field, so a change shows only in this comparison; it also clears an
    // earlier failure, giving the new name its own try.
    if (sprite != resolvedName_) {
        resolvedName_ = sprite;
        hasSprite_ = false;
        failed_ = false;
    }
    if (!hasSprite_ && !failed_ && !sprite.empty()) {
        if (const render::Sprite* found = SpriteLibrary::Shared().Find(sprite)) {
            resolved_ = *found;
            hasSprite_ = true;
        } else {
            failed_ = true;  // said once by the library; not looked up every frame
        }
    }
    return hasSprite_ ? &resolved_ : nullptr;
}

void SpriteRenderer::OnEnable() {
    Renderer::OnEnable();
    // Only where the art is there to load: a tool or a test that never draws has no art folder, and nothing to warm.
    if (!hasSprite_ && !failed_ && !sprite.empty() && SpriteLibrary::Shared().HasArt()) Sprite();
}

bool SpriteRenderer::AddTo(render::DrawList& list, const render::Camera*) {
    const render::Sprite* s = Sprite();
    if (!s) return false;
    render::Color tint{color.r, color.g, color.b, color.a};
    if (drawMode == SpriteDrawMode::Sliced && s->HasBorder()) {
        render::NineSliceItem item;
        FillSettings(item);
        item.SetSprite(*s);
        item.transform = Transform().LocalToWorld();
        item.size = size;
        item.color = tint;
        item.flipX = flipX;
        item.flipY = flipY;
        list.AddNineSlice(item);
        return true;
    }
    render::SpriteItem item;
    FillSettings(item);
    item.SetSprite(*s);
    item.transform = Transform().LocalToWorld();
    // A sliced sprite without borders is stretched whole to `size`.
    if (drawMode == SpriteDrawMode::Sliced) item.size = size;
    item.color = tint;
    item.flipX = flipX;
    item.flipY = flipY;
    list.AddSprite(item);
    return true;
}

PLAT_ENUM(SpriteDrawMode, Simple, Sliced);
PLAT_REGISTER(SpriteRenderer, Renderer, sprite, color, flipX, flipY, drawMode, size);

}  // namespace plat
