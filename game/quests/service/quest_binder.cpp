#include "game/quests/service/quest_controller_bases.h"
