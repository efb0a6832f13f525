// Occupants, frames and bars built in code on a running engine, with a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include "framework/engine/engine_services.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/occupant_frame.h"
#include "game/level/views/tile_occupant_view.h"
#include "tests/game/effects/effect_fixture.h"

namespace Harrowdel::testing {

struct FakeTime : plat::Object, kestrel::engine::ITime {
    float dt = 0.25f;
    float DeltaTime() const override { return dt; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float FixedTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return dt; }
    float TimeScale() const override { return 1.0f; }
    void SetTimeScale(float) override {}
    float FixedDeltaTime() const override { return 0.02f; }
    float TimeSinceLevelLoad() const override { return 0.0f; }
};

template <class V>
struct Free : V {
    Free() { this->SetRequiresContext(false); }
};

class ViewsFixture : public EffectFixture {
  protected:
    // An occupant of w x h tiles with its frame, made inactive, filled in and then woken.
    template <class V = ObstacleView>
    plat::Ref<V> MakeOccupant(int w = 1, int h = 1, plat::Ref<ITileOccupantSettings> settings = nullptr) {
        auto object = plat::GameObject::Create("Occupant");
        object->SetActive(false);
        plat::Ref<V> view = object->AddComponent<Free<V>>();
        auto frameObject = plat::GameObject::Create("Frame");
        frameObject->Transform().SetParent(&object->Transform(), false);
        auto frame = frameObject->AddComponent<Free<OccupantFrame>>();
        frame->width = w;
        frame->height = h;
        view->Time.Set(plat::Ref<kestrel::engine::ITime>(time));
        if (!settings) {
            auto plain = plat::New<MonsterSettings>();
            plain->canBeStunnedBy = StunCause(int(StunCause::Skill) | int(StunCause::Cascade) | int(StunCause::Recipe));
            plain->cascadeRules = plat::New<CascadeRule>();
            plain->cascadeRules->initialSpeed = 2.0f;
            plain->cascadeRules->acceleration = 4.0f;
            plain->cascadeRules->maxSpeed = 6.0f;
            settings = plain;
        }
        view->SetSettings(settings);
        object->SetActive(true);
        return view;
    }

    // A bar with an icon row of `icons` icons, paired with nothing.
    plat::Ref<MonsterHealthBar> MakeBar(int steps, int max, int value, plat::Transform* parent = nullptr) {
        auto object = plat::GameObject::Create("Bar");
        object->SetActive(false);
        if (parent) object->Transform().SetParent(parent, false);
        object->AddComponent<SimpleHealthbar>();
        plat::Ref<MonsterHealthBar> bar = object->AddComponent<Free<MonsterHealthBar>>();
        object->SetActive(true);
        bar->SetStepsPerItem(steps);
        bar->SetMax(max);
        bar->Initialize(value);
        return bar;
    }

    // An effect that finishes at once, so that only the bar's own waits pace a change.
    plat::Ref<IEffect> Instant() {
        auto effect = plat::New<ManualEffectInline>();
        effect->instant = true;
        return effect;
    }

    plat::Ref<FakeTime> time = plat::New<FakeTime>();
};

}  // namespace Harrowdel::testing
