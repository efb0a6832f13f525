// The journal's states as the player record stores them: the read notes by topic, and a story page's state.
#pragma once

namespace Harrowdel {

enum class JournalEntryState { NotFound = 0, Found = 1, Read = 2 };

// The note topics, in the journal's order.
enum class JournalNoteType {
    GodsOfFortune = 0,
    WorshipOfTheFortunes = 1,
    Elements = 2,
    Pipcraft = 3,
    Protodice = 4,
    OrderOfThePipwrights = 5,
    ThePit = 6,
    Bonehead = 7,
    Titan = 8,
};

constexpr int JournalNoteCount = 9;

}  // namespace Harrowdel
