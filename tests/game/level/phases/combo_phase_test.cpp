// Finding the turn's combo over real dice: four or more of a face with a table and an executor make one; faces
// without either make none rather than failing.
#include <gtest/gtest.h>

#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/phases/combo_phase.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

// The executor under test gets its provider and its faces from one binder filled by the game's own
// binding function, so the tests exercise the real choice of faces.
class ComboPhaseTest : public ViewsFixture {
  protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        binder = plat::New<plat::InjectionBinder>();
        // Has to run before the GetInstance calls below, which ask the binder for what is bound
        // here.
        BindComboExecutors(*binder);
        dice = std::make_shared<std::vector<plat::Ref<IDiceView>>>();
        combo = plat::New<ComboPhaseExecutor>();
        combo->dice.Set(dice);
        combo->executorProvider.Set(binder->GetInstance<ComboExecutorProvider>());
        combo->comboFaces.Set(binder->GetInstance<ComboFaces>());
        phase = plat::New<ComboPhase>();
        phase->star = ComboMod{0.25f, 0.4f, 0.6f};
    }

    // A die that shows the face.
    void Die(const FaceVariant& face, DiceState state = DiceState::Rolled) {
        // One face child is enough here, as the tests look only at the face the die shows.
        auto object = plat::GameObject::Create("Die");
        auto child = plat::GameObject::Create("Face");
        child->Transform().SetParent(&object->Transform(), false);
        // Passes on the address of the caller's face, so the argument must be a named variable
        // that outlives the die's use; a temporary would be gone after the call.
        child->AddComponent<FaceView>()->SetFace(&face);
        plat::Ref<DiceView> die = object->AddComponent<DiceView>();
        die->SetResult(plat::New<RandomDiceResult>(1));
        die->SetState(state);
        dice->push_back(plat::Ref<IDiceView>(die));
    }
    static FaceVariant Named(const char* name) {
        FaceVariant face;
        face.faceName = name;
        return face;
    }

    plat::Ref<plat::InjectionBinder> binder;
    LevelDiceViews dice;
    plat::Ref<ComboPhaseExecutor> combo;
    plat::Ref<ComboPhase> phase;
};

// Three stars and a sword are four dice but only three of a face. The cursed star is a fourth star
// that does not count, and only the next rolled one completes the combo. Its size is 4 although
// six dice lie there, and its modifier is the first value of the star table, 0.25.
TEST_F(ComboPhaseTest, FourOfAFaceWithATableMakeACombo) {
    const FaceVariant star = Named("Star");
    const FaceVariant sword = Named("Sword");
    for (int i = 0; i < 3; ++i) Die(star);
    Die(sword);
    EXPECT_FALSE(combo->FindCombo(*phase));
    Die(star, DiceState::Cursed);
    EXPECT_FALSE(combo->FindCombo(*phase));
    Die(star);
    plat::Ref<ICombo> found = combo->FindCombo(*phase);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ComboType(), FaceType::Star);
    EXPECT_EQ(found->Size(), 4);
    EXPECT_FLOAT_EQ(found->Mod(), 0.25f);
    EXPECT_FALSE(found->FullCombo());
}

// Five dice of each face are more than the four a combo needs, so the number of dice cannot be the
// reason that none is found.
TEST_F(ComboPhaseTest, FacesWithoutATableOrAnExecutorMakeNoCombo) {
    for (const char* name : {"Empty", "Random", "Loot", "Spiral"}) {
        SCOPED_TRACE(name);
        // Empties the shared vector in place, as a new one would not reach the executor. It also
        // drops the dice of the last pass, whose face variable no longer exists.
        dice->clear();
        const FaceVariant face = Named(name);
        for (int i = 0; i < 5; ++i) Die(face);
        EXPECT_FALSE(combo->FindCombo(*phase));
    }
}

}  // namespace
}  // namespace Harrowdel::testing
