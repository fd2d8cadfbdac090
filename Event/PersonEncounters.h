// The encounters with named persons (kinds 31-34 and 36-43) of a player's
// search.
#pragma once

#include <vector>

#include "Event/SearchEncounterBase.h"

class CForceData;
class CItemData;
class CPersonData;

// An encounter with a person of the scenario named by his number.
class CPersonEncounter : public CSearchEncounter {
public:
    using CSearchEncounter::CSearchEncounter;

protected:
    CPersonData* Person() const { return GetActor(); }
    CForceData* Force() const { return GetActorForce(); }
    bool HasForceFlag(int n) const;
    void SetForceFlag(int n) const;
    // The opening of the meetings with a hermit or a teacher.
    void ShowMeeting(CPersonData* met) const;
    // A person who waits at one place with four tactics to pass on, in
    // order of preference.
    struct PlacedMaster {
        int object, person, tactics[4];
    };
    // The index of the master waiting at the searched place; 4 for none.
    int MasterCodeAt(const PlacedMaster (&masters)[4]) const;
    // The master of the code when he lives; null else.
    static CPersonData* LivingMaster(const PlacedMaster (&masters)[4], int code);
    // The first of the code's four tactics the searcher lacks; 41 for none.
    int PickMastersHeihou(const PlacedMaster (&masters)[4], int code) const;
    static void GiveItem(int index, CPersonData* receiver);
};

// 31: the hermit makes seven officers more loyal.
class CSearchEvent31 : public CEncounterKind<CPersonEncounter, 31> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    CPersonData* m_hermit = PersonNumbered(501);
};

// 32: the first meeting with person 498.
class CSearchEvent32 : public CEncounterKind<CPersonEncounter, 32> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;
    // The party goes home before the meeting is remembered.
    void AfterStep() override;

private:
    CPersonData* m_master = PersonNumbered(498);
};

// 33: an item handed over.
class CSearchEvent33 : public CEncounterKind<CPersonEncounter, 33> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    CPersonData* Giver() const;
    int ItemIndex() const;
    void ApplyAnswer() override;

    CItemData* m_item = nullptr;
};

// 34: four teachers.
class CSearchEvent34 : public CEncounterKind<CPersonEncounter, 34> {
public:
    using CEncounterKind::CEncounterKind;
    int GetTeacherCode() const;
    CPersonData* GetTeacher() const;
    int PickTeacherHeihou() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr PlacedMaster kTeachers[4] = {{23, 567, {13, 27, 24, 21}}, {26, 568, {15, 19, 24, 28}},
        {11, 566, {12, 11, 24, 22}}, {15, 569, {23, 10, 24, 17}}};

    bool IsAvailable(int code) const;
    void ApplyAnswer() override;

    CPersonData* m_teacher = nullptr;
    int m_tactic = kNoTactic;
};

// 36: the healer.
class CSearchEvent36 : public CEncounterKind<CPersonEncounter, 36> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    std::vector<CPersonData*> Injured() const;
    void ApplyAnswer() override;
};

// 37: the immortals lengthen a life.
class CSearchEvent37 : public CEncounterKind<CPersonEncounter, 37> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kPrice = 500;
    void ApplyAnswer() override;

    CPersonData* m_master = PersonNumbered(498);
};

// 38: four sages, spared or executed, once each per force.
class CSearchEvent38 : public CEncounterKind<CPersonEncounter, 38> {
public:
    using CEncounterKind::CEncounterKind;
    int GetSageCode() const;
    // Each sage meets a force once.
    CPersonData* GetSage() const;
    int PickSageHeihou() const;
    int Condition() override;
    int Run() override;

private:
    static constexpr PlacedMaster kSages[4] = {{23, 496, {23, 14, 26, 30}}, {29, 497, {21, 22, 29, 25}},
        {13, 296, {27, 24, 19, 22}}, {40, 500, {20, 23, 26, 30}}};

    void ApplyAnswer() override;

    int m_code = 4;
    CPersonData* m_sage = nullptr;
    int m_tactic = kNoTactic;
};

// 39: person 500 offers item 76.
class CSearchEvent39 : public CEncounterKind<CPersonEncounter, 39> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    static constexpr int kPrice = 500;
    static constexpr int kFee = 100;
    void ApplyAnswer() override;

    CPersonData* m_owner = PersonNumbered(500);
};

// 40: person 500 asks for item 76.
class CSearchEvent40 : public CEncounterKind<CPersonEncounter, 40> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    int Tactic() const;
    void ApplyAnswer() override;

    CPersonData* m_owner = PersonNumbered(500);
    int m_tactic = kNoTactic;
};

// 41: person 296, ignored or executed.
class CSearchEvent41 : public CEncounterKind<CPersonEncounter, 41> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    bool m_wise = false;
};

// 42: a fee asked.
class CSearchEvent42 : public CEncounterKind<CPersonEncounter, 42> {
public:
    using CEncounterKind::CEncounterKind;
    // Person 296 or person 500, whichever is alive; the roll's 1 picks 296
    // when both are.
    static CPersonData* PickSage();
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    CPersonData* m_asker = nullptr;
    int m_fee = 0;
};

// 43: the study with person 569, once per game.
class CSearchEvent43 : public CEncounterKind<CPersonEncounter, 43> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override;
    int Run() override;

private:
    void ApplyAnswer() override;

    CPersonData* m_master = PersonNumbered(569);
    int m_tactic = kNoTactic;
};
