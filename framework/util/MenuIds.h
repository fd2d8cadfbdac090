// The control ids of the pop-up menu dialog: its main entries are 2000 + i
// (i = 0..19), the entries of an opened sub-list 2025 + j (j = 0..13). The
// arrow keys tell by these tests in which column the focus stands; 2020..2024
// belong to neither.
#pragma once

int IsMenuEntryId(int id);
int IsSubmenuEntryId(int id);
