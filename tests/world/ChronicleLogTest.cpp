/*
 * Checks the chronicle log: eight slots, one to a ruler, each a ring of 100 entries, and the fixed
 * byte form in which they are saved. Tests build rulers and dates in the fake links, write through
 * AddEntry or LoadState, then read back through the getters or Saved. FindSlot ties the two halves
 * together, because it decides which slot an entry goes to and may give away slots as it looks.
 * The date in links and the player flag of a force are therefore inputs, and must be set before
 * the call that uses them.
 */
#include "world/records/ChronicleLog.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"

using namespace reference_fakes;

namespace {

class ChronicleTest : public ReferenceTest {
protected:
    CChronicleLog log;

    // Force i a player force ruled by person i.
    CPersonData* PlayerRuler(int i)
    {
        CForceData* force = links.Force(i, i);
        force->SetFlagWord(CForceData::kFlagPlayer);
        return links.GetPersonByIndex(i);
    }
    // The buffer starts as 0xEE so that a byte SaveState skipped stands out in a comparison. The
    // offset check demands that the form fills the buffer exactly.
    std::vector<BYTE> Saved() const
    {
        std::vector<BYTE> bytes(kChronicleFormSize, 0xEE);
        ByteCursor out(bytes.data(), bytes.size());
        log.SaveState(out);
        EXPECT_FALSE(out.Overrun());
        EXPECT_EQ(out.Offset(), bytes.size());
        return bytes;
    }
};

TEST_F(ChronicleTest, NewLogIsFree)
{
    // Eight slots of 2607 bytes each: a 7-byte head and 100 entries of 26 bytes.
    EXPECT_EQ(kChronicleFormSize, 20856);
    for (int slot = 0; slot < kChronicleSlots; ++slot) {
        EXPECT_EQ(log.GetOwner(slot), -1);
        EXPECT_EQ(log.GetStateTitle(slot), -1);
    }
    const auto bytes = Saved();
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF) << "state title -1";
    EXPECT_EQ(bytes[7], 0x00);
    // A null person still gets 0 as an answer, so a caller cannot tell from the result alone that
    // a slot was found.
    EXPECT_EQ(log.FindSlot(nullptr), 0);
    EXPECT_EQ(log.GetOwner(0), -1) << "an invalid person takes no slot";
}

TEST_F(ChronicleTest, FormRoundTripsByteForByte)
{
    std::vector<BYTE> bytes(kChronicleFormSize);
    // Neighbouring bytes differ under this pattern, so a field read or written at the wrong offset
    // shows in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 13 + 5);
    for (int slot = 0; slot < kChronicleSlots; ++slot) {
        // Byte 2 of a slot must stay below 100, since LoadState resets a larger ring position to 0
        // and the saved bytes would then differ.
        bytes[slot * kChronicleSlotSize + 2] = static_cast<BYTE>(slot * 12); // ring positions 0..84
        // Keeps each entry's kind within 0..90, the range AddEntry accepts; entry 91 starts again
        // at 0.
        for (int e = 0; e < kChronicleEntries; ++e)
            bytes[slot * kChronicleSlotSize + 7 + e * kChronicleEntrySize + 4] = static_cast<BYTE>(e % 91);
    }
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    log.LoadState(in);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(log.GetNext(7), 84);
    EXPECT_EQ(Saved(), bytes);

    ChronicleEntry entry;
    log.GetEntry(entry, 1, 3);
    // Entry 3 of slot 1 starts at byte 2607 + 7 + 3 * 26 = 2692; its year is stored low byte
    // first.
    const size_t at = kChronicleSlotSize + 7 + 3 * kChronicleEntrySize;
    EXPECT_EQ(entry.year, bytes[at] | bytes[at + 1] << 8);
    EXPECT_EQ(entry.kind, 3);
    EXPECT_EQ(log.GetMonth(1, 3), bytes[at + 2]);
    EXPECT_EQ(log.GetColor(1, 3), bytes[at + 5]);

    // One byte too few must be noticed before anything is stored, or the log would be left half
    // loaded.
    const std::vector<BYTE> shortBody(kChronicleFormSize - 1, 0);
    ByteCursor shortIn(static_cast<const void*>(shortBody.data()), shortBody.size());
    EXPECT_FALSE(log.LoadState(shortIn));
    EXPECT_TRUE(shortIn.Overrun());
    EXPECT_EQ(Saved(), bytes) << "a short body changes nothing";

    // A cursor without a buffer makes the load fail and the save do nothing; slot 7 still holds
    // its position 84.
    ByteCursor none;
    EXPECT_FALSE(log.LoadState(none));
    log.SaveState(none);
    EXPECT_EQ(log.GetNext(7), 84);
}

TEST_F(ChronicleTest, RingPositionOutsideTheRingStartsOver)
{
    std::vector<BYTE> bytes(kChronicleFormSize, 0);
    for (int slot = 0; slot < kChronicleSlots; ++slot) {
        // Slot n is given to person n, so the AddEntry for person 3 below has to land in slot 3.
        bytes[slot * kChronicleSlotSize] = static_cast<BYTE>(slot);
        bytes[slot * kChronicleSlotSize + 1] = 0;
        // 100 is the first position outside the ring and 255 the largest a byte can hold.
        bytes[slot * kChronicleSlotSize + 2] = slot == 3 ? 255 : 100;
    }
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    log.LoadState(in);
    EXPECT_EQ(log.GetNext(3), 0);
    EXPECT_EQ(log.GetNext(0), 0);

    links.year = 190;
    links.month = 4;
    links.day = 11;
    CPersonData* ruler = links.Person(3);
    EXPECT_EQ(log.AddEntry(5, nullptr, ruler, 1, 2, 3, 4), 0);
    EXPECT_EQ(log.GetYear(3, 0), 190) << "written at the ring's first entry";
    EXPECT_EQ(log.GetNext(3), 1);
    // In the saved form, entry 100 of slot 3 would lie where slot 4 begins, so slot 4 is the place
    // to look for a stray write.
    EXPECT_EQ(log.GetYear(4, 0), 0) << "the next slot is untouched";
}

TEST_F(ChronicleTest, RepeatedEventsAreWrittenOnce)
{
    CPersonData* ruler = PlayerRuler(2);
    links.year = 200;
    links.month = 1;
    links.day = 1;
    EXPECT_EQ(log.AddEntry(7, nullptr, ruler, 1, 0, 0, 0), 0);
    // The ruler has index 2, hence the 2; a written entry answers 0. Only the latest entry is
    // compared, so the same event is accepted again once another one stands between.
    EXPECT_EQ(log.AddEntry(7, nullptr, ruler, 1, 0, 0, 0), 2) << "a repeat answers the ruler's index";
    const int slot = log.FindSlot(ruler);
    EXPECT_EQ(log.GetNext(slot), 1);
    EXPECT_EQ(log.AddEntry(8, &links.forces[2], ruler, 1, 0, 0, 0), 0);
    // The colour is the index of the force passed in, and 0xFF when no force is given.
    EXPECT_EQ(log.GetColor(slot, 1), 2);
    EXPECT_EQ(log.GetColor(slot, 0), 0xFF);
    EXPECT_EQ(log.AddEntry(7, nullptr, ruler, 1, 0, 0, 0), 0) << "again after another entry";
    EXPECT_EQ(log.GetNext(slot), 3);

    // A kind outside 0..90 is handed back unchanged and writes nothing. With a valid kind but no
    // ruler the answer is -1.
    EXPECT_EQ(log.AddEntry(91, nullptr, ruler, 0, 0, 0, 0), 91);
    EXPECT_EQ(log.AddEntry(-1, nullptr, ruler, 0, 0, 0, 0), -1);
    EXPECT_EQ(log.GetNext(slot), 3);
    EXPECT_EQ(log.AddEntry(1, nullptr, nullptr, 0, 0, 0, 0), -1);
}

TEST_F(ChronicleTest, RingWrapsAfterAHundredEntries)
{
    CPersonData* ruler = PlayerRuler(1);
    links.year = 190;
    // The first value runs 1, 2, ... 99 and then 0, so no entry repeats the one before it and all
    // 100 are written.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(log.AddEntry(3, nullptr, ruler, i == 99 ? 0 : i + 1, 0, 0, 0), 0);
    const int slot = log.FindSlot(ruler);
    EXPECT_EQ(log.GetNext(slot), 0);
    // The same as entry 99, but position 0 is never compared with it.
    EXPECT_EQ(log.AddEntry(3, nullptr, ruler, 0, 0, 0, 0), 0);
    EXPECT_EQ(log.GetNext(slot), 1);
    ChronicleEntry entry;
    log.GetEntry(entry, slot, 0);
    // Entry 0 held 1 from the first pass; 0 shows that the wrapped entry replaced it.
    EXPECT_EQ(entry.values[0], 0);
    log.GetEntry(entry, 9, 0);
    ChronicleEntry first;
    log.GetEntry(first, 0, 0);
    EXPECT_EQ(entry, first) << "outside the ranges slot 0's entry 0";
    // The getters treat a bad index differently: GetEntry falls back to slot 0, entry 0, while
    // GetYear answers 0.
    EXPECT_EQ(log.GetYear(slot, 100), 0);
    EXPECT_EQ(log.GetNext(8), 0);
}

TEST_F(ChronicleTest, NinthRulerWaitsForASlotOfAFormerPlayer)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(log.FindSlot(PlayerRuler(i)), i);
    CPersonData* ninth = PlayerRuler(8);
    EXPECT_EQ(log.FindSlot(ninth), 0) << "all eight are current player rulers";
    EXPECT_EQ(log.GetOwner(0), 0);

    // The next search clears both former owners at once but uses only the first freed slot, so
    // slot 5 ends up without an owner.
    links.forces[5].SetFlagWord(0); // force 5 is no longer the player's
    links.forces[0].SetFlagWord(0);
    EXPECT_EQ(log.FindSlot(ninth), 0) << "the first cleared slot";
    EXPECT_EQ(log.GetOwner(0), 8);
    EXPECT_EQ(log.GetOwner(5), -1);
    EXPECT_EQ(log.GetOwner(3), 3);
}

TEST_F(ChronicleTest, SlotsOfVanishedPersonsStay)
{
    for (int i = 0; i < 8; ++i)
        log.FindSlot(PlayerRuler(i));
    for (int i = 0; i < 8; ++i)
        links.forces[i].SetFlagWord(0);
    // A person who is gone is not a valid owner, so the clearing passes over slot 4 although his
    // force has lost the player flag too.
    links.persons[4].gone = true;
    log.FindSlot(links.Person(9));
    EXPECT_EQ(log.GetOwner(4), 4);
    EXPECT_EQ(log.GetOwner(0), 9);
    EXPECT_EQ(log.GetOwner(1), -1) << "no player force: every valid owner is cleared";
}

TEST_F(ChronicleTest, OwnersAndStateTitles)
{
    CPersonData* ruler = PlayerRuler(3);
    links.forceStateTitle[3] = 12;
    // The person must point to his force, because AddEntry takes the slot's state title, 12, from
    // there.
    links.persons[3].force = 3;
    EXPECT_TRUE(log.IsSlotEmpty(ruler));
    links.year = 195;
    log.AddEntry(0, nullptr, ruler, 0, 0, 0, 0);
    EXPECT_FALSE(log.IsSlotEmpty(ruler));
    EXPECT_EQ(log.GetStateTitle(0), 12);

    CPersonData* heir = links.Person(11);
    log.ReplaceOwner(ruler, heir);
    EXPECT_EQ(log.GetOwner(0), 11);
    EXPECT_FALSE(log.IsSlotEmpty(heir)) << "the entries stay";
    // Without an heir the owner stays as he was.
    log.ReplaceOwner(heir, nullptr);
    EXPECT_EQ(log.GetOwner(0), 11);

    links.Force(6); // no ruler
    links.forceStateTitle[6] = 2;
    log.SetStateTitle(&links.forces[6]);
    EXPECT_EQ(log.GetStateTitle(0), 12) << "a force without a ruler marks no slot";

    log.ClearSlot(0);
    // 8 is one past the last slot and has to be tolerated.
    log.ClearSlot(8);
    EXPECT_EQ(log.GetOwner(0), -1);
    EXPECT_EQ(log.GetYear(0, 0), 0);
}

} // namespace
