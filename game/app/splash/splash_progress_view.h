// The splash's progress bar: six weighted parts of the start-up make one fill that only moves forward, animated in
// unscaled time; a second bar shows a download, and a label says what is being done.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "platform/inject/inject.h"

namespace plat {
class CanvasGroup;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {
class ILang;
}

namespace Harrowdel::Splash {

enum class SplashAction { None = 0, CheckData = 1, LoadResources = 2, Download = 3, SceneLoad = 4 };

class ISplashProgressView {
  public:
    virtual ~ISplashProgressView() = default;
    virtual float ShownGameProgress() const = 0;
    virtual void Init(std::vector<float> weights) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void SetAction(SplashAction action) = 0;
    virtual void SetDownloadStarted(std::uint64_t bytes) = 0;
    virtual void SetDownloadProgress(float progress) = 0;
    virtual void SetDownloadCompleted() = 0;
    virtual void SetProgress(int part, float progress) = 0;
    virtual void CompleteNow(float speedUp) = 0;
};

// The weighted parts alone, without a view: each part only rises and stays within 0..1.
class WeightedProgress {
  public:
    void Init(std::vector<float> weights);
    void Set(int part, float progress);
    float Part(int part) const { return parts_.at(static_cast<std::size_t>(part)); }
    std::size_t Count() const { return parts_.size(); }
    // The weighted mean of the parts; 0 without weights.
    float Target() const { return target_; }

  private:
    std::vector<float> weights_;
    std::vector<float> parts_;
    float sum_ = 0.0f;
    float target_ = 0.0f;
};

// A byte count with its unit text: "MB" from one megabyte up, else "KB", unless the unit is given; the unit's text
// is looked up once per unit as "DownloadUnit" + unit.
class ByteFormatter {
  public:
    struct Formatted {
        std::string text;
        std::string unit;
    };
    // The text of "DownloadUnit" + unit.
    using UnitLookup = std::function<std::string(const std::string& key)>;
    explicit ByteFormatter(UnitLookup lookup) : lookup_(std::move(lookup)) {}
    Formatted Format(std::uint64_t bytes, const std::string& unit = {});

  private:
    UnitLookup lookup_;
    std::map<std::string, std::string> unitTexts_;
};

class SplashProgressView : public kestrel::engine::EngineComponent, public ISplashProgressView {
  public:
    plat::Inject<ILang> Lang;

    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Text> actionLabel;
    plat::Ref<plat::Text> downloadLabel;
    plat::Ref<plat::Text> debugLabel;
    float progressAnimSpeed = 1.0f;
    plat::Ref<plat::Image> gameProgressFill;
    plat::Ref<plat::GameObject> downloadProgressRoot;
    plat::Ref<plat::Image> downloadProgressFill;
    std::string checkDataAction;
    std::string loadResourcesAction;
    std::string downloadAction;
    std::string sceneLoadAction;

    float ShownGameProgress() const override;
    void Init(std::vector<float> weights) override;
    void SetVisibility(bool visible) override;
    void SetAction(SplashAction action) override;
    void SetDownloadStarted(std::uint64_t bytes) override;
    void SetDownloadProgress(float progress) override;
    void SetDownloadCompleted() override;
    void SetProgress(int part, float progress) override;
    void CompleteNow(float speedUp) override;

    float TargetGameProgress() const { return progress_.Target(); }
    float TargetDownloadProgress() const { return targetDownloadProgress_; }
    const WeightedProgress& Parts() const { return progress_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::string Text(const std::string& key);
    ByteFormatter& Formatter();

    WeightedProgress progress_;
    float targetDownloadProgress_ = 0.0f;
    float shownGame_ = 0.0f;
    float shownDownload_ = 0.0f;
    std::uint64_t totalDownloadBytes_ = 0;
    std::string totalLoc_;
    std::string downloadUnit_;
    std::unique_ptr<ByteFormatter> formatter_;
};

}  // namespace Harrowdel::Splash
