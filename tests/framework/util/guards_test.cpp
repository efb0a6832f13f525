/*
 * Fixes how the null, emptiness, text and range predicates answer at their edges, and how the If
 * wrappers treat a callback. An object that was destroyed but is still referenced counts as null,
 * yet it is not equal to an empty reference. The wrappers look at the object when the callback is
 * wrapped, and hand back either that callback or a substitute that does nothing, returns a
 * fallback or yields a pending promise.
 */
#include <gtest/gtest.h>

#include "framework/util/guards.h"

namespace kestrel::util {
namespace {

struct View : plat::Object {
    bool active = true;
    bool ActiveInHierarchy() const { return active; }
};

class GuardsTest : public ::testing::Test {
  protected:
    plat::Scope scope{"test"};
    // Declared after scope, so it is set up later and torn down before the scope it refers to.
    plat::Scope::Use use{scope};
};

TEST_F(GuardsTest, DestroyedObjectsAreNullButNotPlainNull) {
    plat::Ref<View> live = plat::New<View>();
    plat::Ref<View> dead = plat::New<View>();
    dead->Destroy();
    EXPECT_TRUE(Is::Null(dead));
    EXPECT_FALSE(Is::NotNull(dead));
    EXPECT_TRUE(Is::Null(dead.Peek()));
    EXPECT_TRUE(Are::AnyNull(live, dead));
    EXPECT_FALSE(Are::AllNotNull(live, dead));
    EXPECT_TRUE(Are::AllNull(dead, plat::Ref<View>()));
    EXPECT_FALSE(Are::Equal(dead, plat::Ref<View>()));  // one plain null
    EXPECT_TRUE(Are::Equal(dead, dead));
    EXPECT_FALSE(Is::Null(3));
    EXPECT_FALSE(Is::Null(std::string()));
    EXPECT_TRUE(Are::Equal(std::string("a"), std::string("a")));
    EXPECT_TRUE(Are::NotEqual(std::string_view("a"), std::string_view("b")));
}

TEST_F(GuardsTest, NullAndEmptyRules) {
    std::shared_ptr<int> none;
    // Two plain nulls are both Equal and NotEqual with the default flags.
    EXPECT_TRUE(Are::Equal(none, nullptr));
    EXPECT_TRUE(Are::NotEqual(none, nullptr));
    EXPECT_FALSE(Are::NotEqual(none, nullptr, true));
    std::vector<std::shared_ptr<int>> empty;
    // An empty collection passes all three null tests, opposites included, but AllEqual rejects
    // it.
    EXPECT_TRUE(Are::AnyNullIn(empty));
    EXPECT_TRUE(Are::AllNullIn(empty));
    EXPECT_TRUE(Are::AllNotNullIn(empty));
    EXPECT_FALSE(Are::AllEqual(empty));
    auto one = std::make_shared<int>(1);
    EXPECT_TRUE(Are::AllEqual(std::vector{one}));
    EXPECT_TRUE(Are::AllEqual(std::vector{none, none}));
    EXPECT_FALSE(Are::AllEqual(std::vector{none, one}));
    // Unlike AllEqual above, ContentEqual does not match a null element with another null.
    EXPECT_FALSE(Are::ContentEqual(std::vector{none}, std::vector{none}));
    EXPECT_TRUE(Are::ContentEqual(empty, empty));
    EXPECT_TRUE(Are::EqualElements(std::vector{1, 2}, std::vector{1, 2}, false));
    EXPECT_FALSE(Are::EqualElements(std::vector{1, 2}, std::vector{1}, false));
    EXPECT_TRUE(Is::Any(none, std::vector{one, none}));
    EXPECT_FALSE(Is::Any(1, std::vector<int>{}));
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(Is::Empty(missing));
    EXPECT_TRUE(Is::NotEmpty(std::vector{1}));
    EXPECT_TRUE(Is::Last(2, std::vector{1, 2}));
    EXPECT_THROW(Is::Last(2, std::vector<int>{}), std::out_of_range);
}

TEST_F(GuardsTest, TextAndRangeTests) {
    EXPECT_TRUE(Is::Blank("   "));
    // The ideographic space U+3000 counts as white space too.
    EXPECT_TRUE(Is::Blank("\u3000\t"));
    EXPECT_TRUE(Is::NotBlank(" a "));
    EXPECT_TRUE(Is::Integer("12"));
    EXPECT_TRUE(Is::Integer(" -7 "));
    EXPECT_FALSE(Is::Integer("12.5"));
    // Digits alone are not enough: the value must fit the integer type, and this one exceeds 32
    // bits.
    EXPECT_FALSE(Is::Integer("99999999999"));
    EXPECT_TRUE(Is::Float("12.5"));
    EXPECT_TRUE(Is::Float("1e3"));
    EXPECT_FALSE(Is::Float("abc"));
    EXPECT_TRUE(Is::Between(0, 0, 5));
    // By default the lower bound is included and the upper one is not; the two flags set each in
    // turn.
    EXPECT_FALSE(Is::Between(5, 0, 5));
    EXPECT_TRUE(Is::Between(5, 0, 5, true, true));
    EXPECT_FALSE(Is::Between(0, 0, 5, false));
}

TEST_F(GuardsTest, CallbacksAreGuardedWhenWrapped) {
    plat::Ref<View> live = plat::New<View>();
    plat::Ref<View> dead = plat::New<View>();
    dead->Destroy();
    int calls = 0;
    auto kept = If::Alive<void()>(live, [&] { ++calls; });
    live->Destroy();
    kept();  // decided at wrap time
    EXPECT_EQ(calls, 1);

    auto a = If::Alive<void(int)>(dead, [&](int) { ++calls; });
    auto b = If::Alive<void(int)>(dead, [&](int) { ++calls; });
    auto c = If::Active<void(int)>(dead, [&](int) { ++calls; });
    a(1);
    EXPECT_EQ(calls, 1);
    using Nothing = void (*)(int);
    // For a dead object the wrapper holds a plain function pointer, so the targets can be
    // compared: Alive gives the same one for the same signature, and Active has its own.
    EXPECT_EQ(*a.target<Nothing>(), *b.target<Nothing>());
    EXPECT_NE(*a.target<Nothing>(), *c.target<Nothing>());

    plat::Ref<View> hidden = plat::New<View>();
    hidden->active = false;
    // hidden is alive but inactive, so Active answers with the fallback 9 while Alive still runs
    // the callback.
    EXPECT_EQ(If::Active<int()>(hidden, [] { return 5; }, 9)(), 9);
    EXPECT_EQ(If::Alive<int()>(hidden, [] { return 5; }, 9)(), 5);

    auto promised = If::AliveP<plat::Ref<plat::Promise<>>()>(dead, [] { return plat::MakePromise<>(); });
    auto first = promised();
    EXPECT_TRUE(first->IsPending());
    // Repeated calls return the same pending promise instead of making one each time.
    EXPECT_TRUE(first == promised());
}

}  // namespace
}  // namespace kestrel::util
