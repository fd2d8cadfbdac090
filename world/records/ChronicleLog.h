// The chronicle of the player rulers: for each of up to eight rulers a ring
// of the last 100 dated events of his reign. The save body carries it as its
// last record group.
#pragma once

#include "platform/win32/Types.h"

class ByteCursor;
class CForceData;
class CPersonData;

constexpr int kChronicleSlots = 8;
constexpr int kChronicleEntries = 100;
constexpr int kChronicleKindLast = 90;
constexpr int kChronicleEntrySize = 26;
constexpr int kChronicleSlotSize = 7 + kChronicleEntries * kChronicleEntrySize; // 2607
constexpr int kChronicleFormSize = kChronicleSlots * kChronicleSlotSize; // 20856

struct ChronicleEntry {
    WORD year = 0; // 0: the entry is empty
    BYTE month = 0;
    BYTE day = 0;
    int kind = 0;
    BYTE color = 0; // colour of a second force, 0xFF none
    int person = 0; // the owner ruler's index
    int values[4] = {};

    friend bool operator==(const ChronicleEntry&, const ChronicleEntry&) = default;
};

class CChronicleLog {
public:
    CChronicleLog() { ClearAll(); }
    virtual ~CChronicleLog() = default;

    void ClearAll();
    // Slot 0..7 becomes free; other numbers change nothing.
    void ClearSlot(int slot);
    // The slot of a ruler, given one when needed; 0 for an invalid person.
    int FindSlot(CPersonData* person);
    // Hands the first slot of the old ruler to the new one, entries and all.
    void ReplaceOwner(CPersonData* oldPerson, CPersonData* newPerson);
    // The slot of the force's ruler takes the force's state title.
    void SetStateTitle(CForceData* force);
    bool IsSlotEmpty(CPersonData* person);

    int GetOwner(int slot) const { return IsSlot(slot) ? m_slots[slot].owner : -1; }
    int GetStateTitle(int slot) const { return IsSlot(slot) ? m_slots[slot].stateTitle : -1; }
    // The ring position of the next entry; 0 outside 0..7.
    int GetNext(int slot) const { return IsSlot(slot) ? m_slots[slot].next : 0; }
    void AdvanceNext(int slot);

    int GetYear(int slot, int entry) const { return IsEntry(slot, entry) ? m_slots[slot].entries[entry].year : 0; }
    int GetMonth(int slot, int entry) const { return IsEntry(slot, entry) ? m_slots[slot].entries[entry].month : 0; }
    int GetDay(int slot, int entry) const { return IsEntry(slot, entry) ? m_slots[slot].entries[entry].day : 0; }
    int GetColor(int slot, int entry) const { return IsEntry(slot, entry) ? m_slots[slot].entries[entry].color : 0; }
    // Copies the entry; outside the ranges slot 0's entry 0.
    void GetEntry(ChronicleEntry& out, int slot, int entry) const;

    // Writes a dated entry to the ruler's ring. Answers 0 when written, the
    // kind itself for a kind outside 0..90, the ruler's index when the entry
    // repeats the one before it, and -1 for an invalid ruler.
    int AddEntry(int kind, CForceData* otherForce, CPersonData* ruler, int value1, int value2, int value3, int value4);

    // The 20,856-byte form; a null cursor does nothing. A cursor with fewer
    // bytes left is marked overrun and the log is not changed (false).
    bool LoadState(ByteCursor& cursor);
    void SaveState(ByteCursor& cursor) const;

private:
    struct Slot {
        SHORT owner = -1;
        int next = 0;
        int stateTitle = -1;
        ChronicleEntry entries[kChronicleEntries];
    };

    static bool IsSlot(int slot) { return slot >= 0 && slot < kChronicleSlots; }
    static bool IsEntry(int slot, int entry) { return IsSlot(slot) && entry >= 0 && entry < kChronicleEntries; }
    void CleanSlots();

    Slot m_slots[kChronicleSlots];
};
