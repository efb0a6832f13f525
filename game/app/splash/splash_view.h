// The splash's title screen: background, title and banner (normal or festival, per language), the version, the
// login group with its fade-in, the China edition's notices and age-rating button, and the settings the start-up
// reads (minimum show time, download threshold, fonts to precache).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/component.h"
#include "framework/io/resource_handle.h"
#include "framework/util/tween_settings.h"
#include "game/data/media_assets.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace plat

namespace kestrel::io {
class IResourceManager;
}

namespace Harrowdel {
class IDialogStack;
}

namespace Harrowdel::Splash {

class SplashProgressView;
class ISplashProgressView;

using Harrowdel::LanguageSpritePair;

// Glyphs of one font family rendered ahead of need at each size of an inclusive range.
struct FontPrecacheDef {
    std::string font;
    std::string glyphs;
    int minSize = 0;
    int maxSize = 0;
};

using Harrowdel::FindLanguagePair;

class SplashView : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IDialogStack> DialogStack;

    std::vector<plat::Ref<plat::CanvasGroup>> hideables;
    float minGameShowTime = 0.0f;
    plat::Ref<plat::GameObject> gameRoot;
    kestrel::io::SpriteHandle festivalBg;
    plat::Ref<plat::Image> gameBackground;
    plat::Ref<plat::Image> gameTitleNormal;
    plat::Ref<plat::Image> gameBannerNormal;
    plat::Ref<plat::Image> gameTitleFestival;
    plat::Ref<plat::Image> gameBannerFestival;
    std::vector<LanguageSpritePair> localizedBanners;
    std::vector<LanguageSpritePair> localizedTitle;
    plat::Ref<SplashProgressView> progressMeter;
    float progressChinaYPos = 0.0f;
    float minSizeToTriggerDownloadPrompt = 0.0f;
    plat::Ref<plat::GameObject> loginRoot;
    plat::Ref<plat::GameObject> glowWithoutLogin;
    plat::Ref<plat::GameObject> glowWithLogin;
    plat::Ref<plat::Button> playButton;
    plat::Ref<plat::Button> fbLoginButton;
    plat::Ref<plat::Button> appleLoginButton;
    plat::Ref<plat::Button> recoverButton;
    kestrel::util::Tween showFadeInTween;
    plat::Ref<plat::Text> signInText;
    plat::Ref<plat::Text> versionNumber;
    plat::Ref<plat::GameObject> healthInfo;
    plat::Ref<plat::GameObject> legalInfo;
    plat::Ref<plat::Button> ageRatingChinaButton;
    std::vector<FontPrecacheDef> fontDefsGlobal;
    std::vector<FontPrecacheDef> fontDefsChina;
    plat::Ref<plat::GameObject> noLivefeaturesWarning;

    float MinGameShowTime() const { return minGameShowTime; }
    float MinSizeToTriggerDownloadPrompt() const { return minSizeToTriggerDownloadPrompt; }
    ISplashProgressView& Progress() const;
    const std::vector<FontPrecacheDef>& FontPrecacheDefs() const;
    bool FadingButtons() const { return fadingButtons_; }
    bool ShadersWarmed() const { return shadersWarmed_; }

    void RefreshBackground(bool festival);
    void LocalizeBanner(const std::string& language, bool festival);
    void SetVersion(const std::string& text);
    void ShowOneSDKLoginView(plat::Callback<> onLoginClicked, const std::string& playButtonText);
    void ShowLoginView(plat::Callback<> onPlayClicked, plat::Callback<> onFbLoginClicked,
                       plat::Callback<> onAppleLoginClicked, plat::Callback<> onRecoverClicked);
    void HideLoginView();
    void PrewarmShaders();
    void SetAgeRatingListener(plat::Callback<> onClick);
    void DisableAgeRatingListener();
    void CleanUp();

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void FadeIn();
    // Loads a sprite asset through the resource manager and puts its picture on the image.
    bool ApplySprite(plat::Image& image, kestrel::io::SpriteHandle& handle);
    static void Replace(plat::Button& button, plat::Callback<> action);

    // What decides whether the title looks as it did the frame before (KeepStillPicture).
    struct Look {
        unsigned long long hierarchy = 0;
        std::size_t scenes = 0;
        float alpha = -1.0f;
        bool fading = false;
        bool operator==(const Look&) const = default;
    };
    void KeepStillPicture(float alpha);

    std::vector<kestrel::io::SpriteHandle> loadedHandles_;
    Look lastLook_;
    // Seconds since the pointer or a key last did anything.
    float stillFor_ = 0.0f;
    glm::vec2 lastPointer_{-1.0f};
    bool fadingButtons_ = false;
    bool shadersWarmed_ = false;
};

}  // namespace Harrowdel::Splash
