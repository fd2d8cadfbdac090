#include "world/records/ForceData.h"

#include "platform/dovaded/Dovaded.h"

IMPLEMENT_DYNAMIC(CForceData, CGameData)

int CForceData::GetPrestigeLevel() const { return sqr(GetMainForce()->m_prestige) + 40; }
