/*
 * Reads the save heads once when the screen is built, then lets five line buttons show whichever
 * page of those stored heads is current. A press on a line turns button and page into a slot
 * number and ends the dialog with it; when saving, the note question comes first, and declining it
 * leaves the dialog running. A page press only refills the same five buttons, so no file is read
 * again. A line button turns its head into strings and pictures when it is filled, and drawing
 * uses just those prepared results.
 */
#include "startup/SaveLoadDlg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/draw/PictureCache.h"
#include "platform/win32/FileSystem.h"
#include "startup/StartupText.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/YesNoEditDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CSaveLoadBtn, CButtonSprite)
IMPLEMENT_DYNAMIC(CSaveLoadDlg, CStartupDlg)

namespace {

// --- the slot's line --------------------------------------------------------------

constexpr PictureId kSlotBackgrounds[3] = {284, 282, 283}; // by mode
// One frame for each value of GetLook, which Draw uses directly as the column.
constexpr int kBackgroundFrames = 4;
constexpr PictureId kFictionalPicture = 286;
constexpr PictureId kHistoricalPicture = 287;
constexpr PictureId kNotePicture = 288;
constexpr int kTextColour = 13;
constexpr int kLitTextColour = 7;
constexpr int kNoteLabelColour = 3;
constexpr int kNoteLabelOutline = 11;
constexpr int kFictionalOutline = 10;
constexpr int kNoOutline = -1;
constexpr int kFont = 1;
// Width for one byte of text, not one character: a double-byte character takes two of these, 24
// pixels.
constexpr int kCharWidth = 12;
constexpr int kTextHeight = 24;
constexpr int kFlagKind = 0;

// Where each text stands in the line, in the order of CSaveLoadBtn::Text.
constexpr POINT kTextAt[CSaveLoadBtn::kTextCount] = {{24, 20}, {176, 24}, {296, 32}, {392, 32}, {448, 32}, {568, 24},
    {860, 20}, {176, 64}, {296, 68}, {568, 68}, {648, 68}};
constexpr POINT kFaceAt {80, 16};
constexpr POINT kHistoryPictureAt {384, 28};
constexpr POINT kNotePictureAt {440, 28};
constexpr POINT kFlagAt {-7, 44};
constexpr POINT kPressShift {2, 2};

// The bytes of text up to its terminator or n, without a double-byte
// character cut in half at the end.
CString Bounded(const char* text, size_t n)
{
    // The head's character arrays may fill their whole size with no terminator, so the length is
    // capped at n. With n = 5 holding two double-byte characters and a lone lead byte, end goes to
    // 2, then 4, and the loop breaks at index 4: four bytes are returned.
    const size_t len = strnlen(text, n);
    size_t end = 0;
    for (size_t i = 0; i < len; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i]))) {
            if (!IsDBCSPairAt(text, len, i))
                break;
            ++i;
        }
        // Moves on only after a whole character, so a break above leaves end just before the
        // incomplete one.
        end = i + 1;
    }
    return CString(text, static_cast<int>(end));
}

CString Format(const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    // Output longer than 127 bytes is cut and still terminated. The arguments are variadic, so
    // strings must be passed as plain char pointers, not as CString objects.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return CString(buffer);
}

// --- the screen -----------------------------------------------------------------------

constexpr int kKindSlotButton = 50; // drawn by the slot button itself
constexpr LONG kSlotX = 8;
constexpr LONG kFirstSlotY = 72;
// Less than the line's height of 112, so neighbouring lines overlap by 8 pixels; the five lines
// start at y 72, 176, 280, 384 and 488.
constexpr LONG kSlotPitch = 104;
constexpr LONG kFirstPageX = 512;
constexpr LONG kPagePitch = 60;
constexpr LONG kPageY = 608;
constexpr LONG kGamePageY = 634;
constexpr PictureId kPagePicture = 285;
constexpr int kPageTextColours[CVornTextBtn::kStateCount] = {13, 7, 13, 7, 15, 0, 15, 0};
constexpr int kPageOutlineColours[CVornTextBtn::kStateCount] = {11, 11, 11, 11, 11, 11, 11, 11};
constexpr PictureId kGameCancelPicture = 444;
constexpr int kGameCancelTextColours[CVornTextBtn::kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
constexpr int kGameCancelOutlineColours[CVornTextBtn::kStateCount] = {0, 10, 10, 10, 0, 7, 0, 7};
constexpr POINT kGameCancelAt {862, 680};
constexpr SIZE kGameCancelSize {112, 48};
constexpr PictureId kBackPicture = 3626;

constexpr DWORD kStartupCaption = 8641;
constexpr int kSaveExplanation = 8411;
constexpr int kLoadExplanation = 8110;
constexpr DWORD kOverwriteQuestion = 8025;
constexpr DWORD kEmptySlotQuestion = 8026;
constexpr int kSaveHelpTopic = 51;
constexpr int kLoadHelpTopic = 67;

// The in-game backdrop.
constexpr BlendMode kSnapshotDarkening = (116u << 8) | BLEND_ALPHA;
constexpr DWORD kDarkColour = 0x80080808u;
constexpr SIZE kPlateSize {1024, 736};
constexpr PictureId kBottomBand = 130;
constexpr PictureId kPagePlate = 143;
constexpr PictureId kTitleParts[3] = {144, 145, 146};
constexpr int kTitleColour = 14;
constexpr int kTitleOutline = 10;

DialogTemplate g_saveLoadTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

// --- CSaveLoadBtn ----------------------------------------------------------------------

CSaveLoadBtn::CSaveLoadBtn()
{
    m_width = kWidth;
    m_height = kHeight;
}

CSaveLoadBtn::~CSaveLoadBtn()
{
    // The button owns one reference to its face drawable; ClearLine gives back the earlier ones
    // whenever the line is refilled.
    CSprite::Release(m_face);
}

int CSaveLoadBtn::GetLook() const
{
    // The order of the tests sets the priority: disabled wins over pressed, and pressed over
    // current or hover, when several state bits are set together.
    if (m_state & kLookDisabled)
        return 3;
    if (m_state & kLookDown)
        return 2;
    return (m_state & (kLookCurrent | kLookHover)) ? 1 : 0;
}

CString CSaveLoadBtn::FormatGameDate(DWORD dayCount)
{
    // Drops the top bit, so the signed day count can't be negative: 0x80000005 is read as day
    // count 5.
    const int days = static_cast<int>(dayCount & 0x7FFFFFFF);
    const int day = DayCountToDay(days);
    // The thirds end at days 10 and 20: day 10 still gives the first, day 11 the second and day 21
    // the last, whatever the month's length.
    const char* third = day <= 10 ? "上旬" : day <= 20 ? "中旬" : "下旬";
    return Format("%3d%s%2d%s%s", DayCountToYear(days), "年", DayCountToMonth(days), "月", third);
}

CString CSaveLoadBtn::FormatStartDate(int dayCount)
{
    return Format("%3d%s%2d%s", DayCountToYear(dayCount), "年", DayCountToMonth(dayCount), "月");
}

void CSaveLoadBtn::Setup(int slot, BOOL hasData, const SaveSummary& summary, int mode)
{
    // A mode outside 0..2 falls back to 2, which keeps the index into the background table valid.
    // It must be stored before Show, which picks the number's outline by it.
    m_mode = mode >= 0 && mode <= 2 ? mode : 2;
    LoadPhasedSprite(&m_background, kSlotBackgrounds[m_mode], 1, kBackgroundFrames, 0, 0);
    m_notePicture.SetPicture(kNotePicture);
    Show(slot, hasData, summary);
}

void CSaveLoadBtn::ClearLine()
{
    // Draw skips a text whose string is empty, so emptying the strings is enough to hide old
    // labels; the label objects keep their last content.
    for (CString& s : m_strings)
        s.Empty();
    CSprite::Release(m_face);
    // Cleared at once, because Show may return early or find no valid face, and the destructor or
    // the next refill would then release the same reference again.
    m_face = nullptr;
    m_hasFlag = FALSE;
    m_hasHistoryPicture = FALSE;
}

void CSaveLoadBtn::SetLineText(Text text, LPCSTR value, int outline)
{
    // The string is kept beside the label because Draw tests it to decide whether the label is
    // shown.
    m_strings[text] = value;
    CVornText& label = m_texts[text];
    const int colour = text == kNoteLabel ? kNoteLabelColour : kTextColour;
    // The width allows one spare unit after the text: a two-byte slot number gets 12 * 2 + 12 = 36
    // pixels.
    label.SetTextPlain(value, kCharWidth * static_cast<int>(std::strlen(value)) + kCharWidth, kTextHeight, colour,
        kFont, kAlignTextLeft);
    label.SetOutlineColor(outline);
}

void CSaveLoadBtn::Show(int slot, BOOL hasData, const SaveSummary& summary)
{
    // The same button serves a different slot after each page change, so everything from the
    // previous slot has to go before the early return for an empty one.
    ClearLine();
    m_hasData = hasData;
    // Slots count from 0 inside the program and from 1 on screen: slot 39 reads "40".
    SetLineText(kNumber, Format("%2d", slot + 1), m_mode == 0 ? 9 : 12);
    if (!hasData)
        return;
    const bool fictional = summary.historyMode != 0;
    SetLineText(kForceName, Bounded(summary.rulerName, sizeof(summary.rulerName)), kNoOutline);
    SetLineText(kPlayers, Format("%d%s", summary.playerForceCount, GetStartupText(38)), kNoOutline);
    SetLineText(kHistory, fictional ? "虛擬" : "史實", fictional ? kFictionalOutline : kNoOutline);
    SetLineText(kDifficulty, summary.difficulty >= 1 ? "高級" : "初級", kNoOutline);
    SetLineText(kGameDate, FormatGameDate(summary.dayCount), kNoOutline);
    SetLineText(kTimeStamp,
        Format("%4d/%2d/%2d %2d:%02d", summary.year, summary.month, summary.day, summary.hour, summary.minute),
        kNoOutline);
    SetLineText(kStartDate, FormatStartDate(summary.startDayCount), kNoOutline);
    SetLineText(kScenarioTitle, Bounded(summary.scenarioName, sizeof(summary.scenarioName)), kNoOutline);
    SetLineText(kNoteLabel, GetStartupText(47), kNoteLabelOutline);
    SetLineText(kNote, Bounded(summary.title, sizeof(summary.title)), kNoOutline);
    // Records whether the picture could be set, so Draw leaves it out on failure while the text
    // naming the mode still appears.
    m_hasHistoryPicture = m_historyPicture.SetPicture(fictional ? kFictionalPicture : kHistoricalPicture);
    // The pictures only from values in range: the head is the user's file.
    if (summary.faceNumber <= kLastFace)
        m_face = NewSmallFaceDrawable(summary.faceNumber, 0);
    if (summary.colorIndex < kFlagColourCount && summary.surnameGroup < CFlagPhasedSprite::kEmblemCount)
        m_hasFlag = m_flag.Create(kFlagKind, summary.colorIndex, summary.surnameGroup);
}

void CSaveLoadBtn::Draw(int x, int y, const RECT& clip)
{
    const int look = GetLook();
    // The background is drawn before the press shift, so it stays in place while the contents move
    // by 2 pixels each way; the number goes from (24, 20) to (26, 22) within the line.
    m_background.SetColumn(look);
    m_background.Draw(x, y, clip);
    if (look == 2) {
        x += kPressShift.x;
        y += kPressShift.y;
    }
    const int colour = look == 1 || look == 2 ? kLitTextColour : kTextColour;
    for (int t = 0; t < kTextCount; ++t) {
        if (m_strings[t].IsEmpty())
            continue;
        // The note label keeps the colour given in SetLineText; the other texts are recoloured at
        // each draw to follow the current look.
        if (t != kNoteLabel)
            m_texts[t].SetTextColor(colour);
        m_texts[t].Draw(x + kTextAt[t].x, y + kTextAt[t].y, clip);
    }
    // An empty slot ends here with its background and number drawn. The note picture has no flag
    // of its own and depends on this return to stay hidden.
    if (!m_hasData)
        return;
    if (m_face)
        m_face->Draw(x + kFaceAt.x, y + kFaceAt.y, clip);
    if (m_hasHistoryPicture)
        m_historyPicture.Draw(x + kHistoryPictureAt.x, y + kHistoryPictureAt.y, clip);
    m_notePicture.Draw(x + kNotePictureAt.x, y + kNotePictureAt.y, clip);
    if (m_hasFlag)
        m_flag.Draw(x + kFlagAt.x, y + kFlagAt.y, clip);
}

// --- CSaveLoadDlg ----------------------------------------------------------------------

CSaveLoadDlg::CSaveLoadDlg(int mode)
    : CStartupDlg(&g_saveLoadTemplate, mode == kStartupLoad)
    , m_mode(mode >= kSave && mode <= kStartupLoad ? mode : kStartupLoad)
{
    CGameConfig& config = GetGameConfig();
    m_page = config.GetSvLdPage();
    // SetupSlots uses the page to index the head arrays without checking again, so a bad stored
    // value is replaced before anything reads it.
    if (m_page < 0 || m_page >= kPageCount) {
        m_page = 0;
        config.SetSvLdPage(0);
    }
    // A failed read only marks the slot as not readable: it can't be chosen for loading but can
    // still be saved into.
    for (int s = 0; s < kSlotCount; ++s)
        m_readable[s] = ReadSaveSummary(&m_summaries[s], s) ? TRUE : FALSE;

    // Fills the control array in order: five lines, eight pages, then cancel, 14 entries in all,
    // which is exactly its declared size. A new control needs a larger array as well.
    int n = 0;
    for (int i = 0; i < kSlotsPerPage; ++i)
        m_controls[n++] = MakeGameControl(kKindSlotButton, kCtlPushButton, static_cast<DWORD>(kFirstSlotButton + i), kSlotX,
            kFirstSlotY + kSlotPitch * i, CSaveLoadBtn::kWidth, CSaveLoadBtn::kHeight);
    for (int k = 0; k < kPageCount; ++k)
        m_controls[n++] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstPageButton + k),
            kFirstPageX + kPagePitch * k, kPageY, 64, 32);
    m_controls[n++] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kCancelButton, 856, 672, 104, 56, "返回");
    // The dialog head points into a member array, so the controls live as long as this object.
    m_head.controls = m_controls;
    m_head.controlCount = static_cast<DWORD>(n);
}

CSaveLoadDlg::~CSaveLoadDlg()
{
    // The window and the visual objects go while the member buttons and sprites they refer to
    // still exist; members are destroyed only after this body ends.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSaveLoadDlg::GetControlPicture(int id)
{
    // Ties each control id to the member that draws it. The id ranges must match those used for
    // the controls in the constructor: 1000..1004 lines, 1005..1012 pages, 1013 cancel.
    if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlotsPerPage)
        return &m_slots[id - kFirstSlotButton];
    if (id >= kFirstPageButton && id < kFirstPageButton + kPageCount)
        return &m_pages[id - kFirstPageButton];
    if (id == kCancelButton)
        return &m_cancel;
    return CStartupDlg::GetControlPicture(id);
}

int CSaveLoadDlg::CreateControls()
{
    if (m_mode == kStartupLoad)
        m_caption = GetMessageText(kStartupCaption);
    else
        m_captionShown = FALSE;
    m_explanationId = m_mode == kSave ? kSaveExplanation : kLoadExplanation;
    // The base creates the controls first; the setup steps after it enable, move and restyle them
    // by id.
    CStartupDlg::CreateControls();
    if (m_mode != kStartupLoad)
        AddGameBackdrop();
    SetupPageButtons();
    SetupSlots();
    SetupCancelButton();
    return 1;
}

void CSaveLoadDlg::AddGameBackdrop()
{
    // Without a snapshot the backdrop simply lacks the game picture; the plate, band and title are
    // still added.
    if (SetScreenSnapshot(m_snapshot) && m_snapshot.m_pMemDIB) {
        CMemDIB dark;
        if (dark.Create(16, kScreenWidth, kScreenHeight, nullptr, true)) {
            dark.Fill(kDarkColour);
            dark.SetBlendMode(kSnapshotDarkening);
            // The dark layer is blended into the snapshot itself, once, so later repaints need no
            // blending. The smaller of screen and snapshot size bounds the copy.
            dark.Transfer(m_snapshot.m_pMemDIB, 0, 0, std::min(kScreenWidth, static_cast<LONG>(m_snapshot.GetWidth())),
                std::min(kScreenHeight, static_cast<LONG>(m_snapshot.GetHeight())), 0, 0, 0);
        }
        AddVisualObject(&m_snapshot, 0, 0, 0, 0);
    }
    m_plate.CreateStyled(kPlateSize.cx, kPlateSize.cy, 0);
    AddVisualObject(&m_plate, 0, 0, 1, 0);
    // Starts at y 736, exactly where the plate's height ends, and fills the screen's last 32 rows.
    // If a picture can't be set, its object is not added.
    if (m_bottomBand.SetPicture(kBottomBand))
        AddVisualObject(&m_bottomBand, 0, 736, 1, 0);
    if (m_pagePlate.SetPicture(kPagePlate))
        AddVisualObject(&m_pagePlate, 498, 631, 2, 0);
    const char* title = GetStartupText(m_mode == kSave ? 33 : 32);
    m_title.Create(title, kCharWidth * static_cast<int>(std::strlen(title)) + 64, 48, kFont, kTitleParts[0],
        kTitleParts[1], kTitleParts[2]);
    m_title.SetTextColor(kTitleColour);
    m_title.SetOutlineColor(kTitleOutline);
    AddVisualObject(&m_title, 24, 24, 3, 0);
}

void CSaveLoadDlg::SetupPageButtons()
{
    for (int k = 0; k < kPageCount; ++k) {
        CVornTextBtn& button = m_pages[k];
        // Numbers as the player sees them: page 0 gives 0 + 1 = 1 and the label "01-05", page 7
        // gives 35 + 1 = 36 and "36-40".
        const int first = kSlotsPerPage * k + 1;
        button.SetTextSized(Format("%02d-%02d", first, first + kSlotsPerPage - 1), 64, 32, -1, kFont, 0);
        button.SetPicture(kPagePicture);
        button.SetStateColors(kPageTextColours);
        button.SetOutlineColors(kPageOutlineColours);
        button.SetLabelPosition(12, 8);
        button.SetPressedOffset(1, 1);
        button.OnChanged();
        // The controls were made at the start-up height, so within a game they are moved down from
        // y 608 to 634.
        if (m_mode != kStartupLoad)
            MoveControl(kFirstPageButton + k, kFirstPageX + kPagePitch * k, kGamePageY);
    }
}

void CSaveLoadDlg::SetupCancelButton()
{
    // At start-up the button keeps the place and text from its control entry; the in-game modes
    // below replace both text and position.
    if (m_mode == kStartupLoad) {
        SetStartupButtonLook(m_cancel, kBackPicture, StartupButtonLook::kBack);
        return;
    }
    m_cancel.SetTextSized("中止", kGameCancelSize.cx, kGameCancelSize.cy, -1, kFont, 0);
    m_cancel.SetPicture(kGameCancelPicture);
    m_cancel.SetStateColors(kGameCancelTextColours);
    m_cancel.SetOutlineColors(kGameCancelOutlineColours);
    m_cancel.OnChanged();
    MoveControl(kCancelButton, kGameCancelAt.x, kGameCancelAt.y);
}

void CSaveLoadDlg::SetupSlots()
{
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const int slot = kSlotsPerPage * m_page + i;
        // When saving, empty slots can be chosen too; when loading, only those whose head was
        // read.
        EnableControl(kFirstSlotButton + i, m_mode == kSave || m_readable[slot]);
        m_slots[i].Setup(slot, m_readable[slot], m_summaries[slot], m_mode);
    }
}

void CSaveLoadDlg::OnDialogShown()
{
    CStartupDlg::OnDialogShown();
    SetCurrentControl(kFirstPageButton + m_page);
}

bool CSaveLoadDlg::AskNote(int slot, CString& note)
{
    // The message takes the slot number as shown on the line, one more than the index.
    const LONG numbers[5] = {slot + 1, 0, 0, 0, 0};
    const CString prompt =
        GetMessageTextWithValues(nullptr, numbers, m_readable[slot] ? kOverwriteQuestion : kEmptySlotQuestion);
    CYesNoEditDlg entry(GetStartupText(47), Bounded(m_summaries[slot].title, sizeof(m_summaries[slot].title)), prompt);
    entry.DoModal();
    // On refusal the caller's note is left untouched, and OnCommand then keeps the screen open.
    if (!entry.IsAccepted())
        return false;
    note = entry.GetText();
    return true;
}

BOOL CSaveLoadDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlotsPerPage) {
        // A command for a disabled line is swallowed here, so an unreadable slot can't become the
        // result of a load.
        if (!IsControlEnabled(id))
            return TRUE;
        const int slot = kSlotsPerPage * m_page + (id - kFirstSlotButton);
        if (m_mode == kSave) {
            CString note;
            if (!AskNote(slot, note))
                return TRUE; // declined: the screen stays
            // Stored before Finish, so the caller finds the note ready once the dialog has ended.
            m_note = note;
        }
        Finish(slot);
        return TRUE;
    }
    if (id >= kFirstPageButton && id < kFirstPageButton + kPageCount) {
        m_page = id - kFirstPageButton;
        // Written to the settings at the press, so the page is remembered even if the player then
        // cancels.
        GetGameConfig().SetSvLdPage(m_page);
        // Holds back drawing while the five lines are refilled, so the new page appears as a
        // whole.
        LockUpdate();
        SetupSlots();
        Invalidate(FALSE);
        UnlockUpdate();
        return TRUE;
    }
    if (id == kCancelButton) {
        // The cancel result is 40, one past the last slot, so it can't be mistaken for a chosen
        // one.
        Finish(kCancelResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

void CSaveLoadDlg::ShowHelp()
{
    // Does nothing when no help runner is set.
    if (HelpDialogRunner run = GetHelpDialogRunner())
        run(m_mode == kSave ? kSaveHelpTopic : kLoadHelpTopic);
}

int RunLoadDlg()
{
    CSaveLoadDlg screen(CSaveLoadDlg::kStartupLoad);
    screen.DoModal();
    // The answer comes from the dialog's stored result, not from DoModal's return value, and the
    // caller must tell a slot from cancel or close before loading.
    return screen.GetResult();
}
