/*
 * Names the page states and note topics to the platform's codec, in their enums' order.
 */
#include "game/quests/journal_records.h"

#include "platform/core/codec.h"

namespace Harrowdel {

PLAT_ENUM(JournalEntryState, NotFound, Found, Read);
PLAT_ENUM(JournalNoteType, GodsOfFortune, WorshipOfTheFortunes, Elements, Pipcraft, Protodice, OrderOfThePipwrights,
          ThePit, Bonehead, Titan);

}  // namespace Harrowdel
