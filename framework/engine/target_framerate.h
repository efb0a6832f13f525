// The frame rate: 30 frames a second, 60 while any live requester asks for it; font glyphs rendered ahead.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/engine/component.h"
#include "platform/inject/inject.h"

namespace plat {
class FontLibrary;
struct FontFamily;
}  // namespace plat

namespace kestrel::performance {

class ITargetFramerate {
  public:
    virtual ~ITargetFramerate() = default;
    virtual bool Enabled() const = 0;
    // A change drops every requester and applies 30.
    virtual void SetEnabled(bool enabled) = 0;
    virtual void ClearRequesters() = 0;
    // Registers (true) or withdraws (false) a requester of 60 frames a second; each requester counts once.
    virtual void RequestHighLimit(const plat::Ref<plat::Object>& requester, bool flag) = 0;
};

class TargetFramerate : public plat::Object, public ITargetFramerate {
  public:
    static constexpr int LOW = 30;
    static constexpr int HIGH = 60;

    // By default the engine's target frame rate is set.
    TargetFramerate();
    explicit TargetFramerate(std::function<void(int)> framerateSetter);

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    void ClearRequesters() override;
    void RequestHighLimit(const plat::Ref<plat::Object>& requester, bool flag) override;
    int RequesterCount() const { return static_cast<int>(requestsHighLimit_.size()); }

  private:
    void Apply(bool force);

    std::function<void(int)> framerateSetter_;
    std::vector<plat::Ref<plat::Object>> requestsHighLimit_;
    bool enabled_ = true;
};

// Asks for 60 frames a second while the scroll view on its object moves, and lets go 0.1 s after it stops.
class HighFramerateScrollRect : public engine::EngineComponent {
  public:
    plat::InjectOptional<ITargetFramerate> TargetFramerate;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void OnScroll();
    float timeSinceLastMove_ = 0.0f;
    bool listening_ = false;
};

// Renders glyphs into the font atlas ahead of need.
class FontPrecache {
  public:
    // Nothing for no font, no glyphs or a size of 0.
    static void Cache(plat::FontLibrary& fonts, const plat::FontFamily* font, std::string_view glyphs, int size);
};

// A debug overlay that this edition removes at once.
class FpsMeter : public plat::Component {
  public:
    enum class Mode { FPS, MANAGED_HEAP, ENGINE_HEAP, GC_COUNT, TWEENS };
    glm::vec2 position{0.0f};
    int dataUpdatesPerSecond = 8;
    int textUpdatesPerSecond = 8;
    int missedUpdatesToReset = 3;

  protected:
    void Awake() override { Destroy(); }
};

}  // namespace kestrel::performance
