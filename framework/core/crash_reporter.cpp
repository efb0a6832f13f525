/*
 * Turns error log records into a full-screen report. In builds without NDEBUG, OnEnable attaches a
 * log sink that passes error records to HandleLog, which filters them, stores the one to show and
 * calls Draw. Draw works from the stored message: an empty one hides the overlay, any other builds
 * it on first need and lays it out for the current screen size. One reporter at a time holds the
 * instance slot, and only that one attaches a sink. DebugOnly stands apart from this and destroys
 * its object when NDEBUG is defined.
 */
#include "framework/core/crash_reporter.h"

#include <algorithm>
#include <regex>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"

namespace kestrel::debug {

PLAT_REGISTER(CrashReporter, plat::Component);
PLAT_REGISTER(DebugOnly, plat::Component);

bool CrashReporter::SkipNextException = false;

namespace {

CrashReporter* instance = nullptr;

const char* TypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

}  // namespace

CrashReporter* CrashReporter::Instance() {
    return instance;
}

void CrashReporter::Awake() {
    // The first reporter keeps the slot; a later one removes itself, and OnEnable's instance check
    // keeps it from attaching a sink.
    if (instance && instance != this) {
        DestroyImmediate();
        return;
    }
    instance = this;
}

void CrashReporter::OnEnable() {
#ifndef NDEBUG
    // A sink id of 0 or more means one is attached; a second would handle each record twice.
    if (instance != this || sink_ >= 0) return;
    plat::Ref<CrashReporter> self(this);
    sink_ = plat::AddLogSink([self](const plat::LogRecord& record) {
        if (!self.IsReadable() || record.level != plat::LogLevel::Error) return;
        // Exceptions reach the log as errors that name their type; tell them apart by that.
        bool exception = record.message.find("threw") != std::string::npos;
        self->HandleLog(record.message, "", exception ? LogType::Exception : LogType::Error);
    });
#endif
}

void CrashReporter::OnDisable() {
    if (sink_ >= 0) plat::RemoveLogSink(sink_);
    // Resetting the id makes a repeated call harmless, which OnDestroy relies on when it calls
    // this again.
    sink_ = -1;
}

void CrashReporter::OnDestroy() {
    OnDisable();
    // A duplicate being destroyed must not clear the slot of the reporter that holds it.
    if (instance == this) instance = nullptr;
}

void CrashReporter::HandleLog(const std::string& message, const std::string& stacktrace, LogType type) {
    bool severe = type == LogType::Exception;
    // The flag is used up by the next exception, before the filters or the report on screen are
    // considered.
    if (severe && SkipNextException) {
        SkipNextException = false;
        return;
    }
    if (type == LogType::Warning || type == LogType::Log) return;
    if (type == LogType::Assert) severe = true;
    if (type == LogType::Error && !reportErrors) return;
    // A shown report gives way only when it is a plain error and the new one is severe. An
    // exception replaces an error, but an assertion arriving after an exception is dropped, so the
    // first severe cause stays visible.
    if (IsShowing() && !(severe && type_ == LogType::Error)) return;
    // The search matches anywhere in the message, and a filtered message changes nothing: no
    // report, no call to the target, no freeze.
    for (const std::string& pattern : filters)
        if (std::regex_search(message, std::regex(pattern))) return;
    message_ = message;
    stacktrace_ = stacktrace;
    type_ = type;
    if (reportTarget_ && !hasReported_) {
        // Set before the call, so an error logged by the target itself cannot call it again. While
        // no target is set the flag stays false, and a target added later still gets the next
        // accepted report.
        hasReported_ = true;
        reportTarget_(message + "\n" + stacktrace);
    }
    if (severe && plat::Engine::Exists()) plat::Engine::Current().Time().SetTimeScale(0.0f);
    Draw();
}

void CrashReporter::Close() {
    // Severe reports stay even if this is called directly, not just through the button.
    if (type_ == LogType::Assert || type_ == LogType::Exception) return;
    // The empty message is what makes IsShowing false, so Draw then hides the overlay.
    message_.clear();
    stacktrace_.clear();
    Draw();
}

namespace {

// The reference cast throws std::bad_cast for an object without a RectTransform, so pass only
// objects made with CreateUi.
plat::RectTransform& RectOf(plat::GameObject& object) {
    return dynamic_cast<plat::RectTransform&>(object.Transform());
}

// Stretched over its parent, the given distances inside its edges (negative: beyond them).
void Stretch(plat::GameObject& object, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    plat::RectTransform& rect = RectOf(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
}

}  // namespace

// A black cover over the whole screen, a row of buttons at the top and the report's text below it, in white. Sizes
// follow the screen: the text is 3% of its smaller side, a button 30% of its width wide.
void CrashReporter::BuildOverlay() {
    overlay_ = plat::GameObject::CreateUi("CrashReport", &Transform());
    auto canvas = overlay_->AddComponent<plat::Canvas>();
    canvas->SetRenderMode(plat::CanvasRenderMode::ScreenOverlay);
    canvas->SetSortingOrder(32000);
    for (int pass = 0; pass < 2; ++pass) {
        auto cover = plat::GameObject::CreateUi("Cover", &overlay_->Transform());
        Stretch(*cover, {-4, -4}, {4, 4});
        cover->AddComponent<plat::Image>()->SetColour({0, 0, 0, 1});
    }
    auto label = plat::GameObject::CreateUi("Report", &overlay_->Transform());
    text_ = label->AddComponent<plat::Text>();
    text_->SetColour({1, 1, 1, 1});
    // ReportText marks its headings with bold tags, which need rich text.
    text_->SetRichText(true);
    text_->SetWrap(true);
    text_->SetAlignment(plat::HorizontalAlign::Left, plat::VerticalAlign::Top);
    auto close = plat::GameObject::CreateUi("Close", &overlay_->Transform());
    plat::RectTransform& rect = RectOf(*close);
    // Anchors and pivot share the top left corner, so Draw can place the button with a size and a
    // horizontal offset alone.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    close->AddComponent<plat::Image>()->SetColour({0.2f, 0.2f, 0.2f, 1});
    closeButton_ = close->AddComponent<plat::Button>();
    closeButton_->onClick.AddListener(this, &CrashReporter::Close);
    auto caption = plat::GameObject::CreateUi("Label", &close->Transform());
    Stretch(*caption, {0, 0}, {0, 0});
    auto captionText = caption->AddComponent<plat::Text>();
    captionText->SetText("CLOSE");
    captionText->SetColour({1, 1, 1, 1});
    captionText->SetAlignment(plat::HorizontalAlign::Centre, plat::VerticalAlign::Middle);
}

void CrashReporter::Draw() {
    if (IsDestroyed() || !plat::Engine::Exists()) return;
    if (!IsShowing()) {
        if (overlay_) overlay_->SetActive(false);
        return;
    }
    if (!overlay_) BuildOverlay();
    glm::vec2 screen = glm::vec2(plat::Camera::ScreenPixels());
    float side = std::min(screen.x, screen.y);
    // Cut to a whole number. On a 1920 by 1080 screen the side is 1080, 32.4 becomes 32, and the
    // row is 80 high; the button is then 576 wide and starts 38.4 from the left.
    float fontSize = static_cast<float>(static_cast<int>(side * 0.03f));
    float row = 2.5f * fontSize;
    // The top inset equals the button row, so the text starts below the button.
    Stretch(text_->GameObject(), {10, 0}, {-10, -row});
    text_->SetFontSize(fontSize);
    text_->SetText(ReportText());
    plat::RectTransform& button = RectOf(closeButton_->GameObject());
    button.SetSizeDelta({0.3f * screen.x, row});
    button.SetAnchoredPosition({0.02f * screen.x, 0});
    if (auto caption = closeButton_->GameObject().Transform().Find("Label"))
        if (auto label = caption->GameObject().GetComponent<plat::Text>()) label->SetFontSize(side * 0.035f);
    // A severe report cannot be closed: the game stays frozen under it.
    closeButton_->GameObject().SetActive(type_ != LogType::Assert && type_ != LogType::Exception);
    overlay_->SetActive(true);
}

std::string CrashReporter::ReportText() const {
    return fmt::format("<b>TYPE:</b>\n{}\n\n<b>MESSAGE:</b>\n{}\n\n<b>STACKTRACE:</b>\n{}", TypeName(type_), message_,
                       stacktrace_);
}

void DebugOnly::Awake() {
#ifdef NDEBUG
    plat::Log(plat::LogLevel::Error, "DebugOnly: {} should not exist in a release build.", GameObject().Name());
    GameObject().Destroy();
#endif
}

}  // namespace kestrel::debug
