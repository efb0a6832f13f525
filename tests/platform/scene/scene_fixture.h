// A fresh engine on a virtual clock for each test, and a component that writes its life cycle to a journal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"

namespace plat::test {

// What the probes did, in order, as "label:Callback".
std::vector<std::string>& Journal();
std::string JournalText();  // joined with spaces, then cleared

class Probe : public Component {
  public:
    std::string label = "p";
    Ref<Probe> target;     // a listed reference: remapped inside clones
    int runtimeCount = 0;  // not listed: clones start from 0

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

class EngineTest : public testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        engine = std::make_unique<Engine>(EngineOptions{[this] { return now; }});
    }
    void TearDown() override { engine.reset(); }

  public:
    // Runs frames of 1/60 s on the virtual clock.
    void Frames(int count = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            now += seconds;
            engine->Frame();
        }
    }

  protected:
    double now = 0.0;
    std::unique_ptr<Engine> engine;
};

}  // namespace plat::test
