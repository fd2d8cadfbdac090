/*
 * Holds the installed notice collector, which it does not own, and forwards notices to it.
 */
#include "world/records/GuidanceNotices.h"

namespace {
IGuidanceNotices* g_notices = nullptr;
}

void SetGuidanceNotices(IGuidanceNotices* notices)
{
    g_notices = notices;
}

void AddGuidanceNotice(CGameData* object, int kind)
{
    if (g_notices)
        g_notices->AddNotice(object, kind);
}
