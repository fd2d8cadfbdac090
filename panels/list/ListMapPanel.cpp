/*
 * Lays out pairs of label and value texts on a dialog and refreshes the values as the shown record
 * changes. Build picks one of two looks, takes the label texts from a prototype record and leaves
 * the values blank; Show then rewrites just the values. The look stored by Build also steers Show
 * and Alignment, so it stays fixed until the next Build. Clear takes the objects off the dialog
 * again.
 */
#include "panels/list/ListMapPanel.h"

#include <algorithm>

#include "platform/mfc/String.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"
#include "world/records/GameData.h"

namespace {

constexpr LONG kDepth = 4;
constexpr int kColour = 7;
constexpr int kFont = 1;
// The normal panel: four columns of four lines.
constexpr int kLabelX[4] = {128, 308, 488, 684};
constexpr int kValueX[4] = {199, 379, 575, 771};
constexpr int kLineY[4] = {520, 552, 584, 616};
constexpr SIZE kNarrowLabel {48, 16};
constexpr SIZE kWideLabel {64, 16};
constexpr SIZE kValue {80, 16};
// The alternate look's single column.
constexpr int kAlternateLabelX = 710;
constexpr int kAlternateValueX = 822;
constexpr SIZE kAlternateLabel {98, 24};
constexpr SIZE kAlternateValue {88, 24};

} // namespace

// Both item counts are capped at kMaxItems, the bound Clear uses for the object arrays. The tables
// are passed as pointers, and alternateLines needs an entry for each alternate item.
CListMapPanel::CListMapPanel(const MapPanelItem* items, int count, const MapPanelItem* alternateItems,
    int alternateCount, const int* alternateLines, const BYTE* ratioIds, int ratioCount)
    : m_items(items)
    , m_count(std::min(count, kMaxItems))
    , m_alternateItems(alternateItems)
    , m_alternateCount(std::min(alternateCount, kMaxItems))
    , m_alternateLines(alternateLines)
    , m_ratioIds(ratioIds)
    , m_ratioCount(ratioCount)
{
}

int CListMapPanel::Alignment(int i) const
{
    return m_alternate ? static_cast<int>(kAlignTextCentre) : Items()[i].alignment;
}

void CListMapPanel::Clear(CVornDlg& dialog)
{
    // Goes through every slot, not just the first m_shown, and nulls each pointer so that a second
    // Clear does not remove the same object twice.
    for (int i = 0; i < kMaxItems; ++i) {
        for (CVisualObject** object : {&m_labelObjects[i], &m_valueObjects[i]})
            if (*object) {
                dialog.GetObjectList()->Remove(*object, TRUE);
                *object = nullptr;
            }
        m_labels[i] = m_values[i] = nullptr;
        m_labelTexts[i] = m_valueTexts[i] = CString();
    }
    m_shown = 0;
}

void CListMapPanel::Build(CVornDlg& dialog, bool alternate, CGameData* prototype)
{
    // Removes the previous pairs first, since the slots are about to be overwritten.
    Clear(dialog);
    m_alternate = alternate;
    // Leaves m_shown at 0 after the Clear, so Show does nothing and the text getters return empty
    // strings.
    if (!prototype)
        return; // an empty list has no panel
    const int count = alternate ? m_alternateCount : m_count;
    const MapPanelItem* items = Items();
    for (int i = 0; i < count; ++i) {
        POINT labelAt {}, valueAt {};
        SIZE label {}, value {};
        if (alternate) {
            labelAt = {kAlternateLabelX, m_alternateLines[i]};
            valueAt = {kAlternateValueX, m_alternateLines[i]};
            label = kAlternateLabel;
            value = kAlternateValue;
        } else {
            labelAt = {kLabelX[i / 4], kLineY[i % 4]};
            valueAt = {kValueX[i / 4], kLineY[i % 4]};
            // The last two columns have wider labels; the gap to the value is 23 in all four, as
            // in 199 - (128 + 48) and 575 - (488 + 64).
            label = i < 8 ? kNarrowLabel : kWideLabel;
            value = kValue;
        }
        CString text;
        prototype->GetParamLabel(items[i].id, text);
        auto* labelText = new CVornText;
        labelText->SetTextPlain(text, label.cx, label.cy, kColour, kFont, kAlignTextCentre);
        labelText->SetShadowColor(-1);
        labelText->SetOutlineColor(0);
        labelText->AddRef();
        auto* valueText = new CVornText;
        valueText->SetTextPlain("", value.cx, value.cy, kColour, kFont, Alignment(i));
        valueText->SetShadowColor(-1);
        valueText->SetOutlineColor(-1);
        valueText->AddRef();
        m_labelTexts[i] = text;
        m_labels[i] = labelText;
        m_values[i] = valueText;
        m_labelObjects[i] = dialog.AddVisualObject(labelText, labelAt.x, labelAt.y, kDepth, 0);
        m_valueObjects[i] = dialog.AddVisualObject(valueText, valueAt.x, valueAt.y, kDepth, 0);
        // Counts the pairs built so far, which bounds Show and the getters.
        m_shown = i + 1;
    }
}

void CListMapPanel::Show(CGameData* record)
{
    const MapPanelItem* items = Items();
    for (int i = 0; i < m_shown; ++i) {
        if (!m_values[i])
            continue;
        CString text;
        const int id = items[i].id;
        // In the normal look, a listed id is shown together with the parameter after it: values
        // 300 and 500 give "300/500".
        const bool ratio = !m_alternate && std::find(m_ratioIds, m_ratioIds + m_ratioCount, id) != m_ratioIds + m_ratioCount;
        if (!record)
            text = "";
        else if (ratio)
            text.Format("%d/%d", record->GetParam(id), record->GetParam(id + 1));
        else
            record->GetParamText(id, text);
        m_valueTexts[i] = text;
        // A null record blanks the value.
        m_values[i]->ChangeTextPlain(text, record ? Alignment(i) : kAlignTextCentre);
        if (m_valueObjects[i])
            m_valueObjects[i]->Invalidate();
    }
}

CString CListMapPanel::GetLabelText(int i) const
{
    return i >= 0 && i < m_shown ? m_labelTexts[i] : CString();
}

CString CListMapPanel::GetValueText(int i) const
{
    return i >= 0 && i < m_shown ? m_valueTexts[i] : CString();
}
