// The officer action front-ends given at a clicked facility: 召來 (summon
// officers of the other own facilities to it), 移動 (move its officers to
// another own facility), 探索 (send one of them to search a place) and 登庸
// (send one of them to recruit a person). CanRun gathers the candidates (or
// names the refusal), CreateExecutor runs the order dialog on them and
// builds the executor with the player's choice.
#pragma once

#include "commands/entries/CommandEntry.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

// The own garrison facilities the facility's commands reach, the facility
// itself left out: those of the acting corps when the facility's corps is
// led by someone other than the ruler (or by nobody), else those of the
// acting force.
int FillOwnGarrisonFacilities(CChiikiBuildingList& list, CChiikiBuildingData* facility, CForceData* actor);

class CYobiyoseEntry : public CCommandEntry {
public:
    static constexpr int kCommandIndex = 21;
    static constexpr int kNoOtherFacility = 6059;
    static constexpr int kNoFacilityAtPeace = 6060;
    static constexpr int kNobodyToSummon = 6062;
    static constexpr int kExplanation = 6064;

    CYobiyoseEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* destination)
        : CCommandEntry(parent, kCommandIndex, actor)
        , m_destination(destination)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
    const CPersonList& GetCandidates() const { return m_candidates; }

private:
    CPersonList m_candidates;
    CChiikiBuildingData* m_destination;
};

// What the three front-ends that send officers out of the clicked facility
// share: the origin (kept only when valid) and its officers who have not
// acted this month.
class COfficerActionEntry : public CCommandEntry {
public:
    COfficerActionEntry(CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* origin);
    void FormatRefusal(CString& text, int messageId) override;
    const CPersonList& GetOfficers() const { return m_officers; }
    CChiikiBuildingData* GetOrigin() const { return m_origin; }

protected:
    // The entry's own refusal and explanation ids; the base's known ones
    // come on top.
    virtual bool IsOwnMessage(int messageId) const = 0;

    CPersonList m_officers;
    CChiikiBuildingData* m_origin;
};

class CIdouEntry : public COfficerActionEntry {
public:
    static constexpr int kCommandIndex = 22;
    static constexpr int kNoDestination = 6063;
    static constexpr int kExplanation = 6065;

    CIdouEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : COfficerActionEntry(parent, kCommandIndex, actor, origin)
    {
    }
    int CanRun() override;
    CTask* CreateExecutor() override;
    const CChiikiBuildingList& GetDestinations() const { return m_destinations; }

protected:
    bool IsOwnMessage(int messageId) const override
    {
        return messageId == kNoDestination || messageId == kExplanation;
    }

private:
    CChiikiBuildingList m_destinations;
};

class CTansakuEntry : public COfficerActionEntry {
public:
    static constexpr int kCommandIndex = 23;
    static constexpr int kExplanation = 5917;

    CTansakuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : COfficerActionEntry(parent, kCommandIndex, actor, origin)
    {
    }
    // A force with no place to search still reaches the dialog.
    int CanRun() override;
    CTask* CreateExecutor() override;
    const CChiikiBuildingList& GetPlaces() const { return m_places; }

protected:
    bool IsOwnMessage(int messageId) const override
    {
        return messageId == kExplanation || messageId == kTrialStoryRefused;
    }

private:
    CChiikiBuildingList m_places;
};

class CTouyouEntry : public COfficerActionEntry {
public:
    static constexpr int kCommandIndex = 24;
    static constexpr int kNobodyToRecruit = 5971;
    static constexpr int kExplanation = 5972;

    CTouyouEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : COfficerActionEntry(parent, kCommandIndex, actor, origin)
    {
    }
    // The targets are looked for before the officers.
    int CanRun() override;
    CTask* CreateExecutor() override;
    const CPersonList& GetTargets() const { return m_targets; }

protected:
    bool IsOwnMessage(int messageId) const override
    {
        return messageId == kNobodyToRecruit || messageId == kExplanation || messageId == kTrialStoryRefused;
    }

private:
    CPersonList m_targets;
};
