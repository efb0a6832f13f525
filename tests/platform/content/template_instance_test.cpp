#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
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

}  // namespace plat::testing_instance
