#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"
#include "platform/scene/engine.h"

namespace plat::testing_instance {

struct TestPanel;

struct TestLabel : Component {
    std::string text;
    Ref<TestPanel> panel;
    std::string textAtAwake;
    void Awake() override { textAtAwake = text; }
};
PLAT_REGISTER(TestLabel, Component, text, panel);

struct TestPanel : Component {
    std::string title;
    Ref<TestLabel> label;
};
PLAT_REGISTER(TestPanel, Component, title, label);

struct TestMarker : Component {
    std::string type;
    int weight = 0;
};
PLAT_REGISTER(TestMarker, Component, type, weight);

class ITestGreeter {
  public:
    virtual ~ITestGreeter() = default;
    virtual std::string Greeting() const = 0;
};

struct TestGreeter : Component, ITestGreeter {
    std::string Greeting() const override { return "hello"; }
};
PLAT_REGISTER(TestGreeter, Component);

struct TestHolder : Component {
    Ref<ITestGreeter> greeter;
    Ref<Component> bare;
};
PLAT_REGISTER(TestHolder, Component, greeter, bare);

std::filesystem::path DataDir() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return std::filesystem::path(root ? root : ".") / "tests/platform/content/data";
}

TEST(TemplateInstance, BuildsTheTreeFillsFieldsThenWakes) {
    Engine engine;
    AssetDatabase assets(DataDir());
    Ref<GameObject> root = InstantiateTemplate(assets, "ui/panel");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Panel");
    EXPECT_TRUE(root->ActiveInHierarchy());
    Ref<TestPanel> panel = root->GetComponent<TestPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "Hello");
    Ref<GameObject> child = root->FindChild("Label");
    ASSERT_TRUE(child);
    Ref<TestLabel> label = child->GetComponent<TestLabel>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(panel->label == label);
    EXPECT_TRUE(label->panel == panel);
    EXPECT_EQ(label->textAtAwake, "Hi");  // fields are set before anything wakes

    Ref<GameObject> inactive = InstantiateTemplate(assets, "ui/panel", {.activate = false});
    EXPECT_FALSE(inactive->ActiveSelf());
    EXPECT_EQ(inactive->FindChild("Label")->GetComponent<TestLabel>()->textAtAwake, "");
}

TEST(TemplateInstance, ABadFieldNamesFileAndLineAndLeavesNothing) {
    Engine engine;
    AssetDatabase assets(DataDir());
    int roots = engine.Scenes().ActiveScene().RootCount();
    try {
        InstantiateTemplate(assets, "ui/broken");
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/broken.yaml:5:"), std::string::npos) << e.what();
    }
    engine.Frame();
    int live = 0;
    for (auto& object : engine.Scenes().ActiveScene().RootObjects()) live += object ? 1 : 0;
    EXPECT_EQ(live, roots);
}

TEST(TemplateInstance, AComponentWithATypeFieldIsNamedByTheReservedKey) {
    Engine engine;
    AssetDatabase assets(DataDir());
    Ref<GameObject> root = InstantiateTemplate(assets, "ui/marker");
    ASSERT_TRUE(root);
    Ref<TestMarker> marker = root->GetComponent<TestMarker>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->type, "Attack");
    EXPECT_EQ(marker->weight, 2);
    // The plain form still names the type where the component has no field of that name.
    EXPECT_EQ(root->FindChild("Plain")->GetComponent<TestLabel>()->text, "plain form");

    // An override sets the field, and the file itself may name its type by the reserved key.
    Ref<GameObject> skill = InstantiateTemplate(assets, "ui/marker_skill");
    EXPECT_EQ(skill->GetComponent<TestMarker>()->type, "Skill");
    EXPECT_EQ(skill->GetComponent<TestMarker>()->weight, 2);

    try {
        InstantiateTemplate(assets, "ui/bad_marker");
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot change"), std::string::npos) << e.what();
    }
}

TEST(TemplateInstance, AReferenceByPathTakesTheComponentThatFits) {
    Engine engine;
    AssetDatabase assets(DataDir());
    Ref<GameObject> root = InstantiateTemplate(assets, "ui/parts");
    Ref<TestHolder> holder = root->GetComponent<TestHolder>();
    ASSERT_TRUE(holder);
    // A field typed by an interface passes over the transform and the label before the component that has it.
    ASSERT_TRUE(holder->greeter);
    EXPECT_EQ(holder->greeter->Greeting(), "hello");
    EXPECT_TRUE(holder->greeter == root->FindChild("Badge")->GetComponent<TestGreeter>());
    // A plain component field naming an object that holds only its transform gets the transform.
    EXPECT_TRUE(holder->bare.Get() == &root->FindChild("Bare")->Transform());
    // A clone keeps the interface reference, remapped to the clone's own component.
    Ref<GameObject> copy = root->Clone();
    Ref<TestHolder> copied = copy->GetComponent<TestHolder>();
    ASSERT_TRUE(copied && copied->greeter);
    EXPECT_TRUE(copied->greeter == copy->FindChild("Badge")->GetComponent<TestGreeter>());

    // Naming an object that holds more than its transform would give code that casts the field to what it wants
    // the transform, and so nothing: loading refuses it, naming the field and the path, and the check finds it
    // before anything is built.
    try {
        InstantiateTemplate(assets, "ui/parts_ambiguous");
        FAIL() << "the plain component reference resolved";
    } catch (const DocError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("ui/parts_ambiguous.yaml:6:"), std::string::npos) << message;
        EXPECT_NE(message.find("TestHolder.bare: \"Badge\" holds more than its transform"), std::string::npos)
            << message;
    }
    auto check = [&](const std::string& path) {
        return CheckContent(assets, [&](const std::string& each) { return each == path; });
    };
    EXPECT_TRUE(check("ui/parts").empty());
    std::vector<DocError> problems = check("ui/parts_ambiguous");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(std::string(problems[0].what()).find("ui/parts_ambiguous.yaml:6:"), std::string::npos)
        << problems[0].what();
}

}  // namespace plat::testing_instance
