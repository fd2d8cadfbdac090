// The village encounters (kinds 44-53 and 55) of a player's search.
#pragma once

#include "Event/SearchEncounterBase.h"

class CChiikiBuildingData;
class CGameData;
class CPersonData;

// A village encounter: the answer chosen and whether the searcher's try
// succeeded, kept from Run for the after-step.
class CVillageEncounter : public CSearchEncounter {
public:
    using CSearchEncounter::CSearchEncounter;

protected:
    // The party of a dispute or a bribe: a merchant or an official.
    static const char* DrawParty();
    CPersonData* Person() const { return GetActor(); }
    CGameData* Place() const { return GetObject(); }
    // The name of the area's bandits (area 14's are plain bandits) and the
    // still they are shown on (the river and sea gangs on their own).
    const char* BanditName() const;
    int BanditStill() const;
    // The searcher's try against max(value, floor): the scene of its
    // success or failure (the failing searcher is injured).
    bool TryWith(int value, int floor);
    // The answers below `tries` are the searcher's tries: a won try earns
    // its reward, a lost one costs 2 prestige (and, where he fought, his
    // health); the refusal costs 2 prestige.
    void ApplyTryOrRefusal(int tries, int refusal, bool injures);
    virtual void Reward();

    bool m_success = false;
};

// 44: relief for a disaster.
class CSearchEvent44 : public CEncounterKind<CVillageEncounter, 44> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    int m_money = 0;
    int m_provisions = 0;
};

// 45: volunteers.
class CSearchEvent45 : public CEncounterKind<CVillageEncounter, 45> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    int Volunteers() const;
    CChiikiBuildingData* Base() const;
    void ApplyAnswer() override;
};

// Force or wits: the searcher's war for the first answer, his politics for
// the second, never below 50; the third answer refuses.
class CForceOrWitsEncounter : public CVillageEncounter {
public:
    using CVillageEncounter::CVillageEncounter;

protected:
    bool TryForceOrWits();
};

// 46: a dispute.
class CSearchEvent46 : public CEncounterKind<CForceOrWitsEncounter, 46> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;
};

// 50: trouble in a village.
class CSearchEvent50 : public CEncounterKind<CForceOrWitsEncounter, 50> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kReward = 200;
    void Reward() override;
    void ApplyAnswer() override;
};

// 47: a bribe.
class CSearchEvent47 : public CEncounterKind<CVillageEncounter, 47> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kBribe = 50;
    void ApplyAnswer() override;

    int m_amount = 0;
};

// 48: a request.
class CSearchEvent48 : public CEncounterKind<CVillageEncounter, 48> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    int m_money = 0;
};

// 49: a petition.
class CSearchEvent49 : public CEncounterKind<CVillageEncounter, 49> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;
};

// The fight against the bandits: its success and failure scenes.
class CBanditEncounter : public CVillageEncounter {
public:
    using CVillageEncounter::CVillageEncounter;

protected:
    void TellRoutFailed();
    void TellIgnored();
};

// 51: bandits, with an offer to pay them off.
class CSearchEvent51 : public CEncounterKind<CBanditEncounter, 51> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    int m_amount = 0;
};

// 52: bandits, subjugate or ignore. It runs under the number 48; nothing
// reads it.
class CSearchEvent52 : public CEncounterKind<CBanditEncounter, 48> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void Reward() override;
    void ApplyAnswer() override;

    int m_reward = 0;
};

// 53: bandit gangs at four places.
class CSearchEvent53 : public CEncounterKind<CVillageEncounter, 53> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    struct GangPlace {
        int object, word, ruler, still;
    };
    static constexpr int kRulerFunds = 1000;
    static constexpr GangPlace kGangs[] = {{70, 84, 3, 13}, {115, 84, 4, 13}, {90, 85, 36, 13}, {122, 86, 62, 14}};

    const GangPlace* Gang() const;
    CChiikiBuildingData* Base() const;
    void Reward() override;
    void ApplyAnswer() override;

    bool m_rulerBonus = false;
    int m_troops = 0;
};

// 55: a tiger troubles the villagers.
class CSearchEvent55 : public CEncounterKind<CVillageEncounter, 55> {
public:
    using CEncounterKind::CEncounterKind;
    // The wild animal of the place's area (0: none).
    int GetAreaAnimal() const;
    int Condition() override;
    int Run() override;

private:
    void Reward() override;
    void ApplyAnswer() override;
};
