// Steps the Wyrdlot's views take on their optional parts: show or hide one that may be missing, and show a named
// picture on an image that may be missing.
#pragma once

#include <string>

#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

inline void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
void SetShown(const plat::Ref<C>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

template <class C>
void SetShown(C* component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

// Leaves the image as it is when the name is empty or no sprite library is current.
inline void SetSprite(const plat::Ref<plat::Image>& image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
        image->SetSprite(sprites->Find(sprite));
}

}  // namespace Harrowdel
