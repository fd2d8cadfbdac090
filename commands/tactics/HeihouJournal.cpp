#include "commands/tactics/HeihouJournal.h"

namespace {

HeihouJournal* g_journal = nullptr;

} // namespace

HeihouJournal* SetHeihouJournal(HeihouJournal* journal)
{
    HeihouJournal* previous = g_journal;
    g_journal = journal;
    return previous;
}

HeihouJournal* GetHeihouJournal()
{
    return g_journal;
}
