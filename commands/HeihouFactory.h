// Where the battle tactics of a fight come from: the combat process asks for
// the tactic sequence of one side (the acting side against its opponent,
// with both sides' losses of the exchange) and runs it as its child. Until
// the tactics are installed no side has one.
#pragma once

class CMapObjectData;
class CTask;

// The sequence is made under the process; null when there is none.
using HeihouSequenceMaker = CTask* (*)(CTask* process, CMapObjectData* user, CMapObjectData* opponent,
    int userLoss, int opponentLoss);

// Installs the maker (null: none) and answers the one replaced.
HeihouSequenceMaker SetHeihouSequenceMaker(HeihouSequenceMaker maker);
// The installed maker's sequence; null without one.
CTask* CreateHeihouSequence(CTask* process, CMapObjectData* user, CMapObjectData* opponent, int userLoss,
    int opponentLoss);
