// The sound effects of the map's unit figures by figure kind (0..19) and
// kind of sound: 0 marching, 1 attacking, 2 hit, 3 leaving. Some table
// entries open a family of effects, of which one is drawn at random.
#pragma once

// -1 for none or for a type or kind outside the table; extra (when given)
// receives the entry's second value.
int GetUnitEffect(int type, int kind, int* extra = nullptr);
