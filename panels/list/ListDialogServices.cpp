#include "panels/list/ListDialogServices.h"

#include <algorithm>
#include <cstring>

#include "game/display/PersonDialogs.h"
#include "game/turn/ForceSelection.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "ui/dialog/MapObjectMenu.h"
#include "world/lists/TypedLists.h"
#include "world/records/KokugouData.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"

namespace {

constexpr int kCancelled = 2;

// The appointment page whose name and columns the layout gives; null when none matches.
const ListPage* PageOfLayout(const PersonListLayout& layout)
{
    for (const ListPage* page : kPersonAppointmentPages) {
        if (!layout.title || std::strcmp(layout.title, page->tabName) != 0 || layout.columnCount != page->idCount)
            continue;
        if (layout.columns && std::equal(page->ids, page->ids + page->idCount, layout.columns))
            return page;
    }
    return nullptr;
}

// The person list of the game's processes; the treatment dialog stays with
// the answer installed before (the command dialogs' own, or cancelled).
class CListPersonDialogs : public IPersonDialogs {
public:
    // mode: the most persons chosen (1 a single pick).
    int RunPersonListDlg(CPersonList& candidates, int mode, DWORD titleMessage, CPersonList& chosen,
        const PersonListLayout* layout) override
    {
        chosen.RemoveAll();
        const ListPage* page = layout ? PageOfLayout(*layout) : nullptr;
        const int prompt = static_cast<int>(titleMessage);
        if (mode > 1)
            return SelectPersons(chosen, candidates, mode, prompt, page) && !chosen.IsEmpty() ? kPersonDialogChosen
                                                                                            : kCancelled;
        CPersonData* person = nullptr;
        if (!SelectPerson(person, candidates, prompt, page) || !person)
            return kCancelled;
        chosen.Add(person);
        return kPersonDialogChosen;
    }
    int RunOrderShikanShoguuDlg(CPersonData* person) override
    {
        return previous ? previous->RunOrderShikanShoguuDlg(person) : kCancelled;
    }
    IPersonDialogs* previous = nullptr;
};

// The command phase's choice of forces to take over: the second 選擇 page.
class CListForceSelection : public IForceSelection {
public:
    int SelectForces(CForceList& candidates, CForceList& chosen, int minCount, int maxCount, DWORD title) override
    {
        chosen.RemoveAll();
        if (!::SelectForces(chosen, candidates, maxCount, static_cast<int>(title), &kForcePageSelect2, 0, nullptr,
                minCount))
            return 0;
        return chosen.GetCount();
    }
};

// "其他" of the map-object menu: the map-object list over the menu's objects.
class CListMapObjectChooser : public IMapObjectListChooser {
public:
    CMapObjectData* ChooseFromMapObjectList(CGameDataList& list) override
    {
        CMapObjectList objects;
        for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
            if (auto* object = DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos)))
                objects.Add(object);
        CMapObjectData* chosen = nullptr;
        return SelectMapObject(chosen, objects, 0) ? chosen : nullptr;
    }
};

// The successor (page 君主) and the state title (its list cannot be left
// without a pick: the rules would only ask again).
class CListRuleDialogs : public CChainedRuleDialogs {
public:
    CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) override
    {
        CPersonData* person = nullptr;
        return ::SelectPerson(person, candidates, static_cast<int>(prompt.number), &kPersonPageSuccessor) ? person
                                                                                                          : nullptr;
    }
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) override
    {
        CGameData* title = nullptr;
        if (!SelectFromList(kListStateTitle, title, titles, static_cast<int>(message), nullptr,
                CVornListDlg::kApplyNoCancel))
            return nullptr;
        return DowncastGameObject<CKokugouData>(title);
    }
};

CListPersonDialogs g_personDialogs;
CListForceSelection g_forceSelection;
CListMapObjectChooser g_mapObjectChooser;
CListRuleDialogs g_ruleDialogs;

} // namespace

void InstallListDialogs()
{
    IPersonDialogs* previous = SetPersonDialogs(&g_personDialogs);
    if (previous != &g_personDialogs)
        g_personDialogs.previous = previous;
    SetForceSelection(&g_forceSelection);
    SetMapObjectListChooser(&g_mapObjectChooser);
    g_ruleDialogs.Install();
}

void WithdrawListDialogs()
{
    if (&GetPersonDialogs() == &g_personDialogs)
        SetPersonDialogs(g_personDialogs.previous);
    g_personDialogs.previous = nullptr;
    SetForceSelection(nullptr);
    SetMapObjectListChooser(nullptr);
    g_ruleDialogs.Withdraw();
}
