// A person list of the full-size world on the headless screen, sorted by a
// header click, against a stored picture: the demo data's fonts, labels and
// list pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/list/ListDlg.h"
#include "tests/panels/DemoScreenFixture.h"
#include "world/records/PersonData.h"

namespace {

// The name first, then four abilities and a value of their own.
const BYTE kPersonColumns[] = {6, 7, 8, 9, 0};
const ListDlgTemplate kPersonTemplate {"選擇武將", 405, kPersonColumns, 5, 5, nullptr, 0};

using ListGoldenTest = DemoScreenFixture;

TEST_F(ListGoldenTest, AFullSizePersonListSortedByAHeaderClick)
{
    CGameDataList persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (IsGameObjectValid(GetPersonByIndex(i)))
            persons.Add(GetPersonByIndex(i));
    ASSERT_GT(persons.GetCount(), 700);
    std::vector<ListRow> rows(kPersonCount);
    CGameListDlg dlg(rows.data(), kPersonCount, &kPersonTemplate, &persons, 3, 0);
    dlg.m_pDoc = &m_doc;
    ASSERT_TRUE(dlg.CreateDefault());
    dlg.RequestRefresh(CGameListDlg::kRefreshColumns | CGameListDlg::kRefreshRows, true);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, CGameListDlg::kFirstHeader + 1, 0);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, CGameListDlg::kFirstRow + 2, 0);
    EXPECT_EQ(dlg.GetHeader(1).GetSortState(), 2) << "a plain numeric column sorts largest first";
    DrawAlone(dlg);
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "list_persons_sorted"));
}

} // namespace
