// A short diagnostic trail of one level, written into the device's local data when the end of a level does not
// reach its end dialog in time: one line per affected level, at most 20 entries, codes cut short.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/countdown.h"
#include "game/data/meta_recorder.h"
#include "game/player/local/local_device_data.h"
#include "game/quests/quest_service.h"
#include "platform/core/object.h"
#include "platform/inject/inject.h"

namespace Harrowdel::Debugging {

struct EndOfLevelIssueAction {
    static constexpr const char* EndRoll = "roll";
    static constexpr const char* OpenPauseMenu = "menu";
    static constexpr const char* OpenOccupantInfo = "info";
    static constexpr const char* Revive = "rev";
    static constexpr const char* TargetOccupant = "target";
    static constexpr const char* UseSkill = "skill";
};

struct EndOfLevelIssueEvent {
    static constexpr const char* OccupantDestroyed = "kill";
    static constexpr const char* OccupantCollected = "get";
    static constexpr const char* OccupantSpawned = "new";
};

struct EndOfLevelIssueWinPhase {
    static constexpr const char* StartWinPhase = "1";
    static constexpr const char* CallEndLevel = "2";
    static constexpr const char* DailyLevelEnderStart = "2dl-start";
    static constexpr const char* DailyLevelEnderContinue = "2dl-cont";
    static constexpr const char* DailyLevelEnderFail = "2dl-fail";
    static constexpr const char* DailyLevelEnderEnd = "2dl-end";
    static constexpr const char* LevelEnderDelegateEnd = "n3";
    static constexpr const char* DefaultLevelEnderStart = "n4";
    static constexpr const char* DefaultLevelEnderEnd = "n5";
    static constexpr const char* DefaultLevelEnderDispatch = "n6";
    static constexpr const char* DispatchLevelEndSignal = "n7";
};

class IEndOfLevelIssueTracker {
  public:
    virtual ~IEndOfLevelIssueTracker() = default;
    // extraData: its first four characters follow the step code; none or empty adds nothing.
    virtual void RecordWinPhase(const char* phase, const std::optional<std::string>& extraData = std::nullopt) = 0;
    virtual void RecordError(const std::string& context, const std::exception& e) = 0;
    // Starts the write countdown, or restarts a running one.
    virtual void StartLogTimer() = 0;
    // Writes now, cancelling the countdown without its completion.
    virtual void ForceWriteLog() = 0;
    // Throws the trail away and cancels the countdown without writing; the level reached its end dialog, so
    // nothing recorded afterwards is kept or written.
    virtual void Dispose() = 0;
    // The next stage of the same level begins after its win dialog: a fresh trail starts with the level line, and
    // a trail already written for this level stays the only one.
    virtual void StartStage() = 0;
};

class EndOfLevelIssueTracker : public plat::Object, public IEndOfLevelIssueTracker {
  public:
    static constexpr int MaxEntries = 20;
    static constexpr int kCountdownSeconds = 5;

    // Scene contexts made in this run, counted by the scene context views.
    static int SplashContextVisits;
    static int MetaContextVisits;
    static int LevelContextVisits;

    plat::Inject<kestrel::util::ICountdownService> countdownService;
    plat::Inject<ILocalDeviceData> localDeviceData;
    plat::Inject<IMetaRecorder> metaRecorder;
    // Whose readiness the log tells, one character for each thing it waits on.
    plat::InjectOptional<IQuestService> questService;

    EndOfLevelIssueTracker() = default;
    EndOfLevelIssueTracker(plat::Ref<kestrel::util::ICountdownService> countdownService,
                           plat::Ref<ILocalDeviceData> localDeviceData, plat::Ref<IMetaRecorder> metaRecorder);
    // Records the level line, once the services are in.
    void PostConstruct();

    void RecordWinPhase(const char* phase, const std::optional<std::string>& extraData = std::nullopt) override;
    void RecordError(const std::string& context, const std::exception& e) override;
    void StartLogTimer() override;
    void ForceWriteLog() override;
    void Dispose() override;
    void StartStage() override;

    // What the level's signals record; a null datum leaves out its slash.
    void RecordAction(const char* action, const char* first = nullptr, const char* second = nullptr);
    void RecordEvent(const char* event, const char* first, const char* second);
    // The dialog stack changed: the pause menu, the occupant info or the revive dialog, whichever is open first.
    void RecordOpenDialog(bool pauseMenuOpen, bool occupantInfoOpen, bool reviveOpen);
    // Entries kept so far, the level line first.
    const std::vector<std::string>& Entries() const { return log_; }
    bool Logged() const { return logged_; }

  private:
    void RecordLevelData(const std::optional<SelectedLevel>& level);
    void AddString(const char* text, std::size_t maxLength);
    void AddString(const std::string& text, std::size_t maxLength) { AddString(text.c_str(), maxLength); }
    // An entry of this kind ("=A/", "=E/"): its name cut to ten characters, then each datum given to four.
    void RecordEntry(const char* kind, const char* name, const char* first, const char* second);
    void SaveEntry();
    void WriteLog();
    void CreateOrResetTimer(bool onlyIfAlreadyExists);

    std::string sb_;
    std::vector<std::string> log_;
    plat::Ref<kestrel::util::ICounter> counter_;
    bool logged_ = false;
    bool disposed_ = false;
};

}  // namespace Harrowdel::Debugging
