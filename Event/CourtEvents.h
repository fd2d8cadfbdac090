// The court, rank and coalition events (20-27) as the historical event set
// makes them.
#pragma once

class CTask;

// The event of the number under parent; null for any other number.
CTask* CreateCourtEvent(CTask* parent, int number);

class CForceData;

// The coalition's candidates for its target: the force of more than 300000
// troops with the most cities, and the force of more than 200000 troops
// with the lowest base prestige below 30 (marked computer forces are left
// alone); null when there is none.
CForceData* FindDominantForce();
CForceData* FindHatedForce();
