// The world's table of the 850 persons: 0-699 the scenario's persons,
// 700-799 registered persons placed in the game, 800-849 persons generated
// during play. The records exist for the whole run.
#pragma once

class CPersonData;

// Null outside 0..849.
CPersonData* GetPersonByIndex(int index);
