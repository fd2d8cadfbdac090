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
    int fired[42] = {}; // tactics that passed their firing test, by number (41 the duel)
    std::vector<std::vector<std::string>> duelScripts; // each duel's script, as DescribeDuelScript writes it
};

// The script as lines of text, so that duels compare as strings: the header,
// then each action with every value it carries.
std::vector<std::string> DescribeDuelScript(const CIkkiScript& script);

// Sets the journal (null: none) and answers the one replaced.
HeihouJournal* SetHeihouJournal(HeihouJournal* journal);
HeihouJournal* GetHeihouJournal();
