/*
 * Chooses the text key of a tip for a level, a tutorial step or a plain index. Translation keys
 * are grouped by name prefix into category lists and an end-game list, built on first use and then
 * kept. A level's own tips come first; after them a random draw picks from the level's categories
 * or from a shared pool that depends on the player's progress. An empty optional means that there
 * is no tip to show.
 */
#include <fmt/format.h>

#include <algorithm>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/data/feature_records.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(Tips::Category, Beginner, BeginnerExtra, AlwaysAvailable, Episode1, Episode2, Episode3, Episode3Exclusive,
          Episode5Exclusive, Episode7);
PLAT_RECORD(Tips::LevelSettings, level, onlyUseSpecific, specific, categories);
PLAT_RECORD(Tips::ProgressSettings, startLevel, endLevel, category);
PLAT_REGISTER(Tips, RunewardLiveFeature, categoryTipPrefix, levels, tutorialTipsEnter, tutorialTipsExit, progress,
              buyToRemoveAds);

namespace {

// The order must be that of the Category values, because BuildKeyLists uses one index both for the
// name here and for the cast to Category.
constexpr const char* kCategoryNames[Tips::kCategoryCount] = {
    "Beginner", "BeginnerExtra",     "AlwaysAvailable",   "Episode1", "Episode2",
    "Episode3", "Episode3Exclusive", "Episode5Exclusive", "Episode7"};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The first language is the one the first authored text names; its keys keep the order they were written in, so
// that a category's list and the debug index follow the authored table rather than an alphabetical one.
std::vector<std::string> Tips::FirstTranslationKeys() const {
    // For texts A with en, B with de and C with de and en, the first language is en and the result
    // is A, C. A repeated key keeps its first place.
    std::vector<std::string> keys;
    const std::string* first = nullptr;
    for (const TextKey& text : translations.texts) {
        if (text.texts.empty()) continue;
        if (!first) first = &text.texts.front().lang;
        bool inFirst = std::ranges::any_of(text.texts, [&](const LangText& t) { return t.lang == *first; });
        if (inFirst && std::ranges::find(keys, text.key) == keys.end()) keys.push_back(text.key);
    }
    return keys;
}

// Each optional is filled once, so translations or a prefix changed later do not alter a list
// already built.
void Tips::BuildKeyLists() {
    std::vector<std::string> keys;
    if (!tips_ || !endGameTips_) keys = FirstTranslationKeys();
    if (!tips_) {
        // The count restarts here and the end-game step adds to it, so the category step has to
        // run first.
        keysInSharedPool_ = 0;
        tips_.emplace();
        for (int i = 0; i < kCategoryCount; ++i) {
            // The pattern is data, so fmt checks it only at run time and throws on a malformed
            // one. A pattern of "Tip{}" would give "TipBeginner" for the first category.
            const std::string prefix = fmt::format(fmt::runtime(categoryTipPrefix), kCategoryNames[i]);
            // Indexing makes an entry even for a category that no key matches; FromSharedPool
            // relies on that when it reads with at().
            auto& list = (*tips_)[static_cast<Category>(i)];
            for (const std::string& key : keys)
                if (StartsWith(key, prefix)) list.push_back(key);
            keysInSharedPool_ += static_cast<int>(list.size());
        }
    }
    if (!endGameTips_) {
        endGameTips_.emplace();
        for (const std::string& key : keys)
            if (StartsWith(key, "EndGame")) endGameTips_->push_back(key);
        keysInSharedPool_ += static_cast<int>(endGameTips_->size());
    }
}

std::optional<std::string> Tips::GetTip(int totalProgress, int targetLevel, std::vector<std::string>& alreadySeen,
                                        bool includeBuyToRemoveAdsTip, bool includeEndGameTips) {
    BuildKeyLists();
    if (!tips_ || !endGameTips_) return std::nullopt;
    std::vector<std::string> candidates;
    auto settings = std::ranges::find_if(levels, [&](const LevelSettings& s) { return s.level == targetLevel; });
    if (settings != levels.end()) {
        // Goes in authored order, one tip per call, and marks it in the caller's list, which must
        // be kept between calls for the sequence to advance.
        for (const std::string& key : settings->specific) {
            if (std::ranges::find(alreadySeen, key) == alreadySeen.end()) {
                alreadySeen.push_back(key);
                return key;
            }
        }
        if (settings->onlyUseSpecific) {
            // Starts a new round: with A and B both seen, both marks are removed, A is marked and
            // returned, and the next call gives B. Marks of other tips stay.
            for (const std::string& key : settings->specific) {
                auto seen = std::ranges::find(alreadySeen, key);
                if (seen != alreadySeen.end()) alreadySeen.erase(seen);
            }
            if (settings->specific.empty()) return std::nullopt;
            alreadySeen.push_back(settings->specific.front());
            return settings->specific.front();
        }
        for (Category category : settings->categories) {
            const auto& list = (*tips_)[category];
            candidates.insert(candidates.end(), list.begin(), list.end());
        }
    }
    // When both sources have keys, each gets about half of the draws. Tips drawn at random are not
    // marked as seen, so they may repeat.
    if (!candidates.empty() && (keysInSharedPool_ == 0 || kestrel::util::GlobalRandom().Value() < 0.5f)) {
        return candidates[kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size()))];
    }
    return FromSharedPool(totalProgress, includeBuyToRemoveAdsTip, includeEndGameTips);
}

std::optional<std::string> Tips::FromSharedPool(int totalProgress, bool includeBuyToRemoveAdsTip,
                                                bool includeEndGameTips) const {
    // With no key in any list this stops early, so the remove-ads tip is not offered on its own.
    if (keysInSharedPool_ < 1 || !tips_ || !endGameTips_) return std::nullopt;
    std::vector<std::string> pool;
    for (const ProgressSettings& entry : progress) {
        // Both ends are inside the range and a negative endLevel means no upper limit: 10 to 20
        // admits 20, and 10 to -1 admits 500.
        if (entry.startLevel > totalProgress || (entry.endLevel >= 0 && entry.endLevel < totalProgress)) continue;
        const auto& list = tips_->at(entry.category);
        pool.insert(pool.end(), list.begin(), list.end());
    }
    if (includeBuyToRemoveAdsTip) pool.push_back(buyToRemoveAds);
    if (includeEndGameTips) pool.insert(pool.end(), endGameTips_->begin(), endGameTips_->end());
    if (pool.empty()) return std::nullopt;
    return pool[kestrel::util::GlobalRandom().Range(0, static_cast<int>(pool.size()))];
}

std::optional<std::string> Tips::GetTip(int index) {
    std::vector<std::string> keys = FirstTranslationKeys();
    // The index runs over the first language's keys of every kind, including those that belong to
    // no category.
    if (index < 0 || index >= static_cast<int>(keys.size())) return std::nullopt;
    return keys[index];
}

std::optional<std::string> Tips::GetTutorialTip(int level, bool enter) {
    if (level < 1 || level > 5) {
        kestrel::debug::Log::Error(fmt::format("Tutorial Tip bad level number: {}", level));
        return std::nullopt;
    }
    const auto& list = enter ? tutorialTipsEnter : tutorialTipsExit;
    // A list shorter than the five levels gives no tip for the missing ones.
    if (level - 1 >= static_cast<int>(list.size())) return std::nullopt;
    return list[level - 1];
}

}  // namespace Harrowdel
