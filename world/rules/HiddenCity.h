// The island city that stays out of play (with its harbour facility and its
// three persons) until a searcher of the player finds the way to it.
#pragma once

// Brings city 45 and the facility of map id 184 back into play as a new
// force: person 675 its ruler, 676 and 677 its officers, in the force slot
// that keeps state title 4 (a free slot when that one is taken). Event flag
// 6 is set in every case. False, with the world unchanged but the flag, when
// the city is already in play, the ruler is missing or no slot is free.
bool RevealHiddenCity();
