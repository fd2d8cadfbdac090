/*
 * Gives CVornNoHitCtrl its runtime type information, without creation by name.
 */
#include "ui/dialog/NoHitCtrl.h"

IMPLEMENT_DYNAMIC(CVornNoHitCtrl, CSprite)
