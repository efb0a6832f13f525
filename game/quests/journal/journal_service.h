// The journal's state: how far the story pages have been found and read, and which notes are read. Pages are found
// on the normal map (levels that carry one) and through claimed quest steps; the quest pages count as found pages
// behind the map's own, so the journal keeps a number of found pages, not a set. Everything lives in the player
// record; the service answers the journal's dialogs and tells them of every change.
#pragma once

#include <string>
#include <vector>

#include "game/data/feature_records.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/quests/journal_records.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ILang;

class IJournalService {
  public:
    virtual ~IJournalService() = default;
    // Raised after every request to change the pages' state and every refresh.
    virtual plat::Event<>& OnStoriesChanged() = 0;
    // Raised after every request to change a note.
    virtual plat::Event<>& OnNotesChanged() = 0;
    // The pages the player can have now: the map's and those that claimed quest steps gave.
    virtual int AvailableStoryPageCount() const = 0;
    // Every page, with those that quests can still give.
    virtual int StoryPageCount() const = 0;
    virtual bool HasUnreadStoryPages() const = 0;
    virtual bool HasUnreadNotes() const = 0;
    virtual int LastFoundStoryPage() const = 0;
    // The map's last page, which closes the story (quest pages not counted).
    virtual bool IsLastStoryPage(int index) const = 0;
    virtual std::string GetStoryPageTitle(int index) = 0;
    virtual std::string GetStoryPageBody(int index) = 0;
    virtual std::string GetNoteTitle(JournalNoteType type) = 0;
    virtual std::string GetNoteBody(JournalNoteType type) = 0;
    // The page carried by a map level, or -1.
    virtual int GetStoryPageIndexForLevel(int levelIndex) const = 0;
    virtual JournalEntryState GetStoryPageState(int index) const = 0;
    virtual bool IsNoteRead(JournalNoteType type) const = 0;
    virtual void SetStoryPageState(int index, JournalEntryState state) = 0;
    virtual void SetNoteState(JournalNoteType type, bool isRead) = 0;
    // Takes the page ids that claimed quest steps gave and the number of pages quests can give in all, and finds the
    // map's last page at or just past the player's normal progress.
    virtual void Refresh(const std::vector<int>& questStoryPages, int totalQuestStoryPageCount) = 0;
};

// A journal text key with its page or note number written with at least two digits.
std::string JournalTextKey(const char* format, int number);

class JournalService : public plat::Object, public IJournalService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;
    using FeaturePromise = plat::Promise<plat::Ref<IJournalFeature>>;

    JournalService(plat::Ref<ILang> lang, plat::Ref<SyncablePlayerPromise> playerPromise,
                   plat::Ref<FeaturePromise> featurePromise);

    plat::Event<>& OnStoriesChanged() override { return onStoriesChanged_; }
    plat::Event<>& OnNotesChanged() override { return onNotesChanged_; }
    int AvailableStoryPageCount() const override;
    int StoryPageCount() const override;
    bool HasUnreadStoryPages() const override;
    bool HasUnreadNotes() const override;
    int LastFoundStoryPage() const override;
    bool IsLastStoryPage(int index) const override;
    std::string GetStoryPageTitle(int index) override;
    std::string GetStoryPageBody(int index) override;
    std::string GetNoteTitle(JournalNoteType type) override;
    std::string GetNoteBody(JournalNoteType type) override;
    int GetStoryPageIndexForLevel(int levelIndex) const override;
    JournalEntryState GetStoryPageState(int index) const override;
    bool IsNoteRead(JournalNoteType type) const override;
    void SetStoryPageState(int index, JournalEntryState state) override;
    void SetNoteState(JournalNoteType type, bool isRead) override;
    void Refresh(const std::vector<int>& questStoryPages, int totalQuestStoryPageCount) override;

  private:
    int FeaturePageCount() const;
    // The id in the text keys: the map's pages are numbered from 1, quest pages carry their own ids.
    int StoryPageId(int index) const;
    std::string Text(const char* format, int number);
    Player* Record() const;
    void Save();

    plat::Ref<ILang> lang_;
    plat::Ref<SyncablePlayer> player_;
    plat::Ref<IJournalFeature> feature_;
    std::vector<int> questStoryPages_;
    int totalQuestStoryPageCount_ = 0;
    plat::Event<> onStoriesChanged_;
    plat::Event<> onNotesChanged_;
};

}  // namespace Harrowdel
