// What the order dialogs share that choose several persons at once and list
// the chosen ones ten to a page: the choose button, the table with its page
// buttons, page line, "武將" plate and count, and the card of the first
// chosen person. A single candidate is chosen at once; every new choice
// shows the first page; on 執行 the chosen persons become the result.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

// Where a dialog keeps its page line, "武將" plate and count; its choose
// button, its previous-page button (next is the id after it) and how many
// rows a page holds.
struct PagedPersonsIds {
    int pageText;
    int label;
    int countText;
    int chooseButton = 1000;
    int previousPage = 1001;
    int rowsPerPage = 10;
};

class CPagedPersonsDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(CPagedPersonsDlg)
public:
    static constexpr int kChooseButton = 1000;
    static constexpr int kPreviousPage = 1001;
    static constexpr int kNextPage = 1002;
    static constexpr int kCardId = 2200;
    static constexpr int kTableId = 2560;
    static constexpr int kRowsPerPage = 10;

    CPagedPersonsDlg(OrderDialogLayout* layout, int commandIndex, int explanation, const CPersonList& candidates,
        const PagedPersonsIds& ids);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;

    const CPersonList& GetChosen() const { return m_chosen; }
    const CPersonList& GetResult() const { return m_result; }
    int GetPage() const { return m_page; }
    // The persons in the table's rows, top first, and the text of a cell.
    const std::vector<CPersonData*>& GetShownRows() const { return m_rows; }
    std::string GetShownCell(int column, int row) const;

protected:
    // Runs the person chooser on the candidates with the chosen preselected;
    // true when the player confirmed.
    virtual bool ChoosePersons() = 0;
    // The cells of one row of the table (through SetRowCell).
    virtual void FillRow(int row, CPersonData* person) = 0;
    // Sets a cell of the table and keeps its text.
    void SetRowCell(int column, int row, LPCSTR text);

    // The choose button by the candidates; a single one is chosen at once.
    void SetupChooser();
    // The table: rows, the column ends (one per shown column), headings and
    // columns shown; the last shown column centred.
    void SetupTable(int columns, std::initializer_list<int> ends, std::initializer_list<LPCSTR> headings);
    // The chosen persons' page: the rows, the page line "%d/%d", previous and
    // next by the page, the count "%d名" and the first one's card; with nobody
    // chosen the buttons off and the texts and card empty. 執行 is on when
    // somebody is chosen.
    void ShowChosenPage();

    CPersonList m_candidates;
    CPersonList m_chosen;
    CVornParamTable m_table;

private:
    PagedPersonsIds m_ids;
    CPersonList m_result;
    CVornParamPlateText m_officersLabel;
    CVornBasePlateText m_pageText;
    CVornBasePlateText m_countText;
    CVornTextPartsBtn m_chooseButton;
    CVornCardItemCtrl m_card;
    COrderDlgCGButton m_pageButtons[2];
    int m_page = 0;
    std::vector<CPersonData*> m_rows;
    std::map<std::pair<int, int>, std::string> m_cells;
};
