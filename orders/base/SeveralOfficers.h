// While the companion tool is linked, the officer choice of the search,
// recruitment, burning, relief, seizure, discord, false report and
// disturbance orders takes several officers: the order goes out with the
// first, and its executor applies the effect once for each of them. The
// choice travels with the order (its dialog's result, then its executor),
// so two orders never share one. The dialog shows the first officer's
// estimate, as with one officer.
#pragma once

class CPersonData;
class CPersonList;
struct ListPage;

// Whether the order of `commandIndex` takes several officers now.
bool TakesSeveralOfficers(int commandIndex);

// The order dialog's officer choice: several officers into `chosen` (the
// first into `officer`) while the order takes several, else one (and
// `chosen` emptied). false when the player chose nothing.
bool ChooseOrderOfficers(int commandIndex, CPersonData*& officer, CPersonList& candidates, int prompt,
    const ListPage* page, CPersonList& chosen);

// On 執行: what the order hands its executor, into `handed`: the choice when
// it holds more than the order's officer and he heads it; otherwise nothing.
void HandOverOfficerChoice(const CPersonList& chosen, CPersonData* officer, CPersonList& handed);
