/*
 * Lets the player pick several persons and shows the picked ones page by page in a table.
 * SetupChooser and SetupTable prepare the controls; after that OnCommand runs ChoosePersons or
 * moves m_page, and ShowChosenPage rebuilds rows, texts and buttons from m_chosen and m_page. A
 * derived class supplies the chooser and, through FillRow, the cells of a row. m_chosen is the
 * working choice and reaches m_result only in OnOK.
 */
#include "orders/person/PagedPersonsDlg.h"

#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CPagedPersonsDlg, CPersonnelDlg)

CPagedPersonsDlg::CPagedPersonsDlg(OrderDialogLayout* layout, int commandIndex, int explanation,
    const CPersonList& candidates, const PagedPersonsIds& ids)
    : CPersonnelDlg(layout, 0, commandIndex, explanation)
    , m_ids(ids)
{
    m_candidates.CopyFrom(candidates);
}

BOOL CPagedPersonsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    PreviewRefresher refresh(this);
    const int id = static_cast<int>(LOWORD(wParam));
    if (id == m_ids.chooseButton) {
        // Only a confirmed choice goes back to the first page; after a cancel the player stays on
        // the page he was reading.
        if (ChoosePersons())
            m_page = 0;
        return TRUE;
    }
    if (id == m_ids.previousPage || id == m_ids.previousPage + 1) {
        // The page is not clamped here. ShowChosenPage keeps it in range by disabling previous on
        // page 0 and next on the last page.
        m_page += id == m_ids.previousPage ? -1 : 1;
        return TRUE;
    }
    return COrderDlg::OnCommand(wParam, lParam);
}

void CPagedPersonsDlg::OnOK()
{
    m_result.AddFrom(m_chosen);
    COrderDlg::OnOK();
}

CDIB* CPagedPersonsDlg::GetControlPicture(int id)
{
    if (id == m_ids.chooseButton)
        return &m_chooseButton;
    if (id == m_ids.previousPage || id == m_ids.previousPage + 1)
        return &m_pageButtons[id - m_ids.previousPage];
    if (id == m_ids.pageText)
        return &m_pageText;
    if (id == m_ids.label)
        return &m_officersLabel;
    if (id == m_ids.countText)
        return &m_countText;
    if (id == kCardId)
        return &m_card;
    if (id == kTableId)
        return &m_table;
    return COrderDlg::GetControlPicture(id);
}

void CPagedPersonsDlg::SetupChooser()
{
    EnableControl(m_ids.chooseButton, !m_candidates.IsEmpty());
    // With one candidate there is nothing to choose, so he is taken at once and the button goes
    // off again.
    if (m_candidates.GetCount() == 1) {
        m_chosen.CopyFrom(m_candidates);
        EnableControl(m_ids.chooseButton, FALSE);
    }
}

void CPagedPersonsDlg::SetupTable(int columns, std::initializer_list<int> ends, std::initializer_list<LPCSTR> headings)
{
    m_table.SetLayout(m_ids.rowsPerPage, columns);
    int column = 0;
    for (int end : ends)
        m_table.SetColumnBoundary(column++, end);
    column = 0;
    for (LPCSTR heading : headings)
        m_table.SetHeader(column++, heading);
    // After the headings, column is their number: with 6 columns and 4 headings, column 3 is
    // centred and the headers of 4 and 5 are hidden.
    m_table.SetColumnAlign(column - 1, CVornParamTable::kCentred);
    for (; column < columns; ++column)
        m_table.SetHeaderShown(column, FALSE);
    m_table.ClearCells();
}

std::string CPagedPersonsDlg::GetShownCell(int column, int row) const
{
    const auto found = m_cells.find({column, row});
    return found == m_cells.end() ? std::string() : found->second;
}

void CPagedPersonsDlg::SetRowCell(int column, int row, LPCSTR text)
{
    // A std::string must not be built from a null pointer, so null is kept as an empty text.
    m_cells[{column, row}] = text ? text : "";
    m_table.SetCell(column, row, text);
}

void CPagedPersonsDlg::ShowChosenPage()
{
    m_table.ClearCells();
    m_cells.clear();
    m_rows.clear();
    const int count = m_chosen.GetCount();
    CString page, chosen;
    if (count > 0) {
        m_card.SetGameObject(m_chosen.GetHead());
        const int rows = m_ids.rowsPerPage;
        // Rounds the page count up: 23 persons at 10 rows give (23 + 9) / 10 = 3 pages.
        page.Format("%d/%d", m_page + 1, (count + rows - 1) / rows);
        chosen.Format("%d名", count);
        // The size of m_rows is the next free row, so an element that is not a person leaves no
        // gap in the table.
        for (int i = m_page * rows; i < count && static_cast<int>(m_rows.size()) < rows; ++i)
            if (auto* person = DowncastGameObject<CPersonData>(m_chosen.GetAtIndex(i))) {
                FillRow(static_cast<int>(m_rows.size()), person);
                m_rows.push_back(person);
            }
    } else {
        m_card.SetGameObject(nullptr);
    }
    EnableControl(m_ids.previousPage, count > 0 && m_page > 0);
    // On page 1 with 10 rows, 20 persons leave next off (20 > 20 fails) and 21 turn it on.
    EnableControl(m_ids.previousPage + 1, count > (m_page + 1) * m_ids.rowsPerPage);
    SetValueText(m_ids.pageText, page);
    SetValueText(m_ids.countText, chosen);
    EnableControl(kOrderExecuteId, count > 0);
}
