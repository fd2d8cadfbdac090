/*
 * Keeps one pointer to the installed dialogs, without owning it, and falls back to an
 * all-cancelling static object.
 */
#include "commands/entries/OrderDialogs.h"

namespace {

IOrderDialogs g_noDialogs;
IOrderDialogs* g_dialogs = nullptr;

} // namespace

IOrderDialogs* SetOrderDialogs(IOrderDialogs* dialogs)
{
    IOrderDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IOrderDialogs& GetOrderDialogs()
{
    return g_dialogs ? *g_dialogs : g_noDialogs;
}
