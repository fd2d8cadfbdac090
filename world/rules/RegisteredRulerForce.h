// Taking apart the force that a registered officer was made ruler of while
// a new game is set up, before any turn has run: the founding is undone so
// that the same officer or the same city can found another force.
#pragma once

class CPersonData;

// The force the person rules loses its cities and becomes an empty slot;
// the person leaves his unit and is a registered officer again (status 7).
// false (nothing changed) when he rules no force.
bool DissolveRegisteredRulerForce(CPersonData* ruler);
