// What the battle tactics did, counted for whoever watches a game (a test
// that plays the whole program): the sequences that ran and the tactics that
// fired. Nothing is counted while no journal is set.
#pragma once

#include <string>
#include <vector>

class CIkkiScript;

struct HeihouJournal {
    int sequences = 0; // combat sequences that ran
    int supportSequences = 0; // execution-phase support sequences that ran
    // The exchanges the combat processes fought; those in which the rules let
    // a side use tactics (the process asked for a sequence); those in which
    // a sequence ran.
    int fights = 0;
    int fightsAsked = 0;
    int fightsWithSequence = 0;
    int lastAsked = 0; // the numbers (1, 2, ...) of the last exchange counted
    int lastWithSequence = 0;
    int fired[42] = {}; // tactics that passed their firing test, by number (41 the duel)
    std::vector<std::vector<std::string>> duelScripts; // each duel's script, as DescribeDuelScript writes it
};

// The script as lines of text, so that duels compare as strings: the header,
// then each action with every value it carries.
std::vector<std::string> DescribeDuelScript(const CIkkiScript& script);

// A combat process begins an exchange; asks for a side's sequence in it;
// a sequence runs (sequences run as children of the exchange under way).
void NoteHeihouFight();
void NoteHeihouSequenceAsked();
void NoteHeihouSequenceRan();

// Sets the journal (null: none) and answers the one replaced.
HeihouJournal* SetHeihouJournal(HeihouJournal* journal);
HeihouJournal* GetHeihouJournal();
