#include "orders/OrderDialogs.h"

void InstallOrderDialogs()
{
    static COrderDialogs dialogs;
    SetOrderDialogs(&dialogs);
}
