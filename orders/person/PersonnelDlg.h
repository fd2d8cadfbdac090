// What the personnel order dialogs share: value plates whose shown text the
// dialog keeps (so the front-end's tests and the hover rules can read what
// the player sees), the explanation pair of a button, and the two number
// looks of their value rows.
#pragma once

#include <map>
#include <string>

#include "orders/base/OrderPersonDlg.h"

class CPersonData;

// A sort key of one record class as a list key; 0 for an element that is
// not a valid record of the class.
template <class T, int (*Key)(T*)> int RecordSortKey(CListBlock* block)
{
    T* record = GetListElement<T>(block);
    return record ? Key(record) : 0;
}

// The picture plate, which the personnel dialogs prepare themselves; the
// caption and value plates' kinds are every order dialog's.
constexpr int kKindOrderPicturePlate = 20;
// Flags of the personnel dialogs' template entries.
constexpr DWORD kPersonnelPlateFlags = kOrderControlFlag;
constexpr DWORD kPersonnelButtonFlags = kCtlPushButton | kOrderControlFlag;

class CPersonnelDlg : public COrderPersonDlg {
    DECLARE_DYNAMIC(CPersonnelDlg)
public:
    using COrderPersonDlg::COrderPersonDlg;

    // The text a value plate shows now; empty for one never set.
    std::string GetShownText(int id) const;

protected:
    // A leaf whose drawables are members calls it from its destructor: the
    // window and the objects showing them go before they do.
    void CloseBeforeMembersGo();
    // Lays the text out on the control's text drawable and keeps it.
    void SetValueText(int id, LPCSTR text);
    // Shows the control with a text, hides it without one.
    void SetValueTextShown(int id, LPCSTR text);
    // The explanations of a button while enabled and while disabled.
    void SetButtonExplanations(int id, int enabled, int disabled);

    // "%3d", empty for a person who is not valid.
    static CString FormatAbility(const CPersonData* person, int ability);

private:
    std::map<int, std::string> m_shown;
};
