#include "platform/drive/scene_lookup.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"

namespace plat {

namespace {

std::vector<TextReader>& Readers() {
    static std::vector<TextReader> readers;
    return readers;
}

std::string TextOf(const GameObject& object) {
    for (const TextReader& reader : Readers())
        if (std::optional<std::string> text = reader(object)) return *text;
    return {};
}

// An active object with its path, text and screen rectangle.
FoundObject Describe(const Ref<GameObject>& object) {
    FoundObject found;
    found.object = object;
    found.path = object->Path();
    found.text = TextOf(*object);
    if (auto* rect = dynamic_cast<RectTransform*>(&object->Transform())) {
        std::array<glm::vec3, 4> corners = rect->WorldCorners();
        glm::vec2 low(corners[0]), high(corners[0]);
        for (const glm::vec3& c : corners) {
            low = glm::min(low, glm::vec2(c));
            high = glm::max(high, glm::vec2(c));
        }
        found.screenRect = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
        found.hasRect = true;
    } else if (auto box = object->GetComponent<BoxCollider>(); box && box->Enabled()) {
        // A touchable thing of the world: its box as the first camera that sees its layer shows it.
        for (const Ref<Camera>& camera : Camera::AllEnabled()) {
            if (!camera->SeesLayer(object->Layer())) continue;
            const Transform& transform = object->Transform();
            glm::vec3 half = box->Size() * 0.5f;
            glm::vec2 a(camera->WorldToScreenPoint(transform.TransformPoint(box->Center() - half)));
            glm::vec2 b(camera->WorldToScreenPoint(transform.TransformPoint(box->Center() + half)));
            glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
            found.screenRect = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
            found.hasRect = true;
            break;
        }
    }
    return found;
}

// With `offCanvas`, a branch under a canvas is left out whole: an object is on a canvas when it or any object above it
// holds one (Canvas::Of), so the first canvas met on the way down holds everything below it.
void Walk(const Ref<GameObject>& object, int depth, std::vector<std::pair<FoundObject, int>>& out,
          bool offCanvas = false) {
    if (!object || !object->ActiveInHierarchy()) return;
    if (offCanvas && object->GetComponent<Canvas>()) return;
    out.emplace_back(Describe(object), depth);
    for (plat::Transform* child : object->Transform().Children())
        Walk(Ref<GameObject>(&child->GameObject()), depth + 1, out, offCanvas);
}

std::vector<std::pair<FoundObject, int>> WalkAll(SceneManager& scenes, bool offCanvas = false) {
    std::vector<std::pair<FoundObject, int>> out;
    std::vector<Ref<Scene>> all = scenes.LoadedScenes();
    all.push_back(Ref<Scene>(&scenes.KeptScene()));
    for (const Ref<Scene>& scene : all)
        if (scene)
            for (const Ref<GameObject>& root : scene->RootObjects()) Walk(root, 0, out, offCanvas);
    return out;
}

bool Shown(const FoundObject& found) {
    return !found.hasRect || (found.screenRect.width > 0.0f && found.screenRect.height > 0.0f);
}

}  // namespace

void AddTextReader(TextReader reader) {
    Readers().push_back(std::move(reader));
}

std::vector<FoundObject> SceneLookup::Visible() const {
    std::vector<FoundObject> visible;
    for (auto& [found, depth] : WalkAll(scenes_))
        if (Shown(found)) visible.push_back(std::move(found));
    return visible;
}

std::optional<FoundObject> SceneLookup::Find(std::string_view query) const {
    // UI is found as the player sees it: on screen, inside its masks, by path or shown text.
    UiSystem* ui = UiSystem::Current();
    if (ui) {
        // A scene loaded at the end of the last frame has not been laid out yet: its rectangles would still be in
        // the reference layout, not where the next frame shows them.
        ui->RebuildLayout();
        if (std::optional<UiSystem::Found> found = ui->Find(query)) {
            FoundObject result;
            result.object = found->object;
            result.path = found->object->Path();
            result.screenRect = {found->screenMin.x, found->screenMin.y, found->screenMax.x - found->screenMin.x,
                                 found->screenMax.y - found->screenMin.y};
            result.hasRect = true;
            if (Ref<Text> text = found->object->GetComponent<Text>()) result.text = text->VisibleText();
            return result;
        }
    }
    // What sits on a canvas is the UI's to find: a row its mask hides is not on screen. The canvases' branches are
    // not walked at all, as they hold most of what is loaded and a query the UI did not answer is asked every frame
    // by a script that waits for it.
    std::vector<FoundObject> visible;
    for (auto& [found, depth] : WalkAll(scenes_, ui != nullptr))
        if (Shown(found)) visible.push_back(std::move(found));
    auto pathMatches = [&](const FoundObject& f) {
        return f.path == query || (f.path.size() > query.size() && f.path.ends_with(query) &&
                                   f.path[f.path.size() - query.size() - 1] == '/');
    };
    if (auto it = std::find_if(visible.begin(), visible.end(), pathMatches); it != visible.end()) return *it;
    auto textIs = [&](const FoundObject& f) { return !f.text.empty() && f.text == query; };
    if (auto it = std::find_if(visible.begin(), visible.end(), textIs); it != visible.end()) return *it;
    auto textHas = [&](const FoundObject& f) { return !query.empty() && f.text.find(query) != std::string::npos; };
    if (auto it = std::find_if(visible.begin(), visible.end(), textHas); it != visible.end()) return *it;
    return std::nullopt;
}

std::optional<FoundObject> SceneLookup::Place(const GameObject& object) const {
    if (Canvas::Of(object)) {
        UiSystem* ui = UiSystem::Current();
        if (!ui) return std::nullopt;
        ui->RebuildLayout();
        std::optional<UiSystem::Found> found = ui->Place(object);
        if (!found) return std::nullopt;
        return FoundObject{
            .object = found->object,
            .path = object.Path(),
            .screenRect = {found->screenMin.x, found->screenMin.y, found->screenMax.x - found->screenMin.x,
                           found->screenMax.y - found->screenMin.y},
            .hasRect = true,
            .text = TextOf(object)};
    }
    if (!object.ActiveInHierarchy()) return std::nullopt;
    FoundObject found = Describe(Ref<GameObject>(const_cast<GameObject*>(&object)));
    if (!found.hasRect || !Shown(found)) return std::nullopt;
    return found;
}

std::string SceneLookup::Tree() const {
    std::string out;
    UiSystem* ui = UiSystem::Current();
    if (ui) out = ui->TreeText();
    for (const auto& [found, depth] : WalkAll(scenes_, ui != nullptr)) {
        if (!Shown(found)) continue;
        out += std::string(std::size_t(depth) * 2, ' ') + found.object->Name();
        if (found.hasRect)
            out += fmt::format(" [{:.0f},{:.0f} {:.0f}x{:.0f}]", found.screenRect.x, found.screenRect.y,
                               found.screenRect.width, found.screenRect.height);
        if (!found.text.empty()) out += fmt::format(" \"{}\"", found.text);
        out += '\n';
    }
    return out;
}

}  // namespace plat
