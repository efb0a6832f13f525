/*
 * Keeps the journal's page progress as two indices in the player record, the last found and the
 * last read page, next to a list of read notes. The player and the feature arrive through
 * promises; until then the queries fall back to defaults, and the setters change nothing but still
 * raise their events. Refresh works out the last found page from the player's progress and also
 * stores the quest pages, which StoryPageId needs to turn an index into a text key. A change goes
 * into the record first, then to Save, and listeners hear of it last.
 */
#include "game/quests/journal/journal_service.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/localization/lang.h"

namespace Harrowdel {

// Only the first "{0:00}" in the format is replaced: number 7 gives "07" and 123 gives "123". A
// format without that slot comes back unchanged.
std::string JournalTextKey(const char* format, int number) {
    std::string key = format;
    static constexpr std::string_view slot = "{0:00}";
    if (auto at = key.find(slot); at != std::string::npos) key.replace(at, slot.size(), fmt::format("{:02}", number));
    return key;
}

JournalService::JournalService(plat::Ref<ILang> lang, plat::Ref<SyncablePlayerPromise> playerPromise,
                               plat::Ref<FeaturePromise> featurePromise)
    : lang_(std::move(lang)) {
    if (playerPromise)
        playerPromise->Then(this, [this](plat::Ref<SyncablePlayer> player) { player_ = std::move(player); });
    if (featurePromise)
        featurePromise->Then(this, [this](plat::Ref<IJournalFeature> feature) { feature_ = std::move(feature); });
}

Player* JournalService::Record() const {
    return player_ ? player_->Data().get() : nullptr;
}

void JournalService::Save() {
    if (player_) player_->Save(nullptr);
}

int JournalService::FeaturePageCount() const {
    return feature_ ? feature_->StoryPageCount() : 0;
}

int JournalService::AvailableStoryPageCount() const {
    return FeaturePageCount() + static_cast<int>(questStoryPages_.size());
}

int JournalService::StoryPageCount() const {
    return FeaturePageCount() + totalQuestStoryPageCount_;
}

bool JournalService::HasUnreadStoryPages() const {
    const Player* player = Record();
    return player && player->lastReadStoryPage < player->lastFoundStoryPage;
}

// Without a player this answers true, while HasUnreadStoryPages answers false. Comparing sizes is
// enough because SetNoteState adds a topic only once.
bool JournalService::HasUnreadNotes() const {
    const Player* player = Record();
    return !player || static_cast<int>(player->readNotes.size()) < JournalNoteCount;
}

int JournalService::LastFoundStoryPage() const {
    const Player* player = Record();
    return player ? player->lastFoundStoryPage : -1;
}

bool JournalService::IsLastStoryPage(int index) const {
    return index + 1 == FeaturePageCount();
}

// With 10 map pages and quest pages {21, 25}, index 9 gives 10, index 10 gives 21 and index 11
// gives 25; index 12 lies past both and falls back to 13.
int JournalService::StoryPageId(int index) const {
    int pages = FeaturePageCount();
    if (index < pages) return index + 1;
    std::size_t k = static_cast<std::size_t>(index - pages);
    return k < questStoryPages_.size() ? questStoryPages_[k] : index + 1;
}

std::string JournalService::Text(const char* format, int number) {
    std::string key = JournalTextKey(format, number);
    return lang_ ? lang_->Get(key) : key;
}

std::string JournalService::GetStoryPageTitle(int index) {
    return Text(JournalFeature::STORY_PAGE_TITLE_FORMAT, StoryPageId(index));
}

std::string JournalService::GetStoryPageBody(int index) {
    return Text(JournalFeature::STORY_PAGE_BODY_FORMAT, StoryPageId(index));
}

std::string JournalService::GetNoteTitle(JournalNoteType type) {
    return Text(JournalFeature::NOTE_TITLE_FORMAT, static_cast<int>(type) + 1);
}

std::string JournalService::GetNoteBody(JournalNoteType type) {
    return Text(JournalFeature::NOTE_BODY_FORMAT, static_cast<int>(type) + 1);
}

int JournalService::GetStoryPageIndexForLevel(int levelIndex) const {
    return feature_ ? feature_->StoryPageIndexAtLevel(levelIndex) : -1;
}

JournalEntryState JournalService::GetStoryPageState(int index) const {
    const Player* player = Record();
    // The index test has to come first: when lastReadStoryPage is -1, an index of -1 would
    // otherwise pass as Read.
    if (index < 0 || !player) return JournalEntryState::NotFound;
    if (index <= player->lastReadStoryPage) return JournalEntryState::Read;
    if (index <= player->lastFoundStoryPage) return JournalEntryState::Found;
    return JournalEntryState::NotFound;
}

bool JournalService::IsNoteRead(JournalNoteType type) const {
    const Player* player = Record();
    return player && std::find(player->readNotes.begin(), player->readNotes.end(), type) != player->readNotes.end();
}

// Each branch leaves read no greater than found, which GetStoryPageState and HasUnreadStoryPages
// rely on.
void JournalService::SetStoryPageState(int index, JournalEntryState state) {
    if (Player* player = Record()) {
        // The inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds
        // in order; a negative index becomes page 0.
        const int a = std::clamp(index, 0, std::max(0, StoryPageCount()));
        int found = player->lastFoundStoryPage;
        int read = player->lastReadStoryPage;
        switch (state) {
            case JournalEntryState::Read:
                found = std::max(found, a);
                read = a;
                break;
            case JournalEntryState::Found:
                found = a;
                read = std::min(read, a);
                break;
            case JournalEntryState::NotFound:
                // Hiding a page hides those behind it too: with found 5 and read 4, page 3 gives
                // found 2 and read 2, and page 0 gives -1 for both.
                found = std::min(found, a - 1);
                read = std::min(read, found);
                break;
        }
        if (found != player->lastFoundStoryPage || read != player->lastReadStoryPage) {
            player->lastFoundStoryPage = found;
            player->lastReadStoryPage = read;
            Save();
        }
    }
    onStoriesChanged_.Dispatch();
}

void JournalService::SetNoteState(JournalNoteType type, bool isRead) {
    if (Player* player = Record()) {
        auto& notes = player->readNotes;
        auto at = std::find(notes.begin(), notes.end(), type);
        if (isRead && at == notes.end()) {
            notes.push_back(type);
            Save();
        } else if (!isRead && at != notes.end()) {
            notes.erase(at);
            Save();
        }
    }
    onNotesChanged_.Dispatch();
}

void JournalService::Refresh(const std::vector<int>& questStoryPages, int totalQuestStoryPageCount) {
    questStoryPages_ = questStoryPages;
    totalQuestStoryPageCount_ = totalQuestStoryPageCount;
    if (Player* player = Record()) {
        // The map's page at the open level or the nearest one before it.
        const int progress = player->progression.GetTotalProgress(ProgressionMode::Normal);
        int page = -1;
        // The search starts one level past the progress and stops at the first page index: with
        // progress 7 and pages on levels 3 and 9, it runs from 8 down to 3.
        for (int level = progress + 1; level >= 0 && page < 0; --level) page = GetStoryPageIndexForLevel(level);
        // The page is an index, so map page 4 and two quest pages give 6, and no map page with two
        // quest pages gives -1 + 2 = 1.
        const int found = page + static_cast<int>(questStoryPages_.size());
        if (found != player->lastFoundStoryPage) {
            player->lastFoundStoryPage = found;
            player->lastReadStoryPage = std::min(player->lastReadStoryPage, found);
            Save();
        }
    }
    onStoriesChanged_.Dispatch();
}

}  // namespace Harrowdel
