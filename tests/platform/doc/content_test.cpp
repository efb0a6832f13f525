/*
 * Parses YAML, loads records and objects by path, resolves templates and checks whole folders,
 * against data files in a `good` and a `bad` folder. The record types below only give those files
 * something to fill: their macros list the fields that the files may name. Each test that needs
 * files builds its own AssetDatabase, because loaded content is shared and mutable within one.
 * Expected values and line numbers mirror the data files, so the two change together.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"
#include "platform/doc/template.h"
#include "platform/doc/yaml.h"

namespace plat::testing_content {

struct TestDice {
    std::vector<int> faces;
    Color tint;
};
PLAT_RECORD(TestDice, faces, tint);

// The virtual destructor makes the type polymorphic, which the dynamic_cast to TestBoss below
// needs.
struct TestMonster {
    virtual ~TestMonster() = default;
    std::string name;
    int hp = 1;
    std::shared_ptr<TestDice> dice;
};
PLAT_RECORD(TestMonster, name, hp, dice);

struct TestBoss : TestMonster {
    float rage = 1.0f;
};
PLAT_REGISTER(TestBoss, TestMonster, rage);

// Settings and skill name each other, so one must be declared ahead; Asset<TestSkill> is used here
// while the skill is still incomplete.
struct TestSkill;
struct TestSettings {
    Asset<TestSkill> skill;
};
PLAT_RECORD(TestSettings, skill);

struct TestSkill {
    int power = 0;
    Asset<TestSettings> settings;
};
PLAT_RECORD(TestSkill, power, settings);

struct TestLamp : Object {
    float brightness = 1.0f;
};
PLAT_REGISTER(TestLamp, Object, brightness);

struct TestImage : Object {
    Color tint;
};
PLAT_REGISTER(TestImage, Object, tint);

struct TestText : Object {
    std::string text;
    Ref<Object> target;
};
PLAT_REGISTER(TestText, Object, text, target);

// Without HARROWDEL_ROOT the path is relative to the working directory, so the tests must then run
// from the root of the tree.
std::filesystem::path DataDir(const char* name) {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return std::filesystem::path(root ? root : ".") / "tests/platform/doc/data" / name;
}

// Ends each problem with a newline; the content check below counts newlines to count problems and
// cuts out single lines by them.
std::string Describe(const std::vector<DocError>& problems) {
    std::string all;
    for (auto& problem : problems) all += std::string(problem.what()) + "\n";
    return all;
}

TEST(Yaml, ScalarsTakeTheirKindAndEveryValueKeepsItsPlace) {
    Doc doc = ParseYaml(
        "# a comment\nint: 12\nbig: 9007199254740993\nfloat: 1.5\nquoted: '12'\nnone: ~\nempty:\n"
        "yes: true\nword: hello\nlist:\n  - 1\n  - e5\n",
        std::make_shared<const std::string>("x.yaml"));
    EXPECT_EQ(doc.Find("int")->AsInt(), 12);
    // 2^53 + 1, which a double would round to 9007199254740992, so integers cannot pass through
    // floating point.
    EXPECT_EQ(doc.Find("big")->AsInt(), 9007199254740993);
    EXPECT_EQ(doc.Find("float")->AsFloat(), 1.5);
    EXPECT_EQ(doc.Find("quoted")->AsString(), "12");
    EXPECT_TRUE(doc.Find("none")->IsNull());
    EXPECT_TRUE(doc.Find("empty")->IsNull());
    EXPECT_TRUE(doc.Find("yes")->AsBool());
    EXPECT_EQ(doc.Find("word")->AsString(), "hello");
    const Doc& second = doc.Find("list")->AsList()[1];
    EXPECT_EQ(second.AsString(), "e5");
    EXPECT_EQ(second.Place().Describe(), "x.yaml:12:5");
    EXPECT_EQ(doc.Find("float")->Place().line, 4);

    // An unclosed list, a key given twice, and a map indented under a scalar.
    for (const char* bad : {"a: [1, 2\n", "a: 1\na: 2\n", "a: 1\n  b: 2\n"}) {
        try {
            ParseYaml(bad, std::make_shared<const std::string>("bad.yaml"));
            // Reached only when nothing was thrown; unlike FAIL it lets the remaining texts run.
            ADD_FAILURE() << bad;
        } catch (const DocError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.yaml:"), std::string::npos) << e.what();
            EXPECT_GT(e.Place().line, 0) << e.what();
        }
    }
}

TEST(Assets, AreSharedByPathAndUnloadingEmptiesThemForAll) {
    Scope scope("assets");
    AssetDatabase assets(DataDir("good"), scope);
    // Paths are relative to the data folder and leave out the .yaml extension.
    EXPECT_EQ(assets.Paths().front(), "dice/fire_imp");

    auto goblin = assets.LoadRecord<TestMonster>("monsters/goblin");
    auto again = assets.LoadRecord<TestMonster>("monsters/goblin");
    ASSERT_EQ(goblin.get(), again.get());
    EXPECT_EQ(goblin->hp, 12);
    ASSERT_TRUE(goblin->dice);
    EXPECT_EQ(goblin->dice->faces.size(), 6u);
    EXPECT_EQ(goblin->dice->tint, Color::FromBytes(255, 128, 0));
    goblin->hp = 99;  // mutable, and seen by every holder
    EXPECT_EQ(again->hp, 99);

    // A field of a base type holds whichever registered type the file names.
    auto boss = assets.LoadRecord<TestMonster>("monsters/boss");
    ASSERT_NE(dynamic_cast<TestBoss*>(boss.get()), nullptr);
    // The static_cast relies on the assertion just above, which ends the test if the type is
    // another.
    EXPECT_EQ(static_cast<TestBoss*>(boss.get())->rage, 2.5f);
    // Both monsters name the same dice file and so hold one instance.
    EXPECT_EQ(boss->dice.get(), goblin->dice.get());
    // The goblin is already loaded here; asking for it as an unrelated type throws instead of
    // handing out the cached pointer.
    EXPECT_THROW(assets.LoadRecord<TestDice>("monsters/goblin"), DocError);

    Asset<TestMonster> first = assets.Get<TestMonster>("monsters/goblin");
    Asset<TestMonster> second = assets.Get<TestMonster>("monsters/goblin");
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first->hp, 99);
    assets.Unload("monsters/goblin");
    // Must come before any use through either handle, since a use would load the file again.
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(second->hp, 12);  // the next use loads the file again, into the same slot
    // Only `second` was used since the unload; `first` is loaded too because both look at one
    // slot.
    EXPECT_TRUE(first.IsLoaded());

    Ref<TestLamp> lamp = assets.LoadObject<TestLamp>("items/lamp");
    EXPECT_TRUE(lamp == assets.LoadObject<TestLamp>("items/lamp"));
    EXPECT_EQ(lamp->brightness, 0.75f);
    assets.Unload("items/lamp");
    // After unloading, the Ref tests false while IsReadable still holds: the two ask different
    // things.
    EXPECT_FALSE(lamp);
    EXPECT_TRUE(lamp.IsReadable());
}

TEST(Assets, ReferencesMayFormCycles) {
    AssetDatabase assets(DataDir("good"));
    auto settings = assets.LoadRecord<TestSettings>("settings/main");
    EXPECT_FALSE(settings->skill.IsLoaded());  // loaded on first use
    EXPECT_EQ(settings->skill->power, 3);
    // The skill's way back finds the settings already loaded, not a second copy.
    EXPECT_EQ(settings->skill->settings.Get(), settings.get());

    WriteContext write = assets.MakeWriteContext();
    Doc written;
    // The database's context lets the writer put a shared record down as its path instead of its
    // contents.
    Codec<TestMonster>::Write(written, *assets.LoadRecord<TestMonster>("monsters/goblin"), write);
    EXPECT_EQ(written.Find("dice")->AsString(), "dice/fire_imp");
}

TEST(Assets, LoadReferencedLoadsWhatLoadedContentNamesInTheGivenFoldersOnly) {
    AssetDatabase assets(DataDir("good"));
    auto settings = assets.LoadRecord<TestSettings>("settings/main");
    // Another folder, or the folder's parent, is not the skill's.
    EXPECT_EQ(assets.LoadReferenced({"monsters/", "ski"}), 0);
    EXPECT_EQ(assets.LoadReferenced({""}), 0);
    EXPECT_FALSE(settings->skill.IsLoaded());
    // Get hands out a handle without loading anything.
    EXPECT_FALSE(assets.Get<TestMonster>("monsters/goblin").IsLoaded());

    // The result counts what was newly loaded: the skill alone, as the settings it names are
    // loaded already. Asking again therefore gives 0.
    EXPECT_EQ(assets.LoadReferenced({"skills/"}), 1);
    EXPECT_TRUE(settings->skill.IsLoaded());
    EXPECT_EQ(settings->skill->settings.Get(), settings.get());
    EXPECT_EQ(assets.LoadReferenced({"skills/"}), 0);
}

TEST(Templates, ExtendAndOverrideByChildPathAndComponentType) {
    AssetDatabase assets(DataDir("good"));
    Doc button = ResolveTemplate(assets, "ui/ok_button");
    EXPECT_EQ(button.Find("name")->AsString(), "OkButton");
    // A resolved component names its type by the reserved key.
    EXPECT_EQ(button.Find("components")->AsList()[0].Find("$type")->AsString(), "TestImage");
    const Doc* label = FindTemplateObject(button, "Label");
    ASSERT_TRUE(label);
    const Doc& text = label->Find("components")->AsList()[0];
    EXPECT_EQ(text.Find("text")->AsString(), "OK");
    // An overridden value carries its place in the extending file, an inherited one its place in
    // the base, so an error points at the file to edit.
    EXPECT_EQ(text.Find("text")->Place().Describe(), "ui/ok_button.yaml:6:22");
    EXPECT_EQ(text.Find("target")->Place().Describe(), "ui/button.yaml:11:17");
    const Doc* glow = FindTemplateObject(button, "Glow");
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->Find("active")->AsBool());
    // Glow comes from the extending template; resolving the base by itself shows that the merge
    // left it unchanged.
    EXPECT_EQ(FindTemplateObject(ResolveTemplate(assets, "ui/button"), "Glow"), nullptr);
}

TEST(Templates, IncludeNestsOneTemplateInAnother) {
    AssetDatabase assets(DataDir("good"));
    Doc dialog = ResolveTemplate(assets, "ui/dialog");
    EXPECT_EQ(dialog.Find("name")->AsString(), "dialog");
    // Nested objects are found by their names joined with slashes. The two buttons differ in text,
    // so an override on one does not reach the other.
    const Doc* confirm = FindTemplateObject(dialog, "Confirm/Label");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->Find("components")->AsList()[0].Find("text")->AsString(), "Yes");
    const Doc* plain = FindTemplateObject(dialog, "Button/Label");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Find("components")->AsList()[0].Find("text")->AsString(), "Press");
    // The whole good folder must pass, so a faulty file added there fails this test.
    EXPECT_TRUE(CheckContent(assets).empty()) << Describe(CheckContent(assets));
}

TEST(Content, CheckReportsEveryProblemWithFileAndLine) {
    AssetDatabase assets(DataDir("bad"));
    std::string all = Describe(CheckContent(assets));
    // Pairs of a place and a part of the message expected there. The loop gives two rows, one for
    // each template it is entered from, placed at the line that closes it.
    const char* expected[][2] = {
        {"bad_template.yaml:5:", "no field \"size\""},
        {"bad_template.yaml:10:", "no object or asset \"Nowhere\""},
        {"loop_b.yaml:2:", "includes itself: loop_a -> loop_b -> loop_a"},
        {"loop_a.yaml:3:", "includes itself: loop_b -> loop_a -> loop_b"},
        {"missing_asset.yaml:3:", "no asset \"dice/nothing\""},
        {"unknown_field.yaml:3:", "no field \"hitpoints\""},
        {"wrong_type.yaml:3:", "TestMonster.hp: expected an integer"},
    };
    for (auto& [place, message] : expected) {
        std::size_t at = all.find(place);
        // Has to end the test: substr with npos as its start would throw. The search below is cut
        // at the newline, so the message must stand on the same line as its place.
        ASSERT_NE(at, std::string::npos) << place << "\n" << all;
        EXPECT_NE(all.substr(at, all.find('\n', at) - at).find(message), std::string::npos) << message << "\n" << all;
    }
    // One for each row above, so an extra problem fails as well as a lacking one.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 7) << all;

    // Loading alone stops at the first problem, with the same place.
    try {
        assets.Load("wrong_type");
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("wrong_type.yaml:3:5"), std::string::npos) << e.what();
    }
}

}  // namespace plat::testing_content
