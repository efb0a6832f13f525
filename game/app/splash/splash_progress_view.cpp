#include "game/app/splash/splash_progress_view.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/localization/lang.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::Splash {

PLAT_ENUM(SplashAction, None, CheckData, LoadResources, Download, SceneLoad);
PLAT_REGISTER(SplashProgressView, kestrel::engine::EngineComponent, canvasGroup, actionLabel, downloadLabel, debugLabel,
              progressAnimSpeed, gameProgressFill, downloadProgressRoot, downloadProgressFill, checkDataAction,
              loadResourcesAction, downloadAction, sceneLoadAction);

void WeightedProgress::Init(std::vector<float> weights) {
    weights_ = std::move(weights);
    parts_.assign(weights_.size(), 0.0f);
    sum_ = 0.0f;
    for (float weight : weights_) sum_ += weight;
    target_ = 0.0f;
}

void WeightedProgress::Set(int part, float progress) {
    if (part < 0 || static_cast<std::size_t>(part) >= parts_.size()) return;
    float& stored = parts_[static_cast<std::size_t>(part)];
    if (stored <= progress) stored = std::min(progress, 1.0f);
    float total = 0.0f;
    for (std::size_t i = 0; i < parts_.size(); ++i) total += parts_[i] * weights_[i];
    target_ = sum_ > 0.0f ? total / sum_ : 0.0f;
}

ByteFormatter::Formatted ByteFormatter::Format(std::uint64_t bytes, const std::string& unit) {
    float kb = static_cast<float>(bytes) / 1024.0f;
    float mb = kb / 1024.0f;
    float value = 0.0f;
    std::string chosen = unit;
    if (!unit.empty())
        value = unit == "KB" ? kb : mb;
    else if (mb >= 1.0f) {
        value = mb;
        chosen = "MB";
    } else {
        value = kb;
        chosen = "KB";
    }
    auto found = unitTexts_.find(chosen);
    if (found == unitTexts_.end()) found = unitTexts_.emplace(chosen, lookup_("DownloadUnit" + chosen)).first;
    return {fmt::format("{:.1f} {}", value, found->second), chosen};
}

void SplashProgressView::Awake() {
    EngineComponent::Awake();
    if (canvasGroup) {
        canvasGroup->SetAlpha(0.0f);
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksRaycasts(false);
    }
    if (actionLabel) actionLabel->GameObject().SetActive(false);
    if (downloadLabel) downloadLabel->GameObject().SetActive(false);
    if (debugLabel) debugLabel->GameObject().SetActive(false);
    if (downloadProgressRoot) downloadProgressRoot->SetActive(false);
    if (gameProgressFill) gameProgressFill->SetFillAmount(0.0f);
    if (downloadProgressFill) downloadProgressFill->SetFillAmount(0.0f);
}

// The fills follow their targets in unscaled time, so a paused game still shows the start-up moving on.
void SplashProgressView::Update() {
    float step = plat::Engine::Current().Time().UnscaledDeltaTime() * progressAnimSpeed;
    if (shownGame_ < progress_.Target()) {
        shownGame_ += std::min(progress_.Target() - shownGame_, step);
        if (gameProgressFill) gameProgressFill->SetFillAmount(shownGame_);
    }
    if (shownDownload_ < targetDownloadProgress_) {
        shownDownload_ += std::min(targetDownloadProgress_ - shownDownload_, step);
        if (downloadProgressFill) downloadProgressFill->SetFillAmount(shownDownload_);
    }
}

float SplashProgressView::ShownGameProgress() const {
    return gameProgressFill ? gameProgressFill->FillAmount() : shownGame_;
}

void SplashProgressView::Init(std::vector<float> weights) {
    progress_.Init(std::move(weights));
    if (downloadLabel) downloadLabel->GameObject().SetActive(false);
}

void SplashProgressView::SetVisibility(bool visible) {
    if (canvasGroup) canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
}

std::string SplashProgressView::Text(const std::string& key) {
    return Lang ? Lang->Get(key) : key;
}

void SplashProgressView::SetAction(SplashAction action) {
    const std::string* key = nullptr;
    switch (action) {
        case SplashAction::CheckData:
            key = &checkDataAction;
            break;
        case SplashAction::LoadResources:
            key = &loadResourcesAction;
            break;
        case SplashAction::Download:
            key = &downloadAction;
            break;
        case SplashAction::SceneLoad:
            key = &sceneLoadAction;
            break;
        default:
            break;
    }
    if (!actionLabel) return;
    actionLabel->SetText(key ? Text(*key) : std::string());
    actionLabel->GameObject().SetActive(true);
}

ByteFormatter& SplashProgressView::Formatter() {
    if (!formatter_) formatter_ = std::make_unique<ByteFormatter>([this](const std::string& key) { return Text(key); });
    return *formatter_;
}

void SplashProgressView::SetDownloadStarted(std::uint64_t bytes) {
    totalDownloadBytes_ = bytes;
    ByteFormatter::Formatted total = Formatter().Format(bytes);
    totalLoc_ = total.text;
    downloadUnit_ = total.unit;
    if (downloadLabel) downloadLabel->GameObject().SetActive(true);
    if (downloadProgressRoot) downloadProgressRoot->SetActive(true);
    SetAction(SplashAction::Download);
    SetDownloadProgress(0.0f);
}

void SplashProgressView::SetDownloadProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    auto done = static_cast<std::uint64_t>(progress * static_cast<float>(totalDownloadBytes_));
    std::string amount = Formatter().Format(done, downloadUnit_).text;
    if (downloadLabel) downloadLabel->SetText(fmt::format("{} / {}", amount, totalLoc_));
    targetDownloadProgress_ = progress;
}

void SplashProgressView::SetDownloadCompleted() {
    if (downloadLabel) downloadLabel->GameObject().SetActive(false);
    if (downloadProgressRoot) downloadProgressRoot->SetActive(false);
    SetAction(SplashAction::LoadResources);
}

void SplashProgressView::SetProgress(int part, float progress) {
    progress_.Set(part, progress);
}

void SplashProgressView::CompleteNow(float speedUp) {
    for (std::size_t i = 0; i < progress_.Count(); ++i) SetProgress(static_cast<int>(i), 1.0f);
    progressAnimSpeed *= speedUp;
}

}  // namespace Harrowdel::Splash
