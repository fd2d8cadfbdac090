/*
 * Builds a small world of two forces, a city each and a message bank in which many texts carry
 * their own number, then puts the fixture in place of the dialogs so that tests can read what was
 * shown. What a dialog gets to show goes through Record into the list of shown messages and the
 * shared log, and questions take their answers from scripted queues, with a default once a queue
 * is empty. Random draws go to the same log, so their order against the messages can be checked.
 * SetUp keeps the services it replaces and TearDown puts them back before the base class clears
 * the world.
 */
#include "tests/game/GuidanceFixture.h"

#include <cstdlib>

#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/guidance/GuidanceCheck.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/HeadlessScreen.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/BiographyComposer.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Has to stay above 12920, the highest message number SetUp writes, as the texts are stored by
// plain indexing.
constexpr int kBankSize = 13000;

// Yields two bytes, 0x02 and the operand, so an operand has to fit into one char; 121 and 122 are
// used here.
std::string Place(int operand)
{
    return std::string {static_cast<char>(0x02), static_cast<char>(operand)};
}

// "#n{leading name}{first text value}": the log sees which message it was.
std::string NumberedText(int n)
{
    // The brace right after the number ends it for MessageOf, whatever the filled-in name begins
    // with.
    return "#" + std::to_string(n) + "{" + Place(121) + "}{" + Place(122) + "}" + msgbank::kEnd;
}

// Reads the number back from a shown text: "#12613{..." gives 12613, because atoi stops at the
// brace. A text without the leading '#', such as "g10", counts as message 0.
int MessageOf(const std::string& text)
{
    if (text.size() < 2 || text[0] != '#')
        return 0;
    return std::atoi(text.c_str() + 1);
}

// Answers -1 for no person, the value Record takes as "no speaker" and the dialog logs print for a
// missing answer.
int IndexOf(const CPersonData* person)
{
    return person ? person->GetPersonIndex() : -1;
}

} // namespace

// The need grows by 200 with the distance from the first tactic of the group: the third tactic
// gives 100 + 200 * 2 = 500. A tactic without a group needs 0.
int FixtureTacticNeed(int tactic)
{
    const int group = GetTacticGroup(tactic);
    return group < 0 ? 0 : 100 + 200 * (tactic - TacticGroupFirst(group));
}

// --- random draws -------------------------------------------------------------

RandomLog::RandomLog()
    : m_previous(SetRandomScript(this))
{
}

// Puts back the script found at construction, so nested logs have to end in the reverse order of
// their creation.
RandomLog::~RandomLog()
{
    SetRandomScript(m_previous);
}

// A scripted answer is handed out as it stands, without a check against n; a test has to script
// values that fit the draw.
int RandomLog::Draw(int n, int kind, int code)
{
    int answer = 0;
    if (!script.empty()) {
        answer = script.front();
        script.pop_front();
    } else {
        answer = fallback(n);
    }
    draws.push_back(Draw_ {n, kind, code, answer});
    if (log)
        log->push_back("  rnd(" + std::to_string(n) + ", " + std::to_string(kind) + ", " + std::to_string(code)
            + ") -> " + std::to_string(answer));
    return answer;
}

// --- the fixture -----------------------------------------------------------------

void GuidanceTest::SetUp()
{
    RulesWorldTest::SetUp();
    // Slots not filled below hold just the end mark, so the bank has an entry for each number up
    // to kBankSize - 1.
    std::vector<std::string> messages(kBankSize, msgbank::kEnd);
    for (int n = 0; n <= 103; ++n)
        messages[11455 + n] = "f" + std::to_string(n) + msgbank::kEnd;
    for (int m = 0; m <= 474; ++m)
        messages[11663 + m] = "g" + std::to_string(m) + msgbank::kEnd;
    // The names lie three slots apart: tactic 2 goes to 1219 + 6 = 1225.
    for (int t = 0; t < kHeihouCount; ++t)
        messages[1219 + 3 * t] = "t" + std::to_string(t) + msgbank::kEnd;
    for (int n = 12613; n <= 12920; ++n)
        messages[n] = NumberedText(n);
    for (int n = 7574; n <= 7640; ++n)
        messages[n] = NumberedText(n);
    const msgbank::Bytes bank = msgbank::BuildBank(messages);
    const std::string path = m_dir.File("M_MsgVX.r7");
    ASSERT_TRUE(msgbank::WriteArchiveFile(path, {bank}));
    m_bank = std::make_unique<CGameMessageManager>(path.c_str());
    ASSERT_TRUE(m_bank->Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
    // The bank has to be installed before the tactics are read in the loop below, or they would
    // find no names.
    InstallMessageBanks(m_bank.get(), nullptr);

    // Each tactic read from its scenario form, which names it from the bank.
    for (int t = 0; t < kHeihouCount; ++t) {
        CHeihouData form;
        form.Clear();
        form.SetIndex(t);
        const int group = GetTacticGroup(t);
        // A tactic outside the groups reports a negative group, which is written as group 0.
        form.SetGroup(group < 0 ? 0 : group);
        form.SetRequiredProficiency(FixtureTacticNeed(t));
        BYTE bytes[kHeihouScenarioFormSize] = {};
        // Writer and reader are separate cursors over the same buffer, so reading begins again at
        // the first byte.
        ByteCursor writer(static_cast<void*>(bytes), sizeof(bytes));
        form.WriteScenario(writer);
        ByteCursor reader(static_cast<const void*>(bytes), sizeof(bytes));
        GetHeihouByIndex(t)->ReadScenario(reader, t);
    }

    ResetTrainees();
    GetWorldHeader().scenarioKind = 0;
    m_app = std::make_unique<BoxApp>(*this);
    m_previousDialogs = SetDisplayDialogs(this);
    m_previousScenes = SetSceneDialogs(this);
    m_previousPersons = SetPersonDialogs(this);
    m_previousSpeech = SetOfficerSpeech(this);
    m_previousBiographies = GetBiographyTextService();
    // Draws and dialogs share one log, which shows whether a draw came before or after a message.
    random.log = &log;

    // Person 0 is made twice, since the force needs a ruler, the city needs the force, and only
    // the city brings the garrison he belongs in. The abilities are set after the second call.
    // Person 40 of the enemy force goes the same way.
    ruler = NewPerson(0, kPersonRuler, nullptr, 80, 80);
    player = NewForce(0, ruler);
    player->SetPlayerControlled(true);
    home = NewCity(0, player, 3, 3);
    NewPerson(0, kPersonRuler, &home->GetGarrison(), 80, 80);
    SetAbilities(ruler, 80, 80, 80, 80);
    CPersonData* enemyRuler = NewPerson(40, kPersonRuler, nullptr);
    enemy = NewForce(1, enemyRuler);
    foe = NewCity(1, enemy, 15, 12);
    NewPerson(40, kPersonRuler, &foe->GetGarrison());
    SetDate(201, 1, 1, 100);
}

void GuidanceTest::TearDown()
{
    // A test may install the biography texts and write a new officer's; the
    // tests after it find neither (a saved world carries the texts).
    SetBiographyTextService(m_previousBiographies);
    // Runs after the previous text service is back in place.
    ClearGeneratedBiographies();
    SetOfficerSpeech(m_previousSpeech);
    SetPersonDialogs(m_previousPersons);
    SetSceneDialogs(m_previousScenes);
    SetDisplayDialogs(m_previousDialogs);
    m_app.reset();
    ResetTrainees();
    for (int t = 0; t < kHeihouCount; ++t) {
        GetHeihouByIndex(t)->Clear();
        GetHeihouByIndex(t)->SetIndex(-1);
    }
    // The manager lives until the fixture is destroyed, so the global pointer to it is dropped
    // here first.
    InstallMessageBanks(nullptr, nullptr);
    GetWorldHeader().startDayCount = 0;
    RulesWorldTest::TearDown();
}

// Needs the city from SetUp, as the officer goes straight into its garrison.
CPersonData* GuidanceTest::Officer(int index, int leadership, int war, int intelligence, int politics)
{
    CPersonData* person = NewPerson(index, kPersonOfficer, &home->GetGarrison());
    SetAbilities(person, leadership, war, intelligence, politics);
    return person;
}

// The recalculation has to come last, since it brings the current abilities in line with the base
// values just set.
void GuidanceTest::SetAbilities(CPersonData* person, int leadership, int war, int intelligence, int politics)
{
    person->SetBaseAbility(kAbilityLeadership, leadership);
    person->SetBaseAbility(kAbilityWar, war);
    person->SetBaseAbility(kAbilityIntelligence, intelligence);
    person->SetBaseAbility(kAbilityPolitics, politics);
    person->RecalcAbilities();
}

// Goes through the game's own creation, then looks the soldier up by the player's force;
// GuidedSoldier fills a record by hand instead.
CUserHeishiPersonData* GuidanceTest::Soldier(CPersonData* origin, int kind)
{
    CGuidanceCheck check;
    check.CreateSoldier(player, origin, kind);
    return FindTraineeOfForce(player);
}

// Lets the player's unit capture the enemy city and answers that unit, or null if CaptureFacility
// returns anything but 1. Person 40 is moved to a second enemy city beforehand, so the enemy keeps
// a city and its ruler is not in the one that falls.
CUnitData* GuidanceTest::TakeFoeCity(int leaderIndex)
{
    CCityData* refuge = NewCity(2, enemy, 18, 2);
    GetPersonByIndex(40)->RemoveFromUnit();
    NewPerson(40, kPersonRuler, &refuge->GetGarrison());
    CPersonData* leader = NewPerson(leaderIndex, kPersonOfficer, nullptr, 70, 75);
    CUnitData* attacker = NewFieldUnit(5, player, home, 14, 12, 5000, 80, {leader});
    attacker->SetOrderObjectId(foe->GetIdWord());
    attacker->SetOrderSecondId(foe->GetIdWord());
    // No troops, no morale and little durability leave the city without a defence.
    foe->SetTroops(0, 0);
    foe->GetGarrison().SetMorale(0);
    foe->SetDurability(10);
    // The notices are in place just for the capture, so later steps of a test do not trigger them.
    InstallGuidanceNotices();
    const int taken = foe->CaptureFacility(attacker, false);
    WithdrawGuidanceNotices();
    return taken == 1 ? attacker : nullptr;
}

// Uses trainee record 0 each time, so a second call overwrites the soldier of the first. The guide
// also serves as origin and introducer.
CUserHeishiPersonData* GuidanceTest::GuidedSoldier(CPersonData* guide, int policy, int turnsLeft)
{
    CUserHeishiPersonData* soldier = GetTraineeByIndex(0);
    soldier->ResetToIndex(0);
    soldier->SetStatusValue(kPersonOfficer);
    CGuidanceCheck::PlaceSoldier(soldier, &home->GetGarrison(), player);
    soldier->SetBirthYear(182);
    soldier->SetCompatibility(20);
    soldier->SetRighteousness(8);
    soldier->SetAmbition(5);
    // Base and start values are equal, so no growth has happened yet, and the potential of 90
    // leaves 40 points of room.
    for (int i = 0; i < 4; ++i) {
        soldier->SetBaseAbility(i, 50);
        soldier->SetStartAbility(i, 50);
        soldier->SetPotential(i, 90);
    }
    soldier->RecalcAbilities();
    soldier->SetSoldierKind(2);
    soldier->SetOriginPersonIndex(IndexOf(guide));
    soldier->SetIntroducerIndex(IndexOf(guide));
    soldier->SetGuideIndex(IndexOf(guide));
    soldier->SetStage(CUserHeishiPersonData::kStageGuided);
    soldier->SetPolicy(policy);
    soldier->SetAttitude(1);
    soldier->SetTurnsLeft(turnsLeft);
    return soldier;
}

// Moves the start of the scenario rather than counting days: with 100 days played, the start lies
// 100 days before the given date.
void GuidanceTest::SetDate(int year, int month, int day, int daysPlayed)
{
    const int count = DateToDayCount(year, month, day);
    GetGameProgress().SetDayCount(count);
    GetWorldHeader().startDayCount = count - daysPlayed;
}

// Leaves the start day alone, so the days played grow too, from 100 to 110 after the first turn.
void GuidanceTest::AdvanceTurn()
{
    GetGameProgress().AddDays(10);
}

// Texts without a number appear as 0 in the result.
std::vector<int> GuidanceTest::Shown() const
{
    std::vector<int> out;
    for (const Shown_& s : shown)
        out.push_back(s.message);
    return out;
}

bool GuidanceTest::WasShown(int message) const
{
    for (const Shown_& s : shown)
        if (s.message == message)
            return true;
    return false;
}

// Answers the first showing when a message came more than once, and an empty text when it never
// came.
std::string GuidanceTest::TextOf(int message) const
{
    for (const Shown_& s : shown)
        if (s.message == message)
            return s.text;
    return {};
}

// A null text is recorded as an empty one. The log line leaves out negative values, while the
// entry in shown keeps them.
void GuidanceTest::Record(const std::string& kind, LPCSTR text, int speaker, int picture, int sound)
{
    Shown_ entry {kind, MessageOf(text ? text : ""), text ? text : "", speaker, picture, sound};
    std::string line = kind;
    if (speaker >= 0)
        line += " by " + std::to_string(speaker);
    if (picture >= 0)
        line += " over " + std::to_string(picture);
    // Sound 170 is left out of the log line but stays in the entry.
    if (sound >= 0 && sound != 170)
        line += " sound " + std::to_string(sound);
    log.push_back(line + ": " + entry.text);
    shown.push_back(entry);
}

int GuidanceTest::RunNarration(LPCSTR text, int, int)
{
    Record("narration", text);
    return 1;
}

int GuidanceTest::RunStillNarration(int picture, int, LPCSTR text, int sound, int)
{
    Record("still", text, -1, picture, sound);
    return 1;
}

int GuidanceTest::RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int, int)
{
    Record("speech", text, IndexOf(officer), -1, sound);
    return 1;
}

// The speaker is known by name alone, so the entry keeps speaker -1.
int GuidanceTest::RunSpeechByName(LPCSTR, int, LPCSTR text, int, int, LPCSTR)
{
    Record("named speech", text);
    return 1;
}

int GuidanceTest::RunMessageBox(LPCSTR text, int, const LPCSTR*, int)
{
    Record("box", text);
    return IDOK;
}

int GuidanceTest::RunBlackBackMessage(LPCSTR text, int, BOOL)
{
    Record("black back", text);
    return 1;
}

int GuidanceTest::BoxApp::DoMessageBox(LPCSTR text, UINT type, UINT)
{
    m_owner.Record("box", text);
    // The low four bits of the type hold the button set, so MB_YESNO with an icon flag still
    // matches. Other boxes answer IDOK and take nothing from the yesNo queue.
    if ((type & 0xF) != MB_YESNO)
        return IDOK;
    bool yes = true;
    if (!m_owner.yesNo.empty()) {
        yes = m_owner.yesNo.front();
        m_owner.yesNo.pop_front();
    }
    return yes ? IDYES : IDNO;
}

// The candidates are recorded before an answer is picked, so a test can check them even when the
// dialog closes without a guide. In that case guide and policy stay untouched.
bool GuidanceTest::RunHoushinDlg(CPersonList& candidates, CUserHeishiPersonData*, CPersonData** guide, int* policy)
{
    std::vector<CPersonData*> list;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
        list.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
    guideCandidates.push_back(list);
    std::pair<CPersonData*, int> answer {nullptr, 0};
    if (!guides.empty()) {
        answer = guides.front();
        guides.pop_front();
    }
    log.push_back(
        "guidance dialog: guide " + std::to_string(IndexOf(answer.first)) + " policy " + std::to_string(answer.second));
    if (!answer.first)
        return false;
    *guide = answer.first;
    *policy = answer.second;
    return true;
}

// With no scripted selection the answer is 0, the first entry. A scripted one is not checked
// against count.
int GuidanceTest::ShowSelectList(const LPCSTR* texts, int count, LPCSTR prompt)
{
    std::vector<std::string> list;
    std::string line = "choice";
    for (int i = 0; i < count; ++i) {
        list.emplace_back(texts[i]);
        line += " [" + list.back() + "]";
    }
    selectLists.push_back(list);
    int answer = 0;
    if (!selections.empty()) {
        answer = selections.front();
        selections.pop_front();
    }
    log.push_back(line + " under " + std::string(prompt ? prompt : "") + " -> " + std::to_string(answer));
    return answer;
}

void GuidanceTest::RunKunrenDlg(int effect)
{
    trainingEffects.push_back(effect);
    log.push_back("training effect " + std::to_string(effect));
}

void GuidanceTest::ShowPersonView(CPersonData* person, CForceData*)
{
    personViews.push_back(person);
    log.push_back("person view " + std::to_string(IndexOf(person)));
}

int GuidanceTest::RunPersonListDlg(
    CPersonList& candidates, int, DWORD, CPersonList& chosen, const PersonListLayout* layout)
{
    std::vector<CPersonData*> list;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
        list.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
    listCandidates.push_back(list);
    listTitles.emplace_back(layout && layout->title ? layout->title : "");
    // Emptied before the answer is looked at, so a dialog closed without a choice leaves no
    // earlier persons in it.
    chosen.RemoveAll();
    CPersonData* answer = nullptr;
    if (!listAnswers.empty()) {
        answer = listAnswers.front();
        listAnswers.pop_front();
    }
    log.push_back("person list " + listTitles.back() + " -> " + std::to_string(IndexOf(answer)));
    if (!answer)
        return 2;
    chosen.Add(answer);
    return kPersonDialogChosen;
}

// Gives the same result as the person list without an answer, and leaves no trace in the log.
int GuidanceTest::RunOrderShikanShoguuDlg(CPersonData*)
{
    return 2;
}

// Recorded as "speech" just like RunOfficerMessage, so a test need not know which of the two ways
// a speech took.
int GuidanceTest::ShowOfficerMessage(const char* text, CPersonData* officer, int sound, int, int)
{
    Record("speech", text, IndexOf(officer), -1, sound);
    return 1;
}

// --- on the screen -------------------------------------------------------------------

void GuidanceScreenTest::SetUp()
{
    // The world comes first because the application it creates receives the document template
    // below.
    GuidanceTest::SetUp();
    SetWindowBackend(&m_backend);
    ASSERT_TRUE(InitWndHook());
    ASSERT_NE(OpenHeadlessScreen("GuidanceScreen"), nullptr);
    m_template.AddDocument(&m_doc);
    AfxGetApp()->m_pDocTemplate = &m_template;
    // Kept because a test may change the message speed, and the configuration outlives the
    // fixture.
    m_speed = GetGameConfig().GetMessageSpeed();
}

void GuidanceScreenTest::TearDown()
{
    GetGameConfig().SetMessageSpeed(m_speed);
    // The template is a member of the fixture, so the application has to let go of it before
    // either is gone.
    AfxGetApp()->m_pDocTemplate = nullptr;
    m_template.RemoveDocument(&m_doc);
    FreeScreenBuffers();
    ShutdownWndHook();
    SetWindowBackend(nullptr);
    // Comes last, as it destroys the application that the lines above still use.
    GuidanceTest::TearDown();
}
