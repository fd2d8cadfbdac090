// The texts of the chronicle: the line of one recorded event (its kind's
// message with the event's persons, cities and facilities, and the names of
// forces and titles put in as leading texts), the force and title names used
// in them, and the plain form of a text for a file (its escape sequences
// dropped).
#pragma once

#include "platform/mfc/String.h"
#include "world/records/ChronicleLog.h"

class CPersonData;

constexpr int kChronicleKindCount = kChronicleKindLast + 1; // 91
constexpr int kForceNameCount = 20;
constexpr int kTitleNameCount = 8;
constexpr int kFacilityTypeNameCount = 11;

// The message of an event kind 0..90; -1 for any other kind.
int GetChronicleMessage(int kind);

// The event's text: empty when the subject person (or any other person,
// city or facility the kind names) is not valid, when a force name it needs
// is empty, or for a kind outside 0..90.
CString BuildChronicleText(const ChronicleEntry& entry);

// The force name: nameIndex -1 the person's own name, 0..19 the force-name
// table ("魏" ... "晉"); with highlight between ESC [4b and ESC [b. Empty
// for an invalid person (with -1) or any other index. Answers the length.
int FormatForceName(CString& out, CPersonData* person, int nameIndex, BOOL highlight);
// The title name 0..7 ("皇帝" ... "州牧"), highlighted; empty outside.
int FormatTitleName(CString& out, int title);

// The text without its escape sequences (ESC "[" digits and one of "b",
// "m", "s", "u"); double-byte characters are copied whole. A sequence cut
// short by the end of the text ends it; one cut short by any other byte
// goes on at that byte.
void StripTextEscapes(CString& out, const char* text);
