// One die made from its template: evolution against its start, its state and result, its faces, the body that
// draws them, and the small views around it.
#include "dice_fixture.h"

#include "game/dice/dice_mesh.h"
#include "game/dice/dice_ui_camera.h"
#include "platform/particles/particle_system.h"

namespace Harrowdel::testing {
namespace {

using DiceViewTest = DiceFixture;

// Deriving from plat::Object lets the log be the target of a die's state listener. Each call adds
// one pair, so the size of the list also shows when a change was not announced.
struct StateLog : plat::Object {
    std::vector<std::pair<DiceState, DiceState>> changes;
    // Read inside the callback, so it holds the resting angle as a listener sees it during the
    // change, not the one found afterwards.
    glm::vec3 restingSeen{0.0f};
    void OnChange(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
        changes.emplace_back(from, to);
        restingSeen = die->RestingAngle();
    }
};

TEST_F(DiceViewTest, EvolutionNeverFallsBelowTheStart) {
    auto orc = MakeDie("Orc");  // start evolution 3
    orc->SetEvolution(1);
    // A request below the start is raised to the start and not refused: 1 becomes 3, while 4 is
    // above it and is taken as it is.
    EXPECT_EQ(orc->Evolution(), 3);
    orc->SetEvolution(4);
    EXPECT_EQ(orc->Evolution(), 4);
    EXPECT_EQ(orc->GetShardCostToNextEvo(true), 200);
    EXPECT_EQ(orc->GetShardCostToNextEvo(false), 80);  // summoning pays evolutions 1 to 3
    // The cost from evolution 5 is 0, so callers must not read a zero as a cheap upgrade.
    EXPECT_EQ(orc->GetShardCostToNextEvoFrom(5), 0);
    EXPECT_EQ(orc->GetShardCostToNextLevel(1), 5);
    EXPECT_EQ(MakeDie("Critter")->GetShardCostToNextEvo(false), 0);
}

// Going from Rolling to Rolled must store the die's current rotation before the listeners hear of
// it, since they may read the resting angle at once.
TEST_F(DiceViewTest, StateChangesOnceAndLeavingARollKeepsItsRotation) {
    auto die = MakeDie("Knight");
    auto log = plat::New<StateLog>();
    die->DiceStateChange().AddListener(log.Get(), &StateLog::OnChange);
    die->SetState(DiceState::Rolling);
    // Setting the state the die already has is silent. The log therefore ends with two entries,
    // one into Rolling and one from Rolling to Rolled, where a repeated announcement would make
    // three.
    die->SetState(DiceState::Rolling);
    die->GameObject().Transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    plat::Ref<plat::Promise<>> landed = die->SetStateAsync(DiceState::Rolled);
    // The state itself changes at once, but its promise is still open when the call returns. Code
    // that needs the landing to be over must wait for the promise and not just look at the state.
    EXPECT_FALSE(landed->IsResolved());
    EXPECT_EQ(die->StatePromise(), landed);
    ASSERT_EQ(log->changes.size(), 2u);
    EXPECT_EQ(log->changes[1], std::make_pair(DiceState::Rolling, DiceState::Rolled));
    EXPECT_NEAR(log->restingSeen.x, 90.0f, 0.01f);
    EXPECT_TRUE(die->Is(std::vector<DiceState>{DiceState::Locked, DiceState::Rolled}));
    // An empty list matches no state, so it does not work as a wildcard.
    EXPECT_FALSE(die->Is(std::vector<DiceState>{}));
    EXPECT_TRUE(DiceStateExtensions::IsAttacking(DiceState::Critical));
    EXPECT_FALSE(DiceStateExtensions::IsAttacking(DiceState::Skilling));
}

TEST_F(DiceViewTest, ResultsChainAndRevert) {
    auto die = MakeDie("Knight");  // faces Sword, Shield, Sword, Star, Shield, Lightning
    // Results count faces from 1, so 2 means the second in the list above, Shield.
    auto random = plat::New<FixedResult>(2);
    die->SetResult(random);
    EXPECT_EQ(die->ResultFace()->Type(), FaceType::Shield);
    // The first Star is the fourth face, so this result starts at 4.
    auto decided = plat::New<FixedResult>(die->GetFace(FaceType::Star));
    die->SetResult(decided);
    // SetResult links the new result to the one it replaces. That link is what RevertResult
    // follows afterwards.
    EXPECT_EQ(decided->RevertTo(), plat::Ref<IDiceResult>(random));
    EXPECT_TRUE(die->Is(std::vector<FaceType>{FaceType::Star}));
    // The newer result now differs from the older one, 6 against 2, so the checks below can tell
    // which number survives the revert.
    decided->SetResult(6);
    die->RevertResult();
    EXPECT_EQ(die->Result(), plat::Ref<IDiceResult>(random));
    EXPECT_EQ(random->Result(), 6);  // the face shown is kept
    EXPECT_FALSE(random->RevertTo());
    die->RevertResult();  // nothing further to go back to
    EXPECT_EQ(die->Result(), plat::Ref<IDiceResult>(random));

    // Both neighbours of the range 1 to 6 are tried. Each gives a null face, and matching by face
    // type then fails even when the list holds several types.
    for (int none : {0, 7}) {
        random->SetResult(none);
        EXPECT_FALSE(die->ResultFace());
        EXPECT_FALSE(die->Is(std::vector<FaceType>{FaceType::Sword, FaceType::Shield}));
    }
    // Sword is on faces 1 and 3, and the lowest number is returned. A type the die lacks gives -1,
    // which must not be used as a face number.
    EXPECT_EQ(die->GetFace(FaceType::Sword), 1);
    EXPECT_EQ(die->GetFace(FaceType::Spiral), -1);
    EXPECT_EQ(die->Face(4)->Type(), FaceType::Star);
}

TEST_F(DiceViewTest, TheBodyDrawsEveryFacePictureOverItsTile) {
    auto die = MakeDie("Knight");
    Frames(2);
    auto body = die->GameObject().GetComponent<DiceMesh>();
    ASSERT_TRUE(body && body->Mesh());
    std::size_t triangles = 0;
    std::size_t inward = 0;
    const auto& vertices = body->Mesh()->vertices;
    for (const auto& sub : body->Mesh()->subMeshes)
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            ++triangles;
            const glm::vec3 a = vertices[sub[k]].position, b = vertices[sub[k + 1]].position,
                            c = vertices[sub[k + 2]].position;
            // The cross product gives the triangle's normal, and a + b + c is three times its
            // middle, seen from the centre of the die. A negative dot product means the normal
            // points inward. The comparison adds 1 or 0, so the sum can be compared with the 312
            // triangles in all.
            inward += glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f;
        }
    // Six rounded faces of 5 x 5 cells, and one picture of two triangles on each.
    EXPECT_EQ(triangles, 6u * 25u * 2u + 6u * 2u);
    // Every triangle, pictures too, turns the same way round the centre, so that culling the faces turned away from
    // the camera leaves the whole outside.
    EXPECT_EQ(inward, triangles);
    glm::vec3 min, max;
    body->Mesh()->Bounds(min, max);
    // The body's half width is 1, so the outermost points along x belong to the picture, raised by
    // its lift.
    EXPECT_NEAR(max.x, 1.0f + body->pictureLift, 0.001f);

    // A new picture on a face is drawn from the next frame on.
    auto before = body->Mesh();
    die->Face(1)->SetSprite("dice/face_spiral");
    Frames(1);
    // A new picture leads to another mesh, so code that keeps the value of Mesh() across frames
    // may be holding an outdated one.
    EXPECT_NE(body->Mesh(), before);
}

TEST_F(DiceViewTest, DoubleSwordAndChargeParticles) {
    auto die = MakeDie("Knight");
    die->SetResult(plat::New<FixedResult>(1));
    die->SetDoubleSword(die->Face(1));
    ASSERT_TRUE(die->DoubleSword());
    // The extra sword is a view of its own, turned a quarter about z against the face it stands
    // for.
    EXPECT_NEAR(die->DoubleSword()->GameObject().Transform().LocalEulerAngles().z, 90.0f, 0.01f);
    // This second reference is kept to watch the view's end. The die lets go of it at once, and
    // after the next frame the reference itself tests false, so such references must be checked
    // before use.
    plat::Ref<IFaceView> copy = die->DoubleSword();
    die->SetDoubleSword({});  // no unhighlight effect: gone at once
    EXPECT_FALSE(die->DoubleSword());
    Frames(1);
    EXPECT_FALSE(copy);

    auto first = plat::GameObject::Create("Glow")->AddComponent<plat::ParticleSystem>();
    auto second = plat::GameObject::Create("Glow2")->AddComponent<plat::ParticleSystem>();
    die->SetChargedParticles(first);
    // The second system does not replace the first. The die keeps the one it has, which was also
    // made a child of the die so that it moves along.
    die->SetChargedParticles(second);
    EXPECT_EQ(die->ChargedParticles(), first);
    EXPECT_TRUE(die->Charged());
    EXPECT_EQ(first->GameObject().Transform().Parent(), &die->GameObject().Transform());
}

TEST_F(DiceViewTest, CostShowsOnlyAPrice) {
    auto label = plat::GameObject::Create("Amount")->AddComponent<plat::Text>();
    auto cost = plat::GameObject::Create("Cost")->AddComponent<Cost>();
    cost->amount = label;
    cost->SetPrice(0);
    // A price of zero switches off the label's object instead of writing "0", and a later positive
    // price has to switch it on again.
    EXPECT_FALSE(label->GameObject().ActiveSelf());
    cost->SetPrice(150);
    EXPECT_EQ(label->Content(), "150");
    EXPECT_TRUE(label->GameObject().ActiveSelf());
    EXPECT_EQ(cost->Price(), 150);
}

TEST_F(DiceViewTest, TheDiceCameraDrawsOnlyWhileNoDialogIsOpen) {
    auto signal = plat::New<DialogCountSignal>();
    auto object = plat::GameObject::Create("DiceCamera");
    plat::Ref<plat::Camera> camera = object->AddComponent<plat::Camera>();
    plat::Ref<DiceUICamera> view = object->AddComponent<DiceUICamera>();
    // The signal is handed over before the first frame, so the view has it by the time the engine
    // runs it.
    view->dialogCount.Set(signal);
    Frames(1);
    // The first argument is the number of open dialogs, and it alone settles the outcome here: 1,
    // 2 and 1 keep the camera off, and 0 turns it on again. Reacting to the closing flag would
    // turn it on too early, at the second 1.
    signal->Dispatch(1, true, {});
    EXPECT_FALSE(camera->Enabled());
    signal->Dispatch(2, true, {});
    signal->Dispatch(1, false, {});
    EXPECT_FALSE(camera->Enabled()) << "one dialog is still open";
    signal->Dispatch(0, false, {});
    EXPECT_TRUE(camera->Enabled());
    object->DestroyImmediate();
    // The signal outlives the view, so a listener that stayed registered would now be called on a
    // destroyed object.
    signal->Dispatch(1, true, {});  // no listener left behind
}

}  // namespace
}  // namespace Harrowdel::testing
