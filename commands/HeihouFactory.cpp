/*
 * Keeps one maker pointer for the whole program, which one function swaps and the other calls;
 * while it is null, no sequence is made.
 */
#include "commands/HeihouFactory.h"

namespace {
HeihouSequenceMaker g_maker = nullptr;
} // namespace

HeihouSequenceMaker SetHeihouSequenceMaker(HeihouSequenceMaker maker)
{
    HeihouSequenceMaker previous = g_maker;
    g_maker = maker;
    return previous;
}

CTask* CreateHeihouSequence(CTask* process, CMapObjectData* user, CMapObjectData* opponent, int userLoss,
    int opponentLoss)
{
    return g_maker ? g_maker(process, user, opponent, userLoss, opponentLoss) : nullptr;
}
