// The engine clock: scaled and unscaled game time, real time, fixed steps and the frame counter.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

class Time {
  public:
    // Scaled seconds of the last frame: 0 while the time scale is 0.
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled and unscaled seconds since the first frame, as of the start of this frame.
    float ScaledTime() const { return static_cast<float>(scaledTime_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    // Real seconds since the engine started, read from the host clock at each call.
    double RealTime() const;
    float RealtimeSinceStartup() const { return static_cast<float>(RealTime()); }

    // The speed of game time: 0 while held, else the scale set last.
    float TimeScale() const { return Held() ? 0.0f : timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // A hold stops scaled time whatever scale is set meanwhile, for as long as any holder keeps it; the scale set
    // last applies again once the last hold ends. Whatever covers the game while it waits holds it, so a part of
    // the game that sets its own speed cannot start it again underneath.
    void Hold() { ++holds_; }
    void Release() { holds_ = holds_ > 0 ? holds_ - 1 : 0; }
    bool Held() const { return holds_ > 0; }

    // Counts frames from 0; the first frame is frame 1.
    int FrameCount() const { return frameCount_; }

    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
    // Scaled time of the fixed step being run, or of the last one.
    float FixedTime() const { return static_cast<float>(fixedTime_); }

    // Scaled seconds since the last scene load.
    float TimeSinceLevelLoad() const { return static_cast<float>(scaledTime_ - levelLoadTime_); }

    // The longest frame counted; a longer stall counts as this long.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    // The frame rate the host caps to; 0 or less means no cap.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

    // Engine side.
    // The host clock: real seconds from any fixed origin.
    void SetClock(std::function<double()> clock);
    void BeginFrame();
    // Whether another fixed step is due; advances FixedTime when it is.
    bool NextFixedStep();
    void MarkLevelLoad() { levelLoadTime_ = scaledTime_; }

  private:
    std::function<double()> clock_;
    double startReal_ = 0.0;
    double lastReal_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double scaledTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double levelLoadTime_ = 0.0;
    float timeScale_ = 1.0f;
    int holds_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace plat
