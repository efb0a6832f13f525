// The Wyrdlot's look by the day of the week: the menu button's free-roll effect and the effect behind the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/gacha/gacha_button.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {
namespace {

// Inactive models named after what they stand for, under one holder, as a view template authors them.
struct Models {
    plat::Ref<plat::GameObject> holder = plat::GameObject::Create("Models");
    // Kept in the order of the Add calls, so a test can find a model by its position; the
    // references also hold the models whose raw pointers Add hands out.
    std::vector<plat::Ref<plat::GameObject>> list;

    plat::GameObject* Add(const std::string& name) {
        auto model = plat::GameObject::Create(name);
        model->Transform().SetParent(&holder->Transform(), false);
        model->SetActive(false);
        list.push_back(model);
        return model.Get();
    }
};

// The copy's name tells which model it was made from.
std::string MadeFrom(plat::GameObject* effect) {
    // The name is cut at its first bracket, so a copy named "Wed(" and whatever follows gives
    // "Wed"; a name without a bracket comes back whole, and no effect at all reads as "none".
    return effect ? effect->Name().substr(0, effect->Name().find('(')) : std::string("none");
}

// Gives a sleeping button one neutral model and seven day models, so each test can call its look
// methods directly and tell from the effect's name which model was chosen.
class GachaButtonDayLookTest : public ::testing::Test {
  protected:
    GachaButtonDayLookTest() {
        auto object = plat::GameObject::Create("Gacha");
        button = object->AddComponent<GachaButton>();
        // Kept asleep: the views join no context here, and their looks need none.
        object->SetActive(false);
        button->freeGachaParticles = models.Add("Neutral");
        // The list starts at Sunday, so the day number is the index: 0 is Sun, 3 is Wed and 6 is
        // Sat.
        for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
            button->freeGachaParticlesElements.push_back(models.Add(day));
    }

    // Declared first, so the engine exists before the models create their holder and is destroyed
    // after the objects the fixture refers to.
    plat::Engine engine;
    Models models;
    plat::Ref<GachaButton> button;
};

TEST_F(GachaButtonDayLookTest, TheFreeRollEffectIsTheNeutralOneUntilTheElementsAreActiveThenTheDays) {
    // Day 3 is passed here too, yet the neutral effect is expected: the day counts only once the
    // second flag says the elements are active.
    button->SetFreeGachaIndicator(true, false, 3);
    EXPECT_EQ(MadeFrom(button->FreeRollEffect()), "Neutral");
    button->SetFreeGachaIndicator(true, true, 3);
    EXPECT_EQ(MadeFrom(button->FreeRollEffect()), "Wed");
    ASSERT_TRUE(button->FreeRollEffect());
    EXPECT_TRUE(button->FreeRollEffect()->ActiveSelf());
    // The copy is made beside its model, never the model itself, which stays put away.
    EXPECT_EQ(button->FreeRollEffect()->Transform().Parent(), &models.holder->Transform());
    // The neutral model was added first and takes index 0, so Wed, day 3, sits at index 4.
    EXPECT_FALSE(models.list[4]->ActiveSelf());
}

TEST_F(GachaButtonDayLookTest, TheEffectIsKeptWhileTheDayHoldsRebuiltAtTheDayChangeAndHiddenWithoutAFreeRoll) {
    button->SetFreeGachaIndicator(true, true, 1);
    plat::Ref<plat::GameObject> monday = button->FreeRollEffect();
    button->SetFreeGachaIndicator(true, true, 1);
    // The same address shows that a repeated call with the same day keeps the running effect and
    // does not start a new copy.
    EXPECT_EQ(button->FreeRollEffect(), monday.Get());
    EXPECT_TRUE(button->IndicatorOn());

    button->SetFreeGachaIndicator(false, true, 1);
    // Losing the free roll hides the effect but keeps the object, so the button still returns it.
    EXPECT_EQ(button->FreeRollEffect(), monday.Get());
    EXPECT_FALSE(monday->ActiveSelf());
    EXPECT_FALSE(button->IndicatorOn());

    button->SetFreeGachaIndicator(true, true, 2);
    // The replaced effect is gone only after a frame has run; the reference held by the test then
    // reads as empty.
    engine.Frame();
    EXPECT_FALSE(monday) << "the old day's effect is destroyed";
    EXPECT_EQ(MadeFrom(button->FreeRollEffect()), "Tue");
}

TEST_F(GachaButtonDayLookTest, TheDaysLookTintsThePlateAndShowsTheElementsIcon) {
    // Makes a bare image on an object of its own, enough for the button to tint and to switch on
    // or off.
    auto part = [](const char* name) {
        auto object = plat::GameObject::Create(name);
        object->AddComponent<plat::RectTransform>();
        return object->AddComponent<plat::Image>();
    };
    auto plate = part("Plate"), band = part("Band"), emblem = part("Element");
    emblem->GameObject().SetActive(false);
    button->buttonImage = plate.Get();
    button->buttonHighlight = band.Get();
    button->elementIcon = emblem.Get();
    // Each day gets its own shades so that a wrong index would show: day 4 gives the plate 4/10 =
    // 0.4 and the band 4/20 = 0.2. The icon's colour is the same on all days.
    for (int day = 0; day < 7; ++day)
        button->buttonColorsElements.push_back(
            {glm::vec4(day / 10.0f), glm::vec4(day / 20.0f), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f), ""});

    // Valid days run from 0 to 6, the size of the colour list; 9 must leave the hidden icon
    // hidden.
    button->ApplyDayLook(9);  // not a day: nothing changes
    EXPECT_FALSE(emblem->GameObject().ActiveSelf());
    button->ApplyDayLook(4);
    EXPECT_EQ(plate->Colour(), glm::vec4(0.4f));
    EXPECT_EQ(band->Colour(), glm::vec4(0.2f));
    EXPECT_EQ(emblem->Colour(), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(emblem->GameObject().ActiveSelf());
}

// Sets up a sleeping dialog with a background image, a parent for the effect, and a neutral and
// seven daily looks, so the background can be switched without opening the dialog.
class GachaDialogBackgroundTest : public ::testing::Test {
  protected:
    GachaDialogBackgroundTest() {
        auto object = plat::GameObject::Create("GachaDialog");
        dialog = object->AddComponent<GachaDialog>();
        object->SetActive(false);
        auto night = plat::GameObject::Create("Night");
        night->AddComponent<plat::RectTransform>();
        background = night->AddComponent<plat::Image>();
        auto parent = plat::GameObject::Create("DayEffect");
        effectParent = parent->AddComponent<plat::RectTransform>();
        dialog->elementBackground = background.Get();
        dialog->elementParticleParent = effectParent.Get();
        dialog->preEventParticle = models.Add("Neutral");
        dialog->preEventBgColor = glm::vec4(0.1f, 0.1f, 0.2f, 1.0f);
        // Effects and colours are filled side by side, so one day number picks from both: day 5
        // means the model "Day5" and a red of 5/10 = 0.5.
        for (int day = 0; day < 7; ++day) {
            dialog->elementParticles.push_back(models.Add("Day" + std::to_string(day)));
            dialog->backgroundColors.push_back(glm::vec4(day / 10.0f, 0.0f, 0.0f, 1.0f));
        }
    }

    plat::Engine engine;
    Models models;
    plat::Ref<GachaDialog> dialog;
    plat::Ref<plat::Image> background;
    plat::Ref<plat::RectTransform> effectParent;
};

TEST_F(GachaDialogBackgroundTest, BeforeTheUnlockTheNeutralEffectAndColourThenTheDaysOnesUnderTheParent) {
    dialog->SetBackgroundEffectNeutral();
    EXPECT_EQ(MadeFrom(dialog->BackgroundEffect()), "Neutral");
    EXPECT_EQ(background->Colour(), dialog->preEventBgColor);

    // Held so that the test can see the neutral effect destroyed when the day's effect takes its
    // place.
    plat::Ref<plat::GameObject> neutral = dialog->BackgroundEffect();
    dialog->SetBackgroundElementEffects(5);
    engine.Frame();
    EXPECT_FALSE(neutral);
    EXPECT_EQ(MadeFrom(dialog->BackgroundEffect()), "Day5");
    // Unlike the button, which puts the copy beside its model, the dialog puts it under the parent
    // it was given.
    EXPECT_EQ(dialog->BackgroundEffect()->Transform().Parent(), effectParent.Get());
    EXPECT_TRUE(dialog->BackgroundEffect()->ActiveSelf());
    EXPECT_EQ(background->Colour(), glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(dialog->BackgroundDay(), 5);
}

TEST_F(GachaDialogBackgroundTest, TheSameDayReplaysItsEffectAfterTheSpinPutItAwayAndANewDayReplacesIt) {
    dialog->SetBackgroundElementEffects(2);
    plat::Ref<plat::GameObject> tuesday = dialog->BackgroundEffect();
    // Stopping only hides the effect; the object stays, ready to be shown again for the same day.
    dialog->StopBackgroundParticle();
    EXPECT_FALSE(tuesday->ActiveSelf());

    dialog->SetBackgroundElementEffects(2);
    EXPECT_EQ(dialog->BackgroundEffect(), tuesday.Get());
    EXPECT_TRUE(tuesday->ActiveSelf());
    // One child means the replay reused the hidden effect and did not add a second copy under the
    // parent.
    EXPECT_EQ(effectParent->ChildCount(), 1);

    // A different day cannot reuse the old effect, so the frame that follows must find it
    // destroyed and "Day3" in its place.
    dialog->SetBackgroundElementEffects(3);
    engine.Frame();
    EXPECT_FALSE(tuesday);
    EXPECT_EQ(MadeFrom(dialog->BackgroundEffect()), "Day3");
}

}  // namespace
}  // namespace Harrowdel
