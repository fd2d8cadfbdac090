// The personnel front-ends that the acting force gives as a whole, with no
// target: 軍師 (appoint the strategist), 褒獎 (reward), 授與 (give an item)
// and 處斬 (execute a captive). CanRun gathers the candidates (or names the
// refusal), CreateExecutor runs the order dialog on them and builds the
// executor with the acting corps' leader and the player's choices.
#pragma once

#include "commands/entries/CommandEntry.h"
#include "world/lists/PersonList.h"

// What the four share: the candidates that CanRun gathers for the dialog.
class CPersonnelEntry : public CCommandEntry {
public:
    using CCommandEntry::CCommandEntry;
    const CPersonList& GetCandidates() const { return m_candidates; }

protected:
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
