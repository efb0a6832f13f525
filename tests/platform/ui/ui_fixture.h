// An engine on a virtual clock with a UI system and one overlay canvas at the reference size, and helpers to place
// boxes and to tap, drag and type through real input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace plat::test {

class UiTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineOptions{[this] { return now; }});
        ui = New<UiSystem>(*engine, input);
        ui->SetScreenSize({1080, 1920});
        canvasObject = GameObject::CreateUi("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        Frame();
    }
    void TearDown() override {
        canvas.Reset();
        canvasObject.Reset();
        ui.Reset();
        engine.reset();
    }

  public:
    // One frame of 1/60 s: the input queued so far is applied first.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / 60.0;
            input.BeginFrame();
            engine->Frame();
        }
    }

    // A box with an Image, by its lower-left corner and size in the parent (canvas units).
    Ref<GameObject> Box(const std::string& name, GameObject* parent, glm::vec2 corner, glm::vec2 size) {
        Ref<GameObject> box = GameObject::CreateUi(name, parent ? &parent->Transform() : &canvasObject->Transform());
        auto& rect = dynamic_cast<RectTransform&>(box->Transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        box->AddComponent<Image>();
        return box;
    }
    static RectTransform& RectOf(const Ref<GameObject>& object) {
        return dynamic_cast<RectTransform&>(object->Transform());
    }

    void Down(glm::vec2 at) {
        input.QueuePointerDown(at);
        Frame();
    }
    void Move(glm::vec2 to) {
        input.QueuePointerMove(to);
        Frame();
    }
    void Up(glm::vec2 at) {
        input.QueuePointerUp(at);
        Frame();
    }
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
    }

    double now = 0.0;
    std::unique_ptr<Engine> engine;
    Input input;
    Ref<UiSystem> ui;
    Ref<GameObject> canvasObject;
    Ref<Canvas> canvas;
};

}  // namespace plat::test
