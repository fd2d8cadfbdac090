#include "map/anime/GaikouDlg.h"

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"
#include "game/display/DisplayDialogs.h"
#include "platform/win32/System.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CGaikouDlg, CVornDlg)

namespace {

DialogTemplate g_template {CGaikouDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr LPCSTR kPictures = "G_Gaikou.r7";
constexpr LPCSTR kPalettes = "P_Gaikou.r7";
constexpr PictureId kFirstSheet = 30000;
constexpr int kGaikouSheetCount = 17;
constexpr LONG kFigurePalette = 115;
constexpr LONG kShadowPalette = 116;
constexpr DWORD kHallColour = 0x80221910u;
constexpr int kHallLevel = 217;

enum Role { kHostRuler, kStrategist, kEnvoy, kGuard, kSecondGuard };

// What a step does: a figure's action, both guards' gesture, or a message.
struct ScriptStep {
    int number;
    int roles[3]; // -1 none
    int action;
    int message; // -1 none
};

constexpr ScriptStep kSteps[] = {
    {58, {kHostRuler, -1, -1}, 2, -1},
    {59, {-1, -1, -1}, 0, 0},
    {60, {kEnvoy, -1, -1}, 1, -1},
    {61, {-1, -1, -1}, 0, 1},
    {62, {kGuard, kSecondGuard, -1}, 1, -1},
    {63, {kEnvoy, -1, -1}, 2, -1},
    {64, {-1, -1, -1}, 0, 0},
    {65, {kHostRuler, kGuard, kSecondGuard}, 1, -1},
    {66, {-1, -1, -1}, 0, 1},
};

const ScriptStep* FindStep(int number)
{
    for (const ScriptStep& step : kSteps)
        if (step.number == number)
            return &step;
    return nullptr;
}

LONG SheetPalette(PictureId sheet)
{
    switch (sheet) {
    case 30000:
    case 30001:
    case 30002:
    case 30005:
    case 30007:
    case 30008:
    case 30011:
    case 30013:
        return kFigurePalette;
    default:
        return kShadowPalette;
    }
}

bool IsMouseHeld()
{
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

bool IsMale(const CPersonData* person)
{
    return !IsGameObjectValid(person) || !person->IsFemale();
}

} // namespace

void RunGaikouDlg(const GaikouParams& params)
{
    CGaikouDlg dialog(params);
    dialog.DoModal();
}

int CGaikouDlg::FirstStep(int kind)
{
    return kind == 4 ? 58 : kind == 5 ? 63 : kEnd;
}

int CGaikouDlg::NextStep(int step)
{
    // Each kind's script ends with its last step: 62 for kind 4, 66 for 5.
    return step == 62 || step == 66 || !FindStep(step + 1) ? kEnd : step + 1;
}

CGaikouDlg::CGaikouDlg(const GaikouParams& params)
    : CVornDlg(&g_template)
    , m_params(params)
{
    CForceData* host = IsGameObjectValid(params.host) ? params.host : nullptr;
    CPersonData* hostRuler = host ? host->GetRuler() : nullptr;
    if (m_params.kind == 4) {
        m_envoyIsRuler = true;
        m_envoyMale = IsMale(hostRuler);
    } else {
        m_hostMale = IsMale(hostRuler);
        CPersonData* strategist = host ? host->GetStrategist() : nullptr;
        m_strategist = IsGameObjectValid(strategist);
        m_strategistMale = IsMale(strategist);
    }
    if (CFrameBuffer* registry = GetFrameBuffer()) {
        PictureSheetEntry sheets[kGaikouSheetCount];
        for (int i = 0; i < kGaikouSheetCount; ++i)
            sheets[i] = {kFirstSheet + static_cast<PictureId>(i), SheetPalette(kFirstSheet + i)};
        m_sheetsRegistered = registry->RegisterPictureSheets(kGaikouSheetCount, sheets, false);
    }
    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
}

CGaikouDlg::~CGaikouDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    ClearDiplomacySheets();
    if (CFrameBuffer* registry = GetFrameBuffer(); registry && m_sheetsRegistered)
        for (int i = 0; i < kGaikouSheetCount; ++i)
            registry->FreePictureSheet(kFirstSheet + static_cast<PictureId>(i));
    m_hiddenWindows.ShowAll();
}

int CGaikouDlg::CreateControls()
{
    if (CVornApp* app = GetGameApp())
        m_previousMusic = app->GetSoundManager().ChangeMusic(kSceneMusic, TRUE);
    CVornDlg::CreateControls();
    LoadSheets();
    BuildBackdrop();
    AddVisualObject(&m_background, 0, 0, 0, 0);
    CreateFigures();
    m_step = FirstStep(m_params.kind);
    m_begun = false;
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

void CGaikouDlg::OnDestroy()
{
    if (CVornApp* app = GetGameApp(); app && m_previousMusic >= 0)
        app->GetSoundManager().ChangeMusic(m_previousMusic, TRUE);
    CVornDlg::OnDestroy();
}

void CGaikouDlg::LoadSheets()
{
    if (!m_sheetsRegistered)
        return;
    // A picture that cannot be read leaves its figure out; the scene runs on.
    LoadPaletteRecords(kFigurePalette, kPalettes, 0, 1);
    const bool hall = m_params.kind == 4;
    auto load = [](int sheet, int record) { LoadIndexedPictures(sheet, kPictures, record, -1); };
    load(30000, hall ? 20 : 24);
    if (hall) {
        load(30002, 0);
    } else {
        const int ruler = m_hostMale ? 9 : 11;
        load(30001, ruler);
        load(30002, ruler + 1);
        load(30003, ruler + 24);
        load(30004, ruler + 25);
    }
    if (m_strategist) {
        load(30005, m_strategistMale ? 7 : 8);
        load(30006, (m_strategistMale ? 7 : 8) + 24);
    }
    const int envoy = (m_envoyIsRuler ? 1 : 13) + (m_envoyMale ? 0 : 2);
    load(30007, envoy);
    load(30008, envoy + 1);
    load(30009, envoy + 24);
    load(30010, envoy + 25);
    const int guards[4] = {hall ? 5 : 17, hall ? 29 : 41, hall ? 6 : 18, hall ? 30 : 42};
    for (int i = 0; i < 4; ++i)
        load(30011 + i, guards[i]);
    load(30015, hall ? 45 : 46);
    if (!hall)
        load(30016, 47);
}

void CGaikouDlg::BuildBackdrop()
{
    CMemDIB* frozen = m_background.m_pMemDIB;
    if (!frozen)
        return;
    frozen->BlendFillRect(0, 0, kScreenWidth, kScreenHeight, kHallColour, kHallLevel);
    const bool hall = m_params.kind == 4;
    struct Piece {
        int record, palette, x, y;
    };
    const Piece pieces[] = {{hall ? 43 : 44, 1, 172, 288}, {hall ? 19 : 23, 0, hall ? 427 : 439, hall ? 230 : 310},
        {hall ? 21 : -1, 0, 535, 122}, {hall ? 22 : -1, 0, 695, 130}};
    for (const Piece& piece : pieces) {
        if (piece.record < 0)
            continue;
        auto* picture = new CMemDIB;
        picture->AddRef();
        if (LoadArchivePicture(picture, kPictures, static_cast<DWORD>(piece.record), kPalettes, piece.palette)) {
            picture->SetBlendMode(BLEND_PALETTE_ALPHA);
            picture->Transfer(frozen, piece.x, piece.y, picture->GetWidth(), picture->GetHeight(),
                picture->GetArea().left, picture->GetArea().top, -1);
        }
        picture->Release();
    }
    m_background.OnChanged();
}

void CGaikouDlg::CreateFigures()
{
    CMotionVOList& list = *GetMotionList();
    if (m_params.kind == 4) {
        m_figures[kHostRuler].Setup(list, kHostRuler, 575, 226, 9, TRUE);
    } else {
        m_figures[kHostRuler].Setup(list, kHostRuler, 511, 245, 9, FALSE);
        m_figures[kHostRuler].PlaceShadow(511, 325);
    }
    if (m_strategist) {
        m_figures[kStrategist].Setup(list, kStrategist, 555, 273, 11, FALSE);
        m_figures[kStrategist].PlaceShadow(555, 357);
    }
    struct Place {
        int role;
        LONG x, y, z, shadowY;
    };
    for (const Place& p : {Place {kEnvoy, 415, 278, 7, 362}, Place {kGuard, 255, 261, 4, 337},
             Place {kSecondGuard, 583, 300, 13, 380}}) {
        m_figures[p.role].Setup(list, p.role, p.x, p.y, p.z, FALSE);
        m_figures[p.role].PlaceShadow(p.x, p.shadowY);
    }
}

bool CGaikouDlg::AreFiguresIdle()
{
    bool idle = true;
    for (DiplomacyPair& figure : m_figures) {
        if (figure.IsIdle())
            continue;
        // A held button sets a busy figure back to still at once.
        if (IsMouseHeld())
            figure.Play(0);
        else
            idle = false;
    }
    return idle;
}

void CGaikouDlg::BeginStep()
{
    const ScriptStep* step = FindStep(m_step);
    if (!step)
        return;
    for (int role : step->roles)
        if (role >= 0)
            m_figures[role].Play(step->action);
}

bool CGaikouDlg::RunStep()
{
    const ScriptStep* step = FindStep(m_step);
    if (!step)
        return true;
    if (step->message < 0)
        return AreFiguresIdle();
    // A held button never skips a message: it waits for the release.
    if (IsMouseHeld())
        return false;
    // Spoken inside the scene at once: a message queued for the map would
    // only come after the scene has closed.
    const GaikouMessage& message = m_params.messages[step->message];
    GetDisplayDialogs().RunOfficerMessage(message.speaker, message.text, 170, 3, 1);
    ++m_messagesShown;
    return true;
}

void CGaikouDlg::Refresh()
{
    if (m_step == kEnd) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!m_begun) {
        BeginStep();
        m_begun = true;
    }
    if (RunStep()) {
        m_step = NextStep(m_step);
        m_begun = false;
    }
    CVornDlg::Refresh();
}
