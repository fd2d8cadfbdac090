// The court, rank and coalition events (20-27) as the historical event set
// makes them.
#pragma once

class CTask;

// The event of the number under parent; null for any other number.
CTask* CreateCourtEvent(CTask* parent, int number);
