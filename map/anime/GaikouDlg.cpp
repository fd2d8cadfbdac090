/*
 * Plays a staged audience as a numbered script: figures act, officers speak, and the caller's
 * functions take decisions between the lines. MakeScripts lays the steps of all kinds in one
 * table; FirstStep picks a kind's entry, and NextStep follows the numbers, jumping where the
 * strategist, the counter-demand or the guards are left out. The constructor settles who appears
 * and registers the picture sheets, and CreateControls then loads them, paints the backdrop and
 * sets up the figures. From then on each Refresh runs the current step once and moves on when
 * RunStep answers true, until kEnd closes the dialog. The decisions are kept in m_params, which
 * RunGaikouDlg hands back.
 */
#include "map/anime/GaikouDlg.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "game/display/DisplayDialogs.h"
#include "platform/win32/System.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVOList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CGaikouDlg, CVornDlg)

namespace {

DialogTemplate g_template {CGaikouDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr LPCSTR kPictures = "G_Gaikou.r7";
constexpr LPCSTR kPalettes = "P_Gaikou.r7";
// The sheet numbers 30000 to 30016 also stand as literals in SheetPalette, LoadSheets and
// CreateDecorations, so a new base means changing those too.
constexpr PictureId kFirstSheet = 30000;
constexpr int kGaikouSheetCount = 17;
constexpr LONG kFigurePalette = 115;
constexpr LONG kShadowPalette = 116;
constexpr DWORD kHallColour = 0x80221910u;
constexpr int kHallLevel = 217;

// The values index m_figures and are passed to each figure's Setup, so they must stay within 0 to
// kFigureRoles - 1.
enum Role { kHostRuler, kStrategist, kEnvoy, kGuard, kSecondGuard };

// What a step does: a figure's action (both guards' gesture), a message, a
// decision, or the reply or closing words the caller's functions make.
enum StepWork { kFigures, kMessage, kDecide, kDecide2, kReply, kClosing };

// The number is the step's identity: NextStep works out jumps from it, so inserting a step shifts
// every later number, the start table and IsLastStep.
struct ScriptStep {
    int number;
    StepWork work;
    int roles[3]; // -1 none
    int action;
    int message; // the message's index for kMessage
};

constexpr int kNoRole = -1;

// The negotiations' first steps (kinds 0..3): each script is the same frame,
// the two-decision kinds (1, 2) with the second decision after the reply.
constexpr int kNegotiationStart[4] = {0, 14, 29, 44};

bool DecidesTwice(int kind)
{
    return kind == 1 || kind == 2;
}

std::vector<ScriptStep> MakeScripts()
{
    std::vector<ScriptStep> steps;
    // Both helpers take n by reference and advance it, so the order of the calls below is the
    // numbering.
    auto figure = [&](int& n, int role, int action) {
        steps.push_back({n++, kFigures, {role, kNoRole, kNoRole}, action, -1});
    };
    auto work = [&](int& n, StepWork what, int message = -1) {
        steps.push_back({n++, what, {kNoRole, kNoRole, kNoRole}, 0, message});
    };
    // Counted from the kind's start, the strategist's gesture is 6, the decision 8 and the reply
    // 10. A second decision takes 11 and pushes the closing words from 12 to 13 and the guards
    // from 13 to 14. NextStep relies on these offsets. Kind 0 thus fills steps 0 to 13, kind 1
    // steps 14 to 28.
    for (int kind = 0; kind < 4; ++kind) {
        int n = kNegotiationStart[kind];
        figure(n, kEnvoy, 1);
        work(n, kMessage, 0);
        figure(n, kHostRuler, 2);
        work(n, kMessage, 1);
        figure(n, kEnvoy, 2);
        work(n, kMessage, 2);
        figure(n, kStrategist, 2);
        work(n, kMessage, 3);
        work(n, kDecide);
        figure(n, kHostRuler, 2);
        work(n, kReply);
        if (DecidesTwice(kind))
            work(n, kDecide2);
        figure(n, kEnvoy, 2);
        work(n, kClosing);
        steps.push_back({n, kFigures, {kGuard, kSecondGuard, kNoRole}, 1, -1});
    }
    // The court scenes go on from 57, the last step of kind 3: kind 4 plays 58 to 62 and kind 5
    // plays 63 to 66. Both use messages 0 and 1 only.
    const ScriptStep court[] = {
        {58, kFigures, {kHostRuler, kNoRole, kNoRole}, 2, -1},
        {59, kMessage, {kNoRole, kNoRole, kNoRole}, 0, 0},
        {60, kFigures, {kEnvoy, kNoRole, kNoRole}, 1, -1},
        {61, kMessage, {kNoRole, kNoRole, kNoRole}, 0, 1},
        {62, kFigures, {kGuard, kSecondGuard, kNoRole}, 1, -1},
        {63, kFigures, {kEnvoy, kNoRole, kNoRole}, 2, -1},
        {64, kMessage, {kNoRole, kNoRole, kNoRole}, 0, 0},
        {65, kFigures, {kHostRuler, kGuard, kSecondGuard}, 1, -1},
        {66, kMessage, {kNoRole, kNoRole, kNoRole}, 0, 1},
    };
    steps.insert(steps.end(), std::begin(court), std::end(court));
    return steps;
}

const ScriptStep* FindStep(int number)
{
    // Built on the first call and not changed afterwards, so the pointers handed out stay valid.
    static const std::vector<ScriptStep> steps = MakeScripts();
    for (const ScriptStep& step : steps)
        if (step.number == number)
            return &step;
    return nullptr;
}

// Each kind's last step: the guards' gesture of the negotiations, and the
// court scenes' last steps.
bool IsLastStep(int step)
{
    // These numbers follow from the script lengths. Without them step 13 would run on into 14, the
    // first step of kind 1, because the scripts lie end to end in one table.
    return step == 13 || step == 28 || step == 43 || step == 57 || step == 62 || step == 66;
}

LONG SheetPalette(PictureId sheet)
{
    // The sheets listed take the figure palette. The rest, among them those LoadSheets fills from
    // records 24 higher, take the shadow palette.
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
    // GetKeyState sets the high bit of its SHORT while the button is down, which makes the value
    // negative.
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

bool IsMale(const CPersonData* person)
{
    // A person who is not valid counts as male, so a picture record can be chosen even for an
    // empty role.
    return !IsGameObjectValid(person) || !person->IsFemale();
}

} // namespace

// The dialog works on its own copy of the parameters, so the caller's block stays as it was and
// the decisions are found only in the returned one.
GaikouParams RunGaikouDlg(const GaikouParams& params)
{
    CGaikouDlg dialog(params);
    dialog.DoModal();
    return dialog.GetParams();
}

int CGaikouDlg::FirstStep(int kind)
{
    if (kind >= 0 && kind < 4)
        return kNegotiationStart[kind];
    return kind == 4 ? 58 : kind == 5 ? 63 : kEnd;
}

bool CGaikouDlg::PlaysStrategist() const
{
    // Decides only whether the strategist's steps run. His figure is set up whenever m_strategist
    // is set, so before another host he stands in the hall without speaking.
    return m_strategist && IsGameObjectValid(m_params.host) && m_params.host->IsPlayerForce();
}

int CGaikouDlg::NextStep(int step) const
{
    const int kind = m_params.kind;
    if (kind >= 0 && kind < 4) {
        // The offset within the script lets one set of rules serve all four negotiations: step 19
        // of kind 1 is offset 5, and without a played strategist it goes to 22, the decision.
        const int offset = step - kNegotiationStart[kind];
        // After the third message the strategist steps in only for a
        // player's host.
        if (offset == 5 && !PlaysStrategist())
            return step + 3;
        const bool twice = DecidesTwice(kind);
        const int first = m_params.decision;
        // No counter-demand to decide on (agreed, or no deal): decide2 is
        // skipped.
        if (twice && offset == 10 && (first == 0 || first == 4))
            return step + 2;
        const int closing = twice ? 13 : 12;
        if (offset == closing) {
            // The guards' gesture is dropped when one decision was 0, or when two decisions gave 4
            // first, or gave anything but 0 first and 0 second. For kind 1 with decisions 1 and 0,
            // step 27 ends the scene; with a first decision of 0 it goes on to step 28.
            const bool noGuards = twice ? first == 4 || (first != 0 && m_params.decision2 == 0) : first == 0;
            if (noGuards)
                return kEnd;
        }
    }
    // A step number missing from the table also ends the scene, so the machine cannot stop on a
    // step that does not exist.
    return IsLastStep(step) || !FindStep(step + 1) ? kEnd : step + 1;
}

CGaikouDlg::CGaikouDlg(const GaikouParams& params)
    : CVornDlg(&g_template)
    , m_params(params)
{
    CForceData* host = IsGameObjectValid(params.host) ? params.host : nullptr;
    CPersonData* hostRuler = host ? host->GetRuler() : nullptr;
    // In kind 4 the host's ruler is the one who comes before the throne, so he takes the envoy's
    // place and pictures. No strategist is looked up, which leaves his sheets and figure out.
    if (m_params.kind == 4) {
        m_envoyIsRuler = true;
        m_envoyMale = IsMale(hostRuler);
    } else {
        m_hostMale = IsMale(hostRuler);
        if (m_params.kind != 5) {
            CPersonData* envoy = IsGameObjectValid(params.envoy) ? params.envoy : nullptr;
            m_envoyIsRuler = envoy && envoy->GetStatus() == kPersonRuler;
            m_envoyMale = IsMale(envoy);
        }
        CPersonData* strategist = host ? host->GetStrategist() : nullptr;
        m_strategist = IsGameObjectValid(strategist);
        m_strategistMale = IsMale(strategist);
    }
    if (CFrameBuffer* registry = GetFrameBuffer()) {
        PictureSheetEntry sheets[kGaikouSheetCount];
        for (int i = 0; i < kGaikouSheetCount; ++i)
            sheets[i] = {kFirstSheet + static_cast<PictureId>(i), SheetPalette(kFirstSheet + i)};
        // The result guards both LoadSheets and the release in the destructor: sheets that were
        // not registered are neither filled nor freed.
        m_sheetsRegistered = registry->RegisterPictureSheets(kGaikouSheetCount, sheets, false);
    }
    // The snapshot is taken before the other windows are hidden; the destructor shows them again.
    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
}

CGaikouDlg::~CGaikouDlg()
{
    // The window goes while the object is still a CGaikouDlg; from the base destructor a virtual
    // call would no longer reach this class's OnDestroy, which brings the music back.
    if (m_hWnd)
        DestroyWindow();
    // The visual objects go before the sheets they draw from are freed.
    m_objectList.RemoveAll(TRUE);
    ClearDiplomacySheets();
    if (CFrameBuffer* registry = GetFrameBuffer(); registry && m_sheetsRegistered)
        for (int i = 0; i < kGaikouSheetCount; ++i)
            registry->FreePictureSheet(kFirstSheet + static_cast<PictureId>(i));
    m_hiddenWindows.ShowAll();
}

int CGaikouDlg::CreateControls()
{
    if (CSoundManager* sound = GetAppSoundManager()) {
        // The flag is kept apart from the number because -1 is itself a number to give back,
        // meaning that nothing played before.
        m_previousMusic = sound->ChangeMusic(kSceneMusic, TRUE);
        m_musicChanged = true;
    }
    CVornDlg::CreateControls();
    LoadSheets();
    BuildBackdrop();
    AddVisualObject(&m_background, 0, 0, 0, 0);
    CreateDecorations();
    CreateFigures();
    // The first step stands before the refresh interval is set, since Refresh drives the step
    // machine from m_step.
    m_step = FirstStep(m_params.kind);
    m_begun = false;
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

void CGaikouDlg::OnDestroy()
{
    // Silence before the audience is given back too: its looping piece
    // must not outlast it.
    if (CSoundManager* sound = GetAppSoundManager(); sound && m_musicChanged)
        sound->ChangeMusic(m_previousMusic, TRUE);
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
        // The ruler has two picture records and two more 24 higher: 9, 10, 33 and 34 for a man,
        // 11, 12, 35 and 36 for a woman.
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
    // The base is 1 for a ruler and 13 for another envoy, plus 2 for a woman. A female envoy who
    // is no ruler gets 15, 16, 39 and 40.
    const int envoy = (m_envoyIsRuler ? 1 : 13) + (m_envoyMale ? 0 : 2);
    load(30007, envoy);
    load(30008, envoy + 1);
    load(30009, envoy + 24);
    load(30010, envoy + 25);
    // The order is picture, shadow, picture, shadow for sheets 30011 to 30014, which must agree
    // with the palettes SheetPalette gives them.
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
    // The snapshot is tinted first and the hall's pieces and title plate are drawn over it, so
    // they keep their own colours.
    frozen->BlendFillRect(0, 0, kScreenWidth, kScreenHeight, kHallColour, kHallLevel);
    const bool hall = m_params.kind == 4;
    struct Piece {
        int record, palette, x, y;
    };
    // A record of -1 marks a piece that only kind 4 has; the loop passes over it.
    const Piece pieces[] = {{hall ? 43 : 44, 1, 172, 288}, {hall ? 19 : 23, 0, hall ? 427 : 439, hall ? 230 : 310},
        {hall ? 21 : -1, 0, 535, 122}, {hall ? 22 : -1, 0, 695, 130}};
    for (const Piece& piece : pieces) {
        if (piece.record < 0)
            continue;
        DrawArchivePicture(
            frozen, kPictures, static_cast<DWORD>(piece.record), kPalettes, piece.palette, piece.x, piece.y);
    }
    AddTitlePlate(frozen);
    // Comes after the last drawing into the bitmap, so that the announced change covers the pieces
    // and the plate.
    m_background.OnChanged();
}

void CGaikouDlg::ComposeTitle()
{
    CForceData* force = IsGameObjectValid(m_params.host) ? m_params.host : nullptr;
    CChiikiBuildingData* place = nullptr;
    // The host is not used for this title: force and place both come from the first speaker's
    // base, and both stay empty if he has none.
    if (m_params.kind == 4) {
        CPersonData* speaker = m_params.messages[0].speaker;
        place = IsGameObjectValid(speaker) ? speaker->GetBase() : nullptr;
        force = IsGameObjectValid(place) ? place->GetForce() : nullptr;
    } else if (CPersonData* ruler = force ? force->GetRuler() : nullptr; IsGameObjectValid(ruler)) {
        place = ruler->GetBase();
    }
    // The cast gives both arms of the choice one type and hands Format a plain pointer, as a %s
    // argument must be.
    m_titleTexts[0].Format("%s%s%s%s", IsGameObjectValid(force) ? static_cast<LPCSTR>(force->GetName()) : "", "軍",
        "  ", IsGameObjectValid(place) ? place->GetName() : "");
    m_titleLines = 1;
    if (m_params.kind >= 0 && m_params.kind < 4) {
        CPersonData* envoy = IsGameObjectValid(m_params.envoy) ? m_params.envoy : nullptr;
        CForceData* envoyForce = envoy && IsGameObjectValid(envoy->GetForce()) ? envoy->GetForce() : nullptr;
        m_titleTexts[1].Format("%s%s%s%s%s%s%s", "使者", "：", envoy ? envoy->GetFullName() : "", "〈",
            envoyForce ? static_cast<LPCSTR>(envoyForce->GetName()) : "", "軍", "〉");
        m_titleLines = 2;
    }
}

void CGaikouDlg::AddTitlePlate(CMemDIB* frozen)
{
    ComposeTitle();
    int width = 0;
    for (int i = 0; i < m_titleLines; ++i)
        width = std::max(width, m_titleTexts[i].GetLength());
    // Three pieces: the left end finishing where the middle starts, the
    // middle repeated, the right end after it.
    auto draw = [&](int record, bool endsAt, int x) {
        // The lambda holds its own reference and gives it back on both paths. If the picture
        // cannot be read, x comes back unchanged and the next piece starts at the same place.
        auto* picture = new CMemDIB;
        picture->AddRef();
        if (LoadArchivePicture(picture, kPictures, static_cast<DWORD>(record), kPalettes, 2)) {
            picture->SetBlendMode(BLEND_PALETTE_ALPHA);
            const int left = endsAt ? x - picture->GetWidth() : x;
            picture->Transfer(frozen, left, 0, picture->GetWidth(), picture->GetHeight(), picture->GetArea().left,
                picture->GetArea().top, -1);
            x = left + picture->GetWidth();
        }
        picture->Release();
        return x;
    };
    // The plate allows 12 pixels for each char of the longest line, half on each side of the
    // middle. A line of 20 starts 120 pixels left of it, repeats the middle piece ten times and
    // sets the right end 120 pixels right of it.
    const int start = kScreenWidth / 2 - 6 * width;
    draw(48, true, start);
    int x = start;
    for (int i = 0; i < width / 2; ++i)
        x = draw(49, false, x);
    draw(50, false, kScreenWidth / 2 + 6 * width);
    // Indexed by line count, then line: a single title sits at 48, two sit at 32 and 64.
    const int rows[2][2] = {{48, 0}, {32, 64}};
    for (int i = 0; i < m_titleLines; ++i) {
        CVornText& label = m_titleLabels[i];
        label.Setup(m_titleTexts[i], 7, 0, 0, 0);
        label.SetOutlineColor(0);
        AddVisualObject(&label, kScreenWidth / 2 - label.GetWidth() / 2, rows[m_titleLines - 1][i], 1, 0);
    }
}

void CGaikouDlg::CreateDecorations()
{
    // The hall's endless motions: the brazier, and outside the court hall
    // two torches; a sheet that cannot be read leaves its motion out.
    CMotionVOList& list = *GetMotionList();
    const bool hall = m_params.kind == 4;
    struct Decoration {
        int sheet, frames;
        DWORD interval;
        LONG x, y, z;
    };
    const Decoration decorations[] = {{30000, 10, 125, hall ? 519 : 499, hall ? 190 : 227, 2},
        {30015, 8, 200, hall ? 500 : 495, hall ? 226 : 241, 5}, {hall ? -1 : 30016, 8, 200, 614, 266, 5}};
    for (const Decoration& d : decorations) {
        CPhasedSprite* sprite = d.sheet < 0 ? nullptr : CreatePhasedSprite(static_cast<PictureId>(d.sheet), d.frames);
        if (!sprite)
            continue;
        // Until the motion takes the sprite over, the sprite belongs to this loop, which is why
        // the failure path below releases it.
        sprite->m_blendMode = BLEND_PALETTE_ALPHA;
        auto* motion = new CMotionVO(0, -1);
        if (!motion) {
            CSprite::Release(sprite);
            continue;
        }
        motion->Setup(sprite, 1, d.frames, d.x, d.y);
        motion->SetZ(d.z);
        motion->SetInterval(d.interval);
        list.Add(motion);
        // Only a borrowed pointer for GetDecorations; the motion list owns the motion.
        m_decorations.push_back(motion);
    }
}

void CGaikouDlg::CreateFigures()
{
    CMotionVOList& list = *GetMotionList();
    if (m_params.kind == 4) {
        // No shadow is placed here, as LoadSheets fills neither of the ruler's shadow sheets for
        // kind 4.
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
    // All figures are checked, not only those of the current step, so a figure still moving from
    // an earlier step holds this one up too.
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
    // Message and decision steps carry no roles, so for them nothing starts here.
    for (int role : step->roles)
        if (role >= 0)
            m_figures[role].Play(step->action);
}

bool CGaikouDlg::RunStep()
{
    const ScriptStep* step = FindStep(m_step);
    if (!step)
        return true;
    switch (step->work) {
    case kFigures:
        return AreFiguresIdle();
    // Without a decide function the decision the caller set stands. When it is 0 or 4 in a
    // two-decision kind, NextStep passes over the second decision, so decision2 is set to 1 here
    // for the closing words to receive.
    case kDecide:
        if (m_params.decide)
            m_params.decision = m_params.decide();
        // Nothing to decide on after an agreement or no deal.
        if (DecidesTwice(m_params.kind) && (m_params.decision == 0 || m_params.decision == 4))
            m_params.decision2 = 1;
        return true;
    case kDecide2:
        if (m_params.decide2)
            m_params.decision2 = m_params.decide2();
        return true;
    default:
        break;
    }
    // A held button never skips a message: it waits for the release.
    if (IsMouseHeld())
        return false;
    GaikouMessage message;
    CForceData* host = IsGameObjectValid(m_params.host) ? m_params.host : nullptr;
    if (step->work == kReply) {
        if (m_params.replyText)
            message.text = m_params.replyText(m_params.decision);
        message.speaker = host ? host->GetRuler() : nullptr;
    } else if (step->work == kClosing) {
        // Both decisions are settled by now, because this step comes after them in every
        // negotiation. Without the function the officer speaks an empty text.
        if (m_params.closingText)
            message.text = m_params.closingText(m_params.decision, m_params.decision2);
        message.speaker = m_params.envoy;
    } else {
        message = m_params.messages[step->message];
    }
    // Spoken inside the scene at once: a message queued for the map would
    // only come after the scene has closed.
    GetDisplayDialogs().RunOfficerMessage(message.speaker, message.text, 170, 3, 1);
    ++m_messagesShown;
    return true;
}

void CGaikouDlg::Refresh()
{
    // The only way the scene ends by itself, as OnOK and OnCancel do nothing. It returns at once,
    // so neither a step nor the base refresh runs after EndDialog.
    if (m_step == kEnd) {
        EndDialog(IDCANCEL);
        return;
    }
    // BeginStep must run once per step: repeated on each Refresh it would start the figures'
    // action anew, and AreFiguresIdle might not come true.
    if (!m_begun) {
        BeginStep();
        m_begun = true;
    }
    if (RunStep()) {
        // Asked only after RunStep, since the jumps depend on decisions that step may just have
        // taken. The new step begins at the next Refresh.
        m_step = NextStep(m_step);
        m_begun = false;
    }
    CVornDlg::Refresh();
}
