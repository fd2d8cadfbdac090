// The order dialog of 爵位: the player redistributes the official titles
// among the officers of his force, one by one or by filling the vacancies,
// promoting, or dismissing everyone. The assignments stay tentative in the
// officers' mark words (a title's typed id; 0 untitled from the start, the
// no-title record's id when taken away) until 執行; the real
// titles are tried out only for the moment of an operation and always put
// back. On 執行 the officers whose title changes become the result, each
// holding in his mark word the typed id of his new title (index 0xFFFF for
// none), which the title executor applies.
#pragma once

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"
#include "world/lists/ReferenceLists.h"

class CShakuiData;

// The change table: besides the cells, each row may carry a promotion or a
// demotion mark, drawn just right of the name column.
class CShakuiTable : public CVornParamTable {
    DECLARE_DYNAMIC(CShakuiTable)
public:
    enum RowMark { kNoMark = 0, kPromotion = 1, kDemotion = 2 };
    static constexpr int kRows = 10;

    CShakuiTable();
    void Draw(int x, int y, const RECT& clip) override;
    void ClearCells() override;
    void SetRowMark(int row, int mark);
    int GetRowMark(int row) const;

private:
    int m_marks[kRows] {};
    CVornText m_markTexts[kRows];
};

class COrderShakuiDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderShakuiDlg)
public:
    static constexpr int kCommandIndex = 14;
    static constexpr int kExplanation = 5902;
    static constexpr int kIndividualButton = 1000;
    static constexpr int kVacanciesButton = 1001;
    static constexpr int kPromoteButton = 1002;
    static constexpr int kDismissButton = 1003;
    static constexpr int kPreviousPage = 1004;
    static constexpr int kNextPage = 1005;
    static constexpr int kPageText = 1102;
    static constexpr int kPromotionsText = 1103;
    static constexpr int kDemotionsText = 1104;
    static constexpr int kCountText = 1106;
    static constexpr int kTableId = 2560;
    static constexpr int kRowsPerPage = CShakuiTable::kRows;
    // The index of the record that stands for no title.
    static constexpr int kNoTitle = 76;

    COrderShakuiDlg(const CPersonList& candidates, const CShakuiList& titles);
    ~COrderShakuiDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // After 執行: the officers whose title changes.
    const CPersonList& GetResult() const { return m_result; }
    const CPersonList& GetChanges() const { return m_changes; }
    int GetPage() const { return m_page; }
    const CShakuiTable& GetTable() const { return m_table; }

    // The tentative title index of an officer (76 for none) and the mark
    // word that holds a title (the no-title record's id for none).
    static int GetTentativeIndex(const CPersonData* person);
    static int TitleMark(int index);
    // 0 possible, 1 or 2 impossible (the two disabled explanations).
    int TestVacancies() const;
    int TestPromote() const;
    int TestDismiss() const;

protected:
    // The individual appointment's two choices, which a test may answer:
    // the officer list (the end code, and the officer picked on any code but
    // 1 and 2) and the title for him (false when cancelled; null for none).
    virtual int PickOfficer(CPersonList& working, CPersonData*& picked);
    virtual bool ChooseTitle(CShakuiList& titles, CShakuiData*& title);

private:
    void AppointIndividually();
    void FillVacancies();
    void Promote();
    void DismissAll();
    // Gives the officer the title (76: none) tentatively, his real title
    // too for the rest of the operation, and lists him as a change.
    void Assign(CPersonData* person, int index);
    void AddChange(CPersonData* person);
    void Prune();
    // The changes since the dialog opened, pruned; the first page.
    void CollectChanges();
    // The free titles: the title list without the ones held tentatively and
    // without the no-title records.
    void FillFreeTitles(CShakuiList& free) const;
    void FillTitled(CPersonList& titled) const;

    CPersonList m_result;
    CShakuiList m_titles;
    CPersonList m_changes;
    CPersonList m_working;
    int m_page = 0;

    CVornCaptionPlateText m_captions[2];
    CVornParamPlateText m_officersLabel;
    CVornBasePlateText m_plates[4];
    CVornTextPartsBtn m_buttons[4];
    COrderDlgCGButton m_pageButtons[2];
    CShakuiTable m_table;
};
