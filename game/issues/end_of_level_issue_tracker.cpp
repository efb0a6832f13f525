/*
 * Keeps a short trail of what happened in a level and writes it as one string to the local device
 * data when a countdown runs out or a caller forces it. Each Record method builds its entry in the
 * shared buffer sb_, and SaveEntry copies that to log_. Entries push back a running countdown but
 * never start one; StartLogTimer does that. After a write or Dispose, new entries are dropped.
 */
#include "game/issues/end_of_level_issue_tracker.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/engine/level_kinds.h"
#include "platform/core/codec.h"

namespace Harrowdel::Debugging {

// Static, so the counts are shared by all trackers and outlast each of them; WriteLog prints them
// after the trail.
int EndOfLevelIssueTracker::SplashContextVisits = 0;
int EndOfLevelIssueTracker::MetaContextVisits = 0;
int EndOfLevelIssueTracker::LevelContextVisits = 0;

namespace {

// Falls back to the number when the enum has no registered names or the value is not among them.
std::string LevelTypeName(LevelType type) {
    if (auto* names = plat::EnumNames(typeid(LevelType))) {
        for (auto& [name, value] : *names)
            if (value == static_cast<std::int64_t>(type)) return name;
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace

EndOfLevelIssueTracker::EndOfLevelIssueTracker(plat::Ref<kestrel::util::ICountdownService> countdownService,
                                               plat::Ref<ILocalDeviceData> localDeviceData,
                                               plat::Ref<IMetaRecorder> metaRecorder) {
    // The services are set before PostConstruct, which already reads metaRecorder for the first
    // entry.
    this->countdownService.Set(std::move(countdownService));
    this->localDeviceData.Set(std::move(localDeviceData));
    this->metaRecorder.Set(std::move(metaRecorder));
    PostConstruct();
}

void EndOfLevelIssueTracker::PostConstruct() {
    sb_.reserve(64);
    RecordLevelData(metaRecorder ? metaRecorder->SelectedLevel() : std::nullopt);
    SaveEntry();
    // The level's signals reach the trail through the level scene's listener (EndOfLevelIssueListener), which this
    // area cannot see.
}

// Only fills sb_; the caller must follow with SaveEntry. A type named "Standard" and a level named
// "Harbour" give "Standa/Harbour"; with no level selected the entry is "#/#".
void EndOfLevelIssueTracker::RecordLevelData(const std::optional<SelectedLevel>& level) {
    sb_.clear();
    if (!level) {
        AddString(nullptr, 6);
        sb_ += '/';
        AddString(nullptr, 15);
        return;
    }
    AddString(LevelTypeName(level->type), 6);
    sb_ += '/';
    bool hasDefinition = level->levelMeta && !level->levelMeta->Level().Empty();
    AddString(hasDefinition ? level->levelMeta->Level().Name().c_str() : nullptr, 15);
}

// Null is recorded as '#', while an empty text adds nothing, so the two can be told apart in the
// log. The length counts bytes.
void EndOfLevelIssueTracker::AddString(const char* text, std::size_t maxLength) {
    if (!text) {
        sb_ += '#';
        return;
    }
    std::string_view view(text);
    sb_.append(view.substr(0, std::min(view.size(), maxLength)));
}

// An action "OpenPauseMenu" with the datum "12345" and no second one becomes "=A/OpenPauseM/1234".
// A null datum is left out along with its slash, but a null name still shows as '#'.
void EndOfLevelIssueTracker::RecordEntry(const char* kind, const char* name, const char* first, const char* second) {
    sb_.clear();
    sb_ += kind;
    AddString(name, 10);
    for (const char* datum : {first, second}) {
        if (!datum) continue;
        sb_ += '/';
        AddString(datum, 4);
    }
    SaveEntry();
}

void EndOfLevelIssueTracker::RecordAction(const char* action, const char* first, const char* second) {
    RecordEntry("=A/", action, first, second);
}

void EndOfLevelIssueTracker::RecordEvent(const char* event, const char* first, const char* second) {
    RecordEntry("=E/", event, first, second);
}

// Records at most one dialog, the first open one in this order, and nothing when none is open.
void EndOfLevelIssueTracker::RecordOpenDialog(bool pauseMenuOpen, bool occupantInfoOpen, bool reviveOpen) {
    if (pauseMenuOpen)
        RecordAction(EndOfLevelIssueAction::OpenPauseMenu);
    else if (occupantInfoOpen)
        RecordAction(EndOfLevelIssueAction::OpenOccupantInfo);
    else if (reviveOpen)
        RecordAction(EndOfLevelIssueAction::Revive);
}

void EndOfLevelIssueTracker::RecordWinPhase(const char* phase, const std::optional<std::string>& extraData) {
    sb_.clear();
    sb_ += "=P/";
    AddString(phase, 10);
    if (extraData && !extraData->empty()) AddString(*extraData, 4);
    SaveEntry();
}

// Unlike the other entries, the context and message go in at full length.
void EndOfLevelIssueTracker::RecordError(const std::string& context, const std::exception& e) {
    sb_.clear();
    sb_ += "=Err{";
    sb_ += context;
    sb_ += '/';
    sb_ += e.what();
    sb_ += '}';
    SaveEntry();
}

void EndOfLevelIssueTracker::SaveEntry() {
    if (logged_ || disposed_) return;
    // Over the limit, the second entry is erased rather than the first, so the level data that
    // opens the trail survives. With a limit of 3, a trail of level, a, b that gains c becomes
    // level, b, c.
    log_.push_back(sb_);
    while (static_cast<int>(log_.size()) > MaxEntries) log_.erase(log_.begin() + 1);
    CreateOrResetTimer(true);
}

void EndOfLevelIssueTracker::StartLogTimer() {
    CreateOrResetTimer(false);
}

void EndOfLevelIssueTracker::CreateOrResetTimer(bool onlyIfAlreadyExists) {
    int seconds = kCountdownSeconds;
    if (!counter_) {
        if (onlyIfAlreadyExists) return;
    } else {
        int remaining = counter_->RemainingSeconds();
        // An entry buys one more second, up to the full countdown: with 3 seconds left the new
        // countdown runs 4.
        seconds = remaining + 1 < kCountdownSeconds ? remaining + 1 : kCountdownSeconds;
        counter_->Cancel(false);
    }
    counter_ = countdownService->Countdown(std::chrono::seconds(seconds), false, {}, false);
    counter_->OnComplete(this, &EndOfLevelIssueTracker::WriteLog);
}

void EndOfLevelIssueTracker::ForceWriteLog() {
    if (counter_) counter_->Cancel(false);
    WriteLog();
}

void EndOfLevelIssueTracker::Dispose() {
    // A trail that went on after its dialog showed would be written a few seconds later as if the end had
    // stalled, so the tracker stops here.
    disposed_ = true;
    sb_.clear();
    log_.clear();
    if (counter_) counter_->Cancel(false);
}

void EndOfLevelIssueTracker::StartStage() {
    if (counter_) counter_->Cancel(false);
    // Without a counter, entries of the new stage start no countdown until StartLogTimer is
    // called.
    counter_ = nullptr;
    log_.clear();
    // Must come before SaveEntry, which would otherwise drop the new stage's first entry.
    disposed_ = false;
    RecordLevelData(metaRecorder ? metaRecorder->SelectedLevel() : std::nullopt);
    SaveEntry();
}

// The logged_ flag lets only the first call through, whether it comes from the countdown or from
// ForceWriteLog.
void EndOfLevelIssueTracker::WriteLog() {
    if (logged_ || disposed_) return;
    logged_ = true;
    sb_.clear();
    for (auto& entry : log_) sb_ += entry;
    log_.clear();
    sb_ += fmt::format(" ({},{},{}) (", SplashContextVisits, MetaContextVisits, LevelContextVisits);
    if (questService) {
        std::string ready = questService->GetDebugInfoOnReadyPromise();
        // Puts a comma between characters, so "101" is written as "1,0,1"; without a quest service
        // the brackets stay empty.
        for (std::size_t i = 0; i < ready.size(); ++i) {
            if (i > 0) sb_ += ',';
            sb_ += ready[i];
        }
    }
    sb_ += ')';
    localDeviceData->RecordEndOfLevelIssueLog(sb_);
}

}  // namespace Harrowdel::Debugging
