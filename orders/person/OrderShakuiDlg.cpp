/*
 * Lets the player give, raise and take away officers' titles tentatively before the order is
 * confirmed. Each officer's work value serves as a mark word naming the title he would hold, while
 * his real title remains the measure of what has changed. The buttons rewrite mark words,
 * m_changes is then cut down to the officers whose two titles differ, and UpdatePreview shows that
 * list page by page. Sorting and the list dialogs read real titles, so TentativeTitles swaps the
 * tentative ones in for a while. OnOK keeps the mark words and leaves only changed officers in the
 * result.
 */
#include "orders/person/OrderShakuiDlg.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CShakuiTable, CVornParamTable)
IMPLEMENT_DYNAMIC(COrderShakuiDlg, CPersonnelDlg)

namespace {

constexpr int kListPrompt = 8038;
constexpr int kTitlePrompt = 8268;
constexpr int kRankParam = 83;
constexpr int kUpperClassStrength = 15000;
constexpr int kTitleCount = 77;
constexpr int kNameColumnEnd = 80;
constexpr int kCandidateSortWeight = 1024;
// The two row marks: characters of the user-defined area whose glyphs are
// the promotion and demotion pictures.
constexpr char kPromotionMark[] = "\xFA\xCD";
constexpr char kDemotionMark[] = "\xFA\xCE";
constexpr int kMarkWidth = 24;
constexpr int kMarkFont = 1;

// The controls and the layout are static, built on the first call and shared by every dialog
// opened later. The count comes from the array itself, so a new control needs only its own row
// here and a case in GetControlPicture.
OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 0, 104, 40, "個別任命"),
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1001, 0, 40, 104, 40, "空缺任命"),
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1002, 0, 80, 104, 40, "右進任命"),
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1003, 0, 120, 104, 40, "全卸任"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, COrderShakuiDlg::kTableId, 104, 0, 504, 248),
        MakeGameControl(kKindOrderPictureButton, kPersonnelButtonFlags, 1004, 104, 248, 0, 0),
        MakeGameControl(kKindBasePlateText, kPersonnelPlateFlags, 1102, 160, 256, 72, 24),
        MakeGameControl(kKindOrderPictureButton + 1, kPersonnelButtonFlags, 1005, 236, 248, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1105, 296, 256, 48, 24, "武將"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1106, 352, 256, 56, 24),
        MakeGameControl(kKindOrderCaptionPlate, kPersonnelPlateFlags, 1100, 0, 288, 96, 32, "右進"),
        MakeGameControl(kKindBasePlateText, kPersonnelPlateFlags, 1103, 104, 288, 40, 32),
        MakeGameControl(kKindOrderCaptionPlate, kPersonnelPlateFlags, 1101, 0, 328, 96, 32, "左遷"),
        MakeGameControl(kKindBasePlateText, kPersonnelPlateFlags, 1104, 104, 328, 40, 32),
    };
    static OrderDialogLayout layout {216, "COrderShakuiDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {208, 204, 816, 564}};
    return layout;
}

// Moves pos on to the next entry as a side effect and gives null when the entry is not a person,
// so callers must test the result but never advance pos themselves.
CPersonData* PersonAt(CGameDataList::Position& pos)
{
    return DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
}

template <class Fn> void ForEachPerson(const CGameDataList& list, Fn fn)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        if (CPersonData* person = PersonAt(pos))
            fn(person);
}

// Copies the pointers into a vector that callers may erase from and reorder without touching the
// list itself.
std::vector<CShakuiData*> TitlesOf(const CGameDataList& list)
{
    std::vector<CShakuiData*> titles;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        if (auto* title = DowncastGameObject<CShakuiData>(CGameDataList::GetNext(pos)))
            titles.push_back(title);
    return titles;
}

// Negative indices and everything from kNoTitle up count as untitled, so the other helpers can
// reduce them all to the single value kNoTitle.
bool IsNoTitleIndex(int index)
{
    return index < 0 || index >= COrderShakuiDlg::kNoTitle;
}

// The real title, as opposed to GetTentativeIndex, which reads the mark word. While
// TentativeTitles is in force the two agree, so a comparison of them means something only outside
// its scope.
int PresentIndex(const CPersonData* person)
{
    const int index = person->GetShakuiIndex();
    return IsNoTitleIndex(index) ? COrderShakuiDlg::kNoTitle : index;
}

// The mark word holds a title record, the no-title record of a dismissal
// included; a word that names no record (an untitled officer's) holds none.
bool HoldsTitleRecord(const CPersonData* person)
{
    return GetTypedIdKind(static_cast<TypedGameDataId>(person->GetWorkValue())) == kGameDataShakui;
}

CShakuiData* TitleRecord(int index)
{
    return IsNoTitleIndex(index) ? nullptr : GetShakuiByIndex(index);
}

bool IsUpperClass(const CShakuiData* title)
{
    return static_cast<int>(title->GetMaxTroops()) >= kUpperClassStrength;
}

int AbilitySum(const CPersonData* p)
{
    return p->GetAbility(kAbilityLeadership) + p->GetAbility(kAbilityWar) + p->GetAbility(kAbilityPolitics)
        + p->GetAbility(kAbilityIntelligence);
}

// Rank decides and the ability sum breaks ties, provided the sum stays below 1024. A rank value of
// 3 with a sum of 300 gives 3372 and beats a rank value of 2 with a sum of 350, which gives 2398.
int AppointmentKey(CListBlock* block)
{
    auto* person = static_cast<CPersonData*>(block->element);
    return person->GetParam(kRankParam) * kCandidateSortWeight + AbilitySum(person);
}

int RankKey(CListBlock* block)
{
    return static_cast<CPersonData*>(block->element)->GetParam(kRankParam);
}

// Sorted with 1, which puts the lowest index, the best title, in front; the other keys here are
// sorted with 0, highest value first.
int IndexKey(CListBlock* block)
{
    return block->element->GetIndex();
}

// The best untitled first: the four abilities weigh most where the ruler's
// force has the highest rank.
int VacancyKey(CListBlock* block)
{
    auto* person = static_cast<CPersonData*>(block->element);
    CForceData* force = person->GetForce();
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CForceData* rulerForce = IsGameObjectValid(ruler) ? ruler->GetForce() : nullptr;
    const bool topRank = IsGameObjectValid(rulerForce) && rulerForce->GetKanshakuIndex() == 0;
    return (topRank ? AbilitySum(person) << 20 : 0) + person->GetAbility(kAbilityLeadership) * 1024
        + person->GetAbility(kAbilityIntelligence) + person->GetAbility(kAbilityPolitics);
}

int LowerClassKey(CListBlock* block)
{
    auto* person = static_cast<CPersonData*>(block->element);
    return person->GetAbility(kAbilityIntelligence) + person->GetAbility(kAbilityPolitics);
}

// Each officer gets his tentative title as his real one until the operation
// ends, so that sort keys and list dialogs see the tentative titles.
class TentativeTitles {
public:
    explicit TentativeTitles(const CGameDataList& persons)
    {
        // The snapshot has to be taken before the loop overwrites any title, since the destructor
        // restores from it.
        m_snapshot.Take(persons);
        // A dismissed officer reads as untitled, not as still holding his title.
        ForEachPerson(persons, [](CPersonData* p) {
            if (HoldsTitleRecord(p))
                p->SetShakui(COrderShakuiDlg::GetTentativeIndex(p), true);
        });
    }
    ~TentativeTitles() { m_snapshot.Restore(); }
    // A copy would restore the same titles a second time, possibly after they had been set anew.
    TentativeTitles(const TentativeTitles&) = delete;
    TentativeTitles& operator=(const TentativeTitles&) = delete;

private:
    ShakuiSnapshot m_snapshot;
};

// Highest tentative title first.
void SortByTentativeRank(CPersonList& persons)
{
    // RankKey reads the real title, so the tentative ones must be in place during the sort; they
    // are gone again when the function returns. Only the order of the list given is changed.
    TentativeTitles tried(persons);
    persons.SortByKey(RankKey, 0);
}

// One class of the promotion: its titled officers (in the list's order)
// and its titles (in index order), without the officers that already hold
// the best titles of the class.
struct PromotionClass {
    std::vector<CPersonData*> officers;
    std::vector<CShakuiData*> titles;
};

// Both lists must come in best first, because the loop at the end compares only their heads.
PromotionClass SplitPromotionClass(const CGameDataList& titled, const CGameDataList& sortedTitles, bool upperClass)
{
    PromotionClass c;
    ForEachPerson(titled, [&](CPersonData* p) {
        const CShakuiData* t = TitleRecord(COrderShakuiDlg::GetTentativeIndex(p));
        if (t && IsUpperClass(t) == upperClass)
            c.officers.push_back(p);
    });
    for (CShakuiData* t : TitlesOf(sortedTitles))
        if (IsUpperClass(t) == upperClass)
            c.titles.push_back(t);
    // Strips the leading run of officers who already hold the best titles. With holders of 0, 1
    // and 4 and titles 0 to 5, the holders of 0 and 1 go together with their titles, leaving the
    // holder of 4 facing titles 2 to 5. Titles still held further down stay in the list.
    while (!c.officers.empty() && !c.titles.empty()
        && COrderShakuiDlg::GetTentativeIndex(c.officers.front()) == c.titles.front()->GetIndex()) {
        c.officers.erase(c.officers.begin());
        c.titles.erase(c.titles.begin());
    }
    return c;
}

// Whether the class can promote: it has officers, fewer than titles, and a
// title better than the officer it pairs with.
bool ClassCanPromote(const PromotionClass& c)
{
    if (c.officers.empty() || c.officers.size() >= c.titles.size())
        return false;
    // Officer and title are paired by position, and a lower index is the better title. Holders of
    // 4 and 5 facing titles 2, 3, 4 and 5 succeed at the first pair, as 2 is below 4.
    for (size_t i = 0; i < c.officers.size(); ++i)
        if (c.titles[i]->GetIndex() < COrderShakuiDlg::GetTentativeIndex(c.officers[i]))
            return true;
    return false;
}

} // namespace

// --- the table --------------------------------------------------------------------------------

CShakuiTable::CShakuiTable() = default;

void CShakuiTable::Draw(int x, int y, const RECT& clip)
{
    // The base table is drawn first so that the marks lie on top of it. They stand 3 pixels right
    // of the name column, and each row's offset is counted from the first row below the header.
    CVornParamTable::Draw(x, y, clip);
    if (IsHidden())
        return;
    const int markX = x + ColumnWidth(0) + 3;
    for (int row = 0; row < kRows; ++row)
        if (m_marks[row] != kNoMark)
            m_markTexts[row].Draw(markX, y + kFirstRowBelowHeader + kRowStep * row, clip);
}

// The marks are kept apart from the cells, so they must be reset as well or those of the previous
// page would stay beside the new names.
void CShakuiTable::ClearCells()
{
    CVornParamTable::ClearCells();
    for (int row = 0; row < kRows; ++row)
        SetRowMark(row, kNoMark);
}

void CShakuiTable::SetRowMark(int row, int mark)
{
    if (row < 0 || row >= kRows)
        return;
    // Any value other than the two known marks is stored as kNoMark, which Draw skips. A row out
    // of range is ignored here and reads as kNoMark in GetRowMark.
    m_marks[row] = mark == kPromotion || mark == kDemotion ? mark : kNoMark;
    m_markTexts[row].SetTextPlain(m_marks[row] == kPromotion ? kPromotionMark
            : m_marks[row] == kDemotion                         ? kDemotionMark
                                                                : "  ",
        kMarkWidth, kRowStep, -1, kMarkFont, kAlignTextLeft);
}

int CShakuiTable::GetRowMark(int row) const
{
    return row >= 0 && row < kRows ? m_marks[row] : kNoMark;
}

// --- the dialog -------------------------------------------------------------------------------

int COrderShakuiDlg::GetTentativeIndex(const CPersonData* person)
{
    const auto mark = static_cast<TypedGameDataId>(person->GetWorkValue());
    if (GetTypedIdKind(mark) != kGameDataShakui)
        return kNoTitle;
    const int index = GetTypedIdIndex(mark);
    return IsNoTitleIndex(index) ? kNoTitle : index;
}

// Never gives an empty word: an index without a valid record becomes the no-title record, which
// marks a dismissal. The constructor therefore writes the 0 of an untitled officer itself.
int COrderShakuiDlg::TitleMark(int index)
{
    const CShakuiData* title = TitleRecord(index);
    return static_cast<int>(IsGameObjectValid(title) ? title->GetTypedId()
                                                     : MakeTypedGameDataId(kGameDataShakui, kNoTitle));
}

COrderShakuiDlg::COrderShakuiDlg(const CPersonList& candidates, const CShakuiList& titles)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
{
    // Two copies are needed because individual appointment reorders m_working, while OnOK walks
    // m_result in the order the candidates came in.
    m_result.CopyFrom(candidates);
    m_titles.CopyFrom(titles);
    m_working.CopyFrom(candidates);
    // Assigned before the loop below writes the mark words, so that it remembers the work values
    // as the dialog found them.
    m_scopedList.Assign(m_working);
    // Untitled officers hold nothing, which tells them from officers whose
    // title an operation takes away (the no-title record).
    ForEachPerson(m_working, [](CPersonData* p) {
        const int present = PresentIndex(p);
        p->SetWorkValue(present == kNoTitle ? 0 : TitleMark(present));
    });
}

COrderShakuiDlg::~COrderShakuiDlg()
{
    CloseBeforeMembersGo();
}

BOOL COrderShakuiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Declared ahead of the switch, so its destructor runs after the command has done its work,
    // whichever case returns.
    PreviewRefresher refresh(this);
    switch (static_cast<int>(LOWORD(wParam))) {
    case kIndividualButton:
        AppointIndividually();
        return TRUE;
    case kVacanciesButton:
        FillVacancies();
        return TRUE;
    case kPromoteButton:
        Promote();
        return TRUE;
    case kDismissButton:
        DismissAll();
        return TRUE;
    case kPreviousPage:
        // The page is not checked here; UpdatePreview brings it back into range.
        --m_page;
        return TRUE;
    case kNextPage:
        ++m_page;
        return TRUE;
    default:
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

void COrderShakuiDlg::AddChange(CPersonData* person)
{
    if (!m_changes.Contains(person))
        m_changes.Add(person);
}

// Sets the real title along with the mark word, so that a list opened next shows the new state. It
// may therefore be called only while a TentativeTitles covers the officer; otherwise the real
// title would stay changed.
void COrderShakuiDlg::Assign(CPersonData* person, int index)
{
    person->SetShakui(IsNoTitleIndex(index) ? kNoTitle : index, true);
    person->SetWorkValue(TitleMark(index));
    AddChange(person);
}

void COrderShakuiDlg::Prune()
{
    for (CGameDataList::Position pos = m_changes.GetHeadPosition(); pos;) {
        // The position is kept because PersonAt moves pos on, and pos must already be past the
        // entry when it is removed.
        const CGameDataList::Position at = pos;
        CPersonData* person = PersonAt(pos);
        if (!person || GetTentativeIndex(person) == PresentIndex(person))
            m_changes.RemoveAt(at);
    }
}

// Builds the change list anew after a command that rewrote many mark words. Prune then drops
// officers whose word was written but whose title comes out the same as the real one, and the
// preview returns to its first page.
void COrderShakuiDlg::CollectChanges()
{
    m_changes.RemoveAll();
    m_scopedList.GetChanged(m_changes);
    Prune();
    m_page = 0;
}

// Freedom is judged by the mark words of the working officers: a title taken away a moment ago is
// free, and one just given is not, whatever the real titles say.
void COrderShakuiDlg::FillFreeTitles(CShakuiList& free) const
{
    free.RemoveAll();
    for (CShakuiData* title : TitlesOf(m_titles)) {
        if (IsNoTitleIndex(title->GetIndex()))
            continue;
        bool held = false;
        ForEachPerson(m_working, [&](CPersonData* p) { held = held || GetTentativeIndex(p) == title->GetIndex(); });
        if (!held)
            free.Add(title);
    }
}

void COrderShakuiDlg::FillTitled(CPersonList& titled) const
{
    titled.RemoveAll();
    ForEachPerson(m_working, [&](CPersonData* p) {
        if (GetTentativeIndex(p) != kNoTitle)
            titled.Add(p);
    });
}

int COrderShakuiDlg::PickOfficer(CPersonList& working, CPersonData*& picked)
{
    picked = nullptr;
    CPersonListDlg list(&working, 1, kListPrompt, 0, &kPersonPagePeerage);
    list.SetDisplayMode(1);
    const int code = list.DoModal();
    // Codes 1 and 2 end the caller's loop, and picked stays null for them; any other code means
    // the player wants an officer's title changed.
    if (code == 1 || code == 2)
        return code;
    CPersonList rows;
    list.GetRows(rows, 4);
    // The rows read back from the list replace the working list, so the next round of the caller's
    // loop opens with them. If mode 1 yields no rows, mode 0 is asked instead, and the first row
    // is the officer picked.
    working.CopyFrom(rows);
    if (list.GetRows(rows, 1) == 0)
        list.GetRows(rows, 0);
    if (!rows.IsEmpty())
        picked = DowncastGameObject<CPersonData>(rows.GetHead());
    return code;
}

bool COrderShakuiDlg::ChooseTitle(CShakuiList& titles, CShakuiData*& title)
{
    return SelectTitle(title, titles, kTitlePrompt);
}

void COrderShakuiDlg::AppointIndividually()
{
    if (m_working.IsEmpty())
        return;
    {
        // Cancelling the list puts back every mark word of before the loop.
        ScopedPersonList undo;
        undo.Assign(m_working);
        // Stays in force for the whole loop, so each reopened list shows what Assign has done so
        // far. The real titles come back when the block ends, on either way out.
        TentativeTitles tried(m_working);
        m_working.SortByKey(AppointmentKey, 0);
        m_titles.SortByKey(IndexKey, 1);
        for (;;) {
            CPersonData* picked = nullptr;
            const int code = PickOfficer(m_working, picked);
            if (code == 1) {
                // Code 1 accepts the round, so the mark words must survive undo; with code 2 its
                // destructor puts the old ones back.
                undo.Forget();
                break;
            }
            if (code == 2)
                break;
            if (!IsGameObjectValid(picked))
                continue;
            CShakuiData* title = nullptr;
            if (!ChooseTitle(m_titles, title))
                continue;
            // A confirmed choice without a valid title takes away the officer's present one.
            if (!IsGameObjectValid(title)) {
                Assign(picked, kNoTitle);
                continue;
            }
            CPersonData* holder = nullptr;
            ForEachPerson(m_working, [&](CPersonData* p) {
                if (!holder && GetTentativeIndex(p) == title->GetIndex())
                    holder = p;
            });
            if (holder == picked)
                continue;
            // A title has one holder at most, so the former holder loses it before the picked
            // officer gets it. If he already holds it himself, nothing is written.
            if (holder)
                Assign(holder, kNoTitle);
            Assign(picked, title->GetIndex());
        }
    }
    // Must stand after the block. Inside it Assign has made the real title equal to the tentative
    // one, and Prune would drop every change; only with the real titles restored does the
    // comparison tell them apart. After a cancel it also removes officers added in vain.
    Prune();
    m_page = 0;
}

void COrderShakuiDlg::FillVacancies()
{
    if (m_working.IsEmpty())
        return;
    CPersonList untitled;
    ForEachPerson(m_working, [&](CPersonData* p) {
        if (GetTentativeIndex(p) == kNoTitle)
            untitled.Add(p);
    });
    CShakuiList free;
    FillFreeTitles(free);
    if (untitled.IsEmpty() || free.IsEmpty())
        return;
    // Officers go best first and titles lowest index first, so that handing them out by position
    // gives the best title to the best officer.
    untitled.SortByKey(VacancyKey, 0);
    free.SortByKey(IndexKey, 1);
    ScopedPersonList remembered;
    remembered.Assign(untitled);
    m_changes.RemoveAll();
    std::vector<CPersonData*> officers;
    ForEachPerson(untitled, [&](CPersonData* p) { officers.push_back(p); });
    std::vector<CShakuiData*> titles = TitlesOf(free);
    auto give = [](CPersonData* p, const CShakuiData* t) { p->SetWorkValue(static_cast<int>(t->GetTypedId())); };

    CPersonData* first = DowncastGameObject<CPersonData>(m_working.GetHead());
    CForceData* force = first ? first->GetForce() : nullptr;
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CForceData* rulerForce = IsGameObjectValid(ruler) ? ruler->GetForce() : nullptr;
    // Where the ruler's force has rank index 0, the ruler himself is left out and the titles with
    // index 0 to 3 are dealt first. Of these only the free ones count: if 0 and 2 are free, the
    // best officer gets 0 and the second gets 2.
    if (IsGameObjectValid(ruler) && IsGameObjectValid(rulerForce) && rulerForce->GetKanshakuIndex() == 0) {
        std::erase(officers, ruler);
        // The four highest titles go first, in their order, to the best.
        size_t at = 0;
        for (int top = 0; top < 4 && at < officers.size() && !titles.empty(); ++top) {
            auto found = std::find_if(titles.begin(), titles.end(), [&](CShakuiData* t) { return t->GetIndex() == top; });
            if (found == titles.end())
                continue;
            give(officers[at], *found);
            // Erasing the officer moves the next best into the same place, so at stays 0; the
            // title goes too, so the class split below cannot give it again.
            officers.erase(officers.begin() + static_cast<std::ptrdiff_t>(at));
            titles.erase(found);
        }
    }
    if (!officers.empty() && !titles.empty()) {
        std::vector<CShakuiData*> upper, lower;
        for (CShakuiData* t : titles)
            (IsUpperClass(t) ? upper : lower).push_back(t);
        // Upper-class titles go out in the order of VacancyKey. The officers left over are ranked
        // afresh by intelligence plus politics for the lower class. With five officers, two upper
        // and two lower titles, the first two take the upper ones, the best two of the remaining
        // three the lower ones, and one stays untitled.
        size_t i = 0;
        for (; i < officers.size() && i < upper.size(); ++i)
            if (!IsNoTitleIndex(upper[i]->GetIndex()))
                give(officers[i], upper[i]);
        CPersonList rest;
        for (; i < officers.size(); ++i)
            rest.Add(officers[i]);
        rest.SortByKey(LowerClassKey, 0);
        size_t j = 0;
        for (CGameDataList::Position pos = rest.GetHeadPosition(); pos && j < lower.size(); ++j)
            if (CPersonData* p = PersonAt(pos); p && !IsNoTitleIndex(lower[j]->GetIndex()))
                give(p, lower[j]);
    }
    // Has to follow the last mark word written, since the change list is rebuilt from those words.
    CollectChanges();
    if (!m_changes.IsEmpty())
        remembered.Forget();
}

void COrderShakuiDlg::Promote()
{
    if (m_working.IsEmpty())
        return;
    CPersonList titled;
    // Promotion moves only officers who hold a title tentatively, and needs more titles than such
    // officers, or there would be no spare one to move up into.
    FillTitled(titled);
    if (titled.IsEmpty() || m_titles.IsEmpty() || titled.GetCount() >= m_titles.GetCount())
        return;
    CShakuiList sortedTitles;
    sortedTitles.CopyFrom(m_titles);
    sortedTitles.SortByKey(IndexKey, 1);
    ScopedPersonList remembered;
    remembered.Assign(titled);
    m_changes.RemoveAll();
    SortByTentativeRank(titled);
    // The classes are handled apart, so a promotion never carries an officer from the lower class
    // into the upper. A class without officers to move or without a spare title is skipped, and
    // the other still gets its turn.
    for (bool upperClass : {true, false}) {
        auto [officers, titles] = SplitPromotionClass(titled, sortedTitles, upperClass);
        if (officers.empty() || officers.size() >= titles.size())
            continue;
        auto byIndex = [](CShakuiData* a, CShakuiData* b) { return a->GetIndex() < b->GetIndex(); };
        size_t t = 0;
        // With titles 0 to 3 and holders of 1 and 3, the first takes 0, which leaves 1, 2 and 3;
        // the second then finds 1 better than his 3 and takes it. The first officer's old title
        // thus passes straight to the second.
        for (CPersonData* officer : officers) {
            if (t >= titles.size())
                break;
            const int own = GetTentativeIndex(officer);
            if (titles[t]->GetIndex() >= own) {
                ++t;
                continue;
            }
            CShakuiData* former = TitleRecord(own);
            officer->SetWorkValue(static_cast<int>(titles[t]->GetTypedId()));
            titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(t));
            // The split keeps titles that officers still hold, so the former title may be in the
            // list already; adding it again would offer it twice.
            if (former && std::find(titles.begin(), titles.end(), former) == titles.end()) {
                // His former title is free again: the walk starts over from the best.
                titles.push_back(former);
                std::stable_sort(titles.begin(), titles.end(), byIndex);
                t = 0;
            }
        }
    }
    CollectChanges();
    if (!m_changes.IsEmpty())
        remembered.Forget();
}

void COrderShakuiDlg::DismissAll()
{
    if (m_working.IsEmpty())
        return;
    ScopedPersonList remembered;
    remembered.Assign(m_working);
    ForEachPerson(m_working, [](CPersonData* p) {
        // Untitled officers are passed over so that their mark word stays empty and does not turn
        // into a dismissal.
        if (GetTentativeIndex(p) != kNoTitle)
            p->SetWorkValue(TitleMark(kNoTitle));
    });
    CollectChanges();
    if (!m_changes.IsEmpty())
        remembered.Forget();
}

// Gives 0 when vacancies can be filled, 1 when no title is free and 2 when there is no untitled
// officer. UpdatePreview enables the button on 0 alone, and OnTick picks the explanation by the
// other two.
int COrderShakuiDlg::TestVacancies() const
{
    if (m_working.IsEmpty())
        return 2;
    CShakuiList free;
    FillFreeTitles(free);
    if (free.IsEmpty())
        return 1;
    bool untitled = false;
    ForEachPerson(m_working, [&](CPersonData* p) { untitled = untitled || GetTentativeIndex(p) == kNoTitle; });
    return untitled ? 0 : 2;
}

// Asks the same questions as Promote but writes no mark word; only local lists are sorted. The
// count is compared before the test for empty lists, so no titled officers and no titles at all
// give 1, not 2.
int COrderShakuiDlg::TestPromote() const
{
    if (m_working.IsEmpty())
        return 2;
    CPersonList titled;
    FillTitled(titled);
    if (titled.GetCount() >= m_titles.GetCount())
        return 1;
    if (titled.IsEmpty() || m_titles.IsEmpty())
        return 2;
    SortByTentativeRank(titled);
    CShakuiList sorted;
    sorted.CopyFrom(m_titles);
    sorted.SortByKey(IndexKey, 1);
    for (bool upperClass : {true, false})
        if (ClassCanPromote(SplitPromotionClass(titled, sorted, upperClass)))
            return 0;
    return 1;
}

int COrderShakuiDlg::TestDismiss() const
{
    CPersonList titled;
    FillTitled(titled);
    return titled.IsEmpty() ? 1 : 0;
}

void COrderShakuiDlg::OnOK()
{
    // Without this the mark words, which carry the chosen titles out of the dialog, would be put
    // back to their former values.
    m_scopedList.Forget();
    CPersonList changed;
    ForEachPerson(m_result, [&](CPersonData* p) {
        const int index = GetTentativeIndex(p);
        if (index == PresentIndex(p))
            return;
        // A dismissal hands on the no-title record, which the executor
        // applies; only an officer holding nothing gets the empty word.
        if (!HoldsTitleRecord(p))
            p->SetWorkValue(static_cast<int>(MakeTypedGameDataId(kGameDataShakui, 0xFFFF)));
        changed.Add(p);
    });
    // The result is narrowed before the base class ends the dialog, so it then holds only officers
    // whose title changes.
    m_result.CopyFrom(changed);
    COrderDlg::OnOK();
}

CDIB* COrderShakuiDlg::GetControlPicture(int id)
{
    if (id >= kIndividualButton && id <= kDismissButton)
        return &m_buttons[id - kIndividualButton];
    if (id == kPreviousPage || id == kNextPage)
        return &m_pageButtons[id - kPreviousPage];
    if (id == 1100 || id == 1101)
        return &m_captions[id - 1100];
    if (id >= kPageText && id <= kDemotionsText)
        return &m_plates[id - kPageText];
    if (id == 1105)
        return &m_officersLabel;
    // The id 1105 of the label breaks the run of plate ids, so the count plate is given the fourth
    // slot by hand.
    if (id == kCountText)
        return &m_plates[3];
    if (id == kTableId)
        return &m_table;
    return COrderDlg::GetControlPicture(id);
}

void COrderShakuiDlg::SetupChoices()
{
    m_table.SetLayout(kRowsPerPage, 7);
    // Six boundaries part seven columns, the last one running to the table's edge. They are
    // positions, not widths: the title column lies between 80 and 184.
    const int ends[] = {kNameColumnEnd, 184, 248, 312, 376, 440};
    for (int i = 0; i < 6; ++i)
        m_table.SetColumnBoundary(i, ends[i]);
    const char* headings[] = {"武將", "爵位", "指揮", "統率", "武力", "智力", "政治"};
    for (int i = 0; i < 7; ++i)
        m_table.SetHeader(i, headings[i]);
    m_table.ClearCells();
}

void COrderShakuiDlg::UpdatePreview(bool)
{
    m_table.ClearCells();
    const int count = m_changes.GetCount();
    if (count > 0) {
        SortByTentativeRank(m_changes);
        // Rounds up, so one change more than a page holds makes two pages. The clamp below needs
        // at least one page, which the test for count ensures; it also catches a page left too
        // high after the list has shrunk.
        const int pages = (count + kRowsPerPage - 1) / kRowsPerPage;
        m_page = std::min(std::max(m_page, 0), pages - 1);
        CString text;
        text.Format("%d/%d", m_page + 1, pages);
        SetValueText(kPageText, text);
        EnableControl(kPreviousPage, m_page > 0);
        EnableControl(kNextPage, count > kRowsPerPage * (m_page + 1));
        int promotions = 0, demotions = 0;
        auto markOf = [](const CPersonData* p) {
            const int b = GetTentativeIndex(p), c = PresentIndex(p);
            if (b == c)
                return CShakuiTable::kNoMark;
            if (c == kNoTitle)
                return CShakuiTable::kPromotion;
            if (b == kNoTitle)
                return CShakuiTable::kDemotion;
            // Grades are compared, not indices, so a move between two titles of equal grade gets
            // no mark. Such an officer still has his row and counts in the total, but in neither
            // the promotions nor the demotions.
            const int nb = TitleRecord(b)->GetGradeValue(), nc = TitleRecord(c)->GetGradeValue();
            return nb > nc ? CShakuiTable::kPromotion : nb < nc ? CShakuiTable::kDemotion : CShakuiTable::kNoMark;
        };
        // Counts over all working officers, not just the rows shown, so the figures cover every
        // page; unchanged officers add nothing.
        ForEachPerson(m_working, [&](CPersonData* p) {
            const int mark = markOf(p);
            promotions += mark == CShakuiTable::kPromotion;
            demotions += mark == CShakuiTable::kDemotion;
        });
        text.Format("%d", promotions);
        SetValueText(kPromotionsText, text);
        text.Format("%d", demotions);
        SetValueText(kDemotionsText, text);
        CGameDataList::Position pos = m_changes.FindIndex(m_page * kRowsPerPage);
        for (int row = 0; pos && row < kRowsPerPage; ++row) {
            CPersonData* p = PersonAt(pos);
            if (!p)
                continue;
            m_table.SetCell(0, row, p->GetFullName());
            m_table.SetRowMark(row, markOf(p));
            const CShakuiData* now = TitleRecord(GetTentativeIndex(p));
            const CShakuiData* present = TitleRecord(PresentIndex(p));
            m_table.SetCell(1, row, now ? static_cast<LPCSTR>(now->GetName()) : "無");
            // Emptied first so that the troops cell stays blank for an officer left without a
            // title, instead of showing the text formatted before.
            text.Empty();
            if (now)
                text.Format("%5d", static_cast<int>(now->GetMaxTroops()));
            m_table.SetCell(2, row, text);
            const int abilities[] = {kAbilityLeadership, kAbilityWar, kAbilityIntelligence, kAbilityPolitics};
            for (int a = 0; a < 4; ++a) {
                const int bit = 1 << abilities[a];
                if (now && (now->GetBonusAbilities() & bit)) {
                    // The ability read here contains the bonus of the present title, which is
                    // taken off before the new one is shown beside it. An ability of 85 with a
                    // present bonus of 5 and a new one of 8 appears as 80+8.
                    int own = p->GetAbility(abilities[a]);
                    if (present && (present->GetBonusAbilities() & bit))
                        own = std::max(0, own - present->GetBonusAmount());
                    text.Format("%3d+%d", own, now->GetBonusAmount());
                } else {
                    text.Format("%3d", p->GetAbility(abilities[a]));
                }
                m_table.SetCell(3 + a, row, text);
            }
        }
        text.Format("%d名", count);
        SetValueText(kCountText, text);
    } else {
        EnableControl(kPreviousPage, FALSE);
        EnableControl(kNextPage, FALSE);
        SetValueText(kPageText, "");
        SetValueText(kCountText, "");
        SetValueText(kPromotionsText, "0");
        SetValueText(kDemotionsText, "0");
    }
    // The tests read the mark words as the last command left them, so each button follows the
    // tentative state. Executing needs at least one change.
    EnableControl(kVacanciesButton, TestVacancies() == 0);
    EnableControl(kPromoteButton, TestPromote() == 0);
    EnableControl(kDismissButton, TestDismiss() == 0);
    EnableControl(kOrderExecuteId, count > 0);
}

void COrderShakuiDlg::OnTick()
{
    // Result 1 has its own explanation, while 2 shares the general one. The tests run anew on
    // every tick, so the text follows the mark words.
    auto disabledFor = [](int test) { return test == 1 ? 8406 : 8375; };
    SetButtonExplanations(kIndividualButton, 8175, kExplanation);
    SetButtonExplanations(kVacanciesButton, 8407, disabledFor(TestVacancies()));
    SetButtonExplanations(kPromoteButton, 8408, disabledFor(TestPromote()));
    SetButtonExplanations(kDismissButton, 8409, 8375);
    SetButtonExplanations(kOrderExecuteId, 8205, 8052);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
