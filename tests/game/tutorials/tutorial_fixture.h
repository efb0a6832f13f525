// A scene on a virtual clock of 1/60 s frames with the tween driver, and a text box host that the test settles by
// hand: each show stays pending until the test lets its box appear.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/popdown/pop_down_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel::testing {

// Gives the tutorial tests a text box host they settle by hand and a scene they step frame by
// frame. Show makes a new box and records it with a pending promise; Appear resolves the latest
// one and therefore needs an earlier Show. Hide destroys the box and settles its show if that is
// still pending. SceneFixture owns the clock and the engine, and Frames moves both forward
// together.
class ManualPopDownText : public plat::Object, public IPopDownText {
  public:
    struct Shown {
        std::vector<std::string> keys;
        plat::Ref<PopDownTextContent> box;
        plat::Ref<PopDownTextPromise> promise;
    };

    plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys,
                                       const plat::Ref<PopDownTextContent>& contentTemplate) override {
        return Show(keys, contentTemplate, {0.0f, 0.0f});
    }
    plat::Ref<PopDownTextPromise> Show(const std::vector<std::string>& keys, const plat::Ref<PopDownTextContent>&,
                                       glm::vec2) override {
        auto object = plat::GameObject::CreateUi("Box");
        shows.push_back(
            {keys, object->AddComponent<PopDownTextContent>(), plat::MakePromise<plat::Ref<IPopDownTextContent>>()});
        return shows.back().promise;
    }
    // Destroys at once, without waiting for a frame, so Up is right immediately after the call. A
    // null content destroys nothing but still counts as a hide and gets a resolved promise.
    plat::Ref<PopDownTextPromise> Hide(const plat::Ref<IPopDownTextContent>& content) override {
        ++hides;
        if (content.IsReadable()) content->GameObject().DestroyImmediate();
        // Without this step, code waiting for the show of a box hidden too early would wait for
        // good.
        for (auto& shown : shows)
            if (plat::Ref<IPopDownTextContent>(shown.box) == content && shown.promise->IsPending())
                shown.promise->Resolve(content);
        auto done = plat::MakePromise<plat::Ref<IPopDownTextContent>>();
        done->Resolve(content);
        return done;
    }
    plat::Ref<PopDownTextPromise> HideInstantly(const plat::Ref<IPopDownTextContent>& content) override {
        return Hide(content);
    }
    const std::function<void()>& OnClick() const override { return onClick; }
    void SetOnClick(std::function<void()> action) override { onClick = std::move(action); }
    plat::Ref<IPopDownTextContent> Appearing() const override {
        // Searched from the back so that the newest box still pending is the one returned.
        for (auto it = shows.rbegin(); it != shows.rend(); ++it)
            if (it->promise->IsPending() && it->box.IsReadable()) return plat::Ref<IPopDownTextContent>(it->box);
        return {};
    }

    // Lets the latest box finish appearing.
    void Appear() { shows.back().promise->Resolve(plat::Ref<IPopDownTextContent>(shows.back().box)); }
    // The boxes on screen.
    int Up() const {
        int up = 0;
        for (const auto& shown : shows)
            if (shown.box.IsReadable() && !shown.box->GameObject().IsDestroyed()) ++up;
        return up;
    }

    // Entries stay after a hide, so the size counts the shows ever made, while Up counts only
    // boxes that still exist.
    std::vector<Shown> shows;
    int hides = 0;
    std::function<void()> onClick;
};

class SceneFixture : public ::testing::Test {
  protected:
    SceneFixture() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so each frame sees 1/60 of a second pass; 30
            // frames make half a second.
            now += 1.0 / 60.0;
            engine.Frame();
        }
    }

    // Declared before the engine, whose clock callback reads it, so it is initialized first and
    // destroyed last.
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
};

}  // namespace Harrowdel::testing
