/*
 * Holds the common ground of the search encounters: the word list for their choices, the factory
 * that finds the class for a kind, and the tests, talk and changes they share. An encounter checks
 * its chances in Condition, talks and asks in Run, and leaves the result in its members. AfterStep
 * then has ApplyAnswer carry out what was decided, before the base step goes on. The readers give
 * 0 or null for an invalid actor, force or corps, and the changers do nothing, so most tests for
 * validity sit here.
 */
#include "Event/SearchEncounterBase.h"

#include <iterator>
#include <vector>

#include "Event/HistoricalEvent.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/WorldStore.h"

// Callers name a choice by the index of its first word and take the next ones in a row, so the
// order is fixed. Repeated words are needed for that, and an insertion would shift every later
// index. Entries with %d have to be filled by WordWithAmount.
const char* const SearchEventWords[kSearchEventWordCount] = {
    // 0-27: the sites and the figures of old
    "大公望‧釣魚台",
    "張良",
    "博浪沙",
    "楚‧莊王",
    "屈原",
    "子產",
    "介之推",
    "項羽",
    "伏波將軍",
    "馬陵之戰",
    "長平之戰",
    "田單",
    "養由基",
    "李廣",
    "孫濱",
    "太公望",
    "黃石公",
    "司馬穰且",
    "吳起",
    "信陵君",
    "管仲",
    "晏嬰",
    "商鞅",
    "呂不韋",
    "淮南王‧劉安",
    "孔丘",
    "老子",
    "莊周",
    // 28-34
    "容許",
    "處斬",
    "允諾",
    "拒絕",
    "白虎",
    "凶虎",
    "暴虎",
    // 35-42: the local industries
    "鹽田",
    "紡織品",
    "流通",
    "貿易",
    "放牧",
    "鐵礦",
    "農地",
    "果樹",
    // 43-47: the disasters and the injury
    "旱魃",
    "洪水",
    "歉收",
    "瘟疫",
    "重傷",
    // 48-52: the bandits
    "馬賊",
    "山賊",
    "海賊",
    "盜賊",
    "江賊",
    // 53-68
    "擁立",
    "廢退",
    "應允",
    "放棄",
    "處斬",
    "解放",
    "戰鬥",
    "逃走",
    "討伐",
    "無視",
    "無視",
    "處斬",
    "允諾",
    "斬殺",
    "商人",
    "官吏",
    // 69-104: answer lists
    "施與金錢%d",
    "施與兵糧%d",
    "無視",
    "允諾",
    "要求追加",
    "拒絕",
    "允諾",
    "要求金錢",
    "拒絕",
    "允諾",
    "拒絕",
    "處斬",
    "武力解決",
    "智力解決",
    "拒絕",
    "馬賊",
    "山賊",
    "江賊",
    "武力仲裁",
    "和平仲裁",
    "無視",
    "討伐",
    "以金錢%d懷柔",
    "拒絕",
    "錯誤",
    "虎",
    "熊",
    "大蛇",
    "允諾",
    "拒絕",
    "處斬商人",
    "武力解決",
    "智力解決",
    "拒絕",
    "保護",
    "處斬",
};

CTask* CreateSearchEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    // The families are tried in turn and the first task wins. A kind the persons do not have, such
    // as 35, comes back null and is passed on to the sites; the village's answer is final, even
    // when null.
    if (CTask* encounter = CreatePersonEncounter(parent, kind, person, object))
        return encounter;
    if (CTask* encounter = CreateSiteEncounter(parent, kind, person, object))
        return encounter;
    return CreateVillageEncounter(parent, kind, person, object);
}

// --- the encounter base ----------------------------------------------------------------------

CSearchEncounter::CSearchEncounter(CTask* parent, int number, CPersonData* person, CGameData* object)
    : CObjectEvent(parent, number, person, object)
{
}

bool CSearchEncounter::IsPlayerCorpsForce() const
{
    CForceData* force = GetActorForce();
    return IsGameObjectValid(force) && force->IsPlayerCorps();
}

bool CSearchEncounter::IsOrdinaryGame()
{
    return PassesCommonGuard();
}

bool CSearchEncounter::IsOwn() const
{
    CGameData* object = GetObject();
    return IsGameObjectValid(object) && IsGameObjectValid(GetActorForce()) && object->GetForce() == GetActorForce();
}

// The divisor scales the chance in whole numbers: ability 90 with divisor 6 hands 15 to kakuritsu,
// and an ability below the divisor hands it 0. A larger divisor makes the encounter rarer.
bool CSearchEncounter::Roll(int ability, int divisor) const
{
    return kakuritsu(Ability(ability) / divisor, 11, 1) != 0;
}

bool CSearchEncounter::RollAtLeast(int value, int floor)
{
    // The floor keeps a low value from bringing the chance down: value 3 with floor 10 rolls with
    // 10.
    return kakuritsu(max(value, floor), 11, 1) != 0;
}

bool CSearchEncounter::IsFit() const
{
    CPersonData* person = GetActor();
    // Grade 2 alone is turned away; a person of grade 1 still counts as fit.
    return IsGameObjectValid(person) && person->GetHealthGrade() != 2;
}

bool CSearchEncounter::IsObjectOneOf(std::initializer_list<int> ids) const
{
    for (int id : ids)
        if (IsObjectId(id))
            return true;
    return false;
}

int CSearchEncounter::Ability(int ability) const
{
    CPersonData* person = GetActor();
    return IsGameObjectValid(person) ? person->GetAbility(ability) : 0;
}

int CSearchEncounter::BaseAbility(int ability) const
{
    CPersonData* person = GetActor();
    return IsGameObjectValid(person) ? person->GetBaseAbility(ability) : 0;
}

// The 0 for an invalid force fails a lower bound but passes an upper one, such as kind 42's below
// 300. Conditions with an upper bound therefore need their own test of the force.
int CSearchEncounter::BasePrestige() const
{
    CForceData* force = GetActorForce();
    return IsGameObjectValid(force) ? force->GetBasePrestige() : 0;
}

// Starts from the person's own corps, which is a different lookup from GetActorForce. CorpsFunds
// and CorpsProvisions read it, and ChangeCorpsFunds and ChangeCorpsProvisions write to it.
CForceData* CSearchEncounter::Corps() const
{
    CPersonData* person = GetActor();
    CForceData* corps = IsGameObjectValid(person) ? person->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps : nullptr;
}

int CSearchEncounter::CorpsFunds() const
{
    CForceData* corps = Corps();
    return corps ? corps->GetFunds() : 0;
}

int CSearchEncounter::CorpsProvisions() const
{
    CForceData* corps = Corps();
    return corps ? corps->GetProvisions() : 0;
}

int CSearchEncounter::Season()
{
    return GetGameProgress().GetSeason();
}

// Turns an invalid record into null, so callers can test the pointer alone. It says nothing about
// the status: a dead person is returned too.
CPersonData* CSearchEncounter::PersonNumbered(int number)
{
    CPersonData* person = FindPersonByNumber(number);
    return IsGameObjectValid(person) ? person : nullptr;
}

CPersonData* CSearchEncounter::Local()
{
    return PersonNumbered(671);
}

void CSearchEncounter::Narrate(const DisplayText& text, int sound)
{
    GetDisplayRequests().ShowNarration(text, sound, 27);
}

void CSearchEncounter::NarrateOver(int still, const DisplayText& text, int sound)
{
    ShowListedPictureNarration(still, text, sound, 27);
}

void CSearchEncounter::Say(CPersonData* speaker, const DisplayText& text)
{
    // The words are still shown when the speaker is missing, as narration, so a scene does not
    // lose a line the player needs.
    if (IsGameObjectValid(speaker))
        GetDisplayRequests().ShowOfficerMessage(text, speaker, 170, 0, 1);
    else
        Narrate(text, 170);
}

int CSearchEncounter::Choose(const DisplayText& prompt, std::initializer_list<const char*> labels)
{
    // Copied to a vector because an initializer list cannot be indexed. Two or three labels must
    // be given: any size but 2 reads the third.
    const std::vector<const char*> list(labels);
    const int chosen = list.size() == 2 ? AskTwoWayChoice(prompt, list[0], list[1])
                                        : AskThreeWayChoice(prompt, list[0], list[1], list[2]);
    // Anything outside the labels becomes kNoAnswer, which matches neither 0 nor 1, so an
    // ApplyAnswer that tests for those changes nothing.
    return chosen >= 0 && chosen < static_cast<int>(list.size()) ? chosen : kNoAnswer;
}

int CSearchEncounter::ChooseWords(const DisplayText& prompt, int firstWord, int count)
{
    // A label past the list is left empty.
    const auto label = [firstWord](int at) {
        const int index = firstWord + at;
        return index >= 0 && index < kSearchEventWordCount ? SearchEventWords[index] : "";
    };
    // First word 28 with count 2 offers words 28 and 29 as answers 0 and 1. Any other count asks
    // with three labels.
    if (count == 2)
        return Choose(prompt, {label(0), label(1)});
    return Choose(prompt, {label(0), label(1), label(2)});
}

bool CSearchEncounter::AskYes(const DisplayText& question)
{
    return GetRuleDialogs().AskYesNo(question);
}

std::string CSearchEncounter::WordWithAmount(int word, int amount)
{
    // Returns a string of its own, so the shared list stays unchanged; word 69 with 300 ends in
    // 300 in place of its %d. A caller who passes its characters on as a label must keep the
    // string alive meanwhile.
    std::string text = word >= 0 && word < kSearchEventWordCount ? SearchEventWords[word] : "";
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(amount));
    return text;
}

// Tells of the gain without making it. The encounter has to call ChangePrestige itself in
// ApplyAnswer, and the same goes for TellBlame.
void CSearchEncounter::TellPraise() const
{
    Narrate(Text(7857, {GetActorForce()}), 5);
}

void CSearchEncounter::TellBlame() const
{
    Narrate(Text(7858, {GetActorForce()}), 6);
}

void CSearchEncounter::TellInjury() const
{
    // The 7 matches the value InjureSearcher sets later, so what is reported and what is done
    // agree; change both together.
    ReportPersonInjury(GetActor(), 7, true);
}

void CSearchEncounter::TellTactic(int t) const
{
    if (t != kNoTactic)
        Narrate(Text(7232, {GetActor(), GetHeihouByIndex(t)}), 5);
}

void CSearchEncounter::AfterStep()
{
    // The answer is applied first, while the encounter's step is not yet finished. Kind 32
    // overrides this method to get the opposite order.
    ApplyAnswer();
    CObjectEvent::AfterStep();
}

void CSearchEncounter::Learn(int t) const
{
    // Accepts kNoTactic, so encounters can pass on their pick without asking whether there was
    // one.
    if (t != kNoTactic && IsGameObjectValid(GetActor()))
        GetActor()->SetLearnedHeihou(t, true);
}

void CSearchEncounter::ChangePrestige(int delta) const
{
    CForceData* force = GetActorForce();
    if (!IsGameObjectValid(force))
        return;
    // The sign picks the method, and the amount passed on is positive: -2 becomes
    // SubBasePrestige(2).
    if (delta >= 0)
        force->AddBasePrestige(delta);
    else
        force->SubBasePrestige(-delta);
}

// One body serves funds and provisions, with the two member functions passed in. The cap goes
// along with additions alone, and a null treasury, as Corps() may return, is ignored.
void CSearchEncounter::ChangeStock(
    CForceData* treasury, int delta, int (CForceData::*add)(int, int), int (CForceData::*sub)(int))
{
    if (!IsGameObjectValid(treasury))
        return;
    if (delta >= 0)
        (treasury->*add)(delta, kSupplyCap);
    else
        (treasury->*sub)(-delta);
}

// Charges the searcher's force; for the stock that CorpsFunds reads, use ChangeCorpsFunds.
void CSearchEncounter::ChangeFunds(int delta) const
{
    ChangeStock(GetActorForce(), delta, &CForceData::AddFunds, &CForceData::SubFunds);
}

void CSearchEncounter::ChangeProvisions(int delta) const
{
    ChangeStock(GetActorForce(), delta, &CForceData::AddProvisions, &CForceData::SubProvisions);
}

void CSearchEncounter::ChangeCorpsFunds(int delta) const
{
    ChangeStock(Corps(), delta, &CForceData::AddFunds, &CForceData::SubFunds);
}

void CSearchEncounter::ChangeCorpsProvisions(int delta) const
{
    ChangeStock(Corps(), delta, &CForceData::AddProvisions, &CForceData::SubProvisions);
}

void CSearchEncounter::InjureSearcher() const
{
    if (CPersonData* person = GetActor(); IsGameObjectValid(person))
        person->SetHealth(7, true);
}
