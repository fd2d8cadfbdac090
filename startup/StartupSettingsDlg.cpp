/*
 * Runs the start-up screens for the game's settings: the environment rows, the expert rows with
 * their window of six bonuses, and a closing summary. The two row screens share a base that builds
 * an option group per row from the stored settings and turns a click into OnChoice, which writes
 * the setting at once. The bonuses travel by copy instead: from the caller into the expert screen,
 * from there into the bonus window, and back one step at a time, each step only when it is
 * accepted. The summary only reads the settings and shows them beside the map and the players'
 * rulers.
 */
#include "startup/StartupSettingsDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "startup/ForceMenuDlg.h"
#include "startup/StartupView.h"
#include "ui/dialog/CalcDlg.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/message/MessageText.h"
#include "world/lists/ForceList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CStartupRowsDlg, CStartupDlg)
IMPLEMENT_DYNAMIC(CStartupEnvDlg, CStartupRowsDlg)
IMPLEMENT_DYNAMIC(CSetExpertDlg, CStartupRowsDlg)
IMPLEMENT_DYNAMIC(CSetExpertRateDlg, CVornDlg)
IMPLEMENT_DYNAMIC(CStartupAllOKDlg, CStartupDlg)

namespace {

// The columns of a row's choices; a row of two choices uses the first two.
constexpr LONG kChoiceX[3] = {80, 200, 320};
constexpr int kMenuMusic = 1;
constexpr int kMusicFade = 30;
constexpr PictureId kDecidePicture = 3625;
constexpr PictureId kBackPicture = 3626;
constexpr PictureId kAnimationPicture = 3738;
constexpr int kAnimationFrames = 8;
constexpr DWORD kAnimationInterval = 250;
constexpr int kLabelColour = 16;
constexpr int kLabelOutline = 20;
constexpr int kValueColour = 7;

// Each row holds its choice texts, their number and one explanation message per choice. The rows'
// order is shared with kEnvLabels, with the initial choices in CreateControls and with the cases
// of CStartupEnvDlg::OnChoice, so a row can be moved only in all four places together.
const CStartupRowsDlg::Row kEnvRows[6] = {
    {{"初級", "高級"}, 2, {8097, 8098}},
    {{"史實", "虛擬"}, 2, {8099, 8100}},
    {{"普通", "快", "暫停"}, 3, {8102, 8103, 8101}},
    {{"詳細", "要約", "OFF"}, 3, {8401, 8402, 8403}},
    {{"ON", "OFF"}, 2, {8104, 8105}},
    {{"ON", "OFF"}, 2, {8106, 8107}},
};
constexpr LPCSTR kEnvLabels[6] = {"難度", "模式", "訊息速度", "進行記錄", "ＢＧＭ", "音效"};

const CStartupRowsDlg::Row kExpertRows[4] = {
    {{"顯示", "不顯示"}, 2, {8524, 8525}},
    {{"顯示", "不顯示"}, 2, {8522, 8523}},
    {{"有", "無"}, 2, {8526, 8527}},
    {{"可", "不可"}, 2, {8528, 8529}},
};
// The option bit of each expert row, in the order of kExpertRows. Choice 0 stands for a set bit,
// choice 1 for a cleared one.
constexpr WORD kExpertBits[4] = {2, 1, 16, 4};
constexpr LPCSTR kExpertLabels[4] = {"他勢力部隊的命令", "他勢力部隊的兵法", "武將的陣亡", "遊戲中的編輯"};
constexpr LPCSTR kBonusNames[kBonusCount] = {"資金", "兵糧", "內政", "士兵", "士氣", "強度"};
// The explanation of each bonus button, in the bonuses' order.
constexpr int kBonusExplanations[kBonusCount] = {8531, 8532, 8533, 8534, 8536, 8535};
constexpr PictureId kRateHelpPicture = 252;
constexpr PictureId kRateClosePicture = 251;
constexpr LONG kRateExplanationTop = 730;
constexpr LONG kRateExplanationDepth = 5;
constexpr int kRateTextOutline = 10;
constexpr BlendMode kRateTextBlend = 64;

DialogTemplate g_envTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
DialogTemplate g_expertTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
// The window is 392 by 402 pixels with its corner at (316, 183). The explanation line's position
// is worked out from this corner, so moving the window keeps the line at its place on the screen.
DialogTemplate g_rateTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {316, 183, 708, 585}};
DialogTemplate g_allOKTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

void SetLabel(CVornText& text, LPCSTR value, int colour, int outline)
{
    // The width is 12 pixels a byte plus one: a label of two two-byte characters is 4 bytes, so 49
    // pixels wide.
    text.SetTextPlain(value, 12 * static_cast<int>(std::strlen(value)) + 1, 24, colour, 1, kAlignTextLeft);
    text.SetOutlineColor(outline);
}

// 決定 and 返回 at their places.
void MakeDecideAndBack(DialogControl* controls, int decide, int back)
{
    // Both sit in the first two entries, so a screen with more controls must add its own from
    // index 2 on; LookDecideAndBack expects the same order in the buttons.
    controls[0] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(decide), 744, 672, 104, 56, "決定");
    controls[1] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(back), 856, 672, 104, 56, "返回");
}

void LookDecideAndBack(CVornTextBtn* buttons)
{
    SetStartupButtonLook(buttons[0], kDecidePicture, StartupButtonLook::kDecide);
    SetStartupButtonLook(buttons[1], kBackPicture, StartupButtonLook::kBack);
}

int CommandId(WPARAM wParam)
{
    // WM_COMMAND carries the control's id in the low word of wParam; the high word is dropped.
    return static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
}

// The last bonus is a percentage, the others plain numbers; the trailing spaces depend on where
// the text is shown. In the window 20 becomes "+20% " for the last bonus and "+20  " for another;
// on the expert screen it is "+20%" for the last, "+20 " for the fourth and fifth and "+20" for
// the first three.
CString BonusText(int i, int value, bool window)
{
    char text[32];
    if (i == kBonusCount - 1)
        std::snprintf(text, sizeof text, window ? "+%d%% " : "+%d%%", value);
    else if (window)
        std::snprintf(text, sizeof text, "+%d  ", value);
    else
        std::snprintf(text, sizeof text, i >= 3 ? "+%d " : "+%d", value);
    return text;
}

} // namespace

// The stored speeds 0 and 1 stand in the opposite order on the screen: speed 1 is choice 0 and
// speed 0 is choice 1. Any other speed shows as choice 2.
int MessageSpeedChoice(int speed)
{
    return speed == 1 ? 0 : speed == 0 ? 1 : 2;
}

// The inverse of MessageSpeedChoice for the speeds 0 to 2; the two must change together, and with
// the order of the texts in kEnvRows.
int MessageSpeedOfChoice(int choice)
{
    return choice == 0 ? 1 : choice == 1 ? 0 : 2;
}

// The choices run from the most detailed record down to none, so the stored value is mirrored: 2,
// 1, 0 become choices 0, 1, 2.
int GameReportChoice(int record)
{
    return record == 2 ? 0 : record == 1 ? 1 : 2;
}

int GameReportOfChoice(int choice)
{
    return choice == 0 ? 2 : choice == 1 ? 1 : 0;
}

LPCSTR MessageSpeedName(int speed)
{
    return speed == 0 ? "快" : speed == 1 ? "普通" : "暫停";
}

LPCSTR GameReportName(int record)
{
    return record == 0 ? "OFF" : record == 1 ? "要約" : "詳細";
}

// Centres a short name in a field of eight half-width columns by leading spaces alone. A name of 4
// bytes gets (7 - 4) / 2 + 1 = 2 spaces, one of 6 gets 1, and one of 8 or more is returned as it
// is.
CString PadRulerName(LPCSTR name)
{
    const int n = static_cast<int>(std::strlen(name));
    if (n >= 8)
        return name;
    CString padded;
    for (int i = 0; i < (7 - n) / 2 + 1; ++i)
        padded += " ";
    padded += name;
    return padded;
}

// --- the rows -------------------------------------------------------------------------------------

CStartupRowsDlg::CStartupRowsDlg(DialogTemplate* dialogTemplate, const Row* rows, int rowCount, int defaultExplanation)
    : CStartupDlg(dialogTemplate, TRUE)
    , m_rows(rows)
    , m_rowCount(rowCount)
    , m_defaultExplanation(defaultExplanation)
{
}

// Builds one option group per row into this dialog's object list. All three columns are filled in,
// but a group reads only as many positions as its row has choices. The caller's rowY and initial
// need an entry for each row.
void CStartupRowsDlg::CreateRows(const LONG* rowY, const int* initial)
{
    for (int r = 0; r < m_rowCount; ++r) {
        POINT points[3];
        for (int c = 0; c < 3; ++c)
            points[c] = {kChoiceX[c], rowY[r]};
        m_groups[r].Create(&m_objectList, m_rows[r].choices, nullptr, points, kCursorPicture, initial[r], m_rows[r].count);
    }
}

// The centre of the choice's hit area, in the same coordinates as the visual objects. If the area
// could not be created the rectangle stays zero and the answer is (0, 0).
POINT CStartupRowsDlg::GetChoicePoint(int row, int choice) const
{
    RECT rect {};
    if (CVisualObject* area = m_groups[row].GetChoice(choice).hitArea)
        area->GetRect(&rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void CStartupRowsDlg::AddDecoration()
{
    if (LoadPhasedSprite(&m_animation, kAnimationPicture, 1, kAnimationFrames, 0, 0))
        AddMotionObject(&m_animation, kAnimationFrames, 1, 452, 96, 5, 0, kAnimationInterval);
    // The effects and the plate belong to the start-up view, so with a background of another class
    // they are left out.
    if (auto* view = DynamicDowncast<CStartupView>(m_backgroundView)) {
        view->ShowMenuEffects(10);
        view->ShowMenuPlate(TRUE);
    }
}

// The base sees the move first, and the explanation is set after it so that the row's text is the
// one left standing. The search ends at the first row with a choice under the pointer; with none,
// the text comes from DefaultHover.
void CStartupRowsDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CStartupDlg::OnMouseMoveHook(flags, x, y);
    for (int r = 0; r < m_rowCount; ++r) {
        const int choice = m_groups[r].HitTest({x, y}, TRUE);
        if (choice >= 0) {
            SetExplanation(m_rows[r].explanations[choice], TRUE);
            return;
        }
    }
    SetExplanation(DefaultHover(), TRUE);
}

BOOL CStartupRowsDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_LBUTTONUP) {
        // The casts to SHORT keep the sign: a low word of 0xFFFF means x = -1, not 65535, which
        // happens when the button is released left of the window under mouse capture.
        const POINT point {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        for (int r = 0; r < m_rowCount; ++r)
            if (m_groups[r].Click(point))
                OnChoice(r, m_groups[r].GetCurrent());
    }
    return CStartupDlg::OnWndMsg(message, wParam, lParam, result);
}

// --- the environment ------------------------------------------------------------------------------

CStartupEnvDlg::CStartupEnvDlg()
    : CStartupRowsDlg(&g_envTemplate, kEnvRows, 6, 8096)
{
    MakeDecideAndBack(m_controls, kDecide, kBack);
    // The head points into the member array, so the controls live exactly as long as the dialog;
    // the count must match the entries filled in above.
    m_head.controls = m_controls;
    m_head.controlCount = 2;
}

// The objects in the list show drawables that are members of this class, and the list itself
// belongs to a base that is destroyed later. The window therefore goes first and the list is
// emptied here, while those members still exist. The other destructors in this group of dialogs
// follow the same order.
CStartupEnvDlg::~CStartupEnvDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CStartupEnvDlg::GetControlPicture(int id)
{
    if (id == kDecide || id == kBack)
        return &m_buttons[id - kDecide];
    return CStartupRowsDlg::GetControlPicture(id);
}

int CStartupEnvDlg::CreateControls()
{
    m_caption = GetMessageText(8638);
    m_explanationId = 8096;
    CStartupRowsDlg::CreateControls();
    LookDecideAndBack(m_buttons);
    LONG rowY[6];
    // The rows are 84 pixels apart, and each has its picture, label and choices at fixed offsets:
    // row 0 at 180, 156 and 175, row 5 at 600, 576 and 595.
    for (int k = 0; k < 6; ++k) {
        AddStill(m_rowPictures[k], 3748 + static_cast<PictureId>(k), 0, 180 + 84 * k, 0, 64);
        SetLabel(m_labels[k], kEnvLabels[k], kLabelColour, kLabelOutline);
        AddVisualObject(&m_labels[k], 100, 156 + 84 * k, 4, 0);
        rowY[k] = 175 + 84 * k;
    }
    const CGameProgress& progress = GetGameProgress();
    const CGameConfig& config = GetGameConfig();
    // One initial choice per row, in the order of kEnvRows. In the first two rows a non-zero
    // setting is choice 1, but in the ON/OFF rows it is choice 0, since ON stands first.
    const int initial[6] = {progress.GetDifficulty() ? 1 : 0, progress.GetHistoryMode() ? 1 : 0,
        MessageSpeedChoice(config.GetMessageSpeed()), GameReportChoice(config.GetGameReport()),
        config.GetPlayBGM() ? 0 : 1, config.GetPlaySound() ? 0 : 1};
    CreateRows(rowY, initial);
    AddDecoration();
    return 1;
}

// Writes the clicked setting straight into the game progress or the configuration. Nothing is held
// back until a button is pressed, so leaving by either button keeps what was clicked.
void CStartupEnvDlg::OnChoice(int row, int choice)
{
    CGameProgress& progress = GetGameProgress();
    CGameConfig& config = GetGameConfig();
    IDialogSound& sound = GetDialogSound();
    switch (row) {
    case 0:
        progress.SetDifficulty(choice);
        break;
    case 1:
        progress.SetHistoryMode(choice);
        break;
    case 2:
        config.SetMessageSpeed(MessageSpeedOfChoice(choice));
        break;
    case 3:
        config.SetGameReport(GameReportOfChoice(choice));
        break;
    case 4:
        config.SetPlayBGM(choice == 0);
        // The two branches run in opposite order: switching on applies the sound settings before
        // the music starts, switching off starts the fade before they are applied.
        if (choice == 0) {
            sound.ApplySoundSettings(FALSE);
            sound.PlayMusic(kMenuMusic, TRUE);
        } else {
            sound.StopMusic(kMusicFade, 0);
            sound.ApplySoundSettings(FALSE);
        }
        break;
    // Row 5, the sound effects, is the one left for the default case.
    default:
        config.SetPlaySound(choice == 0);
        sound.ApplySoundSettings(FALSE);
        break;
    }
}

BOOL CStartupEnvDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = CommandId(wParam);
    if (id == kDecide || id == kBack) {
        // The result is the button's distance from kDecide, so 決定 finishes with 0.
        Finish(id - kDecide);
        return TRUE;
    }
    return CStartupRowsDlg::OnCommand(wParam, lParam);
}

// --- the expert settings --------------------------------------------------------------------------

CSetExpertDlg::CSetExpertDlg(const int (&values)[kBonusCount])
    : CStartupRowsDlg(&g_expertTemplate, kExpertRows, 4, 8521)
{
    // The screen works on its own copy of the bonuses; the caller's array is written only by
    // RunSetExpertDlg, after an accepted run.
    for (int i = 0; i < kBonusCount; ++i)
        m_values[i] = values[i];
    MakeDecideAndBack(m_controls, kDecide, kBack);
    m_controls[2] =
        MakeGameControl(kKindTextButton + 1, kCtlPushButton, kBonuses, 0, 180, 488, 36, "電腦的戰力設定");
    m_head.controls = m_controls;
    m_head.controlCount = 3;
}

CSetExpertDlg::~CSetExpertDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSetExpertDlg::GetControlPicture(int id)
{
    // The three ids must be consecutive, because the distance from kDecide is the index into
    // m_buttons.
    if (id >= kDecide && id <= kBonuses)
        return &m_buttons[id - kDecide];
    return CStartupRowsDlg::GetControlPicture(id);
}

int CSetExpertDlg::CreateControls()
{
    m_caption = "高手設定";
    m_explanationId = 8096;
    CStartupRowsDlg::CreateControls();
    LookDecideAndBack(m_buttons);
    SetStartupButtonLook(m_buttons[2], 3627, StartupButtonLook::kMenu);
    m_buttons[2].SetExplanationId(8073, TRUE);
    // The first picture belongs to the bonuses and the other four to the option rows. The step
    // from 180 to 348 is twice the usual 84, which leaves room for the three lines of bonus
    // values.
    constexpr PictureId kPictures[5] = {3748, 3750, 3751, 3752, 3753};
    constexpr LONG kPictureY[5] = {180, 348, 432, 516, 600};
    for (int k = 0; k < 5; ++k)
        AddStill(m_rowPictures[k], kPictures[k], 0, kPictureY[k], 0, 64);
    LONG rowY[4];
    int initial[4];
    const WORD options = GetGameProgress().GetVXOptions();
    for (int k = 0; k < 4; ++k) {
        SetLabel(m_labels[k], kExpertLabels[k], kLabelColour, kLabelOutline);
        AddVisualObject(&m_labels[k], 100, 324 + 84 * k, 4, 0);
        rowY[k] = 343 + 84 * k;
        // A set bit selects choice 0, the reverse of what OnChoice writes back. With options 18,
        // bits 2 and 16, rows 0 and 2 start at choice 0 and rows 1 and 3 at choice 1.
        initial[k] = (options & kExpertBits[k]) ? 0 : 1;
    }
    CreateRows(rowY, initial);
    // Two columns of three: bonus 4 has its name at x 298, y 216 + 30 * 1 = 246, and its value 56
    // pixels further right at 354.
    for (int i = 0; i < kBonusCount; ++i) {
        const LONG x = i < 3 ? 118 : 298;
        const LONG y = 216 + 30 * (i % 3);
        SetLabel(m_bonusLabels[i], kBonusNames[i], kLabelColour, kLabelOutline);
        AddVisualObject(&m_bonusLabels[i], x, y, 4, 0);
        m_valueObjects[i] = AddVisualObject(&m_valueLabels[i], x + 56, y, 4, 0);
    }
    // Comes after the loop above, so that the value objects exist and are invalidated with their
    // first texts.
    WriteValueTexts();
    AddDecoration();
    return 1;
}

// Rewrites all six value labels from m_values between one lock and unlock of the display. It must
// be called after each change of m_values, since the labels hold formatted text and not the
// numbers.
void CSetExpertDlg::WriteValueTexts()
{
    LockUpdate();
    for (int i = 0; i < kBonusCount; ++i) {
        m_valueTexts[i] = BonusText(i, m_values[i], false);
        SetLabel(m_valueLabels[i], m_valueTexts[i], kValueColour, kLabelOutline);
        if (m_valueObjects[i])
            m_valueObjects[i]->Invalidate();
    }
    UnlockUpdate();
}

void CSetExpertDlg::TakeBonuses(const int (&values)[kBonusCount])
{
    for (int i = 0; i < kBonusCount; ++i)
        m_values[i] = values[i];
    WriteValueTexts();
}

void CSetExpertDlg::OnChoice(int row, int choice)
{
    GetGameProgress().SetVXOption(kExpertBits[row], choice == 0);
}

// The base has already set a row's or the default explanation by the time the button is tested, so
// over the bonus button this text replaces it. Put before the base call, it would be overwritten.
void CSetExpertDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CStartupRowsDlg::OnMouseMoveHook(flags, x, y);
    if (CVisualObject* button = GetControlObject(kBonuses)) {
        RECT rect;
        button->GetRect(&rect);
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            SetExplanation(8530, TRUE);
    }
}

BOOL CSetExpertDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = CommandId(wParam);
    if (id == kDecide || id == kBack) {
        Finish(id - kDecide);
        return TRUE;
    }
    if (id == kBonuses) {
        CSetExpertRateDlg rates(m_values);
        // Result 1 is the window's 執行; any other result leaves the bonuses as they were. What is
        // taken here still stays inside this screen until 決定.
        if (rates.DoModal() == 1)
            TakeBonuses(rates.GetValues());
        return TRUE;
    }
    return CStartupRowsDlg::OnCommand(wParam, lParam);
}

// --- the bonuses' window --------------------------------------------------------------------------

CSetExpertRateDlg::CSetExpertRateDlg(const int (&values)[kBonusCount])
    : CVornDlg(&g_rateTemplate, 0, FALSE)
{
    // Entries 0 to 5 are the value buttons, 44 pixels apart from y 66 to 286. The fixed indices 6
    // to 10 below rely on there being six bonuses.
    for (int i = 0; i < kBonusCount; ++i) {
        m_values[i] = values[i];
        m_controls[i] = MakeGameControl(
            kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstValue + i), 43, 66 + 44 * i, 96, 40, kBonusNames[i]);
    }
    m_controls[6] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kRun, 145, 355, 80, 32, "執行");
    m_controls[7] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kStop, 232, 355, 80, 32, "中止");
    m_controls[8] = MakeSystemButtonControl(0, kHelp, 317, 0, kRateHelpPicture);
    m_controls[9] = MakeSystemButtonControl(0, kClose, 352, 25, kRateClosePicture);
    // The line runs along the bottom of the screen, below the window.
    const RECT& frame = g_rateTemplate.rect;
    // Controls are placed relative to the window, so the screen position is reduced by the
    // window's corner: the line starts at -316 across and 730 - 183 = 547 down.
    m_controls[10] = MakeGameControl(kExplanationLineKind, 0, kExplanationLineId, -frame.left,
        kRateExplanationTop - frame.top, CVornDlg::kScreenWidth, 32);
    m_head.controls = m_controls;
    m_head.controlCount = static_cast<DWORD>(std::size(m_controls));
}

CSetExpertRateDlg::~CSetExpertRateDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// The ids from kFirstValue to kStop are taken as one unbroken run, so buttons 6 and 7 are 執行 and
// 中止; kHelp and kClose are likewise neighbours.
CDIB* CSetExpertRateDlg::GetControlPicture(int id)
{
    if (id >= kFirstValue && id <= kStop)
        return &m_buttons[id - kFirstValue];
    if (id == kHelp || id == kClose)
        return &m_systemButtons[id - kHelp];
    if (id == kExplanationLineId)
        return &m_explanation;
    return CVornDlg::GetControlPicture(id);
}

BOOL CSetExpertRateDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    // The explanation line is one of this dialog's own drawables and only needs its default text,
    // so it does not go through the base. A null entry does.
    if (entry && GetControlKind(*entry) == kExplanationLineKind) {
        m_explanation.SetText(GetMessageText(kDefaultExplanation));
        return TRUE;
    }
    return CVornDlg::PrepareControl(drawable, entry);
}

int CSetExpertRateDlg::CreateControls()
{
    CVornDlg::CreateControls();
    if (CVisualObject* line = GetControlObject(kExplanationLineId))
        line->SetZ(kRateExplanationDepth);
    // Plain text buttons of their placed size: the window's picture draws their plates.
    for (int i = 0; i < kBonusCount; ++i) {
        SetStartupButtonLook(m_buttons[i], kNoPicture, StartupButtonLook::kRateValue);
        m_buttons[i].SetExplanationId(kBonusExplanations[i], TRUE);
    }
    SetStartupButtonLook(m_buttons[6], kNoPicture, StartupButtonLook::kRateRun);
    SetStartupButtonLook(m_buttons[7], kNoPicture, StartupButtonLook::kBack);
    // Pictures are placed on the screen: offset them by the window's corner.
    const RECT& origin = GetFrameOrigin();
    if (m_back.SetPicture(3668))
        AddVisualObject(&m_back, origin.left, origin.top, 0, 0);
    SetLabel(m_title, "戰力設定", 14, 10);
    m_titleObject = AddVisualObject(&m_title, origin.left + 36, origin.top + 14, 3, 0);
    for (int i = 0; i < kBonusCount; ++i) {
        // The object is added before WriteText, which invalidates it only if it is there.
        m_textObjects[i] = AddVisualObject(&m_texts[i], origin.left + 110, origin.top + 60 + 44 * i, 4, 0);
        WriteText(i);
    }
    return 1;
}

void CSetExpertRateDlg::WriteText(int i)
{
    // Shows the window's form of the text, with its trailing spaces, and sets the blend mode again
    // on each write.
    SetLabel(m_texts[i], BonusText(i, m_values[i], true), kValueColour, kRateTextOutline);
    m_texts[i].m_blendMode = kRateTextBlend;
    if (m_textObjects[i]) {
        LockUpdate();
        m_textObjects[i]->Invalidate();
        UnlockUpdate();
    }
}

// Holds the value within 0 and the bonus's own limit before showing it: -5 becomes 0, and a value
// one above the limit becomes the limit.
void CSetExpertRateDlg::SetValue(int i, int value)
{
    m_values[i] = value < 0 ? 0 : value > kBonusLimits[i] ? kBonusLimits[i] : value;
    WriteText(i);
}

BOOL CSetExpertRateDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = CommandId(wParam);
    if (id >= kFirstValue && id < kFirstValue + kBonusCount) {
        const int i = id - kFirstValue;
        // The pad gets the same limit that SetValue enforces, and starts from the present value;
        // unless it ends with IDOK, nothing changes.
        CCalcDlg pad(0, kBonusLimits[i], m_values[i], 0, FALSE, kBonusNames[i]);
        if (pad.DoModal() == IDOK)
            SetValue(i, pad.GetValue());
        return TRUE;
    }
    if (id == kRun) {
        EndDialog(1);
        return TRUE;
    }
    if (id == kStop || id == kClose) {
        // 中止 and the close button end alike with 2, so the caller does not take the values.
        EndDialog(2);
        return TRUE;
    }
    if (id == kHelp) {
        ShowHelp();
        return TRUE;
    }
    return CVornDlg::OnCommand(wParam, lParam);
}

BOOL CSetExpertRateDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Follows the pointer only to update the explanation; the move still reaches the base.
    if (message == WM_MOUSEMOVE)
        FollowPointerExplanation(*this, lParam, m_explanation, m_shownExplanation, kDefaultExplanation);
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}

// --- the confirmation -----------------------------------------------------------------------------

void CollectCityOwnerColours(int* owners)
{
    // Fills all kOwnerMapCities entries, so the caller's array must have that many. Each starts
    // with the world header's byte, a negative one meaning no owner, and is replaced by the
    // force's colour only where both the city and its force are valid. Indices from kCityCount on
    // have no city to look up and keep the header's value.
    const WorldHeader& header = GetWorldHeader();
    for (int c = 0; c < kOwnerMapCities; ++c) {
        const int byte = header.GetForceByte(c);
        owners[c] = byte < 0 ? kNoOwnerColour : byte;
        CCityData* city = c < kCityCount ? GetCityByIndex(c) : nullptr;
        if (!IsGameObjectValid(city))
            continue;
        CForceData* force = city->GetForce();
        if (IsGameObjectValid(force))
            owners[c] = force->GetColor();
    }
}

CStartupAllOKDlg::CStartupAllOKDlg()
    : CStartupDlg(&g_allOKTemplate, TRUE)
{
    MakeDecideAndBack(m_controls, kDecide, kBack);
    m_head.controls = m_controls;
    m_head.controlCount = 2;
}

CStartupAllOKDlg::~CStartupAllOKDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CStartupAllOKDlg::GetControlPicture(int id)
{
    if (id == kDecide || id == kBack)
        return &m_buttons[id - kDecide];
    return CStartupDlg::GetControlPicture(id);
}

int CStartupAllOKDlg::CreateControls()
{
    m_caption = GetMessageText(9054);
    m_explanationId = 7513;
    CStartupDlg::CreateControls();
    LookDecideAndBack(m_buttons);
    int owners[kOwnerMapCities];
    CollectCityOwnerColours(owners);
    CForceData* emperorForce = FindForceByStateTitle(4);
    // The force is checked for validity before it is asked anything, as the lookup may find none.
    m_map.Create(this, owners, 0, 136, 0,
        (IsGameObjectValid(emperorForce) && emperorForce->IsPlayerCorps()) || IsRegisteredOfficerInCity45());
    AddStill(m_stills[0], 3745, 496, 128, 2, 64);
    AddStill(m_stills[1], 3724, 504, 240, 2, 64);
    AddStill(m_stills[2], 3746, 0, 96, 2, 64);
    // Four plates 42 pixels apart from y 474 to 600; the setting texts below lie 6 pixels under
    // each plate's top, at 480, 522, 564 and 606.
    for (int k = 0; k < 4; ++k)
        AddStill(m_stills[3 + k], 3754 + static_cast<PictureId>(k), 0, 474 + 42 * k, 2, 64);
    const CGameProgress& progress = GetGameProgress();
    const CGameConfig& config = GetGameConfig();
    constexpr LPCSTR kLabels[6] = {"難度", "模式", "訊息速度", "進行記錄", "ＢＧＭ", "音效"};
    constexpr POINT kLabelPoints[6] = {{72, 480}, {264, 480}, {72, 522}, {72, 564}, {72, 606}, {264, 606}};
    constexpr POINT kValuePoints[6] = {{168, 480}, {360, 480}, {264, 522}, {264, 564}, {168, 606}, {360, 606}};
    // The values stand in the order of kLabels and kValuePoints, so each index names one setting
    // throughout.
    m_settingTexts[0] = progress.GetDifficulty() ? "高級" : "初級";
    m_settingTexts[1] = progress.GetHistoryMode() ? "虛擬" : "史實";
    m_settingTexts[2] = MessageSpeedName(config.GetMessageSpeed());
    m_settingTexts[3] = GameReportName(config.GetGameReport());
    m_settingTexts[4] = config.GetPlayBGM() ? "ON" : "OFF";
    m_settingTexts[5] = config.GetPlaySound() ? "ON" : "OFF";
    for (int k = 0; k < 6; ++k) {
        SetLabel(m_labels[k], kLabels[k], kLabelColour, kLabelOutline);
        AddVisualObject(&m_labels[k], kLabelPoints[k].x, kLabelPoints[k].y, 4, 0);
        SetLabel(m_values[k], m_settingTexts[k], kValueColour, kLabelOutline);
        AddVisualObject(&m_values[k], kValuePoints[k].x, kValuePoints[k].y, 4, 0);
    }
    char date[160];
    // Year 200 and month 3 give "200年3月", a space and the name from the world header. The buffer
    // cuts the whole at 159 bytes.
    std::snprintf(date, sizeof date, "%d%s%d%s %s", progress.GetYear(), "年", progress.GetMonth(), "月",
        GetWorldHeader().name);
    SetLabel(m_date, date, 18, 23);
    AddVisualObject(&m_date, 32, 108, 4, 0);
    CForceList players;
    CollectPlayerForces(players);
    // The cap bounds the index into the name and face places; players beyond it are not shown.
    m_players = std::min(players.GetCount(), kMaxPlayerForces);
    for (int i = 0; i < m_players; ++i) {
        auto* force = static_cast<CForceData*>(players.GetAtIndex(i));
        m_rulerNames[i] = PadRulerName(force->GetRulerName());
        SetLabel(m_rulers[i], m_rulerNames[i], kValueColour, kLabelOutline);
        AddVisualObject(&m_rulers[i], kPlayerRulerNamePoints[i].x, kPlayerRulerNamePoints[i].y, 4, 0);
        // The face object starts without a drawable and is handed to ShowRulerFace together with
        // the ruler.
        m_faces[i] = AddVisualObject(nullptr, kPlayerRulerFacePoints[i].x, kPlayerRulerFacePoints[i].y, 4, 0);
        ShowRulerFace(m_faces[i], force->GetRuler());
    }
    if (auto* view = DynamicDowncast<CStartupView>(m_backgroundView))
        view->ShowMenuPlate(TRUE);
    return 1;
}

BOOL CStartupAllOKDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = CommandId(wParam);
    if (id == kDecide) {
        // The start effect sounds only for 決定, and before the screen is finished.
        GetDialogSound().PlayEffect(0, kStartEffect, FALSE);
        Finish(0);
        return TRUE;
    }
    if (id == kBack) {
        Finish(1);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

// The settings are already written when the screen closes, so the result tells only how it was
// left.
int RunStartupEnvDlg()
{
    CStartupEnvDlg screen;
    screen.DoModal();
    return screen.GetResult();
}

int RunSetExpertDlg(int (&values)[kBonusCount])
{
    CSetExpertDlg screen(values);
    screen.DoModal();
    // Only result 0, 決定, copies the bonuses back; otherwise the caller's values are untouched. The
    // four expert options are not covered by this, as OnChoice has already stored them.
    if (screen.GetResult() == 0)
        for (int i = 0; i < kBonusCount; ++i)
            values[i] = screen.GetValue(i);
    return screen.GetResult();
}

int RunStartupAllOKDlg()
{
    CStartupAllOKDlg screen;
    screen.DoModal();
    return screen.GetResult();
}
