/*
 * Installs a function-local static, so the dialogs outlive the call.
 */
#include "orders/OrderDialogs.h"
#include "orders/unit/TargetListDialogs.h"

void InstallOrderDialogs()
{
    static COrderDialogs dialogs;
    SetOrderDialogs(&dialogs);
    InstallTargetListDialogs();
}
