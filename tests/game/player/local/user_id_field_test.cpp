// The player's id on screen: hidden until the player is known, broken after a chosen hyphen, copied whole.
#include <gtest/gtest.h>

#include "game/player/local/user_id_field.h"
#include "game/player/sync/syncable.h"
#include "platform/device/clipboard.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace {

using namespace Harrowdel;

// Each case goes through the static BrokenId, so no scene object is needed here; the next test
// covers the same break on a live field.
TEST(UserIdFieldTest, TheLineBreaksAfterTheChosenHyphen) {
    struct Case {
        int lineBreak;
        const char* id;
        const char* shown;
    };
    // The number counts hyphens from one, and zero or less leaves the id whole. In abc-def-ghi the
    // hyphens stand at indexes 3 and 7, so 2 breaks after index 7. In -abc-def the one at index 0
    // is passed over, which makes index 4 the first.
    for (Case c : {Case{0, "abc-def-ghi", "abc-def-ghi"}, Case{-1, "abc-def-ghi", "abc-def-ghi"},
                   Case{1, "abc-def-ghi", "abc-\ndef-ghi"}, Case{2, "abc-def-ghi", "abc-def-\nghi"},
                   Case{3, "abc-def-ghi", "\nabc-def-ghi"},  // fewer hyphens: an empty first line
                   Case{1, "-abc-def", "-abc-\ndef"}}) {     // the search starts after the first character
        SCOPED_TRACE(c.id + std::string(" at ") + std::to_string(c.lineBreak));
        EXPECT_EQ(UserIdField::BrokenId(c.id, c.lineBreak), c.shown);
    }
}

TEST(UserIdFieldTest, HiddenUntilThePlayerIsKnownThenShownAndCopiedWhole) {
    plat::Engine engine{plat::EngineOptions{[] { return 0.0; }}};
    auto object = plat::GameObject::Create("Id");
    auto text = object->AddComponent<plat::Text>();
    text->SetText("---");
    auto group = object->AddComponent<plat::CanvasGroup>();
    auto field = object->AddComponent<UserIdField>();
    field->SetRequiresContext(false);
    field->cg = group;
    field->lineBreak = 1;
    auto promise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    // The promise goes in unresolved, so the checks after PostConstruct see the waiting state:
    // alpha 0 and the placeholder untouched. Resolving it must then be enough to show the id.
    field->PlayerPromise.Set(promise);
    field->PostConstruct();  // as the injector does
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(text->Content(), "---");

    auto record = plat::New<kestrel::sync::Syncable<Player>>();
    auto player = std::make_shared<Player>();
    player->Id = "6f1c2d3e-aa11-4b2c";
    record->Initialize(player);
    promise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(text->Content(), "6f1c2d3e-\naa11-4b2c");
    // The newline belongs to the text component alone; UserId and the clipboard keep the id as the
    // record has it.
    EXPECT_EQ(field->UserId(), "6f1c2d3e-aa11-4b2c");

    field->CopyToClipboard();
    EXPECT_EQ(plat::ClipboardText(), "6f1c2d3e-aa11-4b2c");
}

TEST(UserIdFieldTest, AnEditionOutsideTheTargetHidesTheField) {
    plat::Engine engine{plat::EngineOptions{[] { return 0.0; }}};
    auto object = plat::GameObject::Create("Id");
    // Adding the component while the object is inactive leaves room to set the target before
    // activation, when the field switches its own object off.
    object->SetActive(false);
    auto field = object->AddComponent<UserIdField>();
    field->SetRequiresContext(false);
    field->target = PlatformRegionVar(PlatformRegionVar::Global);
    object->SetActive(true);
    EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
