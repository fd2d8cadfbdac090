// The base of the order dialogs of every command that officers carry out
// themselves. It fixes how such a dialog is built (the standard controls
// from the start) and started (choices, then the first preview), and gives
// its leaves the base of the chosen officers, a thumbnail of the map around
// a target, a person list whose mark words come back when the dialog goes,
// and a snapshot of official titles to try titles out and undo them.
#pragma once

#include <vector>

#include "orders/base/OrderDlg.h"
#include "world/lists/PersonList.h"

class CChiikiBuildingData;
class CGameData;
class CMemDIB;
class CPersonData;
class CVisualObject;

// A person list that remembers each member's mark word (the record's work
// value, which order dialogs use to mark persons) and gives it back when
// destroyed, unless told to forget. Persons no longer valid are skipped.
class ScopedPersonList : public CPersonList {
public:
    ScopedPersonList() = default;
    ~ScopedPersonList() override;
    ScopedPersonList(const ScopedPersonList&) = delete;
    ScopedPersonList& operator=(const ScopedPersonList&) = delete;

    // The list's members in order, each with its mark word as it is now.
    void Assign(const CGameDataList& persons);
    // The members still valid whose mark word changed since Assign, in order.
    void GetChanged(CGameDataList& changed) const;
    // Keeps the words as they are: nothing is given back.
    void Forget() { m_remembered.clear(); }

private:
    std::vector<int> m_remembered; // one per member, while the list is not empty
};

// The official titles of a list of persons, to put back after trying others.
class ShakuiSnapshot {
public:
    ShakuiSnapshot() = default;
    ShakuiSnapshot(const ShakuiSnapshot&) = delete;
    ShakuiSnapshot& operator=(const ShakuiSnapshot&) = delete;

    void Take(const CGameDataList& persons);
    // Each person still valid gets his title back, his values recomputed;
    // the snapshot is empty afterwards.
    void Restore();
    int GetCount() const { return static_cast<int>(m_titles.size()); }

private:
    struct Title {
        CPersonData* person;
        int shakui;
    };
    std::vector<Title> m_titles;
};

class COrderPersonDlg : public COrderDlg {
    DECLARE_DYNAMIC(COrderPersonDlg)
public:
    COrderPersonDlg(OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation);
    ~COrderPersonDlg() override;

    // The kit's controls and the frame, then the leaf's choices and its
    // first preview (before the dialog is shown).
    int CreateControls() override;

    // Where the list's first person is based; none for an empty list or
    // when the first is not a valid person.
    static CChiikiBuildingData* GetListBase(const CGameDataList& persons);
    // The main map around the object, in the rectangle (relative to the
    // dialog's corner) at the depth: false, the shown thumbnail kept, when
    // there is no main map view or nothing could be drawn.
    bool ShowMapThumbnail(CGameData* object, const RECT& rect, LONG depth);
    // Shows the picture (the dialog takes it over) as the thumbnail: in the
    // place of the one shown, else at the rectangle's corner and the depth.
    bool ShowThumbnailPicture(CMemDIB* picture, const RECT& rect, LONG depth);
    const CVisualObject* GetThumbnail() const { return m_thumbnail; }
    ScopedPersonList& GetScopedList() { return m_scopedList; }

protected:
    ScopedPersonList m_scopedList;
    CVisualObject* m_thumbnail = nullptr; // in the dialog's object list
};
