/*
 * Holds the installed list runner and passes list requests on to it; the pointer is not owned, so
 * the runner must outlive its installation.
 */
#include "orders/unit/TargetList.h"

namespace {

ITargetListRunner* g_runner = nullptr;

} // namespace

ITargetListRunner* SetTargetListRunner(ITargetListRunner* runner)
{
    ITargetListRunner* previous = g_runner;
    g_runner = runner;
    return previous;
}

ITargetListRunner* GetTargetListRunner()
{
    return g_runner;
}

int RunTargetList(const TargetListRequest& request, CGameData*& chosen)
{
    // Cleared first, so no earlier choice survives when no runner is installed.
    chosen = nullptr;
    return g_runner ? g_runner->RunTargetList(request, chosen) : kTargetListMapButton;
}
