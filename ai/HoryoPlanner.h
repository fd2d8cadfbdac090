// The computer's disposal of captives 俘虜 (55): captives the ruler could
// win over are kept for recruitment unless their force is disliked; the
// others go free to friends, stay with neutrals, and may be executed when
// their force is disliked, unless they are too able or too close to the
// ruler. Execution is a roll that grows with the dislike, ten times more
// likely against the player's officers; release a fair coin.
#pragma once

#include "ai/Planner.h"
#include "world/lists/PersonList.h"

class CHoryoPlanner : public CTypedPlanner<55> {
public:
    using CTypedPlanner::CTypedPlanner;

    // Sorts the captives held in the force's facilities onto the execution
    // and the exile list, least able first; true when either has someone.
    int Start() override;
    // Rolls for the head of the execution list, then of the exile list,
    // until a roll succeeds (captives whose roll fails are left alone this
    // turn): 處斬 or 流放 by the actor's leader; none when both are used up.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    // The actor's friendship toward the captive's own force; 100 when he has
    // none.
    int FriendshipToward(const CPersonData* captive) const;

    const CPersonList& GetExecutionList() const { return m_execution; }
    const CPersonList& GetExileList() const { return m_exile; }

private:
    CPersonList m_execution;
    CPersonList m_exile;
};
