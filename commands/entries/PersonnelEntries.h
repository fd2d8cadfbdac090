// The personnel front-ends that the acting force gives as a whole, with no
// target: 軍師 (appoint the strategist), 褒獎 (reward), 授與 (give an item),
// 沒收 (take an item back), 處斬 (execute a captive) and 流放 (banish
// officers, release captives). CanRun gathers the candidates (or names the
// refusal), CreateExecutor runs the order dialog on them and builds the
// executor with the acting corps' leader and the player's choices.
#pragma once

#include "commands/entries/CommandEntry.h"
#include "world/lists/PersonList.h"
#include "world/lists/MapLists.h"
#include "world/lists/ReferenceLists.h"
#include "world/lists/ForceList.h"

// Whether the force may take an item from the person: he holds one and
// either serves the force below its ruler or is a captive held at one of
// its places.
bool PersonHasConfiscatableItems(const CPersonData* person, const CForceData* force);

// What the four share: the candidates that CanRun gathers for the dialog.
class CPersonnelEntry : public CCommandEntry {
public:
    using CCommandEntry::CCommandEntry;
    const CPersonList& GetCandidates() const { return m_candidates; }

protected:
    // Refuses with the id when there is no candidate, else explains; the
    // can-run answer.
    int OfferCandidates(int refusalWhenNone, int explanation);
    // In a trial story: refuses (before any list is built) and answers true.
    bool RefuseInTrialStory();

    CPersonList m_candidates;
};

class CGunshiEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 13;
    static constexpr int kNoCandidate = 5890;
    static constexpr int kExplanation = 5895;

    CGunshiEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
};

class CHoubiEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 15;
    static constexpr int kCost = 100;
    static constexpr int kNoFunds = 6028;
    static constexpr int kNobodyAvailable = 6029;
    static constexpr int kAllLoyal = 6030;
    static constexpr int kAllRewarded = 6031;
    static constexpr int kExplanation = 6032;

    CHoubiEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
};

class CJuyoEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 16;
    static constexpr int kRulerHasNoItem = 5898;
    static constexpr int kExplanation = 5899;

    CJuyoEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
};

class CShodanEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 18;
    static constexpr int kNoCaptive = 5891;
    static constexpr int kExplanation = 5892;

    CShodanEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
};

class CBosshuuEntry : public CCommandEntry {
public:
    static constexpr int kCommandIndex = 17;
    static constexpr int kNoHolder = 5900;
    static constexpr int kExplanation = 5901;
    static constexpr int kNoHolderAvailable = 6103;

    CBosshuuEntry(CTask* parent, CForceData* actor)
        : CCommandEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
    // Every item the available holders hold.
    const CItemList& GetItems() const { return m_items; }

private:
    CItemList m_items;
};

class CTsuihouEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 19;
    static constexpr int kNobody = 5893;
    static constexpr int kExplanation = 5894;

    CTsuihouEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
};

class CShakuiEntry : public CPersonnelEntry {
public:
    static constexpr int kCommandIndex = 14;
    static constexpr int kExplanation = 5902;
    static constexpr int kNoSubordinate = 5969;
    static constexpr int kNobodyAvailable = 5994;
    static constexpr int kTooFewTitles = 6104;

    CShakuiEntry(CTask* parent, CForceData* actor)
        : CPersonnelEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
    // The titles the force may give: held by nobody or by a candidate.
    const CShakuiList& GetTitles() const { return m_titles; }

private:
    CShakuiList m_titles;
};

class CIninEntry : public CCommandEntry {
public:
    static constexpr int kCommandIndex = 12;
    static constexpr int kNoCity = 5903;
    static constexpr int kExplanation = 5904;
    static constexpr int kNobodyAway = 5968;

    CIninEntry(CTask* parent, CForceData* actor)
        : CCommandEntry(parent, kCommandIndex, actor)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;

    // Whom the actor may send a corps against: another main force, not
    // friendly above grade 2, not a partner in the coalition, not linked.
    static bool IsIninTargetForce(const CForceData* force, const CForceData* actor);
    // Which facility a corps may be sent to take: a working facility (not a
    // city's) of such a force, on the same terms.
    static bool IsIninTargetFacility(const CChiikiBuildingData* facility, const CForceData* actor);

    const CForceList& GetCorps() const { return m_corps; }
    const CCityList& GetCities() const { return m_cities; }
    const CPersonList& GetOfficers() const { return m_officers; }
    const CForceList& GetTargetForces() const { return m_targetForces; }
    const CChiikiBuildingList& GetTargetFacilities() const { return m_targetFacilities; }

private:
    CForceList m_corps;
    CCityList m_cities;
    CPersonList m_officers;
    CForceList m_targetForces;
    CChiikiBuildingList m_targetFacilities;
};
