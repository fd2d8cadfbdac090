/*
 * Keeps a ring of dated events for each of a fixed number of rulers and moves the whole log to and
 * from a save. A slot belongs to the person whose index is in its owner field, and -1 marks it
 * free. AddEntry, SetStateTitle and IsSlotEmpty reach their slot through FindSlot, which may claim
 * a free one or have CleanSlots clear old ones. LoadState and SaveState walk the slots in the same
 * field order and must stay matched.
 */
#include "world/records/ChronicleLog.h"

#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/ReferenceLinks.h"

void CChronicleLog::ClearAll()
{
    for (int slot = 0; slot < kChronicleSlots; ++slot)
        ClearSlot(slot);
}

void CChronicleLog::ClearSlot(int slot)
{
    if (IsSlot(slot))
        m_slots[slot] = Slot {};
}

// Collects the rulers of the valid player forces among the first 50, at most one for each slot,
// and clears the slots owned by a valid person who is not among them.
void CChronicleLog::CleanSlots()
{
    IReferenceLinks& links = GetReferenceLinks();
    int rulers[kChronicleSlots];
    int count = 0;
    for (int i = 0; i < 50 && count < kChronicleSlots; ++i) {
        CForceData* force = links.GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsPlayerForce())
            rulers[count++] = GetPersonIndexOf(links.GetForceRuler(force));
    }
    for (int slot = 0; slot < kChronicleSlots; ++slot) {
        const int owner = m_slots[slot].owner;
        bool current = false;
        for (int i = 0; i < count; ++i)
            current = current || rulers[i] == owner;
        // A slot whose owner is no longer a live record stays as it is.
        if (!current && owner >= 0 && IsPersonValid(links.GetPersonByIndex(owner)))
            ClearSlot(slot);
    }
}

// Looks for the person's own slot, then for a free one, and if there is none cleans up and looks
// once more. Taking a free slot writes the owner, so a lookup can change the log. Slot 0 is the
// answer for an invalid person and also when no slot comes free.
int CChronicleLog::FindSlot(CPersonData* person)
{
    if (!IsPersonValid(person))
        return 0;
    const int key = GetPersonIndexOf(person);
    for (int slot = 0; slot < kChronicleSlots; ++slot) {
        if (m_slots[slot].owner == key)
            return slot;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int slot = 0; slot < kChronicleSlots; ++slot) {
            if (m_slots[slot].owner == -1) {
                m_slots[slot].owner = static_cast<SHORT>(key);
                return slot;
            }
        }
        if (pass == 0)
            CleanSlots();
    }
    return 0;
}

// Only the owner changes: the entries stay in the slot and go on naming the old person. The search
// ends at the first match.
void CChronicleLog::ReplaceOwner(CPersonData* oldPerson, CPersonData* newPerson)
{
    if (!IsPersonValid(oldPerson) || !IsPersonValid(newPerson))
        return;
    const int oldIndex = GetPersonIndexOf(oldPerson);
    for (Slot& slot : m_slots) {
        if (slot.owner == oldIndex) {
            slot.owner = static_cast<SHORT>(GetPersonIndexOf(newPerson));
            return;
        }
    }
}

void CChronicleLog::SetStateTitle(CForceData* force)
{
    // Without a force or a ruler there is no slot to mark: the ruler lookup
    // would otherwise answer slot 0 and stamp another ruler's chronicle.
    if (!IsGameObjectValid(force))
        return;
    IReferenceLinks& links = GetReferenceLinks();
    CPersonData* ruler = links.GetForceRuler(force);
    if (!IsPersonValid(ruler))
        return;
    m_slots[FindSlot(ruler)].stateTitle = links.GetForceStateTitleIndex(force);
}

// A year of 0 in the first entry counts as empty. Because of FindSlot, asking this can claim a
// slot for the person.
bool CChronicleLog::IsSlotEmpty(CPersonData* person)
{
    return m_slots[FindSlot(person)].entries[0].year == 0;
}

void CChronicleLog::AdvanceNext(int slot)
{
    if (!IsSlot(slot))
        return;
    int& next = m_slots[slot].next;
    next = next + 1 >= kChronicleEntries ? 0 : next + 1;
}

// A position outside the log gives the first entry of slot 0, so the output is always filled.
void CChronicleLog::GetEntry(ChronicleEntry& out, int slot, int entry) const
{
    out = IsEntry(slot, entry) ? m_slots[slot].entries[entry] : m_slots[0].entries[0];
}

// Returns 0 once the entry is stored, -1 for an invalid ruler, the kind itself when it is out of
// range, and the ruler's index when the entry repeats the last one. The state title is brought up
// to date before the kind is checked, so a refused kind still updates it.
int CChronicleLog::AddEntry(
    int kind, CForceData* otherForce, CPersonData* ruler, int value1, int value2, int value3, int value4)
{
    if (!IsPersonValid(ruler))
        return -1;
    IReferenceLinks& links = GetReferenceLinks();
    SetStateTitle(links.GetPersonForce(ruler));
    if (kind < 0 || kind > kChronicleKindLast)
        return kind;

    Slot& slot = m_slots[FindSlot(ruler)];
    const int g = slot.next;
    ChronicleEntry entry;
    int year = 0;
    int month = 0;
    int day = 0;
    links.GetToday(year, month, day);
    entry.year = static_cast<WORD>(year);
    entry.month = static_cast<BYTE>(month);
    entry.day = static_cast<BYTE>(day);
    entry.kind = kind;
    entry.color = IsGameObjectValid(otherForce) ? static_cast<BYTE>(links.GetForceColor(otherForce)) : 0xFF;
    entry.person = GetPersonIndexOf(ruler);
    entry.values[0] = value1;
    entry.values[1] = value2;
    entry.values[2] = value3;
    entry.values[3] = value4;

    // Compares with the entry just before the write position: at position 5 that is entry 4. At
    // position 0 no comparison is made.
    if (g > 0 && slot.entries[g - 1] == entry)
        return entry.person;
    slot.entries[g] = entry;
    // After the last entry the position returns to 0, and later events overwrite the oldest ones.
    slot.next = g + 1 >= kChronicleEntries ? 0 : g + 1;
    return 0;
}

bool CChronicleLog::LoadState(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return false;
    // A short body leaves the log as it was and marks the cursor overrun, so
    // that the loader refuses the body.
    const BYTE* bytes = cursor.TakeForRead(kChronicleFormSize);
    if (!bytes)
        return false;
    RecordReader in(bytes);
    for (Slot& slot : m_slots) {
        // The cast through SHORT turns a stored 0xFFFF back into -1, the mark of a free slot.
        slot.owner = static_cast<SHORT>(in.UInt16());
        // A position outside the ring (a damaged save) starts the ring over
        // at its first entry rather than writing past the ring's end.
        const int next = in.Byte();
        slot.next = next < kChronicleEntries ? next : 0;
        slot.stateTitle = static_cast<int>(in.UInt32());
        for (ChronicleEntry& entry : slot.entries) {
            entry.year = in.UInt16();
            entry.month = in.Byte();
            entry.day = in.Byte();
            entry.kind = in.Byte();
            entry.color = in.Byte();
            entry.person = static_cast<int>(in.UInt32());
            for (int& value : entry.values)
                value = static_cast<int>(in.UInt32());
        }
    }
    return true;
}

void CChronicleLog::SaveState(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    // The room for the whole log is taken before the first field is written, so if it cannot be
    // had, no partial log is left behind.
    BYTE* bytes = cursor.TakeForWrite(kChronicleFormSize);
    if (!bytes)
        return;
    RecordWriter out(bytes);
    for (const Slot& slot : m_slots) {
        out.UInt16(static_cast<DWORD>(slot.owner));
        out.Byte(static_cast<DWORD>(slot.next));
        out.UInt32(static_cast<DWORD>(slot.stateTitle));
        for (const ChronicleEntry& entry : slot.entries) {
            out.UInt16(entry.year);
            out.Byte(entry.month);
            out.Byte(entry.day);
            out.Byte(static_cast<DWORD>(entry.kind));
            out.Byte(entry.color);
            out.UInt32(static_cast<DWORD>(entry.person));
            for (int value : entry.values)
                out.UInt32(static_cast<DWORD>(value));
        }
    }
}
