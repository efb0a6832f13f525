// The dice arithmetic: attack, defence, health and power of dice and teams, critical chance and level strength.
// The interface lives with the data records that name it.
#pragma once

#include "game/data/board_records.h"
