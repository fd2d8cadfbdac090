/*
 * Keeps optional counts of fights and tactic sequences and turns a duel script into lines of text.
 * One global pointer names the journal in use; while it is null the counting functions do nothing.
 * A fight has to be noted before its sequences, because the running fight count serves as the
 * number of the current fight.
 */
#include "commands/tactics/HeihouJournal.h"

#include "map/anime/IkkiScript.h"

namespace {

HeihouJournal* g_journal = nullptr;

} // namespace

// Returns the journal that was set before, so a caller can put it back. Nothing here frees either
// one.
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

void NoteHeihouFight()
{
    if (g_journal)
        ++g_journal->fights;
}

void NoteHeihouSequenceAsked()
{
    // Counts a fight once however often it asks: in fight 3 with lastAsked 2 the first call
    // counts, the second finds 3 and does not.
    if (g_journal && g_journal->lastAsked != g_journal->fights) {
        g_journal->lastAsked = g_journal->fights;
        ++g_journal->fightsAsked;
    }
}

void NoteHeihouSequenceRan()
{
    if (!g_journal)
        return;
    ++g_journal->sequences;
    if (g_journal->lastWithSequence != g_journal->fights) {
        g_journal->lastWithSequence = g_journal->fights;
        ++g_journal->fightsWithSequence;
    }
}

std::vector<std::string> DescribeDuelScript(const CIkkiScript& script)
{
    auto n = [](int value) { return " " + std::to_string(value); };
    std::vector<std::string> lines {"header" + n(script.m_cutIns) + n(script.m_playerSide) + n(script.m_terrainClass)
        + n(script.m_season) + n(script.m_flagPhase) + n(script.m_flagColour0) + n(script.m_emblem0)
        + n(script.m_flagColour1) + n(script.m_emblem1)};
    for (POSITION pos = script.GetHeadPosition(); pos;) {
        const CIkkiActBase* act = script.GetNext(pos);
        // The kind decides the cast, so it must match the act's real class.
        switch (act->GetKind()) {
        case kIkkiActEntry: {
            const auto* entry = static_cast<const CIkkiActEntry*>(act);
            lines.push_back("entry" + n(entry->side) + n(entry->face) + " " + entry->name + n(entry->shownValue)
                + n(entry->female) + n(entry->healthGrade) + n(entry->stamina));
            break;
        }
        case kIkkiActExchange: {
            const auto* blow = static_cast<const CIkkiActExchange*>(act);
            lines.push_back("blow" + n(blow->attacker) + n(blow->result) + n(blow->damage) + n(blow->shownValue)
                + n(blow->healthGrade));
            break;
        }
        case kIkkiActMessage: {
            const auto* line = static_cast<const CIkkiActMessage*>(act);
            lines.push_back("line" + n(line->side) + " " + line->text);
            break;
        }
        default:
            lines.push_back("ready");
            break;
        }
    }
    return lines;
}
