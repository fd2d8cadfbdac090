// The computer's construction 建設 (10): reached only through the planner
// factory. A force with a hostile policy target builds a camp or fort on a
// vacant site that borders both it and the target, sending officers and
// troops from its strongest border facility to the site's nearest square.
#pragma once

#include "ai/DeployPlanner.h"

class CKensetsuPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 10;
    static constexpr int kLeastFunds = 3000;

    CKensetsuPlanner(CTask* parent, CForceData* actor);

    // The gate, the funds, a policy target force, the border facilities
    // that can send and the squares of the shared border sites.
    int Start() override;
    // The nearest site square of the strongest source and its builders.
    CTask* CreateExecutor() override;
    // Tries, sources and squares left.
    bool HasTriesLeft() override;

    const CChiikiBuildingList& GetSources() const { return m_sources; }
    const CSquareList& GetSquares() const { return m_squares; }

private:
    CChiikiBuildingList m_sources;
    CSquareList m_squares;
};
