// 8 撤除: a city command that dismantles one of the corps's facilities. The
// garrison is dissolved (officers scattered, troops and wounded back to the
// owning city's recruit pool, captives freed), the player's chronicle notes
// it, and the slot is left empty for anyone to build on again.
#pragma once

#include "commands/DeployExec.h"

class CTekkyoExec : public CDeployExec {
public:
    CTekkyoExec(CTask* parent, CPersonData* person, CChiikiBuildingData* facility)
        : CDeployExec(parent, 8, person)
        , m_facility(facility)
    {
    }
    // The city-level test, and a valid facility of type 3..10 whose
    // garrison is neither confused nor engaged.
    int CanRun() override;
    void Perform() override;
    CChiikiBuildingData* GetFacility() const { return m_facility; }

private:
    CChiikiBuildingData* m_facility;
};
