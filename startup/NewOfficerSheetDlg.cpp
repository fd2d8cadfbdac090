/*
 * Runs the sheet on which the player fills in an officer for one of the 100 registered slots, then
 * writes the result to that slot and to the world. Edits go to one shared draft, g_working, which
 * outlives the dialog; the slot's record is written on OK, by CommitNewOfficer. Presses reach
 * OnCommand, which changes the draft and has the Show and Update methods redraw from it. The name
 * boxes are the exception: their text counts once StoreNames has copied it. Choosing a face closes
 * the sheet, and RunNewOfficerSheetAndFaces opens a new one on the same draft.
 */
#include "startup/NewOfficerSheetDlg.h"

#include <cstdio>
#include <cstring>

#include "framework/draw/PictureCache.h"
#include "game/display/DisplayRequests.h"
#include "panels/edit/EditBaseDlg.h"
#include "panels/list/ListSelection.h"
#include "startup/FaceChoiceDlg.h"
#include "startup/NewOfficerRegistry.h"
#include "startup/SelectScenarioDlg.h"
#include "startup/StartupText.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/RetsudenDlg.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CMakeNewBushouDlg, CStartupDlg)

namespace {

constexpr int kRegisteredSlots = 100;
// Person numbers, not table indexes, of the two officers that CommitNewOfficer brings in when the
// typed names match theirs.
constexpr int kSpecialFirst = 664;
constexpr int kSpecialSecond = 665;
constexpr int kTitleMessage = 8646;
constexpr int kDefaultHover = 8131;
constexpr DWORD kCancelQuestion = 7509;
constexpr DWORD kSpecialNarration = 9754;
constexpr int kSpecialPicture = 146;
constexpr int kRefusalPicture = 170;
constexpr int kNarrationKeepsMusic = 27;
constexpr int kSecretSound = 146;
constexpr DWORD kParentTitle = 8135;
constexpr DWORD kLinkTitle = 8139;
constexpr int kSortParam = 9;
constexpr int kAscending = 1;
// Must agree with the parent's rule in RefuseBirthYear, or ChooseParent would offer parents whose
// child's birth year the sheet then refuses.
constexpr int kGeneration = 14;
constexpr int kBiographyBytes = 151;
constexpr int kNoLink = -1;
// Persons 650..699 are never a parent or a link.
constexpr int kFirstBarredNumber = 650;
constexpr int kLastBarredNumber = 699;
// The reference scenarios whose start years give the officer's ages.
constexpr int kReferenceScenario[CMakeNewBushouDlg::kReferenceScenarios] = {0, 3, 6, 8, 9};

// In the order of the ability ids from kAbilityLeadership on, since EditAbility uses one index for
// both the caption and the ability.
constexpr LPCSTR kAbilityCaptions[4] = {"統率", "武力", "智力", "政治"};
constexpr LPCSTR kTacticNames[kNewOfficerTactics] = {"奮戰", "奮鬥", "奮迅", "突破", "突進", "突擊", "騎射", "奔射",
    "飛射", "齊射", "連射", "連弩", "艨艟", "樓船", "鬥艦", "井闌", "衝車", "發石", "象兵", "營造", "石兵", "破陷",
    "教諭", "混亂", "陷阱", "攻心", "幻術", "辱罵", "鼓舞", "治療", "妖術"};
constexpr LPCSTR kGroupCaptions[CPersonData::kTacticGroups] = {
    "步兵", "騎兵", "弓騎", "弩兵", "水軍", "攻城", "智略", "謀略", "策略"};
// Per group: the first, middle and last button's frame.
constexpr PictureId kGroupFrames[CPersonData::kTacticGroups][3] = {{3697, 3696, 3698}, {3709, 3708, 3710},
    {3670, 3669, 3671}, {3693, 3692, 3694}, {3721, 3720, 3722}, {3715, 3714, 3716}, {3689, 3688, 3690},
    {3701, 3700, 3702}, {3718, 3717, 3719}};

// The belief and personality choices' buttons.
constexpr PictureId kChoicePicture = 3711;
// The plates behind the sheet's parts.
struct Plate {
    PictureId picture;
    POINT at;
};
constexpr Plate kPlates[] = {{3736, {0, 60}}, {3725, {64, 84}}, {3726, {176, 110}}, {3727, {320, 96}},
    {3728, {450, 96}}, {3729, {30, 306}}, {3730, {300, 396}}, {3731, {70, 450}}, {3732, {380, 450}},
    {3733, {720, 60}}, {3734, {720, 530}}};

// The sheet's buttons 1000..1024: label, place, size, picture, hover (enabled, disabled).
struct SheetButton {
    LPCSTR label;
    POINT at;
    SIZE size;
    PictureId picture;
    int hover;
    int disabledHover;
};
// The index is the command id less 1000, so the order must match the button constants of the
// class. Entries 5 to 15 (sex, belief, personality) also become radio buttons in the constructor
// by their index.
constexpr SheetButton kSheetButtons[CMakeNewBushouDlg::kButtonCount] = {
    {"統率", {330, 108}, {56, 32}, 3704, 8396, 8396},
    {"武力", {330, 153}, {56, 32}, 3705, 8397, 8397},
    {"智力", {330, 197}, {56, 32}, 3706, 8398, 8398},
    {"政治", {330, 241}, {56, 32}, 3707, 8399, 8399},
    {"容貌", {75, 270}, {96, 32}, 3703, 8132, 8132},
    {"男", {520, 108}, {48, 32}, 3691, 8376, 8376},
    {"女", {572, 108}, {48, 32}, 3699, 8376, 8376},
    {"仁", {520, 153}, {36, 32}, kChoicePicture, 8140, 8140},
    {"義", {560, 153}, {36, 32}, kChoicePicture, 8141, 8141},
    {"中", {600, 153}, {36, 32}, kChoicePicture, 8142, 8142},
    {"霸", {640, 153}, {36, 32}, kChoicePicture, 8143, 8143},
    {"野", {680, 153}, {36, 32}, kChoicePicture, 8144, 8144},
    {"莽撞", {520, 197}, {48, 32}, kChoicePicture, 8145, 8145},
    {"剛膽", {572, 197}, {48, 32}, kChoicePicture, 8146, 8146},
    {"冷靜", {624, 197}, {48, 32}, kChoicePicture, 8147, 8147},
    {"慎重", {676, 197}, {48, 32}, kChoicePicture, 8148, 8148},
    {"－", {520, 241}, {32, 32}, 3686, 8131, 8131},
    {"＋", {676, 241}, {32, 32}, 3687, 8131, 8131},
    {"父母", {81, 484}, {96, 32}, 3695, 8134, 8134},
    {"×", {181, 484}, {32, 32}, 3723, 8138, 8392},
    {"相性", {390, 484}, {96, 32}, 3695, 8137, 8137},
    {"×", {490, 484}, {32, 32}, 3723, 8138, 8394},
    {"列傳", {620, 576}, {96, 32}, 3695, 8395, 8395},
    {"決定", {744, 672}, {104, 56}, 3625, 8150, 8418},
    {"返回", {856, 672}, {104, 56}, 3626, 8151, 8151},
};
constexpr int kNameFieldX[CMakeNewBushouDlg::kNameFields] = {96, 176, 256};
constexpr LONG kNameFieldY = 340;
// Four bytes hold two of the two-byte characters that the name check accepts.
constexpr int kNameBytes = 4;
constexpr LONG kTacticX = 775;
constexpr LONG kTacticY = 112;
constexpr int kTacticStep = 62;
constexpr SIZE kTacticSize {60, 44};
constexpr LONG kGroupStep = 50;
// The birth-year slider under the one-back and one-forward buttons.
constexpr PictureId kYearSliderPicture = 3735;
constexpr POINT kYearSliderAt {520, 280};

DialogTemplate g_sheetTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

// The draft shared by the sheet, the face choice and the commit. There is one for the whole
// process, so just one officer can be in the making at a time.
CTourokuPersonData g_working;

// Takes the person number; the table index of the same person can differ, so callers pass
// GetPersonNumber().
bool IsBarredNumber(int number)
{
    return number >= kFirstBarredNumber && number <= kLastBarredNumber;
}

// A registered officer other than the slot already is the copy of the special person.
bool IsSpecialTaken(int number, const CTourokuPersonData* except)
{
    // The slot being committed is passed as the exception, so that committing a special officer
    // again to its own slot still counts as special.
    for (int s = 0; s < kRegisteredSlots; ++s) {
        const CTourokuPersonData* r = GetRegisteredPersonByIndex(s);
        if (r != except && r->IsValid() && r->GetPersonNumber() == number)
            return true;
    }
    return false;
}

int TacticOfButton(int id)
{
    return id - CMakeNewBushouDlg::kFirstTacticButton;
}

// The place of a tactic's button: its group's row, its place in the group.
POINT TacticPlace(int tactic)
{
    // The third tactic of group 2, for example, stands at x = 775 + 62 * 2 = 899 and y = 112 + 50
    // * 2 = 212.
    const int group = NewOfficerTacticGroup(tactic);
    int first = tactic;
    // Walks back to the group's first tactic, which works because the tactics of a group have
    // consecutive numbers; the test for 0 keeps the walk inside the table.
    while (first > 0 && NewOfficerTacticGroup(first - 1) == group)
        --first;
    return {kTacticX + kTacticStep * (tactic - first), kTacticY + kGroupStep * group};
}

PictureId TacticFrame(int tactic)
{
    // The neighbours' groups tell whether the button opens or closes its row. The tests for tactic
    // 0 and the last tactic stand in for the missing neighbour. A tactic alone in its group would
    // take the first frame, as that test comes first.
    const int group = NewOfficerTacticGroup(tactic);
    const bool first = tactic == 0 || NewOfficerTacticGroup(tactic - 1) != group;
    const bool last = tactic == kNewOfficerTactics - 1 || NewOfficerTacticGroup(tactic + 1) != group;
    return kGroupFrames[group][first ? 0 : last ? 2 : 1];
}

// The start year of scenario n from its file's head; 0 when the head cannot
// be read, so that a missing or damaged scenario shows no year and no age
// rather than a guessed one.
int ReferenceStartYear(int n)
{
    ScenarioEntry entry;
    return ReadScenarioHeadChunk(entry.head, sizeof entry.head, n) ? DayCountToYear(entry.GetStartDayCount()) : 0;
}

// The children's earliest birth year: persons whose parent is the officer.
int EarliestChildBirth(int officerNumber)
{
    // Starting at 280 makes the childless case harmless: the children's rule then allows years up
    // to 266, and the one-forward button already stops at 265.
    int earliest = kNoChildBirthYear;
    for (int n = 0; n < kPersonCount; ++n) {
        const CPersonData* p = GetPersonByIndex(n);
        // The parent is stored as a table index, so officerNumber must be one too.
        if (IsGameObjectValid(p) && p->GetParentIndex() == officerNumber && p->GetBirthYear() < earliest)
            earliest = p->GetBirthYear();
    }
    return earliest;
}

// A birth year as the sheet shows it: "150年～".
CString BirthYearText(int year)
{
    char text[32];
    std::snprintf(text, sizeof text, "%3d%s%s", year, "年", GetStartupText(50));
    return text;
}

// Recovers the hidden-points setting from a saved officer. A commit with hidden points gives each
// group at least 900, while three learned tactics in an ordinary commit give 600 plus a roll of
// rnd(100).
bool AnyMasteredProficiency(const CPersonData& record)
{
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        if (record.GetHeihouProficiency(g) >= 900)
            return true;
    return false;
}

} // namespace

CTourokuPersonData& GetNewOfficerWorkingRecord()
{
    return g_working;
}

// Picks the lowest registered face that no active registered officer wears: with the first, second
// and fourth in use it returns the third. When all are taken it falls back to the first, so two
// officers can then share a face.
int FindFreeFaceOfRegistered()
{
    bool used[kNewOfficerFaceCount] = {};
    for (int n = kNewOfficerFirstPerson; n < kNewOfficerFirstPerson + kRegisteredSlots; ++n) {
        const CPersonData* p = GetPersonByIndex(n);
        // The face is read before the validity test, hence the null check here; the value read
        // from an invalid or dormant person is dropped by the next condition.
        const int face = p ? p->GetFaceNumber() - kNewOfficerFirstFace : -1;
        if (IsGameObjectValid(p) && !p->IsDormant() && face >= 0 && face < kNewOfficerFaceCount)
            used[face] = true;
    }
    for (int k = 0; k < kNewOfficerFaceCount; ++k)
        if (!used[k])
            return kNewOfficerFirstFace + k;
    return kNewOfficerFirstFace;
}

// Writes the draft to a slot and to the world and returns the slot's record, or null when there is
// no such slot. The names decide between two ways: a special person is registered whole, while any
// other officer gets the rules of CommitNewOfficerRules.
CTourokuPersonData* CommitNewOfficer(int slot, bool hiddenPoints)
{
    CTourokuPersonData* record = GetRegisteredPersonByIndex(slot);
    if (!record)
        return nullptr;
    // The whole draft goes in first; both ways below then change the slot's record and leave the
    // draft as it was.
    record->CopyFrom(g_working);
    const CString family = g_working.GetFamilyName(), given = g_working.GetGivenName();
    int special = 0;
    // The second special person is tested first. One already held by another slot is passed over,
    // and the same names then make an ordinary officer. The first one accepts either of two given
    // names.
    if (!IsSpecialTaken(kSpecialSecond, record) && family == GetStartupText(40) && given == GetStartupText(41))
        special = kSpecialSecond;
    else if (!IsSpecialTaken(kSpecialFirst, record) && family == GetStartupText(43)
        && (given == GetStartupText(44) || given == GetStartupText(45)))
        special = kSpecialFirst;
    // A world without the special person makes an ordinary officer.
    if (special && FindPersonByNumber(special)) {
        // The record is filled and its abilities recomputed before CopyToWorld, so that the world
        // receives the finished values. This way returns early: CommitNewOfficerRules would
        // overwrite the status, lifespan and proficiencies.
        RegisterFamousPerson(*record, special == kSpecialSecond);
        record->RecalcAbilities();
        record->CopyToWorld();
        UnlinkDeletedOfficer(record->GetPersonIndex());
        CGameData* officer = record->GetPersonData();
        ShowNarration(GetMessageText(kSpecialNarration, 1, officer), kSpecialPicture, kNarrationKeepsMusic);
        return record;
    }
    // The rules roll lifespan and proficiencies in the slot's record, so they must run before the
    // copy to the world. The family id follows last, once the world has the officer.
    CommitNewOfficerRules(*record, hiddenPoints);
    record->CopyToWorld();
    PropagateFamilyId(record->GetPersonIndex(), record->GetFamilyId());
    return record;
}

// --- CMakeNewBushouDlg --------------------------------------------------------------------------

CMakeNewBushouDlg::CMakeNewBushouDlg(int officerNumber, int mode)
    : CStartupDlg(&g_sheetTemplate, TRUE)
    , m_officerNumber(officerNumber)
    , m_mode(mode)
{
    // One running index fills the array with the buttons, the tactics, the name boxes and the
    // slider in turn; it must end at kControlCount, which the dialog head is given as the length.
    int n = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        const SheetButton& b = kSheetButtons[i];
        DWORD input = kCtlPushButton;
        // Marks the sex, belief and personality buttons as radio buttons. All three sets share the
        // one flag, and CheckOnly keeps a single choice within each set.
        if ((i >= 5 && i <= 15))
            input |= kCtlGroupRadio;
        m_controls[n++] = MakeGameControl(
            kKindTextButton + 1, input, static_cast<DWORD>(1000 + i), b.at.x, b.at.y, b.size.cx, b.size.cy, b.label);
    }
    for (int t = 0; t < kNewOfficerTactics; ++t) {
        const POINT at = TacticPlace(t);
        m_controls[n++] = MakeGameControl(kKindTextButton + 1, kCtlPushButton | kCtlGroupToggle,
            static_cast<DWORD>(kFirstTacticButton + t), at.x, at.y, kTacticSize.cx, kTacticSize.cy);
    }
    for (int f = 0; f < kNameFields; ++f)
        m_controls[n++] = MakeGameControl(kKindEditField + 1, kCtlTextField, static_cast<DWORD>(kFirstNameField + f),
            kNameFieldX[f], kNameFieldY, 64, 24);
    m_controls[n++] = MakeGameControl(kKindSlider, 0, kBirthSlider, kYearSliderAt.x, kYearSliderAt.y, 0, 0);
    m_head.controls = m_controls;
    m_head.controlCount = kControlCount;

    CTourokuPersonData& w = g_working;
    const int slot = officerNumber - kNewOfficerFirstPerson;
    // After the face choice the draft already holds the player's unsaved edits, so neither it nor
    // the hidden-points setting is loaded again. Otherwise the slot's record replaces whatever an
    // earlier sheet left in the draft.
    if (mode != kBackFromFace) {
        if (const CTourokuPersonData* record = GetRegisteredPersonByIndex(slot)) {
            w.ResetToIndex(slot);
            w.CopyFrom(*record);
        }
        SetNewOfficerHiddenPoints(AnyMasteredProficiency(w));
    }
    // A new officer starts from these defaults on top of the slot's record. Fields not named here,
    // such as the learned tactics, the parent and the link, keep what that record held.
    if (mode == kNew) {
        w.SetBirthYear(150);
        for (int i = kAbilityLeadership; i <= kAbilityPolitics; ++i)
            w.SetBaseAbility(i, 50);
        w.SetFamilyName("");
        w.SetGivenName("");
        w.SetCourtesyName("");
        w.SetFourthName("");
        w.SetBiography("");
        w.SetFaceNumber(FindFreeFaceOfRegistered());
        w.SetFemale(false);
        RollBelief(w, w.GetOriginClass());
    }
    // Read once, as the children cannot change while the sheet is open. The points and the secret
    // follow the loading above because both depend on the hidden-points setting made there.
    m_childrenBirth = EarliestChildBirth(officerNumber);
    m_pointsLeft = NewOfficerPointsLeft(w);
    m_secret.Set(IsNewOfficerHiddenPoints());
}

CMakeNewBushouDlg::~CMakeNewBushouDlg()
{
    // Members are destroyed after this body ends, so closing the window here lets it go while the
    // pictures and texts it shows still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// Ties each control id to the member that draws it; ids the sheet does not know go to the base
// class.
CDIB* CMakeNewBushouDlg::GetControlPicture(int id)
{
    if (id >= 1000 && id < 1000 + kButtonCount)
        return &m_buttons[id - 1000];
    if (id >= kFirstTacticButton && id < kFirstTacticButton + kNewOfficerTactics)
        return &m_tactics[TacticOfButton(id)];
    if (id >= kFirstNameField && id < kFirstNameField + kNameFields)
        return &m_names[id - kFirstNameField];
    if (id == kBirthSlider)
        return &m_yearSlider;
    return CStartupDlg::GetControlPicture(id);
}

// Dresses the controls and adds the plates, captions and value texts. The base call comes before
// the rest because the slider's Setup needs a control object that already exists. Values that can
// change get their text from ShowValues at the end.
int CMakeNewBushouDlg::CreateControls()
{
    m_caption = GetMessageText(kTitleMessage);
    m_explanationId = kDefaultHover;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kButtonCount; ++i) {
        const StartupButtonLook look = 1000 + i == kCancelButton ? StartupButtonLook::kBack : StartupButtonLook::kDecide;
        SetStartupButtonLook(m_buttons[i], kSheetButtons[i].picture, look);
        // Each button carries two explanations, one for the enabled and one for the disabled
        // state, so a greyed button can tell why; UpdateOk later replaces the disabled one of OK.
        m_buttons[i].SetExplanationId(kSheetButtons[i].hover, TRUE);
        m_buttons[i].SetExplanationId(kSheetButtons[i].disabledHover, FALSE);
    }
    for (int t = 0; t < kNewOfficerTactics; ++t) {
        m_tacticNames[t] = kTacticNames[t];
        // The name takes the upper half of the button, 22 of its 44 pixels, which leaves the lower
        // half for the cost placed at height 24.
        m_tactics[t].SetTextSized(m_tacticNames[t], kTacticSize.cx, kTacticSize.cy / 2, -1, 1, 0);
        SetStartupButtonLook(m_tactics[t], TacticFrame(t), StartupButtonLook::kDecide);
        m_tactics[t].SetLabelPosition(CVornTextBtn::kNoOverride, 4);
        char cost[8];
        std::snprintf(cost, sizeof cost, "%d", NewOfficerTacticCost(t));
        m_tactics[t].SetSecondLabel(24, 24, cost, 7, 1);
    }
    for (int f = 0; f < kNameFields; ++f) {
        m_names[f].SetNativeInput(TRUE);
        m_names[f].SetInputLimits(kNameBytes, kNameBytes, 1);
    }
    // Box 0 is the family name, 1 the given name and 2 the courtesy name; StoreNames reads them
    // back in the same order.
    m_names[0].SetText(g_working.GetFamilyName());
    m_names[1].SetText(g_working.GetGivenName());
    m_names[2].SetText(g_working.GetCourtesyName());

    for (size_t i = 0; i < sizeof kPlates / sizeof kPlates[0]; ++i)
        AddStill(m_plates[i], kPlates[i].picture, kPlates[i].at.x, kPlates[i].at.y, 1, BLEND_PALETTE_ALPHA);
    // The captions.
    struct Caption {
        LPCSTR text;
        POINT at;
    };
    const Caption captions[] = {{"武將", {75, 112}}, {"統率", {243, 140}}, {"武力", {180, 191}}, {"智力", {243, 242}},
        {"政治", {308, 191}}, {"人名", {40, 316}}, {"姓", {96, 320}}, {"名", {176, 320}}, {"字", {256, 320}},
        {"性別", {460, 112}}, {"信念", {460, 157}}, {"性格", {460, 201}}, {"生年", {460, 245}}, {"父母", {81, 460}},
        {"相性", {390, 460}}, {"兵法", {735, 90}}};
    // The loop below runs over the local table but writes to the member array, so the two must
    // keep the same length.
    static_assert(sizeof captions / sizeof captions[0] == sizeof m_captions / sizeof m_captions[0]);
    for (size_t i = 0; i < sizeof captions / sizeof captions[0]; ++i) {
        m_captions[i].SetTextPlain(captions[i].text, 48, 20, 18, 1, kAlignTextLeft);
        AddVisualObject(&m_captions[i], captions[i].at.x, captions[i].at.y, 3, 0);
    }
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        m_groupCaptions[g].SetTextPlain(kGroupCaptions[g], 40, 20, 18, 1, kAlignTextLeft);
        AddVisualObject(&m_groupCaptions[g], 735, 120 + kGroupStep * g, 3, 0);
    }
    for (int i = 0; i < kReferenceScenarios; ++i) {
        // Kept in a member so that ShowAges need not read the scenario files at each change of the
        // birth year. A year of 0 leaves both the line and its age blank.
        m_scenarioYears[i] = ReferenceStartYear(kReferenceScenario[i]);
        char line[96] = {};
        // A scenario's title is message 2 * n: scenario 3 takes message 6, scenario 9 message 18.
        if (m_scenarioYears[i])
            std::snprintf(line, sizeof line, "%d%s  %s", m_scenarioYears[i], "年",
                static_cast<LPCSTR>(GetMessageText(static_cast<DWORD>(2 * kReferenceScenario[i]))));
        m_scenarioLines[i].SetTextPlain(line, 240, 20, 7, 1, kAlignTextLeft);
        AddVisualObject(&m_scenarioLines[i], 307, 404 + 20 * i, 3, 0);
        AddVisualObject(&m_ages[i], 560, 404 + 20 * i, 3, 0);
    }
    for (int i = 0; i < 4; ++i)
        AddVisualObject(&m_abilityValues[i], 394, kSheetButtons[i].at.y + 6, 3, 0);
    AddVisualObject(&m_fullName, 75, 90, 3, 0);
    AddVisualObject(&m_birthText, 560, 247, 3, 0);
    m_yearSlider.Setup(GetControlObject(kBirthSlider), kYearSliderPicture, kNewOfficerFirstBirthYear,
        kNewOfficerLastBirthYear, g_working.GetBirthYear(), FALSE, nullptr);
    AddVisualObject(&m_points, 735, 68, 3, 0);
    AddVisualObject(&m_biography, 729, 576, 3, 0);
    AddVisualObject(&m_chart, 227, 163, 3, 0);
    m_parentCard.InitLayout();
    m_linkCard.InitLayout();
    AddVisualObject(&m_parentCard, 81, 520, 3, 0);
    AddVisualObject(&m_linkCard, 390, 520, 3, 0);
    // Each card's birth year beside its clear button.
    AddVisualObject(&m_parentBirth, 221, 490, 3, 0);
    AddVisualObject(&m_linkBirth, 530, 490, 3, 0);
    // Added without a picture; ShowValues puts the face in and swaps it afterwards.
    m_faceObject = AddVisualObject(nullptr, 75, 144, 3, 0);
    // Must stay last, as it fills the objects added above and sets the checks and enabled states
    // of the controls.
    ShowValues();
    return 1;
}

// Checks one button of a set of consecutive ids and clears the others, so the set shows the
// draft's value whether it changed by a press or by loading.
void CMakeNewBushouDlg::CheckOnly(int first, int count, int chosen)
{
    for (int id = first; id < first + count; ++id)
        if (id == chosen)
            CheckControl(id);
        else
            UncheckControl(id);
}

// Redraws the whole sheet from the draft. The four calls at the end stand after UnlockUpdate
// because they serve as partial refreshes too, and those that draw take their own lock.
void CMakeNewBushouDlg::ShowValues()
{
    CTourokuPersonData& w = g_working;
    LockUpdate();
    CString name = w.GetFullName();
    m_fullName.SetTextPlain(name, 160, 20, 7, 1, kAlignTextLeft);
    for (int i = 0; i < 4; ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "%3d", w.GetBaseAbility(kAbilityLeadership + i));
        m_abilityValues[i].SetTextPlain(value, 32, 20, 7, 1, kAlignTextLeft);
    }
    // The chart wants war before leadership, unlike the order of the ability buttons.
    m_chart.SetValues(w.GetBaseAbility(kAbilityWar), w.GetBaseAbility(kAbilityLeadership),
        w.GetBaseAbility(kAbilityIntelligence), w.GetBaseAbility(kAbilityPolitics), 2);
    CString text = w.GetBiographyText();
    m_biography.SetTextPlain(text, 288, 80, 7, 1, kAlignTextLeft);
    if (m_faceObject) {
        // The old face is taken off and released before the new one goes in; without this each
        // refresh would leave a face reference behind.
        if (CDIB* old = m_faceObject->DetachSprite())
            CSprite::Release(old);
        // The object keeps the face's reference.
        m_faceObject->SetSprite(NewCroppedFaceDrawable(w.GetFaceNumber(), 0, 96, 120));
    }
    CheckOnly(kMaleButton, 2, w.IsFemale() ? kFemaleButton : kMaleButton);
    CheckOnly(kFirstBeliefButton, 5, kFirstBeliefButton + w.GetOriginClass());
    CheckOnly(kFirstPersonalityButton, 4, kFirstPersonalityButton + w.GetPersonality());
    UnlockUpdate();
    ShowAges();
    ShowCards();
    UpdateTactics();
    UpdateOk();
}

// Shows the draft's birth year in the text, the slider and the reference ages. Because it reads
// the draft and not the slider, it also undoes a refused slider move.
void CMakeNewBushouDlg::ShowAges()
{
    const int birth = g_working.GetBirthYear();
    const CString text = BirthYearText(birth);
    LockUpdate();
    m_birthText.SetTextPlain(text, 96, 20, 7, 1, kAlignTextLeft);
    m_yearSlider.SetValue(birth);
    if (CVisualObject* slider = GetControlObject(kBirthSlider))
        slider->Invalidate();
    for (int i = 0; i < kReferenceScenarios; ++i) {
        m_ageTexts[i] = m_scenarioYears[i] ? NewOfficerAgeText(m_scenarioYears[i], birth).c_str() : "";
        m_ages[i].SetTextPlain(m_ageTexts[i], 48, 20, 7, 1, kAlignTextLeft);
    }
    UnlockUpdate();
}

// Shows the parent and the linked person, or blank cards where there is none. Call it after each
// change of either, as it also sets the state of the two clear buttons.
void CMakeNewBushouDlg::ShowCards()
{
    CPersonData* parent = g_working.GetParent();
    const int link = g_working.GetModelPerson();
    CPersonData* linked = link >= 0 ? GetPersonByIndex(link) : nullptr;
    m_parentBirthText = parent ? BirthYearText(parent->GetBirthYear()) : CString();
    m_linkBirthText = linked ? BirthYearText(linked->GetBirthYear()) : CString();
    LockUpdate();
    m_parentCard.SetGameObject(parent);
    m_linkCard.SetGameObject(linked);
    m_parentBirth.SetTextPlain(m_parentBirthText, 96, 20, 7, 1, kAlignTextLeft);
    m_linkBirth.SetTextPlain(m_linkBirthText, 96, 20, 7, 1, kAlignTextLeft);
    UnlockUpdate();
    EnableControl(kClearParentButton, parent != nullptr);
    // Goes by the stored number rather than the person found, so a link whose person cannot be
    // looked up can still be cleared.
    EnableControl(kClearLinkButton, link >= 0);
}

// Learning or dropping one tactic changes what all the others can cost, so the points and all
// buttons are worked out again. With 10 points left, an unlearned tactic costing 12 is disabled,
// while a learned one stays enabled so that it can be given back.
void CMakeNewBushouDlg::UpdateTactics()
{
    m_pointsLeft = NewOfficerPointsLeft(g_working);
    char text[16];
    // The display stops at two digits: with the hidden points' budget of 10,000 it reads 99P,
    // while m_pointsLeft keeps the true number.
    std::snprintf(text, sizeof text, "%2dP", m_pointsLeft > 99 ? 99 : m_pointsLeft);
    m_pointsText = text;
    LockUpdate();
    m_points.SetTextPlain(m_pointsText, 48, 20, 18, 1, kAlignTextLeft);
    for (int t = 0; t < kNewOfficerTactics; ++t) {
        const int id = kFirstTacticButton + t;
        if (g_working.HasLearnedHeihou(t))
            CheckControl(id);
        else
            UncheckControl(id);
        EnableControl(id, IsNewOfficerTacticEnabled(g_working, t, IsNewOfficerHiddenPoints()));
    }
    UnlockUpdate();
}

// Lets the names alone decide whether OK is enabled. Commit relies on this state, so it must be
// brought up to date whenever a name in the draft changes.
void CMakeNewBushouDlg::UpdateOk()
{
    const bool accepted = AreNewOfficerNamesAccepted(
        g_working.GetFamilyName(), g_working.GetGivenName(), g_working.GetCourtesyName());
    EnableControl(kOkButton, accepted);
    // Without a name the disabled OK explains what it waits for.
    m_buttons[kOkButton - 1000].SetExplanationId(
        g_working.GetFamilyName()[0] && g_working.GetGivenName()[0] ? 8418 : 8149, FALSE);
}

// Copies the name boxes into the draft and redraws the full name if one differs. It runs when a
// box loses the focus, and again before the face choice and the commit, so that text still being
// typed is not lost.
void CMakeNewBushouDlg::StoreNames()
{
    const CString family = m_names[0].GetText(), given = m_names[1].GetText(), style = m_names[2].GetText();
    bool changed = false;
    if (family != g_working.GetFamilyName()) {
        g_working.SetFamilyName(family);
        changed = true;
    }
    if (given != g_working.GetGivenName()) {
        g_working.SetGivenName(given);
        changed = true;
    }
    if (style != g_working.GetCourtesyName()) {
        g_working.SetCourtesyName(style);
        changed = true;
    }
    if (changed) {
        LockUpdate();
        CString name = g_working.GetFullName();
        m_fullName.SetTextPlain(name, 160, 20, 7, 1, kAlignTextLeft);
        UnlockUpdate();
    }
    UpdateOk();
}

void CMakeNewBushouDlg::OnControlUnfocus()
{
    CStartupDlg::OnControlUnfocus();
    StoreNames();
}

// The single way for the buttons and the slider to change the birth year. With a parent born in
// 150, 163 is refused and 164 accepted; with an earliest child born in 180, 166 is the latest
// year. A refusal leaves the draft untouched.
void CMakeNewBushouDlg::ProposeBirthYear(int year, bool checkParent, bool checkChildren)
{
    const CPersonData* parent = g_working.GetParent();
    // Without a parent the year 0 is a mere filler, since the parent's rule is switched off along
    // with it.
    const DWORD refusal = RefuseBirthYear(
        year, parent ? parent->GetBirthYear() : 0, m_childrenBirth, checkParent && parent, checkChildren);
    if (refusal) {
        ShowNarration(GetMessageText(refusal), kRefusalPicture, kNarrationKeepsMusic);
        ShowAges(); // the slider back on the year
        return;
    }
    g_working.SetBirthYear(year);
    ShowAges();
}

// Offers those old enough to be the parent: an officer born in 150 can choose among persons born
// in 136 or earlier. The birth year must therefore be set before the parent, and later changes to
// it are checked by ProposeBirthYear.
void CMakeNewBushouDlg::ChooseParent()
{
    CPersonList candidates;
    const int birth = g_working.GetBirthYear();
    for (int n = 0; n < kPersonCount; ++n) {
        CPersonData* p = GetPersonByIndex(n);
        // The officer is left out by table index, the barred persons by person number.
        if (IsGameObjectValid(p) && n != m_officerNumber && !IsBarredNumber(p->GetPersonNumber())
            && p->GetBirthYear() + kGeneration <= birth)
            candidates.Add(p);
    }
    candidates.SortByParam(kSortParam, kAscending);
    CPersonData* chosen = g_working.GetParent();
    CPersonData* before = chosen;
    // The present parent goes in as the selection and the answer comes back in the same variable.
    // An empty list, a cancelled choice or the same person again changes nothing.
    if (candidates.IsEmpty() || !SelectPerson(chosen, candidates, static_cast<int>(kParentTitle)) || !chosen
        || chosen == before)
        return;
    // The officer joins the parent's family, so family id and parent change together; the clear
    // button sets both back.
    g_working.SetFamilyId(chosen->GetFamilyId());
    g_working.SetParentIndex(chosen->GetPersonIndex());
    ShowCards();
}

// Works like ChooseParent but without an age condition, as a link may be with a person born in any
// year.
void CMakeNewBushouDlg::ChooseLink()
{
    CPersonList candidates;
    for (int n = 0; n < kPersonCount; ++n) {
        CPersonData* p = GetPersonByIndex(n);
        if (IsGameObjectValid(p) && n != m_officerNumber && !IsBarredNumber(p->GetPersonNumber()))
            candidates.Add(p);
    }
    candidates.SortByParam(kSortParam, kAscending);
    const int link = g_working.GetModelPerson();
    CPersonData* chosen = link >= 0 ? GetPersonByIndex(link) : nullptr;
    CPersonData* before = chosen;
    if (candidates.IsEmpty() || !SelectPerson(chosen, candidates, static_cast<int>(kLinkTitle)) || !chosen
        || chosen == before)
        return;
    g_working.SetModelPerson(chosen->GetPersonIndex());
    ShowCards();
}

// Takes the ability by its place among the buttons, 0 to 3. The hidden points raise the ceiling
// from 99 to 100.
void CMakeNewBushouDlg::EditAbility(int i)
{
    const int ability = kAbilityLeadership + i;
    EditPadRequest pad;
    pad.minimum = 1;
    pad.maximum = IsNewOfficerHiddenPoints() ? 100 : 99;
    pad.initial = g_working.GetBaseAbility(ability);
    pad.mode = 2;
    pad.title = kAbilityCaptions[i];
    pad.rowLabel = kAbilityCaptions[i];
    pad.rowCurrent = pad.initial;
    int value = pad.initial;
    if (!RunEditNumberPad(pad, value) || value == pad.initial)
        return;
    g_working.SetBaseAbility(ability, value);
    ShowValues();
}

void CMakeNewBushouDlg::EditBiography()
{
    CRetsudenDlg entry(GetStartupText(52), g_working.GetBiographyText(), 0);
    entry.DoModal();
    if (!entry.IsAccepted())
        return;
    // strncpy writes no terminator when the text fills all 151 bytes; the extra zeroed byte
    // supplies it.
    char kept[kBiographyBytes + 1] = {};
    std::strncpy(kept, entry.GetText(), kBiographyBytes);
    g_working.SetBiography(kept);
    ShowValues();
}

// A learned tactic can be dropped whatever the points, a new one needs enough of them.
// UpdateTactics runs even when nothing changed, so that the toggle button's check matches the
// draft again.
void CMakeNewBushouDlg::PressTactic(int tactic)
{
    const bool learned = g_working.HasLearnedHeihou(tactic);
    if (learned || IsNewOfficerTacticEnabled(g_working, tactic, IsNewOfficerHiddenPoints()))
        g_working.SetLearnedHeihou(tactic, !learned);
    UpdateTactics();
}

// Closing needs a yes. The slot's record has not been touched until then, so there is nothing to
// restore.
void CMakeNewBushouDlg::Cancel()
{
    if (AskYesNo(GetMessageText(kCancelQuestion)))
        Finish(kClosed);
}

void CMakeNewBushouDlg::Commit()
{
    // The names are stored first because that brings the OK state up to date; the test after it
    // then judges the text now in the boxes.
    StoreNames();
    if (!IsControlEnabled(kOkButton))
        return;
    CommitNewOfficer(m_officerNumber - kNewOfficerFirstPerson, IsNewOfficerHiddenPoints());
    Finish(kMade);
}

BOOL CMakeNewBushouDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    const bool sheetButton = id >= 1000 && id < kFirstTacticButton + kNewOfficerTactics;
    // A disabled button ends here, before the secret counts it. The last tactic must therefore be
    // learned or affordable for its presses to count.
    if (sheetButton && !IsControlEnabled(id))
        return TRUE;
    // Every command counts for the secret, the slider and the name boxes too;
    // the press that reveals the hidden points is a tactic press as well.
    if (m_secret.Press(id)) {
        // The setting is switched on before the same press reaches PressTactic, whose
        // UpdateTactics then shows the new budget. Twenty presses are an even number of toggles,
        // so the tactic ends as it began.
        GetDialogSound().PlayEffect(0, kSecretSound, FALSE);
        SetNewOfficerHiddenPoints(true);
    }
    if (id == kBirthSlider) {
        // ShowAges moves the slider itself; a command that brings no new year is dropped here, so
        // a refused year is not asked about twice.
        if (m_yearSlider.GetValue() != g_working.GetBirthYear())
            ProposeBirthYear(m_yearSlider.GetValue(), true, true);
        return TRUE;
    }
    if (!sheetButton)
        return CStartupDlg::OnCommand(wParam, lParam);
    // The range tests rely on the order of the ids: tactics lie above the sheet's other buttons,
    // and below the face button there are just the four abilities.
    if (id >= kFirstTacticButton) {
        PressTactic(TacticOfButton(id));
        return TRUE;
    }
    if (id < kFaceButton) {
        EditAbility(id - kFirstAbilityButton);
        return TRUE;
    }
    if (id >= kFirstBeliefButton && id < kFirstPersonalityButton) {
        // Pressing the belief already chosen rolls its two values anew. The sheet does not show
        // them, so moving the check is all the redrawing needed.
        g_working.SetOriginClassValue(id - kFirstBeliefButton);
        RollBelief(g_working, id - kFirstBeliefButton);
        CheckOnly(kFirstBeliefButton, 5, id);
        return TRUE;
    }
    if (id >= kFirstPersonalityButton && id < kYearBackButton) {
        g_working.SetPersonality(id - kFirstPersonalityButton);
        CheckOnly(kFirstPersonalityButton, 4, id);
        return TRUE;
    }
    switch (id) {
    case kFaceButton:
        // The sheet is about to close and the next one fills its boxes from the draft, so names
        // not stored here would be lost.
        StoreNames();
        Finish(kChooseFace);
        break;
    case kMaleButton:
    case kFemaleButton:
        g_working.SetFemale(id == kFemaleButton);
        CheckOnly(kMaleButton, 2, id);
        break;
    case kYearBackButton:
    case kYearOnButton: {
        // Past 135 or 265 the buttons do nothing; back checks the parent, on the children.
        const bool back = id == kYearBackButton;
        const int year = StepBirthYear(g_working.GetBirthYear(), back ? -1 : +1);
        // StepBirthYear gives back the same year at either end of the range, and then there is
        // nothing to propose.
        if (year != g_working.GetBirthYear())
            ProposeBirthYear(year, back, !back);
        break;
    }
    case kParentButton:
        ChooseParent();
        break;
    case kClearParentButton:
        // Without a parent the officer heads a family of their own, whose id is the officer's
        // number.
        g_working.SetFamilyId(m_officerNumber);
        g_working.SetParentIndex(-1);
        ShowCards();
        break;
    case kLinkButton:
        ChooseLink();
        break;
    case kClearLinkButton:
        g_working.SetModelPerson(kNoLink);
        ShowCards();
        break;
    case kBiographyButton:
        EditBiography();
        break;
    case kOkButton:
        Commit();
        break;
    case kCancelButton:
        Cancel();
        break;
    default:
        break;
    }
    return TRUE;
}

// Sends the dialog's own cancel through the same question as the button, so the sheet cannot be
// dropped unasked this way.
void CMakeNewBushouDlg::OnCancel()
{
    Cancel();
}

// Shows the explanation that fits the button's state. Tactic buttons and name boxes lie outside
// this id range and get the sheet's general text.
void CMakeNewBushouDlg::OnHover(int id)
{
    if (id >= 1000 && id < 1000 + kButtonCount) {
        const BOOL enabled = IsControlEnabled(id);
        SetExplanation(m_buttons[id - 1000].GetExplanationId(), enabled);
        return;
    }
    SetExplanation(kDefaultHover, TRUE);
}

// Runs one sheet to its end and returns how it closed. The dialog is gone afterwards, while the
// draft remains for the face choice.
int RunNewOfficerSheet(int officerNumber, int mode)
{
    CMakeNewBushouDlg sheet(officerNumber, mode);
    sheet.DoModal();
    return sheet.GetResult();
}

// Alternates between the sheet and the face choice until the sheet ends in another way, then
// returns that result and sends the registry back to its menu.
int RunNewOfficerSheetAndFaces(CNewOfficerRegistry& registry)
{
    for (;;) {
        const int result = RunNewOfficerSheet(registry.officerNumber, registry.dialogMode);
        // From the second round on, the sheet must keep the draft instead of loading the slot. The
        // mode stays so on return, so a caller has to set it before starting another officer.
        registry.dialogMode = CMakeNewBushouDlg::kBackFromFace;
        if (result == CMakeNewBushouDlg::kMade)
            registry.changed = 1;
        if (result != CMakeNewBushouDlg::kChooseFace) {
            registry.state = CNewOfficerRegistry::kStateMenu;
            return result;
        }
        const int face = RunFaceChoice(!GetNewOfficerWorkingRecord().IsFemale());
        // The choice answers with an offset among the registered faces, and the draft stores the
        // full face number. An answer outside the range keeps the old face, and the sheet opens
        // again either way.
        if (face >= 0 && face < kNewOfficerFaceCount)
            GetNewOfficerWorkingRecord().SetFaceNumber(kNewOfficerFirstFace + face);
    }
}
