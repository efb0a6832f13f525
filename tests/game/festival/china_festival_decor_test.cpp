/*
 * Checks a decoration that compares the server's date and the festival settings when it wakes,
 * then destroys its object or changes its sprite and colour. The fixture binds one clock and one
 * settings object into a context, and the tests change those same objects from case to case. They
 * must be set before Wake, which builds the decoration under the context, fills in its fields,
 * activates it and runs a frame. What is left of the object afterwards is the result.
 */
#include "game/festival/china_festival_decor.h"

#include <gtest/gtest.h>

#include "platform/inject/context.h"
#include "platform/inject/view.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_renderer.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::ChinaFestival {
namespace {

using plat::DateTime;

using FixedTime = Harrowdel::testing::FixedServerTime;

// What the next context binds; set before it is made, since a context binds as it is made.
plat::Ref<FixedTime> gTime;
plat::Ref<MetaSettingsFeature> gSettings;

struct FestivalContext : plat::Context {
    using Context::Context;
    void MapBindings() override {
        // Binds the instances themselves, so a later change to `time->now` or to the settings
        // reaches decorations woken after it.
        Injection().Bind<kestrel::network::IServerTime>().ToValue(gTime);
        Injection().Bind<IMetaSettings>().ToValue(gSettings);
    }
};

// Serves only as an address to compare with, so it needs no picture.
plat::render::Sprite kLantern;

struct DecorTest : ::testing::Test {
    // Declared before the engine, whose clock function reads it. Time stands still until a test
    // adds to it. The references below come after the engine, so they are let go before it is
    // destroyed.
    double clock = 0;
    plat::Engine engine{plat::EngineOptions{[this] { return clock; }}};
    plat::Ref<FixedTime> time = plat::New<FixedTime>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
    plat::Ref<plat::GameObject> contextObject;

    // The globals outlive the fixture, so they are cleared here, while the engine still exists.
    void TearDown() override {
        gTime.Reset();
        gSettings.Reset();
    }
    void SetUp() override {
        engine.Scenes().Register("decor", [](plat::Scene&) {});
        engine.Scenes().LoadScene("decor");
        engine.Frame();
        settings->chinaFestivalEnabled = true;
        settings->chinaFestivalStartDate = DateTime::FromCivil(2027, 2, 1);
        settings->chinaFestivalEndDate = DateTime::FromCivil(2027, 2, 10);
        contextObject = plat::GameObject::Create("Context");
        auto view = contextObject->AddComponent<plat::ContextView>();
        gTime = time;
        gSettings = settings;
        view->SetContext(plat::MakeContext<FestivalContext>(plat::Ref<plat::Object>(view.Get())));
    }

    // A decor object woken under the context, with an image or a sprite renderer.
    plat::Ref<plat::GameObject> Wake(ChinaFestivalDecor::Execution execution, ChinaFestivalDecor::Mode mode,
                                     bool withSprite, bool both, bool ui) {
        auto object =
            ui ? plat::GameObject::CreateUi("Decor", &contextObject->Transform()) : plat::GameObject::Create("Decor");
        // A UI object gets its parent when it is created and the world object gets it here. Both
        // must hang under the context object to receive the bindings.
        if (!ui) object->Transform().SetParent(&contextObject->Transform());
        // Switched off before the components are added, so the decoration does not wake until
        // SetActive(true), when its fields are filled in.
        object->SetActive(false);
        if (ui)
            object->AddComponent<plat::Image>();
        else
            object->AddComponent<plat::SpriteRenderer>();
        auto decor = object->AddComponent<ChinaFestivalDecor>();
        decor->execution = execution;
        decor->mode = mode;
        if (withSprite) decor->originalSprite = plat::render::SpriteRef(&kLantern);
        decor->originalColor = plat::Color{1.0f, 0.2f, 0.1f, 1.0f};
        decor->changeBothSpriteAndColor = both;
        object->SetActive(true);
        clock += 1.0 / 60.0;
        engine.Frame();
        // In Destroy mode the object may be going or gone by now, so callers test the reference
        // before using it.
        return object;
    }
};

TEST_F(DecorTest, DestroyActsOnlyInItsFestivalState) {
    using E = ChinaFestivalDecor::Execution;
    struct Case {
        DateTime now;
        bool enabled;
        E execution;
        bool removed;
    };
    // The object goes when its `execution` matches the state of the festival. The last day counts
    // in full: 23:59 on 10 February is still inside, 00:01 on the 11th is not. With the switch off
    // the 5th counts as outside, so Active stays and NotActive goes.
    const Case cases[] = {
        {DateTime::FromCivil(2027, 1, 20, 12), true, E::NotActive, true},
        {DateTime::FromCivil(2027, 2, 1, 0), true, E::NotActive, false},
        {DateTime::FromCivil(2027, 2, 10, 23, 59), true, E::NotActive, false},
        {DateTime::FromCivil(2027, 2, 11, 0, 1), true, E::NotActive, true},
        {DateTime::FromCivil(2027, 2, 5), true, E::Active, true},
        {DateTime::FromCivil(2027, 2, 5), false, E::Active, false},
        {DateTime::FromCivil(2027, 2, 5), false, E::NotActive, true},
    };
    for (const Case& c : cases) {
        time->now = c.now;
        settings->chinaFestivalEnabled = c.enabled;
        auto object = Wake(c.execution, ChinaFestivalDecor::Mode::Destroy, false, false, true);
        // A second frame after the one in Wake, so that a destruction asked for there has gone
        // through.
        clock += 1.0 / 60.0;
        engine.Frame();
        // A reference to a destroyed object tests as false, which is how the removal is seen.
        EXPECT_EQ(!object, c.removed) << kestrel::util::ToString(c.now) << " enabled " << c.enabled;
        // Clears a survivor away so that the next case starts with no decoration under the
        // context.
        if (object) object->DestroyImmediate();
    }
}

TEST_F(DecorTest, ReplaceSetsTheSpriteOrTheColourOrBoth) {
    // After the last day, so a decoration set to NotActive acts in each of the cases.
    time->now = DateTime::FromCivil(2027, 3, 1);
    struct Case {
        bool withSprite, both, ui;
        bool spriteSet, colourSet;
    };
    // Without a sprite the colour is set, even with `both` off. With a sprite the colour is left
    // alone unless `both` asks for it as well.
    const Case cases[] = {
        {false, false, true, false, true},  {true, false, true, true, false}, {true, true, true, true, true},
        {false, false, false, false, true}, {true, true, false, true, true},
    };
    for (const Case& c : cases) {
        auto object = Wake(ChinaFestivalDecor::Execution::NotActive, ChinaFestivalDecor::Mode::Replace, c.withSprite,
                           c.both, c.ui);
        ASSERT_TRUE(object);
        if (c.ui) {
            auto image = object->GetComponent<plat::Image>();
            EXPECT_EQ(image->Sprite() == &kLantern, c.spriteSet);
            EXPECT_EQ(image->Colour() == glm::vec4(1.0f, 0.2f, 0.1f, 1.0f), c.colourSet);
        } else {
            auto renderer = object->GetComponent<plat::SpriteRenderer>();
            EXPECT_EQ(renderer->color.g == 0.2f, c.colourSet);
        }
        object->DestroyImmediate();
    }
}

}  // namespace
}  // namespace Harrowdel::ChinaFestival
