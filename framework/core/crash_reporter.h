// Debug aids: an on-screen report of the first serious error of a development run, and a component that removes
// development-only objects from release builds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace plat {
class Button;
class GameObject;
class Text;
}  // namespace plat

namespace kestrel::debug {

// The kinds of log message the reporter tells apart.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class ICrashReporter {
  public:
    virtual ~ICrashReporter() = default;
    virtual bool ReportErrors() const = 0;
    virtual void SetReportErrors(bool value) = 0;
    virtual const std::vector<std::string>& Filters() const = 0;
    virtual void SetFilters(std::vector<std::string> filters) = 0;
    virtual void SetOnReport(std::function<void(const std::string&)> target) = 0;
};

// Keeps the first severe report (an exception or assertion) on screen and freezes the game; a plain error is shown
// only when asked for, and may be closed or replaced by a severe one.
class CrashReporter : public plat::Component, public ICrashReporter {
  public:
    // When set, the next exception is not reported.
    static bool SkipNextException;

    bool reportErrors = false;
    // Regular expressions; a message that matches one is never shown.
    std::vector<std::string> filters;

    bool ReportErrors() const override { return reportErrors; }
    void SetReportErrors(bool value) override { reportErrors = value; }
    const std::vector<std::string>& Filters() const override { return filters; }
    void SetFilters(std::vector<std::string> value) override { filters = std::move(value); }
    void SetOnReport(std::function<void(const std::string&)> target) override { reportTarget_ = std::move(target); }

    // The log handler: decides whether the message becomes the report on screen.
    void HandleLog(const std::string& message, const std::string& stacktrace, LogType type);
    // Removes a plain error's report, as its close button does.
    void Close();

    const std::string& Message() const { return message_; }
    // The drawn report's parts, or empty before the first report.
    const plat::Ref<plat::Text>& ReportLabel() const { return text_; }
    const plat::Ref<plat::Button>& CloseButton() const { return closeButton_; }
    LogType Type() const { return type_; }
    bool IsShowing() const { return !message_.empty(); }
    // The report as it is drawn: type, message and stack trace under bold headings.
    std::string ReportText() const;
    static CrashReporter* Instance();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::function<void(const std::string&)> reportTarget_;
    bool hasReported_ = false;
    std::string message_;
    std::string stacktrace_;
    LogType type_ = LogType::Log;
    int sink_ = -1;

    // The report on screen: made on the first report, shown while one is kept.
    void Draw();
    void BuildOverlay();
    plat::Ref<plat::GameObject> overlay_;
    plat::Ref<plat::Text> text_;
    plat::Ref<plat::Button> closeButton_;
};

// Removes its object in release builds, logging that it should not be there.
class DebugOnly : public plat::Component {
  protected:
    void Awake() override;
};

}  // namespace kestrel::debug
