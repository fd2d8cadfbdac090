// 31 奪取 seize: an officer slips into an enemy facility and takes what he
// can: the least valuable item carried there, else one of his own force's
// officers held captive there, else funds of the facility's corps.
#pragma once

#include "commands/KeiryakuExec.h"

class CItemData;

class CDasshuExec : public CKeiryakuTargetExec<31> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // The person test and a valid garrison facility of another force.
    int CanRun() override;
    // The largest of the three chances (the item's only on its 50% draw).
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5699; }

private:
    // Who takes part in the seizure's messages.
    struct Sides {
        CPersonData* actor;
        CForceData* force;
        CForceData* other;
        bool playerActor;
        // The facility's leading person, or the narrator.
        CPersonData* speaker;
    };
    void SeizeItem(const Sides& s, CItemData* item, CPersonData* holder);
    void FreeCaptive(const Sides& s, CPersonData* captive);
    void SeizeFunds(const Sides& s);
    void Fail(const Sides& s, int chance);
};
