/*
 * Runs engine frames by hand and compares the callbacks that probe components wrote down with the
 * exact order expected. Probes append "label:Callback" entries to one shared journal, and reading
 * it as text also empties it, so each comparison covers only what happened since the last read or
 * clear. The table test plays short scripts of steps against one object; the other tests build
 * trees to check cloning, waking, self-destruction, throwing callbacks, searches and exit holds.
 * Tests that are not about creation clear the journal after building their objects.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "scene_fixture.h"

namespace plat::test {

// The function-local static outlives each test, so entries left by one test would show up in the
// next if the fixture's SetUp did not clear them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::string JournalText() {
    std::string text;
    // A space goes before every entry but the first: "a:Start" and "a:Update" become "a:Start
    // a:Update". An entry is never empty, as it holds at least the colon, so an empty text does
    // mean the first one.
    for (auto& line : Journal()) text += (text.empty() ? "" : " ") + line;
    Journal().clear();
    return text;
}

// The fields listed here are the ones a clone takes over; the clone test below relies on
// runtimeCount being left out.
PLAT_REGISTER(Probe, Component, label, target);

namespace {

// On an inactive object Awake has not run when the label is set, so the later Awake is noted under
// the real label instead of "p".
Ref<Probe> AddProbe(GameObject& object, std::string label) {
    Ref<Probe> probe = object.AddComponent<Probe>();
    // Set after creation, so the Awake of an active object still says "p".
    probe->label = std::move(label);
    return probe;
}

// A probe that adds another probe to its own object in Awake.
class Spawner : public Probe {
  protected:
    void Awake() override {
        // The base call comes first, so that the spawner's own Awake entry stands before those of
        // the probe it adds.
        Probe::Awake();
        GameObject().AddComponent<Probe>()->label = "late";
    }
};

// Adding this component to an object without a Probe adds the Probe first, as the "required
// components come first" case shows.
class NeedsProbe : public Component {
  public:
    using Requires = plat::Requires<Probe>;
};

// One action and the journal text it must produce. Reading the journal empties it, so expected
// lists the entries of this step alone; an empty string means that no probe callback was noted.
struct Step {
    const char* description;
    std::function<void(EngineTest&, GameObject&)> act;
    const char* expected;
};

class LifeCycle : public EngineTest {};

TEST_F(LifeCycle, OrderTable) {
    // Each case starts from one active object "o" in the first scene, its probes labelled by the case.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    std::vector<Case> cases = {
        {"created on an active object",
         {{"add", [](EngineTest&, GameObject& o) { AddProbe(o, "a"); }, "p:Awake p:OnEnable"},
          {"first frame", [](EngineTest& t, GameObject&) { t.Frames(); }, "a:Start a:Update a:LateUpdate"},
          {"next frame", [](EngineTest& t, GameObject&) { t.Frames(); }, "a:Update a:LateUpdate"}}},
        {"created on an inactive object",
         {{"add",
           [](EngineTest&, GameObject& o) {
               // Deactivated before the probe is added, so Awake and OnEnable both wait for the
               // activation. Awake then runs once, while OnEnable runs at each activation.
               o.SetActive(false);
               AddProbe(o, "a");
           },
           ""},
          {"frame while inactive", [](EngineTest& t, GameObject&) { t.Frames(); }, ""},
          {"activate", [](EngineTest&, GameObject& o) { o.SetActive(true); }, "a:Awake a:OnEnable"},
          {"deactivate", [](EngineTest&, GameObject& o) { o.SetActive(false); }, "a:OnDisable"},
          {"activate again", [](EngineTest&, GameObject& o) { o.SetActive(true); }, "a:OnEnable"},
          {"frame", [](EngineTest& t, GameObject&) { t.Frames(); }, "a:Start a:Update a:LateUpdate"}}},
        {"Start follows every creation of the frame",
         {{"add a spawner, then another probe",
           [](EngineTest&, GameObject& o) {
               // The components come into being in the order s, late, b, because the spawner adds
               // its probe inside its own Awake. The next frame runs all three Starts in that
               // order before the first Update.
               o.AddComponent<Spawner>()->label = "s";
               AddProbe(o, "b");
           },
           // Labels are set after AddComponent returns: the spawner, its probe inside its Awake, then b.
           "p:Awake p:Awake p:OnEnable p:OnEnable p:Awake p:OnEnable"},
          {"frame", [](EngineTest& t, GameObject&) { t.Frames(); },
           "s:Start late:Start b:Start s:Update late:Update b:Update s:LateUpdate late:LateUpdate b:LateUpdate"}}},
        {"disabled component",
         {{"add disabled",
           [](EngineTest&, GameObject& o) {
               o.SetActive(false);
               // Disabled while the object is still inactive, so activation brings only Awake.
               // OnEnable and Start wait until the component itself is enabled.
               AddProbe(o, "a")->SetEnabled(false);
               o.SetActive(true);
           },
           "a:Awake"},
          {"frame: no Start while disabled", [](EngineTest& t, GameObject&) { t.Frames(); }, ""},
          {"enable", [](EngineTest&, GameObject& o) { o.GetComponent<Probe>()->SetEnabled(true); }, "a:OnEnable"},
          {"frame", [](EngineTest& t, GameObject&) { t.Frames(); }, "a:Start a:Update a:LateUpdate"}}},
        {"deferred destroy disables first",
         {{"add and run",
           [](EngineTest& t, GameObject& o) {
               AddProbe(o, "a");
               t.Frames();
               // Start has run by now and its entry is dropped here, which is why the destroying
               // frame below shows Update and LateUpdate but no Start.
               Journal().clear();
           },
           ""},
          {"destroy waits for the frame's end", [](EngineTest&, GameObject& o) { o.Destroy(); }, ""},
          {"frame", [](EngineTest& t, GameObject&) { t.Frames(); }, "a:Update a:LateUpdate a:OnDisable a:OnDestroy"},
          {"nothing after", [](EngineTest& t, GameObject&) { t.Frames(); }, ""}}},
        {"immediate destroy of a component",
         {{"add two",
           [](EngineTest&, GameObject& o) {
               AddProbe(o, "a");
               AddProbe(o, "b");
               Journal().clear();
           },
           ""},
          {"destroy one", [](EngineTest&, GameObject& o) { o.GetComponents<Probe>()[0]->DestroyImmediate(); },
           "a:OnDisable a:OnDestroy"},
          {"the other runs on", [](EngineTest& t, GameObject&) { t.Frames(); }, "b:Start b:Update b:LateUpdate"}}},
        {"required components come first",
         {{"add", [](EngineTest&, GameObject& o) { o.AddComponent<NeedsProbe>(); }, "p:Awake p:OnEnable"},
          {"order",
           [](EngineTest&, GameObject& o) {
               auto components = o.Components();
               // The transform takes the first slot, the required probe the second and the
               // component that asked for it the third. A failed assertion returns from this
               // lambda only, before the indexing below can go out of range.
               ASSERT_EQ(components.size(), 3u);
               EXPECT_TRUE(Cast<Probe>(components[1]));
               EXPECT_TRUE(Cast<NeedsProbe>(components[2]));
               // The probe already present meets the requirement, so the count of probes stays at
               // 1 while that of NeedsProbe goes to 2.
               o.AddComponent<NeedsProbe>();  // a second one of a type may share the object
               EXPECT_EQ(o.GetComponents<NeedsProbe>().size(), 2u);
               EXPECT_EQ(o.GetComponents<Probe>().size(), 1u);
           },
           ""}}},
    };
    for (auto& c : cases) {
        // Both traces are printed with a failure, so a mismatch names its case and its step.
        SCOPED_TRACE(c.name);
        Ref<GameObject> object = GameObject::Create("o");
        for (auto& step : c.steps) {
            SCOPED_TRACE(step.description);
            // The actions are lambdas without captures and reach the fixture through this
            // argument; Frames is public so that they can call it.
            step.act(*this, *object);
            EXPECT_EQ(JournalText(), step.expected);
        }
        // Destroying the object writes OnDisable and OnDestroy entries for the probes still on it.
        // The clear that follows drops them, so the next case begins with an empty journal.
        object->DestroyImmediate();
        Journal().clear();
    }
}

TEST_F(LifeCycle, InactiveCloneWakesOnActivationWithInnerReferencesRemapped) {
    Ref<GameObject> original = GameObject::Create("tile");
    Ref<Probe> top = AddProbe(*original, "top");
    Ref<GameObject> child = GameObject::Create("badge");
    child->Transform().SetParent(&original->Transform(), false);
    Ref<Probe> inner = AddProbe(*child, "inner");
    Ref<GameObject> outside = GameObject::Create("hud");
    Ref<Probe> far = AddProbe(*outside, "far");
    // One reference stays inside the cloned tree and the other leads out of it, which gives the
    // two cases that cloning must tell apart.
    top->target = inner;
    inner->target = far;
    top->runtimeCount = 5;
    Journal().clear();

    // The original is active, so without startInactive the copy would not begin switched off and
    // the labels could not be checked before Awake.
    Ref<GameObject> copy = original->Clone({.startInactive = true});
    EXPECT_EQ(JournalText(), "");  // nothing wakes while the copy is filled in
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Name(), "tile(Clone)");
    Ref<Probe> copyTop = copy->GetComponent<Probe>();
    Ref<GameObject> copyChild = copy->FindChild("badge");
    ASSERT_TRUE(copyTop && copyChild);
    Ref<Probe> copyInner = copyChild->GetComponent<Probe>();
    EXPECT_EQ(copyTop->label, "top");
    EXPECT_TRUE(copyTop->target == copyInner);  // inside the tree: the copy's own
    EXPECT_TRUE(copyInner->target == far);      // outside: shared
    EXPECT_EQ(copyTop->runtimeCount, 0);        // not listed, not copied
    copy->SetActive(true);
    // Both Awakes come before the first OnEnable, and the parent comes before the child in each
    // pass.
    EXPECT_EQ(JournalText(), "top:Awake inner:Awake top:OnEnable inner:OnEnable");
}

// Reports, as it is enabled, what it finds of the probes on its object and below: a dialog that opens as it shows
// and at once uses the components beside it.
class Opener : public Component {
  public:
    std::string seen;

  protected:
    void OnEnable() override {
        Journal().push_back("opener:OnEnable");
        // Passing true includes probes on inactive objects; without it the hidden one would be
        // missing from the report instead of showing as asleep.
        for (const Ref<Probe>& probe : GameObject().GetComponentsInChildren<Probe>(true))
            seen += fmt::format("{}:{}{} ", probe->label, probe->IsAwake() ? "awake" : "asleep",
                                probe->IsActiveAndEnabled() ? ",on" : "");
    }
};
PLAT_REGISTER(Opener, Component);

TEST_F(LifeCycle, ATreeWakesWholeBeforeAnyOfItIsEnabled) {
    // The opener comes first on the root; a spawner after it, which adds a probe as it wakes (as a view adds its
    // mediators), a probe, a disabled one, one on a child, one on an inactive child. Built inactive, so that the
    // labels are in before anything wakes.
    auto build = [] {
        Ref<GameObject> root = GameObject::Create("dialog");
        root->SetActive(false);
        root->AddComponent<Opener>();
        root->AddComponent<Spawner>()->label = "s";
        AddProbe(*root, "after");
        // Disabled on its own while its object becomes active, so it gets Awake but no OnEnable
        // and is reported as awake without "on".
        AddProbe(*root, "off")->SetEnabled(false);
        Ref<GameObject> child = GameObject::Create("content");
        child->Transform().SetParent(&root->Transform(), false);
        AddProbe(*child, "child");
        Ref<GameObject> hidden = GameObject::Create("hidden");
        hidden->Transform().SetParent(&child->Transform(), false);
        // Switched off itself, so activating the root does not reach it: its probe stays asleep
        // and writes nothing.
        hidden->SetActive(false);
        AddProbe(*hidden, "hidden");
        return root;
    };
    // The "p:Awake" entry and the "late:OnEnable" entry come from the same probe: it wakes inside
    // AddComponent under the default label and has been renamed by the time it is enabled.
    const std::string order =
        "s:Awake p:Awake after:Awake off:Awake child:Awake opener:OnEnable late:OnEnable s:OnEnable after:OnEnable "
        "child:OnEnable";

    Ref<GameObject> root = build();
    Journal().clear();
    root->SetActive(true);
    // The opener is enabled first, yet every probe on an active object is already awake and those
    // not switched off count as enabled, although their own OnEnable calls come later.
    const std::string seen = "s:awake,on after:awake,on off:awake late:awake,on child:awake,on hidden:asleep ";
    EXPECT_EQ(root->GetComponent<Opener>()->seen, seen);
    EXPECT_EQ(JournalText(), order);
    // Shown again: enabled once each, nothing wakes twice.
    root->SetActive(false);
    Journal().clear();
    root->SetActive(true);
    // This time late comes after the other probes of the root, in component order; on the first
    // activation it was enabled ahead of the spawner that added it.
    EXPECT_EQ(JournalText(), "opener:OnEnable s:OnEnable after:OnEnable late:OnEnable child:OnEnable");

    root->DestroyImmediate();
    Journal().clear();
}

// Destroys its object from inside its own callbacks, then goes on using itself.
class SelfDestroyer : public Component {
  public:
    int updates = 0;
    Event<> poked;

  protected:
    // The component listens to an event that it owns itself, so the dispatch in Update tests both
    // the event and its listener after their object is destroyed.
    void Awake() override { poked.AddListener(this, &SelfDestroyer::OnPoked); }
    void Update() override {
        ++updates;
        // Destroys the object whose Update is still running; the rest of this method goes on using
        // members of the destroyed component.
        GameObject().DestroyImmediate();
        ++updates;  // still readable: the memory stays until the frame's end
        poked.Dispatch();
    }
    void OnPoked() {
        GameObject().DestroyImmediate();
        ++updates;
    }
};

TEST_F(LifeCycle, OwnerDestroyedInsideItsOwnCallback) {
    Ref<GameObject> object = GameObject::Create("doomed");
    Ref<SelfDestroyer> self = object->AddComponent<SelfDestroyer>();
    Frames();
    // A Ref to a destroyed object tests false, but it can still be followed, as the next lines do.
    EXPECT_FALSE(object);
    EXPECT_FALSE(self);
    // Update counts once before the destroy and once after it, and OnPoked adds the third, so the
    // listener was still called after its owner was destroyed.
    EXPECT_EQ(self->updates, 3);
    EXPECT_EQ(object->Name(), "doomed");  // destroyed objects stay readable while held
    // A Ref to a destroyed object must still hash and compare equal to itself, or containers keyed
    // by Ref would lose their entries.
    std::unordered_map<Ref<GameObject>, int> byObject{{object, 1}};
    EXPECT_EQ(byObject.at(object), 1);
    Frames(2);
    EXPECT_EQ(self->updates, 3);
    self.Reset();
    object.Reset();
    Frames();
}

class Thrower : public Probe {
  protected:
    void Update() override {
        Probe::Update();
        // Thrown after the base call, so "t:Update" is already in the journal when the exception
        // leaves.
        throw std::runtime_error("broken");
    }
};

TEST_F(LifeCycle, AnExceptionEndsOnlyThatCall) {
    Ref<GameObject> object = GameObject::Create("root");
    Ref<GameObject> child = GameObject::Create("leaf");
    child->Transform().SetParent(&object->Transform());
    child->AddComponent<Thrower>()->label = "t";
    AddProbe(*child, "after");
    Journal().clear();
    // Must exist before the frame runs, since the error is logged during it. The message gives the
    // scene, the path of the object, the component's type and the callback that threw.
    ExpectLoggedError expected("Untitled/root/leaf (Thrower): Update threw: broken");
    Frames();
    EXPECT_EQ(expected.Seen(), 1);
    // The throw costs neither the probe beside it its Update nor the thrower its own LateUpdate.
    EXPECT_EQ(JournalText(), "t:Start after:Start t:Update after:Update t:LateUpdate after:LateUpdate");
}

TEST_F(LifeCycle, SearchesByInterfaceInHierarchyOrder) {
    Ref<GameObject> root = GameObject::Create("root");
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    Ref<GameObject> a1 = GameObject::Create("a1");
    a->Transform().SetParent(&root->Transform());
    b->Transform().SetParent(&root->Transform());
    a1->Transform().SetParent(&a->Transform());
    // The probe on b is added before the one on a1, so finding a1 first below shows that the
    // search follows the tree and not the order of creation.
    AddProbe(*b, "b");
    AddProbe(*a1, "a1");
    EXPECT_EQ(root->GetComponentInChildren<Component>()->GameObject().Name(), "root");  // the transform
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "a1");                      // depth first
    // Switching a off also hides a1 below it, so the plain search moves on to b, while passing
    // true still finds a1.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "b");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->label, "a1");
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_FALSE(a1->GetComponentInParent<Probe>());  // inactive itself
    EXPECT_EQ(a1->GetComponentInParent<Probe>(true)->label, "a1");
    // The path is followed from the direct children down, so "a/a1" is found but the bare name of
    // a grandchild is not.
    EXPECT_TRUE(root->FindChild("a/a1") == a1);
    EXPECT_FALSE(root->FindChild("a1"));
    EXPECT_TRUE(engine->Scenes().Find("b") == b);
    EXPECT_FALSE(engine->Scenes().Find("a1"));  // inactive
    EXPECT_EQ(engine->Scenes().FindFirst<Probe>()->label, "b");
    EXPECT_EQ(b->Transform().SiblingIndex(), 1);
    // b stood at index 1, behind a; after the move it is child 0.
    b->Transform().SetAsFirstSibling();
    EXPECT_EQ(root->Transform().Child(0).GameObject().Name(), "b");
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// Work begun at the end of a run holds the exit until it lets go, is destroyed, or is freed.
TEST_F(LifeCycle, ExitHolders) {
    auto save = GameObject::Create("Save");
    auto other = GameObject::Create("Other");
    EXPECT_FALSE(engine->ExitHeld());
    engine->HoldExit(save.Get());
    // Held a second time on purpose: the single release below must undo both calls, and the exit
    // then stays held only because of the other object.
    engine->HoldExit(save.Get());
    engine->HoldExit(other.Get());
    EXPECT_TRUE(engine->ExitHeld());
    engine->ReleaseExit(save.Get());
    EXPECT_TRUE(engine->ExitHeld()) << "held once however often it was held";
    // Never released by hand; destroying the holder ends its hold at once, with no frame in
    // between.
    other->DestroyImmediate();
    EXPECT_FALSE(engine->ExitHeld());
}

}  // namespace
}  // namespace plat::test
