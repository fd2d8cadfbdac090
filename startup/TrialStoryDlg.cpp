/*
 * Runs the two modal screens by which a trial story is picked: first a chapter, then a story
 * within it. Both read the kChapters table, which gives each chapter its story range, its opening
 * rules and the progress bits its chart draws. Each screen lays out its full set of buttons in the
 * constructor; CreateControls then hides those without a chapter or an open story and fills in the
 * rest. Hovering over an enabled button changes the preview, and clicking it ends the screen with
 * a chapter or story number, which the Run functions return after DoModal.
 */
#include "startup/TrialStoryDlg.h"

#include <vector>

#include "startup/StartupView.h"
#include "ui/message/MessageText.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldIo.h"

IMPLEMENT_DYNAMIC(CSelectTrialStoryDlg, CStartupDlg)
IMPLEMENT_DYNAMIC(CSelectTrialStoryStageDlg, CStartupDlg)

namespace {

constexpr int A = TrialChapter::kAlwaysOpen;
// The chapters take consecutive stories (0..7, 8..15, 16..23, 24..27, 28..31) and consecutive
// progress bits (0..9, 10..19, 20..27, 28..30, 31..33). Entries left out of the shorter chapters
// are zero, which is also a valid bit and mark type, so lookups must be bounded by lastStory and
// progressBitCount.
const TrialChapter kChapters[kTrialChapterCount] = {
    {0, 7, 3663, 12923, "霸之章", "雲氏", {{A, -1}, {0, -1}, {1, -1}, {2, 4}, {3, 5}, {6, -1}, {7, 8}, {9, -1}}, 0, 10,
        {7, 8, 1, 11, 12, 3, 4, 9, 10, 6}},
    {8, 15, 3664, 13263, "情之章", "江氏",
        {{A, -1}, {10, -1}, {11, -1}, {12, 14}, {13, 15}, {16, -1}, {17, 18}, {19, -1}}, 10, 10,
        {7, 8, 1, 11, 12, 3, 4, 9, 10, 6}},
    {16, 23, 3665, 13582, "忠之章", "原氏",
        {{A, -1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, -1}, {25, 26}, {27, -1}}, 20, 8,
        {7, 8, 1, 3, 4, 9, 10, 6}},
    {24, 27, 3666, 13907, "武之章", "飛虎", {{A, -1}, {28, -1}, {29, -1}, {30, -1}}, 28, 3, {0, 2, 5}},
    {28, 31, 3667, 13996, "孝之章", "孟青", {{A, -1}, {31, -1}, {32, -1}, {33, -1}}, 31, 3, {0, 2, 5}},
};

// The chart's marks by type: picture and place.
struct ChartMark {
    PictureId picture;
    POINT at;
};
// The position in this table is the type number used in TrialChapter::markTypes, so inserting an
// entry would shift the marks of every chapter that uses a later type.
constexpr ChartMark kMarkTypes[] = {{3660, {292, 190}}, {3660, {116, 320}}, {3660, {292, 320}}, {3660, {468, 320}},
    {3660, {116, 450}}, {3660, {292, 450}}, {3660, {468, 450}}, {3658, {134, 194}}, {3659, {314, 194}},
    {3659, {134, 454}}, {3658, {314, 454}}, {3657, {144, 324}}, {3656, {144, 324}}};

constexpr BlendMode kTranslucent = 64;
constexpr PictureId kPlatePicture = 3639;
constexpr POINT kPlateAt {448, 48};
constexpr PictureId kDescriptionPlate = 3741;
constexpr POINT kDescriptionPlateAt {552, 432};
constexpr POINT kDescriptionAt {602, 478};
constexpr POINT kChapterPictureAt {582, 96};
constexpr PictureId kBackPicture = 3626;
constexpr LONG kButtonHeight = 36;

// The start-up view behind a screen shows its menu plate.
void ShowMenuPlate(CVornView* view)
{
    // The cast limits this to CStartupView; a screen opened over another kind of view leaves that
    // view unchanged.
    if (auto* startup = DynamicDowncast<CStartupView>(view))
        startup->ShowMenuPlate(TRUE);
}

// Both screens put the back button in the same place; only the id differs, 1005 on the chapter
// screen and 1008 on the stage screen.
DialogControl BackControl(DWORD id)
{
    return MakeGameControl(kKindTextButton + 1, kCtlPushButton, id, 856, 672, 104, 56, "返回");
}

// --- the chapter screen -----------------------------------------------------------------

constexpr int kRowWidths[CSelectTrialStoryDlg::kRowCount] = {488, 472, 472, 496, 544};
constexpr PictureId kFirstRowPicture = 3627;
constexpr int kChapterExplanation = 8553;
DialogTemplate g_chapterTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

// --- the stage screens ---------------------------------------------------------------------

constexpr POINT kEightStoryButtons[TrialChapter::kMaxStories] = {
    {224, 144}, {48, 274}, {400, 274}, {48, 404}, {400, 404}, {48, 534}, {224, 534}, {400, 534}};
constexpr POINT kFourStoryButtons[4] = {{224, 144}, {224, 274}, {224, 404}, {224, 534}};
constexpr SIZE kStoryButtonSize {164, 52};
constexpr PictureId kStoryButtonPicture = 3662;
constexpr PictureId kChartPicture = 3661;
constexpr POINT kChartAt {0, 88};
constexpr POINT kTitleAt {32, 96};
constexpr SIZE kTitleSize {288, 24};
constexpr int kTitleColour = 18;
constexpr int kTitleOutline = 23;
constexpr int kStageExplanation = 8554;
DialogTemplate g_stageTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

const TrialChapter& GetTrialChapter(int chapter)
{
    return kChapters[chapter >= 0 && chapter < kTrialChapterCount ? chapter : 0];
}

CString GetTrialChapterLabel(int chapter)
{
    const TrialChapter& c = GetTrialChapter(chapter);
    // The first operand is made a CString so that + joins text; two plain LPCSTR values cannot be
    // added. Chapter 0 gives 霸之章（雲氏篇）.
    return CString(c.virtue) + "（" + c.name + "篇）";
}

bool IsTrialStoryOpen(int chapter, int index)
{
    const TrialChapter& c = GetTrialChapter(chapter);
    // The last valid index is lastStory - firstStory, so chapter 3 (24..27) accepts 0..3 and never
    // reaches its zero-filled rows.
    if (index < 0 || index > c.lastStory - c.firstStory)
        return false;
    const int* bits = c.open[index];
    if (bits[0] == TrialChapter::kAlwaysOpen)
        return true;
    const CGameConfig& config = GetGameConfig();
    // One cleared bit of the pair is enough, which lets two branches of the chart lead to the same
    // story. In chapter 0, index 3 has {2, 4} and opens with bit 2 or bit 4; a -1 is skipped and
    // never passed to the settings.
    return (bits[0] >= 0 && config.IsStoryCleared(bits[0])) || (bits[1] >= 0 && config.IsStoryCleared(bits[1]));
}

// --- CSelectTrialStoryDlg ---------------------------------------------------------------

CSelectTrialStoryDlg::CSelectTrialStoryDlg()
    : CStartupDlg(&g_chapterTemplate, TRUE)
{
    // All five rows are laid out, at y 180, 264, 348, 432 and 516, because which of them hold a
    // chapter is known only when CreateControls runs.
    for (int k = 0; k < kRowCount; ++k)
        m_controls[k] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstRowButton + k), 0,
            180 + 84 * k, kRowWidths[k], kButtonHeight);
    m_controls[kRowCount] = BackControl(kBackButton);
    m_head.controls = m_controls;
    m_head.controlCount = kRowCount + 1;
}

CSelectTrialStoryDlg::~CSelectTrialStoryDlg()
{
    // The window is destroyed while the members its controls draw from still exist. The list is
    // then emptied before the member sprites and texts its objects show are destroyed.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSelectTrialStoryDlg::GetControlPicture(int id)
{
    if (id >= kFirstRowButton && id < kFirstRowButton + kRowCount)
        return &m_rows[id - kFirstRowButton];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

bool CSelectTrialStoryDlg::CanReadStoryHead(int n)
{
    // The buffer has room for the head and its reserve. Its contents are dropped, since only the
    // success of the read counts.
    std::vector<BYTE> head(kScenarioHeadSize + kScenarioHeadReserveSize);
    return ReadStoryHeadChunk(head.data(), head.size(), n);
}

void CSelectTrialStoryDlg::FillRows()
{
    // Chapters are packed into the rows without gaps, so a row number is not a chapter number. If
    // chapter 3 is locked but chapter 4's files can be read, row 3 holds chapter 4 and row 4 stays
    // empty.
    std::vector<int> chapters {0, 1, 2};
    const CGameConfig& config = GetGameConfig();
    const bool firstThreeCleared = config.TestStoryClear(0) && config.TestStoryClear(1) && config.TestStoryClear(2);
    bool lastFilesThere = true;
    // Files 28..31 are chapter 4's stories; one unreadable head ends the loop and keeps the whole
    // chapter off the list.
    for (int n = 28; n <= 31 && lastFilesThere; ++n)
        lastFilesThere = CanReadStoryHead(n);
    if (firstThreeCleared)
        chapters.push_back(3);
    if (lastFilesThere)
        chapters.push_back(4);
    for (int row = 0; row < kRowCount; ++row)
        m_rowChapters[row] = row < static_cast<int>(chapters.size()) ? chapters[static_cast<size_t>(row)] : kNoChapter;
}

int CSelectTrialStoryDlg::CreateControls()
{
    m_caption = "選擇故事";
    m_explanationId = kChapterExplanation;
    CStartupDlg::CreateControls();
    FillRows();
    for (int row = 0; row < kRowCount; ++row) {
        const int id = kFirstRowButton + row;
        const int chapter = m_rowChapters[row];
        if (chapter == kNoChapter) {
            // Disabling matters as well as hiding: OnHover and OnCommand decide by
            // IsControlEnabled whether a row may react.
            EnableControl(id, FALSE);
            HideControl(id);
            continue;
        }
        const TrialChapter& c = GetTrialChapter(chapter);
        // Pictures, descriptions and labels are stored by row, not by chapter, so ShowRow can use
        // the row directly.
        m_pictures[row].SetPicture(c.picture);
        SetStartupDescription(m_descriptions[row], GetMessageText(c.description));
        m_labels[row] = GetTrialChapterLabel(chapter);
        m_rows[row].SetTextSized(m_labels[row], kRowWidths[row], kButtonHeight, -1, 1, 0);
        // The button pictures are two numbers apart and follow the row: 3627, 3629, 3631, 3633,
        // 3635. A chapter that moves up a row takes that row's picture.
        SetStartupButtonLook(m_rows[row], kFirstRowPicture + static_cast<PictureId>(2 * row), StartupButtonLook::kMenu);
    }
    AddStill(m_plate, kPlatePicture, kPlateAt.x, kPlateAt.y, 0);
    AddStill(m_descriptionPlate, kDescriptionPlate, kDescriptionPlateAt.x, kDescriptionPlateAt.y, 10);
    // One object each serves all rows for the description and the picture. They start on row 0,
    // matching m_current below, and ShowRow later swaps what they show.
    m_descriptionObject = AddVisualObject(&m_descriptions[0], kDescriptionAt.x, kDescriptionAt.y, 11, 0);
    m_pictureObject = AddVisualObject(&m_pictures[0], kChapterPictureAt.x, kChapterPictureAt.y, 4, 0);
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    ShowMenuPlate(m_backgroundView);
    m_current = 0; // rows 0..2 always hold chapters 0..2
    return 1;
}

void CSelectTrialStoryDlg::ShowRow(int row)
{
    // Hovering again over the current row changes nothing, and an empty row is refused because its
    // picture and description were never set.
    if (row == m_current || m_rowChapters[row] == kNoChapter)
        return;
    m_current = row;
    ShowInObject(m_descriptionObject, &m_descriptions[row]);
    ShowInObject(m_pictureObject, &m_pictures[row]);
}

void CSelectTrialStoryDlg::OnHover(int id)
{
    SetExplanation(kChapterExplanation, TRUE);
    if (id >= kFirstRowButton && id < kFirstRowButton + kRowCount && IsControlEnabled(id))
        ShowRow(id - kFirstRowButton);
}

BOOL CSelectTrialStoryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstRowButton && id < kFirstRowButton + kRowCount) {
        // The answer is the row's chapter, not the row. Chapters are 0..4, so they cannot be
        // confused with the back result 5. A click on a disabled row is consumed without closing
        // the screen.
        if (IsControlEnabled(id))
            Finish(m_rowChapters[id - kFirstRowButton]);
        return TRUE;
    }
    if (id == kBackButton) {
        Finish(kBackResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

int RunSelectTrialStoryDlg()
{
    CSelectTrialStoryDlg screen;
    screen.DoModal();
    return screen.GetResult();
}

// --- CSelectTrialStoryStageDlg ---------------------------------------------------------------

CSelectTrialStoryStageDlg::CSelectTrialStoryStageDlg(int chapter)
    : CStartupDlg(&g_stageTemplate, TRUE)
    , m_chapter(chapter >= 0 && chapter < kTrialChapterCount ? chapter : 0)
{
    // StoryCount calls virtual methods, which during this constructor resolve to this class's own
    // versions. They read m_chapter, so it has to be set in the initialiser list.
    const bool four = StoryCount() <= 4;
    for (int i = 0; i < kStoryButtons; ++i) {
        // In a four-story chapter, buttons 4..7 land on the places of 0..3. They do not get in the
        // way because CreateControls disables and hides every index beyond the chapter.
        const POINT at = four ? kFourStoryButtons[i % 4] : kEightStoryButtons[i];
        m_controls[i] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstStoryButton + i),
            at.x, at.y, kStoryButtonSize.cx, kStoryButtonSize.cy);
    }
    m_controls[kStoryButtons] = BackControl(kBackButton);
    m_head.controls = m_controls;
    m_head.controlCount = kStoryButtons + 1;
}

CSelectTrialStoryStageDlg::~CSelectTrialStoryStageDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CSelectTrialStoryStageDlg::FirstStory() const
{
    return GetTrialChapter(m_chapter).firstStory;
}

int CSelectTrialStoryStageDlg::LastStory() const
{
    return GetTrialChapter(m_chapter).lastStory;
}

PictureId CSelectTrialStoryStageDlg::ChapterPicture() const
{
    return GetTrialChapter(m_chapter).picture;
}

bool CSelectTrialStoryStageDlg::IsStoryOpen(int index) const
{
    return IsTrialStoryOpen(m_chapter, index);
}

int CSelectTrialStoryStageDlg::StoryOf(int index) const
{
    // An index outside the chapter gives 32, one past the last story number 31, so the result
    // cannot be mistaken for a story.
    return index >= 0 && index < StoryCount() ? FirstStory() + index : kNoStory;
}

CDIB* CSelectTrialStoryStageDlg::GetControlPicture(int id)
{
    if (id >= kFirstStoryButton && id < kFirstStoryButton + kStoryButtons)
        return &m_stories[id - kFirstStoryButton];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

int CSelectTrialStoryStageDlg::CreateControls()
{
    m_caption = "選擇舞台";
    m_explanationId = kStageExplanation;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kStoryButtons; ++i) {
        const int id = kFirstStoryButton + i;
        const int story = StoryOf(i);
        if (story == kNoStory || !IsStoryOpen(i)) {
            EnableControl(id, FALSE);
            HideControl(id);
            // A locked story still gets its texts and look below, although its button is hidden.
            // Only an index without a story is skipped, as it has no message numbers.
            if (story == kNoStory)
                continue;
        }
        // Each story has two consecutive messages, title then description, starting at 72. Story 8
        // uses 88 for its title and 89 for its description.
        SetStartupDescription(m_descriptions[i], GetMessageText(static_cast<DWORD>(2 * story + 73)));
        m_titles[i] = GetMessageText(static_cast<DWORD>(2 * story + 72));
        m_stories[i].SetTextSized(m_titles[i], kStoryButtonSize.cx, kStoryButtonSize.cy, -1, 1, 0);
        SetStartupButtonLook(m_stories[i], kStoryButtonPicture, StartupButtonLook::kStoryStage);
    }
    AddStill(m_plate, kPlatePicture, kPlateAt.x, kPlateAt.y, 0);
    AddStill(m_descriptionPlate, kDescriptionPlate, kDescriptionPlateAt.x, kDescriptionPlateAt.y, 10);
    m_descriptionObject = AddVisualObject(&m_descriptions[0], kDescriptionAt.x, kDescriptionAt.y, 11, 0);
    AddStill(m_chart, kChartPicture, kChartAt.x, kChartAt.y, 0);
    m_title.SetTextPlain(m_titles[0], kTitleSize.cx, kTitleSize.cy, kTitleColour, 1, kAlignTextLeft);
    m_title.SetOutlineColor(kTitleOutline);
    m_titleObject = AddVisualObject(&m_title, kTitleAt.x, kTitleAt.y, 1, 0);
    AddStill(m_chapterPicture, ChapterPicture(), kChapterPictureAt.x, kChapterPictureAt.y, 0);
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    ShowMenuPlate(m_backgroundView);
    m_current = 0; // the first story is always open
    // This runs after construction, so a chapter class that overrides the virtual method would
    // have its own version called.
    AddFlowChartMarks();
    return 1;
}

void CSelectTrialStoryStageDlg::AddFlowChartMarks()
{
    const TrialChapter& c = GetTrialChapter(m_chapter);
    m_markCount = 0;
    // b counts within the chapter, while the settings number the bits across all chapters. In
    // chapter 1, b = 2 tests bit 12; its mark type is 1, which draws picture 3660 at 116, 320.
    for (int b = 0; b < c.progressBitCount; ++b) {
        const int type = c.markTypes[b];
        if (!GetGameConfig().IsStoryCleared(c.firstProgressBit + b) || type < 0
            || type >= static_cast<int>(sizeof(kMarkTypes) / sizeof(kMarkTypes[0])))
            continue;
        const ChartMark& mark = kMarkTypes[type];
        // The count moves on only when the still was added, so the sprites in use stay packed at
        // the front and a failed one is reused for the next mark.
        if (AddStill(m_marks[m_markCount], mark.picture, mark.at.x, mark.at.y, 0, kTranslucent))
            ++m_markCount;
    }
}

void CSelectTrialStoryStageDlg::ShowStory(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    ShowInObject(m_descriptionObject, &m_descriptions[index]);
    LockUpdate();
    // Unlike the description, which is swapped for another member, the title is a single text
    // rewritten in place, so its object has to be invalidated to be drawn again.
    m_title.ChangeTextPlain(m_titles[index], kAlignTextLeft);
    if (m_titleObject)
        m_titleObject->Invalidate();
    UnlockUpdate();
}

void CSelectTrialStoryStageDlg::OnHover(int id)
{
    SetExplanation(kStageExplanation, TRUE);
    if (id >= kFirstStoryButton && id < kFirstStoryButton + kStoryButtons && IsControlEnabled(id))
        ShowStory(id - kFirstStoryButton);
}

BOOL CSelectTrialStoryStageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstStoryButton && id < kFirstStoryButton + kStoryButtons) {
        // The answer is the story's number across all chapters: index 2 of chapter 1 gives 10. A
        // click on a disabled button is consumed and the screen stays open.
        if (IsControlEnabled(id))
            Finish(StoryOf(id - kFirstStoryButton));
        return TRUE;
    }
    if (id == kBackButton) {
        Finish(kBackResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

template <class Screen> int RunStage()
{
    Screen screen;
    screen.DoModal();
    return screen.GetResult();
}

int RunTrialStoryStageDlg(int chapter)
{
    // The screen class must be known at compile time, so the chapter number is mapped to it here.
    // Any other number opens no screen and answers -1, whereas GetTrialChapter falls back to
    // chapter 0.
    switch (chapter) {
    case 0:
        return RunStage<CSelectTrialStoryStage00Dlg>();
    case 1:
        return RunStage<CSelectTrialStoryStage01Dlg>();
    case 2:
        return RunStage<CSelectTrialStoryStage02Dlg>();
    case 3:
        return RunStage<CSelectTrialStoryStage03Dlg>();
    case 4:
        return RunStage<CSelectTrialStoryStage04Dlg>();
    default:
        return -1;
    }
}
