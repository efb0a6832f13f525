// The China edition's cut of the tournament dialogs: each chosen block turns invisible and deaf to touches, what
// stands below it moves up by its height once it has one, and the container shrinks by the heights taken out; once
// only, and not at all outside the edition.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "game/tournaments/screens/tournament_china_modification.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"

namespace Harrowdel::testing {
namespace {

class TournamentChinaTest : public DialogFixture {
  protected:
    TournamentChinaTest() {
        container = plat::GameObject::CreateUi("Content")->GetComponent<plat::RectTransform>();
        container->SetSizeDelta({900, 0});  // not laid out yet
        for (auto* part : {&friends, &buttons, &rules}) {
            *part = plat::GameObject::CreateUi("Part", &container->GameObject().Transform())
                        ->GetComponent<plat::RectTransform>();
            (*part)->SetSizeDelta({800, 0});
        }
        friendsGroup = friends->GameObject().AddComponent<plat::CanvasGroup>();
        buttons->SetAnchoredPosition({0, -400});
        rules->SetAnchoredPosition({0, -500});
        cut = container->GameObject().AddComponent<TournamentPrelevelChinaModification>();
        cut->SetRequiresContext(false);
        cut->container = container;
        cut->toHide.push_back({friends, friendsGroup, {buttons, rules}});
    }

    plat::Ref<plat::RectTransform> container, friends, buttons, rules;
    plat::Ref<plat::CanvasGroup> friendsGroup;
    plat::Ref<TournamentPrelevelChinaModification> cut;
};

TEST_F(TournamentChinaTest, AHiddenBlockLetsWhatIsBelowItMoveUpOnceTheLayoutHasItsHeight) {
    cut->Apply(true);
    Frames(3);
    EXPECT_EQ(buttons->AnchoredPosition().y, -400.0f) << "nothing moves before the container is laid out";
    container->SetSizeDelta({900, 1500});
    Frames(3);
    EXPECT_EQ(friendsGroup->Alpha(), 0.0f);
    EXPECT_FALSE(friendsGroup->Interactable());
    EXPECT_FALSE(friendsGroup->BlocksRaycasts());
    EXPECT_EQ(buttons->AnchoredPosition().y, -400.0f) << "a block of no height yet is waited for";
    friends->SetSizeDelta({800, 60});
    Frames(3);
    EXPECT_EQ(buttons->AnchoredPosition().y, -340.0f);
    EXPECT_EQ(rules->AnchoredPosition().y, -440.0f);
    EXPECT_EQ(container->SizeDelta().y, 1440.0f);

    cut->Apply(true);
    Frames(3);
    EXPECT_EQ(buttons->AnchoredPosition().y, -340.0f) << "applied once";
}

TEST_F(TournamentChinaTest, OutsideTheEditionNothingChanges) {
    container->SetSizeDelta({900, 1500});
    friends->SetSizeDelta({800, 60});
    cut->Apply(false);
    Frames(3);
    EXPECT_FALSE(cut->Applied());
    EXPECT_EQ(friendsGroup->Alpha(), 1.0f);
    EXPECT_EQ(buttons->AnchoredPosition().y, -400.0f);
    EXPECT_EQ(container->SizeDelta().y, 1500.0f);
}

}  // namespace
}  // namespace Harrowdel::testing
