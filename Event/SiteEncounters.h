// The encounters at named sites (kinds 56-61) of a player's search.
#pragma once

#include "Event/SearchEncounterBase.h"
#include "world/records/PersonData.h"

class CGameData;

// An encounter bound to named places by a table of map-object ids.
class CSiteEncounter : public CSearchEncounter {
public:
    using CSearchEncounter::CSearchEncounter;

protected:
    // Four tactics in order of preference, a fifth choice, and the base ability
    // a visit raises.
    struct TacticLesson {
        int tactics[4];
        int fifth;
        int ability;
    };

    CPersonData* Person() const { return GetActor(); }
    int Pick(const TacticLesson& lesson) const;
    static bool Flag(int n);
    static void SetFlag(int n);
};

// 56: a tiger hunt, each tiger once per game.
class CSearchEvent56 : public CEncounterKind<CSiteEncounter, 56> {
public:
    using CEncounterKind::CEncounterKind;
    int GetTigerCode() const;
    int PickTigerHeihou() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kTigerPlaces[] = {73, 178, 128};
    static constexpr TacticLesson kTigerLessons[] = {
        {{11, 24, 22, 30}, 26, kAbilityWar}, {{10, 23, 18, 26}, 29, kAbilityWar}, {{13, 24, 8, 29}, 30, kAbilityWar}};

    // Only an officer who knows how to fight on or to rouse his men stands
    // a chance against the beast.
    int FightChance() const;
    void ApplyAnswer() override;

    int m_code = 3;
    bool m_success = false;
};

// 57: a donation.
class CSearchEvent57 : public CEncounterKind<CSiteEncounter, 57> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kSeal = 81;
    static constexpr int kDonation = 10000;
    void ApplyAnswer() override;
};

// 58, 59: a visit to a place of old, once per game, for a tactic and an
// ability.
class CVisitEncounter : public CSiteEncounter {
public:
    CVisitEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object, int price, int prestige);

protected:
    // A visit: the place's name, its lesson and the flag that keeps it to one
    // per game.
    struct Visit {
        const char* name;
        const TacticLesson* lesson;
        int flag;
    };
    // The messages of the visit: the arrival, the question, the visit and
    // the refusal.
    struct Scene {
        DWORD arrival, question, visit, refusal;
    };
    // The scene with the place's name; the item the person holds, when the
    // visit needs one, is named in the texts after the arrival's person.
    // Whether the person made the visit (the caller then raises his ability).
    bool ShowVisit(const Scene& scene, const Visit& visit, CGameData* named);

private:
    void ApplyAnswer() override;

    int m_price;
    int m_prestige;
    Visit m_visit {};
    int m_tactic = kNoTactic;
};

// 58: a visit to a historical site.
class CSearchEvent58 : public CVisitEncounter {
public:
    CSearchEvent58(CTask* parent, CPersonData* person, CGameData* object);
    int GetSiteCode() const;
    int PickSiteHeihou() const;
    // The site group's ability rises by up to 2; the gain (0 at no site).
    int RaiseSiteAbility() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kSites[] = {110, 12, 98, 30, 150, 89, 73, 120, 182, 69, 75, 77};
    static constexpr TacticLesson kLessons[]
        = {{{29, 22, 21, 25}, 23, kAbilityIntelligence}, {{20, 15, 18, 13}, 29, kAbilityPolitics},
            {{1, 4, 8, 9}, 10, kAbilityWar}, {{24, 3, 22, 16}, 28, kAbilityLeadership}};
};

// 59: a visit to a figure's place with his item.
class CSearchEvent59 : public CVisitEncounter {
public:
    CSearchEvent59(CTask* parent, CPersonData* person, CGameData* object);
    int GetTeacherCode() const;
    int PickTeacherHeihou() const;
    // The figure group's ability rises by up to 2; the gain (0 at no figure's
    // place).
    int RaiseTeacherAbility() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kPlaces[] = {30, 113, 80, 110, 11, 77, 9, 5, 78, 76, 105, 16, 21, 82, 15, 85};
    static constexpr int kItems[] = {28, 29, 36, 32, 33, 34, 35, 37, 41, 42, 43, 52, 54, 55, 60, 61};
    static constexpr int kGroups[] = {0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
    static constexpr TacticLesson kLessons[]
        = {{{8, 11, 10, 15}, 14, kAbilityWar}, {{22, 4, 27, 24}, 28, kAbilityLeadership},
            {{13, 20, 17, 22}, 29, kAbilityPolitics}, {{21, 23, 24, 16}, 29, kAbilityIntelligence}};
};

// 60: training at a training ground.
class CSearchEvent60 : public CEncounterKind<CSiteEncounter, 60> {
public:
    using CEncounterKind::CEncounterKind;
    int GetGroundGroup() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kFee = 500;
    static constexpr const char* kGroupNames[]
        = {"步兵", "騎兵", "弓騎", "弩兵", "水軍", "攻城", "智略", "謀略", "策略"};
    static constexpr int kGrounds[9][9] = {
        {62, 67, 68, 77, 94, 98, 102, -1, -1},
        {70, 71, 112, 114, 116, 117, -1, -1, -1},
        {53, 55, 56, 57, 58, 73, 75, -1, -1},
        {108, 113, 155, 164, 170, 177, 180, -1, -1},
        {50, 54, 123, 126, 129, 131, 134, 139, 149},
        {82, 84, 92, 99, 109, 119, 153, -1, -1},
        {80, 83, 87, 88, 89, 91, 93, 97, -1},
        {65, 78, 86, 90, 95, 101, 135, 138, -1},
        {60, 96, 103, 105, 110, 121, 140, 141, -1},
    };

    int Gain() const;
    void ApplyAnswer() override;

    int m_group = 9;
};

// 61: an investment with a merchant.
class CSearchEvent61 : public CEncounterKind<CSiteEncounter, 61> {
public:
    using CEncounterKind::CEncounterKind;
    int GetIndustryCode() const;
    // The sum the player types, kept within the range.
    int AskInvestment(int minimum, int maximum) const;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kIndustries[8][9] = {
        {53, 57, 61, 76, 79, 85, 97, 125, 126},
        {9, 39, 59, 80, 167, 170, 175, -1, -1},
        {5, 10, 13, 15, 22, 27, 31, 37, 95},
        {0, 16, 44, 115, 117, 118, 132, 181, -1},
        {20, 58, 70, 71, 72, 103, 114, 116, -1},
        {6, 32, 34, 109, 124, 127, 133, 157, 160},
        {8, 11, 18, 21, 30, 38, 65, 67, 83},
        {176, 177, 178, 179, 180, 182, 183, 186, -1},
    };

    // The farms and orchards pay in provisions.
    bool PaysInProvisions() const;
    static void SayWithSound(CPersonData* speaker, const DisplayText& text, int sound);
    void ApplyAnswer() override;

    int m_code = 8;
    int m_amount = 0;
    int m_gain = 0;
    bool m_success = false;
};
