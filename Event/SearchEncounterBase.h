// What the search encounters share: the tests their conditions chain, the
// searcher's values they read, the forms in which they show their scenes
// and ask the player, and the changes their after-steps store.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "Event/ObjectEvent.h"
#include "Event/SearchEncounters.h"
#include "world/records/DisplayRequests.h"

class CChiikiBuildingData;
class CForceData;

class CSearchEncounter : public CObjectEvent {
public:
    CSearchEncounter(CTask* parent, int number, CPersonData* person, CGameData* object);

protected:
    // No answer chosen yet, or a choice left without one.
    static constexpr int kNoAnswer = -1;
    static constexpr int kNoTactic = 41;

    // --- the tests of the conditions
    // The force is valid and a player's corps.
    bool IsPlayerCorpsForce() const;
    // The game is neither a tutorial nor a trial story.
    bool IsOrdinaryGame();
    // The searched place belongs to the force.
    bool IsOwn() const;
    // The percentage value / divisor (rounded toward zero) holds.
    bool Roll(int ability, int divisor) const;
    // The larger of the value and the floor, as a percentage, holds.
    static bool RollAtLeast(int value, int floor);
    // The searcher is not heavily injured.
    bool IsFit() const;
    // The searched place is one of the map-object ids.
    bool IsObjectOneOf(std::initializer_list<int> ids) const;

    // --- values
    int Ability(int ability) const;
    int BaseAbility(int ability) const;
    int BasePrestige() const;
    CForceData* Corps() const;
    int CorpsFunds() const;
    int CorpsProvisions() const;
    static int Season();
    // The valid person of the scenario number; null when there is none.
    static CPersonData* PersonNumbered(int number);
    // The person who speaks for the locals (671).
    static CPersonData* Local();

    // --- the scene
    static DisplayText Text(DWORD message, std::initializer_list<CGameData*> objects)
    {
        return DisplayText(message, objects);
    }
    static void Narrate(const DisplayText& text, int sound);
    // A narration over one of the event stills.
    static void NarrateOver(int still, const DisplayText& text, int sound = 170);
    // The speaker's words; without a speaker the words are told as a
    // narration, so that nothing is lost.
    static void Say(CPersonData* speaker, const DisplayText& text);
    // The choice dialog over the labels; the index chosen, kNoAnswer for a
    // choice left without one.
    static int Choose(const DisplayText& prompt, std::initializer_list<const char*> labels);
    // The choice over count consecutive words from the first.
    static int ChooseWords(const DisplayText& prompt, int firstWord, int count);
    static bool AskYes(const DisplayText& question);
    // The word with "%d" filled in with the amount.
    static std::string WordWithAmount(int word, int amount);
    // The good and the bad end of a scene told about the force (7857 / 7858).
    void TellPraise() const;
    void TellBlame() const;
    // The searcher's heavy injury told (stored by InjureSearcher).
    void TellInjury() const;

    // The tactic t told as learned (nothing for 41, no tactic).
    void TellTactic(int t) const;

    // --- the after-step
    // The answer's effects, then the search party goes home.
    void AfterStep() override;
    virtual void ApplyAnswer() { }
    // The searcher learns tactic t (nothing for 41).
    void Learn(int t) const;
    // Base prestige changes by delta within 0..1000.
    void ChangePrestige(int delta) const;
    // Funds and provisions change by delta within 0..1,000,000.
    void ChangeFunds(int delta) const;
    void ChangeProvisions(int delta) const;
    // The same for the searcher's corps.
    void ChangeCorpsFunds(int delta) const;
    void ChangeCorpsProvisions(int delta) const;
    void InjureSearcher() const;

    // The answer chosen in Run.
    int m_answer = kNoAnswer;

private:
    static void ChangeStock(
        CForceData* treasury, int delta, int (CForceData::*add)(int, int), int (CForceData::*sub)(int));
};

// The encounter of one kind on its family's base: it runs under the number
// given (its kind, but for the one exception of kind 52).
template <class Base, int Number> class CEncounterKind : public Base {
public:
    CEncounterKind(CTask* parent, CPersonData* person, CGameData* object)
        : Base(parent, Number, person, object)
    {
    }
};

// The encounters of each family; null for a kind of another.
CTask* CreateVillageEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object);
CTask* CreatePersonEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object);
CTask* CreateSiteEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object);

// A family's makers, one per kind from its first (null for a kind without
// an encounter).
using EncounterMaker = CTask* (*)(CTask* parent, CPersonData* person, CGameData* object);
template <class Event> CTask* MakeEncounter(CTask* parent, CPersonData* person, CGameData* object)
{
    return new Event(parent, person, object);
}
template <size_t Count>
CTask* MakeFromFamily(
    const EncounterMaker (&makers)[Count], int first, int kind, CTask* parent, CPersonData* person, CGameData* object)
{
    const int at = kind - first;
    return at >= 0 && at < static_cast<int>(Count) && makers[at] ? makers[at](parent, person, object) : nullptr;
}
