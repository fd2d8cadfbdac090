// The historical story events (0, 1, 5, 8, 10-16, 18) as the historical
// event set makes them.
#pragma once

class CTask;

// The event of the number under parent; null for any other number.
CTask* CreateStoryEvent(CTask* parent, int number);
