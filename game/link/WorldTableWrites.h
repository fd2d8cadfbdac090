// What the companion tool's tables change in the world's own records: the
// cities' tactics, marks and maxima, the tactics' power, interval and the
// proficiency they need, the formations' strengths, sight and cost (each
// capped as the game takes it); and the owning cities of seven regional
// facilities that the tool's option corrects. Called between task steps only.
#pragma once

#include "platform/gamelink/HardRecord.h"

// Writes the tables the record names into the world's records.
void WriteTablesIntoWorld(const gamelink::HardTablesRecord& record);

// On: the seven facilities get their corrected owning cities. Off: they get
// the game's own owning cities, whatever they had before.
void WriteRegionOwners(bool on);
