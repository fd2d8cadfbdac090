/*
 * Holds the installed effects as a borrowed pointer that is swapped and handed out, not deleted.
 */
#include "ui/dialog/DynamicEffects.h"

namespace {
IDynamicEffects* g_effects = nullptr;
} // namespace

IDynamicEffects* SetDynamicEffects(IDynamicEffects* effects)
{
    IDynamicEffects* previous = g_effects;
    g_effects = effects;
    return previous;
}

IDynamicEffects* GetDynamicEffects()
{
    return g_effects;
}
