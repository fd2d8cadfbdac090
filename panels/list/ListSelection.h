// The plain functions through which the rest of the game lets the player
// choose records: one record of a kind, or several. Each builds the kind's
// list dialog (CreateListDlg), applies the options and the preselection,
// runs it and writes the result back only when the player confirmed.
//
// options: the CVornListDlg::ApplyOptions bits (0x1 preselect, 0x4 single
// choice, 0x20 keep state, 0x40 close mode, ...). extraPage: one of the
// kind's purpose pages (panels/list/ListKinds.h), shown first, or null.
// prompt: the message number of the explanation line, 0 none.
//
// Every other ending (cancel, the map button, the reset, a picked row) is no
// choice and changes nothing; callers that need those build the kind
// themselves. A list of another class than the kind's, or an empty list,
// opens nothing and answers false.
#pragma once

#include "panels/list/ListDlg.h"

class CChiikiBuildingData;
class CChiikiBuildingList;
class CCityData;
class CCityList;
class CFixedBuildingData;
class CFixedBuildingList;
class CForceData;
class CForceList;
class CHeihouData;
class CHeihouList;
class CItemData;
class CItemList;
class CJinkeiData;
class CJinkeiList;
class CMapObjectData;
class CMapObjectList;
class CPersonData;
class CPersonList;
class CShakuiData;
class CShakuiList;
class CUnitData;
class CUnitList;

// One record: record in (preselected with options bit 0x1, may be null) and
// out (the choice); on confirmation the list holds every row in its final
// display order.
bool SelectFromList(int kind, CGameData*& record, CGameDataList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);

bool SelectRegion(CChiikiBuildingData*& record, CChiikiBuildingList& list, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr);
bool SelectCity(CCityData*& record, CCityList& list, int prompt, const ListPage* extraPage = nullptr, int options = 0,
    RowCheck check = nullptr);
bool SelectCorps(CForceData*& record, CForceList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectFixedBuilding(CFixedBuildingData*& record, CFixedBuildingList& list, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr);
bool SelectForce(CForceData*& record, CForceList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectTactic(CHeihouData*& record, CHeihouList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectItem(CItemData*& record, CItemList& list, int prompt, const ListPage* extraPage = nullptr, int options = 0,
    RowCheck check = nullptr);
bool SelectPerson(CPersonData*& record, CPersonList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectTitle(CShakuiData*& record, CShakuiList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectUnit(CUnitData*& record, CUnitList& list, int prompt, const ListPage* extraPage = nullptr, int options = 0,
    RowCheck check = nullptr);
bool SelectFormation(CJinkeiData*& record, CJinkeiList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectMapObject(CMapObjectData*& record, CMapObjectList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);
bool SelectShip(CJinkeiData*& record, CJinkeiList& list, int prompt, const ListPage* extraPage = nullptr,
    int options = 0, RowCheck check = nullptr);

// Several records, at most maxSelect and at least minSelect (決定 stays
// disabled below it; 0 no minimum): chosen in (the preselection with
// options bit 0x1) and out (the selected rows in display order); on
// confirmation the candidates hold every row in display order. The
// candidates' element class must be the chosen list's or derive from it.
bool SelectSeveral(int kind, CGameDataList& chosen, CGameDataList& candidates, int maxSelect, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr, int minSelect = 0);

bool SelectCities(CCityList& chosen, CCityList& candidates, int maxSelect, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr, int minSelect = 0);
bool SelectForces(CForceList& chosen, CForceList& candidates, int maxSelect, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr, int minSelect = 0);
bool SelectPersons(CPersonList& chosen, CPersonList& candidates, int maxSelect, int prompt,
    const ListPage* extraPage = nullptr, int options = 0, RowCheck check = nullptr, int minSelect = 0);
