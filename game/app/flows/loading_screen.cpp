#include "game/app/flows/loading_screen.h"

#include "game/app/flows/book.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/data/level_parameters.h"
#include "game/data/media_assets.h"
#include "game/localization/icon_tokens.h"
#include "platform/core/load_phases.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_picture.h"
#include "platform/scene/layout_marks.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(LoadingScreenContextView, plat::Component);
PLAT_REGISTER(LoadingScreenView, kestrel::engine::EngineComponent, background, loadingText, tipBox, tipText, minTime,
              timeUntilNewTip, musicFadeOutTime, cheatButtonsRoot, levelArt, levelContent);

plat::Ref<kestrel::context::SceneContext> LoadingScreenContextView::CreateContext() {
    return plat::New<LoadingScreenContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void LoadingScreenContext::DoMapBindings() {
    kestrel::context::SceneContext::DoMapBindings();
    // The episode's pictures (the blurred background) come from the packaged content.
    if (auto resources = ContextView()->ResourceManager())
        resources->SetPackagedAssets(AppRootContextView::Setup().assets);
    Mediation().Bind<LoadingScreenView>().To<LoadingScreenMediator>();
    Injection().Bind<ITipProvider>().To<TipProvider>();
}

void LoadingScreenContext::DoLaunch() {
    kestrel::context::SceneContext::DoLaunch();
    sceneLauncher_.Launch(true);
}

void LoadingScreenView::Awake() {
    if (cheatButtonsRoot) cheatButtonsRoot->SetActive(false);
    kestrel::engine::EngineComponent::Awake();
}

std::string FormatTip(std::string tip, const std::string& language) {
    std::string out;
    out.reserve(tip.size());
    std::string lower = language;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool japanese = lower == "ja";
    for (std::size_t i = 0; i < tip.size(); ++i) {
        if (tip[i] == '\\' && i + 1 < tip.size() && tip[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (tip[i] == '[' && japanese) {
            out += " [";
        } else {
            out += tip[i];
        }
    }
    // The tips name the faces by their tokens, as the skill texts do: the card shows the faces themselves.
    return ExpandIconTokens(out);
}

bool LoadingScreenMediator::IsEnteringLevel() const {
    return MetaRecorder && MetaRecorder->IsEnteringLevel();
}

bool LoadingScreenMediator::IsReturningFromEndFlow() const {
    return MetaRecorder && MetaRecorder->IsReturningFromEndFlow();
}

void LoadingScreenMediator::Start() {
    ViewMediator<LoadingScreenView>::Start();
    if (!Time || !LevelLoader || !Lang) return;
    startTime_ = Time->RealtimeSinceStartup();
    Time->SetTimeScale(1.0f);
    nextScene_ = IsEnteringLevel() ? "Main" : "Meta";
    if (!IsEnteringLevel() && AudioPlayer) AudioPlayer->Stop("Sfx");

    // The level parameters' own blurred background, else that of the selected level's episode.
    std::string sprite;
    if (MetaRecorder) {
        const auto& selected = MetaRecorder->SelectedLevel();
        auto parameters = MetaRecorder->LevelParameters();
        if (parameters && parameters->BlurredBackground()) {
            sprite = SpriteOf(parameters->BlurredBackground());
        } else if (selected && selected->episode) {
            sprite = SpriteOf(&selected->episode->BackgroundBlurred());
        }
    }
    if (!sprite.empty() && View()->background) {
        if (auto found = plat::SpriteLibrary::Shared().Find(sprite)) View()->background->SetSprite(found);
    }

    std::string text = IsReturningFromEndFlow() ? Lang->Restoring() : Lang->Loading();
    if (View()->loadingText) View()->loadingText->StartDotAnimation(text);

    // This edition is China on Android, which never shows an interstitial before a level.
    showInterstitial_ = false;

    if (IsReturningFromEndFlow()) {
        ShowTip(std::optional<std::string>(Lang->RestoringGameTip()));
    } else {
        ShowTip(-1);
    }
}

std::string LoadingScreenMediator::SpriteOf(const kestrel::io::SpriteHandle* handle) const {
    if (!handle || handle->Empty() || !ResourceManager) return {};
    kestrel::io::SpriteHandle copy = *handle;
    auto asset = ResourceManager->Load(copy);
    return asset ? SpriteNameOf(asset->image) : std::string();
}

void LoadingScreenMediator::PrepareLevelArt() {
    std::vector<std::string> art = View()->levelArt;
    // The backgrounds the level's HUD chooses: the level parameters' own, else the level's, else its episode's.
    const std::optional<SelectedLevel> none;
    const std::optional<SelectedLevel>& chosen = MetaRecorder ? MetaRecorder->SelectedLevel() : none;
    if (chosen) {
        const SelectedLevel& selected = *chosen;
        auto parameters = MetaRecorder->LevelParameters();
        auto first = [&](std::initializer_list<const kestrel::io::SpriteHandle*> handles) {
            for (const kestrel::io::SpriteHandle* handle : handles)
                if (handle && !handle->Empty()) return SpriteOf(handle);
            return std::string();
        };
        const LevelMeta* level = selected.levelMeta.Get();
        const IEpisode* episode = selected.episode.Get();
        art.push_back(first({parameters ? parameters->Background() : nullptr, level ? &level->Background() : nullptr,
                             episode ? &episode->Background() : nullptr}));
        art.push_back(
            first({parameters ? parameters->DiceBackground() : nullptr, level ? &level->DiceBackground() : nullptr,
                   episode ? &episode->DiceBackground() : nullptr}));
    }
    std::erase(art, std::string());
    plat::PrepareSprites(art);
    preparing_ = true;
}

void LoadingScreenMediator::Update() {
    // One prepared atlas a frame goes up while the screen waits its minimum time, so that the level's first frame
    // finds it there. The frames before that save the player and load the level's scene: uploads there would only
    // lengthen the load, and a load that outlasts the minimum time leaves them to the level's first use.
    if (preparing_ && waiting_) {
        for (auto& atlas : plat::UploadPreparedSprites(1)) prepared_.push_back(std::move(atlas));
        ReadNextLevelContent();
    }
    if (loadRoutineStarted_ || !Time || !LevelLoader || !Lang) return;
    loadRoutineStarted_ = true;
    // A restart may be asked for while the player is saved (a refused save starts the game again to load the
    // server's copy). The next scene's load, asked for after it, would wait at activation ahead of the restart's own
    // loads, and with this screen gone nobody would activate it.
    if (AppResume) AppResume->PreRestart().AddListener(this, [this] { restarting_ = true; });
    StartRoutine(LoadRoutine());
}

bool LoadingScreenMediator::ReadNextLevelContent() {
    const std::vector<std::string>& content = View()->levelContent;
    auto manager = plat::Cast<kestrel::io::ResourceManager>(ResourceManager.Get());
    plat::AssetDatabase* assets = manager ? manager->PackagedAssets() : nullptr;
    if (!assets || levelContentRead_ >= content.size()) return false;
    const std::string& path = content[levelContentRead_++];
    // A file that is missing or malformed is reported where play reads it; the wait only reads ahead.
    try {
        assets->Document(path);
    } catch (const plat::DocError& error) {
        kestrel::debug::Log::WarningFormat("[LoadingScreen] {} not read ahead: {}", path, error.what());
    }
    return true;
}

LoadingScreenMediator::Look LoadingScreenMediator::CurrentLook() const {
    Look look;
    look.hierarchy = plat::HierarchyVersion();
    look.scenes = plat::Engine::Current().Scenes().LoadedScenes().size();
    if (View()->loadingText && View()->loadingText->canvasGroup)
        look.dotsAlpha = View()->loadingText->canvasGroup->Alpha();
    return look;
}

void LoadingScreenMediator::LateUpdate() {
    // The screen is opaque and covers everything while it waits; between two steps of its dots nothing on it moves.
    // A frame in which nothing was laid out anew, no object or scene came or went and no tween ran shows the picture
    // that is on screen, so it is not drawn again: the software renderer's time goes to the load.
    Look look = CurrentLook();
    if (lastLook_ == look && !plat::AnyLayoutDirty() && plat::Tweens().Count() == 0) plat::KeepLastPicture();
    lastLook_ = look;
}

bool LoadingScreenMediator::ShowTip(int index) {
    if (index >= 0) return ShowTip(TipProvider->GetByIndex(index));
    if (!MetaRecorder) return ShowTip(std::optional<std::string>());
    std::shared_ptr<Harrowdel::Player> record = Player ? Player->Data() : nullptr;
    ProgressionMode mode = record ? record->progression.GetMode() : ProgressionMode::Normal;
    const std::optional<SelectedLevel>& chosen = MetaRecorder->SelectedLevel();
    if (!chosen) return ShowTip(std::optional<std::string>());
    const SelectedLevel& selected = *chosen;
    // Leaving a tutorial level refers to the level that was played, not to the one selected next.
    const std::optional<SelectedLevel>& previous = MetaRecorder->SelectedLevelPrevious();
    bool usePrevious = mode == ProgressionMode::Tutorial && !IsEnteringLevel() && previous;
    const SelectedLevel& reference = usePrevious ? *previous : selected;
    int level = reference.levelMeta ? reference.levelMeta->SagaMapNumber() : -1;
    if (selected.episode) {
        const auto& min = selected.episode->MinTipsLevel();
        const auto& max = selected.episode->MaxTipsLevel();
        if (min.overriding && max.overriding) {
            level = kestrel::util::GlobalRandom().Range(min.Value(), max.Value());
        } else if (min.overriding && level < min.Value()) {
            level = min.Value();
        } else if (max.overriding && level > max.Value()) {
            level = max.Value();
        }
    }
    switch (reference.type) {
        case LevelType::Sagamap:
            return ShowTip(TipProvider->GetByLevel(mode == ProgressionMode::Normal ? level : -1, showInterstitial_));
        case LevelType::Tutorial:
            return ShowTip(TipProvider->GetTutorialTip(level, IsEnteringLevel()));
        default:
            return ShowTip(TipProvider->GetByLevel(-1, showInterstitial_));
    }
}

bool LoadingScreenMediator::ShowTip(const std::optional<std::string>& tip) {
    if (!tip || tip->empty()) {
        if (View()->tipBox) View()->tipBox->SetActive(false);
        return false;
    }
    if (View()->tipText) View()->tipText->SetText(FormatTip(*tip, Lang->Language()));
    if (View()->tipBox) View()->tipBox->SetActive(true);
    return true;
}

plat::Routine LoadingScreenMediator::LoadRoutine() {
    if (ResourceManager) ResourceManager->UnloadUnused();
    if (IsEnteringLevel()) PrepareLevelArt();
    // A failed save does not hold the level back: the routine goes on once the write has settled either way.
    if (IsEnteringLevel() && Player) co_await Player->SaveNow(kestrel::network::RetryPolicy::Always());
    if (restarting_) co_return;
    kestrel::engine::AsyncSceneLoadHandle handle = LevelLoader->LoadAsyncWithParams(nextScene_, true, false, {});
    while (!handle.IsReadyToActivate() && !restarting_) co_await plat::NextFrame();
    float minTime = IsReturningFromEndFlow() ? 5.0f : View()->MinTime();
    float fade = View()->MusicFadeOutTime();
    float remaining = minTime - fade - (Time->RealtimeSinceStartup() - startTime_);
    {
        // The screen stays up a while on purpose, and the music fades out: the wait is the design, not the load.
        plat::LoadPhase wait("loading screen's minimum time and fade", true);
        waiting_ = true;
        if (remaining > 0.0f) co_await plat::WaitSeconds(remaining);
        if (BackgroundMusic) BackgroundMusic->Stop(fade);
        co_await plat::WaitSeconds(fade);
    }
    // A restart during the wait dropped the held load: letting it in now would announce a scene change that never
    // comes.
    if (restarting_) co_return;
    handle.Activate();
}

}  // namespace Harrowdel
