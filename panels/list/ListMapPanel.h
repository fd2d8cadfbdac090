// The summary panel beside the small map of the city and force lists: one
// label and one value per parameter id, the labels from the first row's
// record, the values from the record under the pointer.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CGameData;
class CVisualObject;
class CVornDlg;
class CVornText;

struct MapPanelItem {
    BYTE id;
    BYTE alignment; // 1 right, 2 centred
};

class CListMapPanel {
public:
    static constexpr int kMaxItems = 16;

    // The kind's items: the normal panel (four columns of four lines) and
    // the alternate look's single column, whose line heights the kind gives
    // (all values centred there). ratioIds: ids shown as "%d/%d" of the id
    // and the next one in the normal look.
    CListMapPanel(const MapPanelItem* items, int count, const MapPanelItem* alternateItems, int alternateCount,
        const int* alternateLines, const BYTE* ratioIds, int ratioCount);

    // Removes every text the panel holds from the dialog; then, with the
    // prototype record, makes the label and an empty value of each item.
    void Build(CVornDlg& dialog, bool alternate, CGameData* prototype);
    void Clear(CVornDlg& dialog);
    // The values of the record, or empty values for null.
    void Show(CGameData* record);

    int GetItemCount() const { return m_shown; }
    // The texts of item i, empty outside.
    CString GetLabelText(int i) const;
    CString GetValueText(int i) const;

private:
    const MapPanelItem* Items() const { return m_alternate ? m_alternateItems : m_items; }
    int Alignment(int i) const;

    const MapPanelItem* m_items;
    int m_count;
    const MapPanelItem* m_alternateItems;
    int m_alternateCount;
    const int* m_alternateLines;
    const BYTE* m_ratioIds;
    int m_ratioCount;
    bool m_alternate = false;
    int m_shown = 0;
    CVisualObject* m_labelObjects[kMaxItems] = {};
    CVisualObject* m_valueObjects[kMaxItems] = {};
    CVornText* m_labels[kMaxItems] = {};
    CVornText* m_values[kMaxItems] = {};
    CString m_labelTexts[kMaxItems];
    CString m_valueTexts[kMaxItems];
};
