// The credits: a list that scrolls up by itself and wraps round for ever, with the logo in the player's language, the
// staff, the staff of earlier versions, the special thanks, the version and the support line. A drag moves the list
// and holds the automatic scrolling back while it lasts; the logo and the company button open the two web sites.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/scroll_widgets.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/data/media_assets.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/options_dialog.h"
#include "platform/device/url_opener.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Image;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace plat

namespace Harrowdel {

// The rich-text lines of the credits.
namespace CreditsLines {
inline constexpr const char* TitleColour = "#E7A800";
inline constexpr const char* ContentColour = "#ffffff";
inline constexpr int LargeTitleSize = 60;
}  // namespace CreditsLines

class CreditsDialog : public DirectOpenDialog<>, public ICreditsDialog {
  public:
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::VerticalLayoutGroup> contentLayout;
    std::vector<plat::Ref<plat::RectTransform>> contentElements;
    plat::Ref<plat::Button> logoButton;
    plat::Ref<plat::Text> gameVersion;
    plat::Ref<plat::Button> companyButton;
    plat::Ref<plat::Text> teamText;
    plat::Ref<plat::Text> previousTeamText;
    plat::Ref<plat::Text> specialThanksText;
    plat::Ref<plat::Text> supportText;
    std::vector<plat::Ref<plat::RectTransform>> objectsToMove;
    plat::Ref<plat::Image> gameLogo;
    std::vector<LanguageSpritePair> gameLogos;
    // The people, in the order of the roles the blocks list; the web sites the two buttons open.
    std::vector<std::string> team;
    std::vector<std::string> previousTeam;
    std::vector<std::string> specialThanks;
    std::string gameUrl;
    std::string companyUrl;

    const plat::Ref<plat::ScrollRect>& ScrollRect() const { return scrollRect; }
    const plat::Ref<plat::VerticalLayoutGroup>& ContentLayout() const { return contentLayout; }
    const std::vector<plat::Ref<plat::RectTransform>>& ContentElements() const { return contentElements; }
    const plat::Ref<plat::Button>& LogoButton() const { return logoButton; }
    const plat::Ref<plat::Text>& GameVersion() const { return gameVersion; }
    const plat::Ref<plat::Button>& CompanyButton() const { return companyButton; }
    const plat::Ref<plat::Text>& TeamText() const { return teamText; }
    const plat::Ref<plat::Text>& PreviousTeamText() const { return previousTeamText; }
    const plat::Ref<plat::Text>& SpecialThanksText() const { return specialThanksText; }
    const plat::Ref<plat::Text>& SupportText() const { return supportText; }
    const plat::Ref<plat::Image>& GameLogo() const { return gameLogo; }
    const std::vector<LanguageSpritePair>& GameLogos() const { return gameLogos; }

  protected:
    void Start() override;
};

class CreditsDialogMediator : public DialogMediator<CreditsDialog> {
  public:
    // Units a second the list glides up at, and the wait after opening before it starts.
    static constexpr float ScrollSpeed = 140.0f;
    static constexpr float StartDelay = 0.3f;

    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<ILang> Lang;

    static std::string Title(const std::string& text);
    static std::string Content(const std::string& text);
    static std::string LargeTitle(const std::string& text);
    // Moves an element that has left the scroll area at the end it moves away from round to the other end, one
    // content height on; once one has wrapped, the layout group no longer places the elements. True when it moved.
    bool TryRepositionElement(plat::RectTransform& element, float contentHeight, plat::RectTransform& scrollArea,
                              float scrollTop, float scrollBottom, int dir);

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    bool IsScrolling() const { return isScrolling_; }
    float ContentHeight() const { return contentHeight_; }
    const std::vector<kestrel::io::SpriteHandle>& LoadedHandles() const { return loadedHandles_; }

    // The blocks as the texts show them.
    std::string TeamBlock() const;
    std::string PreviousTeamBlock() const;
    std::string SpecialThanksBlock() const;

  protected:
    void OnOpen() override;
    void OnDestroy() override;

  private:
    void ShowLogo();
    plat::Routine SetUp();
    plat::Routine Scroll();
    std::string Role(const std::string& title, const std::vector<std::string>& names, std::size_t& next,
                     int count) const;

    bool isScrolling_ = false;
    float contentHeight_ = 0.0f;
    std::vector<kestrel::io::SpriteHandle> loadedHandles_;
    plat::RoutineHandle setUp_;
    plat::RoutineHandle scroll_;
    plat::UrlOpener urls_;
};

class CreditsDialogProxy : public DialogProxyOf<CreditsDialog>, public ICreditsDialog {};

}  // namespace Harrowdel
