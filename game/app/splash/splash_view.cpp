#include "game/app/splash/splash_view.h"

#include <algorithm>
#include <cctype>

#include "framework/io/resource_manager.h"
#include "game/app/splash/splash_progress_view.h"
#include "game/data/game_settings.h"
#include "game/data/media_assets.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_picture.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::Splash {

PLAT_RECORD(FontPrecacheDef, font, glyphs, minSize, maxSize);
PLAT_REGISTER(SplashView, kestrel::engine::EngineComponent, hideables, minGameShowTime, gameRoot, festivalBg,
              gameBackground, gameTitleNormal, gameBannerNormal, gameTitleFestival, gameBannerFestival,
              localizedBanners, localizedTitle, progressMeter, progressChinaYPos, minSizeToTriggerDownloadPrompt,
              loginRoot, glowWithoutLogin, glowWithLogin, playButton, fbLoginButton, appleLoginButton, recoverButton,
              showFadeInTween, signInText, versionNumber, healthInfo, legalInfo, ageRatingChinaButton, fontDefsGlobal,
              fontDefsChina, noLivefeaturesWarning);

namespace {
void SetActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class C>
void SetActive(const plat::Ref<C>& component, bool active) {
    if (component) component->GameObject().SetActive(active);
}
}  // namespace

void SplashView::Awake() {
    SetActive(noLivefeaturesWarning, false);
    SetActive(loginRoot, false);
    SetActive(healthInfo, GameSettings::IsChina);
    SetActive(legalInfo, GameSettings::IsChina);
    SetActive(ageRatingChinaButton, GameSettings::IsChina);
    if (GameSettings::IsChina && progressMeter)
        if (auto rect = progressMeter->GameObject().GetComponent<plat::RectTransform>()) {
            glm::vec2 position = rect->AnchoredPosition();
            rect->SetAnchoredPosition({position.x, progressChinaYPos});
        }
    EngineComponent::Awake();
}

// Whatever lies under an open dialog steps back, except while the login group fades in by itself.
void SplashView::LateUpdate() {
    float alpha = DialogStack && DialogStack->IsAnyDialogOpen() ? 0.0f : 1.0f;
    if (!fadingButtons_)
        for (auto& group : hideables)
            if (group) group->SetAlpha(alpha);
    KeepStillPicture(alpha);
}

// The title at rest is one still picture. A frame in which nothing was laid out anew, no object or scene came or went,
// no tween ran, no fade or dialog changed what shows and the pointer and the keys have been idle for a while (a
// button's press and its tint's fade back) shows the picture already on screen, so the software renderer does not
// raster the same one again thirty times a second.
void SplashView::KeepStillPicture(float alpha) {
    plat::Engine& engine = plat::Engine::Current();
    Look look{plat::HierarchyVersion(), engine.Scenes().LoadedScenes().size(), alpha, fadingButtons_};
    bool busy = false;
    if (plat::Host::Exists()) {
        const plat::Input& input = plat::Host::Current().Input();
        busy = input.PointerHeld() || input.PointerPressed() || input.PointerReleased() ||
               input.PointerPosition() != lastPointer_ || input.WheelDelta() != glm::vec2(0.0f);
        for (int key = 0; key < static_cast<int>(plat::Key::Count); ++key)
            busy = busy || input.KeyHeld(static_cast<plat::Key>(key)) || input.KeyReleased(static_cast<plat::Key>(key));
        lastPointer_ = input.PointerPosition();
    }
    stillFor_ = busy ? 0.0f : stillFor_ + engine.Time().UnscaledDeltaTime();
    constexpr float settle = 0.5f;
    if (look == lastLook_ && stillFor_ > settle && !plat::AnyLayoutDirty() && plat::Tweens().Count() == 0)
        plat::KeepLastPicture();
    lastLook_ = look;
}

void SplashView::OnDisable() {
    if (ResourceManager)
        for (auto& handle : loadedHandles_) ResourceManager->Unload(handle);
    loadedHandles_.clear();
    EngineComponent::OnDisable();
}

ISplashProgressView& SplashView::Progress() const {
    if (!progressMeter) throw std::logic_error("the splash view has no progress meter");
    return *progressMeter;
}

const std::vector<FontPrecacheDef>& SplashView::FontPrecacheDefs() const {
    return GameSettings::IsChina ? fontDefsChina : fontDefsGlobal;
}

bool SplashView::ApplySprite(plat::Image& image, kestrel::io::SpriteHandle& handle) {
    if (!ResourceManager || handle.handle.empty()) return false;
    std::shared_ptr<kestrel::io::SpriteAsset> asset = ResourceManager->Load(handle);
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    if (!asset || !sprites) return false;
    std::string name = asset->image;
    if (name.starts_with("art/")) name = name.substr(4);
    plat::render::SpriteRef sprite = sprites->Find(name);
    if (!sprite) {
        plat::Log(plat::LogLevel::Error, "[SplashView] No picture {} for {}", asset->image, handle.handle);
        return false;
    }
    image.SetSprite(sprite);
    return true;
}

void SplashView::RefreshBackground(bool festival) {
    if (festival && gameBackground) ApplySprite(*gameBackground, festivalBg);
}

void SplashView::LocalizeBanner(const std::string& language, bool festival) {
    SetActive(gameTitleNormal, false);
    SetActive(gameBannerNormal, false);
    SetActive(gameTitleFestival, false);
    SetActive(gameBannerFestival, false);
    if (!ResourceManager) return;
    const plat::Ref<plat::Image>& title = festival ? gameTitleFestival : gameTitleNormal;
    const plat::Ref<plat::Image>& banner = festival ? gameBannerFestival : gameBannerNormal;
    SetActive(title, true);
    SetActive(banner, true);
    auto localize = [&](const std::vector<LanguageSpritePair>& pairs, const plat::Ref<plat::Image>& image) {
        const LanguageSpritePair* pair = FindLanguagePair(pairs, language);
        if (!pair || !image) return;
        kestrel::io::SpriteHandle handle = pair->sprite;
        if (ApplySprite(*image, handle)) loadedHandles_.push_back(handle);
    };
    localize(localizedBanners, banner);
    localize(localizedTitle, title);
}

void SplashView::SetVersion(const std::string& text) {
    if (versionNumber) versionNumber->SetText(text);
}

void SplashView::Replace(plat::Button& button, plat::Callback<> action) {
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener(&button, [action] { action.Invoke(); });
}

void SplashView::ShowOneSDKLoginView(plat::Callback<> onLoginClicked, const std::string& playButtonText) {
    if (playButton) {
        Replace(*playButton, std::move(onLoginClicked));
        if (auto label = playButton->GameObject().GetComponentInChildren<plat::Text>(true))
            label->SetText(playButtonText);
    }
    SetActive(fbLoginButton, false);
    SetActive(appleLoginButton, false);
    SetActive(recoverButton, false);
    SetActive(signInText, false);
    SetActive(loginRoot, true);
    FadeIn();
}

void SplashView::ShowLoginView(plat::Callback<> onPlayClicked, plat::Callback<> onFbLoginClicked,
                               plat::Callback<> onAppleLoginClicked, plat::Callback<> onRecoverClicked) {
    (void)onFbLoginClicked;  // this edition offers no Facebook login
    if (playButton) Replace(*playButton, std::move(onPlayClicked));
    SetActive(fbLoginButton, false);
    SetActive(glowWithLogin, false);
    SetActive(glowWithoutLogin, true);
    if (GameSettings::AppleSignIn && appleLoginButton) {
        Replace(*appleLoginButton, std::move(onAppleLoginClicked));
        SetActive(appleLoginButton, true);
    } else {
        SetActive(appleLoginButton, false);
    }
    if (recoverButton) Replace(*recoverButton, std::move(onRecoverClicked));
    SetActive(loginRoot, true);
    FadeIn();
}

void SplashView::HideLoginView() {
    SetActive(loginRoot, false);
}

void SplashView::FadeIn() {
    if (!loginRoot) return;
    plat::Ref<plat::CanvasGroup> group = loginRoot->GetComponent<plat::CanvasGroup>();
    if (!group) return;
    fadingButtons_ = true;
    group->SetAlpha(0.0f);
    showFadeInTween.AlphaCanvas(*group, 1.0f).OnComplete(this, [this] { fadingButtons_ = false; });
}

// The renderer builds its programs when it starts, so warming them up is only remembered.
void SplashView::PrewarmShaders() {
    shadersWarmed_ = true;
}

void SplashView::SetAgeRatingListener(plat::Callback<> onClick) {
    if (ageRatingChinaButton)
        ageRatingChinaButton->onClick.AddListener(ageRatingChinaButton.Get(), [onClick] { onClick.Invoke(); });
}

void SplashView::DisableAgeRatingListener() {
    if (ageRatingChinaButton) ageRatingChinaButton->SetInteractable(false);
}

void SplashView::CleanUp() {
    if (festivalBg.Loaded() && ResourceManager) ResourceManager->Unload(festivalBg);
    if (gameBackground) gameBackground->SetSprite({});
    if (!gameRoot) return;
    for (auto& image : gameRoot->GetComponentsInChildren<plat::Image>(false))
        if (image) image->SetSprite({});
}

}  // namespace Harrowdel::Splash
