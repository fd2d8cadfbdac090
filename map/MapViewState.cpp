/*
 * Holds two independent on/off flags, both off at start; the setters turn non-zero values into
 * TRUE.
 */
#include "map/MapViewState.h"

namespace {
BOOL g_hold = FALSE;
BOOL g_overlayPass = FALSE;
} // namespace

BOOL GetMapHoldFlag()
{
    return g_hold;
}

void SetMapHoldFlag(BOOL hold)
{
    g_hold = hold ? TRUE : FALSE;
}

BOOL IsUnitOverlayPass()
{
    return g_overlayPass;
}

void SetUnitOverlayPass(BOOL on)
{
    g_overlayPass = on ? TRUE : FALSE;
}
