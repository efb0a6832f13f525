/*
 * Checks pools that copy a template object and lend the copies out. A pool gets its template from
 * a live object or from a resource path, makes copies when asked, and takes them back through
 * ReturnInstance for reuse. The fixture starts an engine with one empty level plus a template and
 * a parent object, since instances are scene objects. The collection test needs no engine: its
 * pools are only stored and looked up by key.
 */
#include "framework/core/prefab_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/io/resource_manager.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/engine.h"

namespace {

using namespace kestrel::context;

struct Badge : plat::Component {};
// Registered because the template file written below names its component type as text.
PLAT_REGISTER(Badge, plat::Component);

class PoolTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads its clock from this member, so time stands still unless a test changes
        // it.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        engine->Scenes().Register("Level", [](plat::Scene&) {});
        engine->Scenes().LoadScene("Level");
        engine->Frame();
        templateObject = plat::GameObject::Create("Badge");
        templateObject->AddComponent<Badge>();
        parent = plat::GameObject::Create("Parent");
    }
    // Drops the engine before the fixture's members go, so the two object references outlive it
    // and must not be used after this.
    void TearDown() override { engine.reset(); }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> templateObject, parent;
};

TEST_F(PoolTest, GrowingPoolMakesOneAtATimeAndReturnsLastInFirstOut) {
    // Building the pool already switches the template off, and copies come out switched off too:
    // activating an instance is left to the caller.
    auto pool = plat::New<PrefabPool<>>(std::make_shared<PrefabInstanceProvider>(templateObject, false), "Badges");
    EXPECT_FALSE(templateObject->ActiveSelf());
    // Each call finds the pool empty and makes one copy, hence 3 instances with none available.
    auto a = pool->GetInstance(), b = pool->GetInstance(), c = pool->GetInstance();
    EXPECT_EQ(pool->InstanceCount(), 3);
    EXPECT_EQ(pool->Available(), 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Name(), "Badge");
    pool->ReturnInstance(a);
    pool->ReturnInstance(b);
    pool->ReturnInstance(b);  // twice: kept once
    EXPECT_EQ(pool->Available(), 2);
    // Returned instances are parked under an object named after the pool.
    auto holder = engine->Scenes().Find("Badges");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(b->Transform().Parent() == &holder->Transform());
    auto again = pool->GetInstance(&parent->Transform());
    EXPECT_TRUE(again == b);
    EXPECT_TRUE(again->Transform().Parent() == &parent->Transform());
    pool->ReturnInstance(c);
    // Of the three instances a and c lie in the pool and b is lent out, so dropping the unused
    // ones leaves 1.
    pool->ClearUnused();
    EXPECT_EQ(pool->InstanceCount(), 1);
}

TEST_F(PoolTest, FixedPoolFillsOnceAndRunsOut) {
    auto pool = plat::New<PrefabPool<Badge>>(templateObject->GetComponent<Badge>(), "");
    // With a size set, the first request makes all 4 copies at once and a fifth request gets
    // nothing until one is returned.
    pool->Untyped()->SetSize(4);
    std::vector<plat::Ref<Badge>> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool->GetInstance());
    EXPECT_EQ(pool->Untyped()->InstanceCount(), 4);
    EXPECT_FALSE(pool->GetInstance());
    pool->ReturnInstance(taken[0]);
    EXPECT_TRUE(pool->GetInstance() == taken[0]);
    // Clear also forgets instances that are still lent out, here all 4; the next request fills the
    // pool anew to 4.
    pool->Untyped()->Clear();
    EXPECT_EQ(pool->Untyped()->InstanceCount(), 0);
    EXPECT_TRUE(pool->GetInstance());
    EXPECT_EQ(pool->Untyped()->InstanceCount(), 4);

    // A template that cannot be found gives an empty result, and the failed attempt is not counted
    // as an instance.
    auto missing = plat::New<PrefabPool<>>(std::make_shared<PrefabInstanceProvider>("ui/missing.yaml"), "");
    EXPECT_FALSE(missing->GetInstance());
    EXPECT_EQ(missing->InstanceCount(), 0);
}

// A pool over a resource path loads its template through the resource manager once, and again after a clean.
TEST_F(PoolTest, APathTemplateLoadsThroughTheResourceManager) {
    templateObject->DestroyImmediate();  // only the loaded template's badges count here
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("pool-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "badges");
    std::ofstream(dir / "badges/gold.yaml") << "type: Template\nname: Gold\ncomponents:\n  - type: Badge\n";
    plat::AssetDatabase assets(dir);
    auto resources = plat::GameObject::Create("Resources")->AddComponent<kestrel::io::ResourceManager>();
    resources->SetPackagedAssets(&assets);
    auto loader = PrefabInstanceProvider::ResourceLoader(plat::Ref<kestrel::io::IResourceManager>(resources));
    // The path carries no file extension; it stands for badges/gold.yaml below the asset root.
    auto pool = plat::New<PrefabPool<Badge>>(std::make_shared<PrefabInstanceProvider>("badges/gold", loader), "");
    auto gold = pool->GetInstance(&parent->Transform());
    ASSERT_TRUE(gold);
    // The name comes from the last part of the path, not from the name Gold inside the file.
    EXPECT_EQ(gold->GameObject().Name(), "gold");
    EXPECT_FALSE(gold->GameObject().ActiveSelf());
    // Every badge in the scenes, inactive ones included: the template and the copy handed out.
    auto badges = [this] {
        int count = 0;
        for (auto& scene : engine->Scenes().LoadedScenes())
            for (auto& root : scene->RootObjects())
                if (root) count += static_cast<int>(root->GetComponentsInChildren<Badge>(true).size());
        return count;
    };
    EXPECT_EQ(badges(), 2);
    pool->Untyped()->Clear();
    engine->Frame();
    EXPECT_EQ(badges(), 0);  // the template went with the instances
    // The template is gone by now, so this request has to load it from the path again.
    EXPECT_TRUE(pool->GetInstance());
    EXPECT_FALSE(
        plat::New<PrefabPool<>>(std::make_shared<PrefabInstanceProvider>("badges/none", loader), "")->GetInstance());
    EXPECT_EQ(plat::LoggedErrorCount(), 1);  // the missing template is the resource manager's to report
    // Puts the count back so that the expected error does not carry over into later tests of the
    // same process.
    plat::ResetErrorCount();
    std::filesystem::remove_all(dir);
}

TEST(PrefabPoolCollection, KeysAreUniqueAndPresent) {
    PrefabPoolCollection pools;
    auto pool = plat::New<PrefabPool<>>("a");
    pools.Add("enemies", pool);
    // Caught by hand because EXPECT_THROW checks the type alone, and the message must name the
    // key.
    try {
        pools.Add("enemies", plat::New<PrefabPool<>>("b"));
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Key 'enemies' already exists.");
    }
    // The refused Add leaves the first pool in place.
    EXPECT_TRUE(pools["enemies"] == pool);
    EXPECT_THROW(pools.Get("heroes"), std::logic_error);
    EXPECT_THROW(pools.Add("x", nullptr), std::invalid_argument);
}

}  // namespace
