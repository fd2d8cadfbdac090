/*
 * Reports MMX support unconditionally and provides an empty start hook.
 */
#include "framework/window/ViewSeam.h"

BOOL BlitterIsMMXSupported()
{
    return TRUE;
}
void StartPictureRegistry()
{
}
