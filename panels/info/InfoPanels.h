// The entry to the information panels: runs the panel of a kind on a
// record of a list modally and tells how it was left. The browse loops of
// the information menu call it, open the related list the user asked for
// and call it again on the record shown last.
#pragma once

class CGameData;
class CPersonData;
class CGameDataList;

enum class InfoPanelKind { Facility, City, Corps, Force, Item, Person, Unit };

struct InfoPanelResult {
    int modalResult = 2; // 2: closed by 關閉, × or cancel
    int button = -1; // the related-list button or card that closed it (-1 none)
    CGameData* lastRecord = nullptr; // the record shown last
};

InfoPanelResult ShowInfoPanel(InfoPanelKind kind, CGameData* first, const CGameDataList* list);
// The person panel over that person alone (a new officer shown to his player).
void ShowPersonPanel(CPersonData* person);
