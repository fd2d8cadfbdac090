#include "commands/GaikouExec.h"

#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

constexpr DWORD kNoTargetId = 0xFFFFFFFFu;

} // namespace

int GetZouteiChance(CPersonData*, CForceData*, const CSupplyAmounts&)
{
    return 0;
}

int DecideZoutei(CPersonData*, CForceData*, const CSupplyAmounts&, int)
{
    return 0;
}

bool IsRequestFeasible(CPersonData*, CForceData*, CChiikiBuildingData*)
{
    return false;
}

int GetYouseiWillingness(CPersonData*, CForceData*, CChiikiBuildingData*)
{
    return 0;
}

int GetYouseiPersonDemandChance(CPersonData*, CForceData*, CChiikiBuildingData*)
{
    return 0;
}

AnswerCondition GetYouseiGoodsDemand(CPersonData*, CForceData*, CChiikiBuildingData*)
{
    return {};
}

AnswerCondition DecideYouseiAnswer(CPersonData*, CForceData*, CChiikiBuildingData*, int)
{
    return {};
}

bool AcceptsYouseiDemand(CPersonData*, CForceData*, CChiikiBuildingData*, const AnswerCondition&, int)
{
    return false;
}

int GetHenkanWorth(CPersonData*, CForceData*, CPersonData*)
{
    return 500;
}

AnswerCondition DecideHenkanAnswer(CPersonData*, CForceData*, CPersonData*)
{
    return {};
}

bool AcceptsHenkanDemand(CPersonData*, CForceData*, CPersonData*, const AnswerCondition&)
{
    return false;
}

int GetKankokuChance(CPersonData*, CForceData*)
{
    return 0;
}

int GetDemandOpinion(int, CPersonData*, CForceData*, const AnswerCondition&)
{
    return 7337;
}

CGaikouExec::CGaikouExec(CTask* parent, int command, CPersonData* envoy, CForceData* target)
    : CPersonCommandExec(parent, command, envoy)
    , m_target(target)
{
}

CGaikouExec::CGaikouExec(CTask* parent, int command, CUnitData* agent, int kind)
    : CPersonCommandExec(parent, command, agent, kind)
{
}

int CGaikouExec::CanRun()
{
    return 0;
}

void CGaikouExec::ApplyEffect()
{
}

void CGaikouExec::Perform()
{
}

int CGaikouExec::GetForecastSeed()
{
    return -1;
}

CGameData* CGaikouExec::GetSeedRecord() const
{
    return m_target;
}

COrderRecord CGaikouExec::MakeOrder(int roll) const
{
    return COrderRecord(GetCommand(), m_target ? m_target->GetIdWord() : kNoTargetId, kNoTargetId, roll);
}

int CGaikouExec::StoredRoll() const
{
    return 100;
}

CZouteiExec::Terms& CZouteiExec::GetTerms()
{
    static Terms terms;
    return terms;
}

CZouteiExec::CZouteiExec(CTask* parent, CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift)
    : CGaikouExec(parent, 33, envoy, target)
{
    GetTerms() = Terms{gift, 0};
}

CZouteiExec::CZouteiExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 33, agent, kind)
{
    GetTerms() = Terms{};
}

int CZouteiExec::CanRun()
{
    return 0;
}

void CZouteiExec::ApplyEffect()
{
}

int CZouteiExec::GetSuccessChance()
{
    return -1;
}

int CZouteiExec::Forecast(bool)
{
    return -1;
}

COrderRecord CZouteiExec::MakeOrder(int roll) const
{
    return CGaikouExec::MakeOrder(roll);
}

void CZouteiExec::Meet(bool)
{
}

CYouseiExec::Terms& CYouseiExec::GetTerms()
{
    static Terms terms;
    return terms;
}

CYouseiExec::CYouseiExec(CTask* parent, CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
    : CGaikouExec(parent, 34, envoy, target)
{
    GetTerms() = Terms{place, {}, 0};
}

CYouseiExec::CYouseiExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 34, agent, kind)
{
    GetTerms() = Terms{};
}

int CYouseiExec::CanRun()
{
    return 0;
}

int CYouseiExec::GetSuccessChance()
{
    return -1;
}

int CYouseiExec::Forecast(bool)
{
    return -1;
}

COrderRecord CYouseiExec::MakeOrder(int roll) const
{
    return CGaikouExec::MakeOrder(roll);
}

void CYouseiExec::Meet(bool)
{
}

CHenkanExec::Terms& CHenkanExec::GetTerms()
{
    static Terms terms;
    return terms;
}

CHenkanExec::CHenkanExec(CTask* parent, CPersonData* envoy, CForceData* target, CPersonData* captive)
    : CGaikouExec(parent, 35, envoy, target)
{
    GetTerms() = Terms{captive, {}, 0};
}

CHenkanExec::CHenkanExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 35, agent, kind)
{
    GetTerms() = Terms{};
}

int CHenkanExec::CanRun()
{
    return 0;
}

int CHenkanExec::Forecast(bool)
{
    return -1;
}

CGameData* CHenkanExec::GetSeedRecord() const
{
    return GetTerms().captive;
}

COrderRecord CHenkanExec::MakeOrder(int roll) const
{
    return CGaikouExec::MakeOrder(roll);
}

void CHenkanExec::Meet(bool)
{
}

CKankokuExec::Terms& CKankokuExec::GetTerms()
{
    static Terms terms;
    return terms;
}

CKankokuExec::CKankokuExec(CTask* parent, CPersonData* envoy, CForceData* target)
    : CGaikouExec(parent, 36, envoy, target)
{
    GetTerms() = Terms{};
}

CKankokuExec::CKankokuExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 36, agent, kind)
{
    GetTerms() = Terms{};
}

int CKankokuExec::CanRun()
{
    return 0;
}

int CKankokuExec::GetSuccessChance()
{
    return -1;
}

int CKankokuExec::Forecast(bool)
{
    return -1;
}

void CKankokuExec::Meet(bool)
{
}
