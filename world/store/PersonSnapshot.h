// A copy of the person table taken before the per-person edit data applies
// itself; the data editor reads the persons as they were.
#pragma once

class CPersonData;

// Copies every person 0..849 into the snapshot entry of the same index.
void SnapshotPersons();
// Null outside 0..849.
CPersonData* GetSnapshotPersonByIndex(int index);
// The first valid snapshot person whose index is n; null when none.
CPersonData* FindSnapshotPersonByIndex(int n);
