// Test stand-ins for what the reference records reach through their seams:
// a message bank that names every message by its number, and persons,
// forces and places held in small tables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/GameData.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/ReferenceTables.h"

namespace reference_fakes {

// Message n reads "m<n>" unless a text is set for it.
class FakeTexts : public IRecordTextService {
public:
    // Texts set by a test, by message number. They are looked up with find, so a miss adds no
    // entry, and a text set to empty is returned empty.
    std::map<DWORD, CString> texts;
    CString GetMessageText(DWORD number) override
    {
        auto it = texts.find(number);
        if (it != texts.end())
            return it->second;
        CString text;
        text.Format("m%u", number);
        return text;
    }
};

// Holds just the person data that the links report. It shares the base class of the records but is
// not a CPersonData, and travels as one only through Handle and Fake.
class FakePerson : public CGameData {
public:
    int status = 3;
    CString fullName;
    // In the number fields -1 stands for none, so a new person belongs to no force.
    int force = -1;
    int title = -1;
    int baseMapId = -1;
    int formationPosition = -1;
    int location = 0;
    std::vector<CItemData*> items;
    // Counts the requests to recompute abilities, so a test can tell one from none or several.
    int recomputes = 0;
    bool gone = false; // no longer a live record

    BOOL IsValid() const override { return !gone && CGameData::IsValid(); }

    int GetParam(int paramId) override { return paramId == 14 ? location : 0; }
    // Parameter 14 alone has a text. The length serves as the answer, so location 7 gives "place7"
    // and a true result, while other numbers give an empty text and false.
    BOOL GetParamText(int paramId, CString& text) override
    {
        text.Empty();
        if (paramId == 14)
            text.Format("place%d", location);
        return text.GetLength();
    }
};

inline CPersonData* Handle(FakePerson* person)
{
    // The result is a handle to pass around, never a real CPersonData. Code under test must reach
    // the person through the links, since calling CPersonData methods on it would misread the
    // memory.
    return reinterpret_cast<CPersonData*>(person);
}
inline FakePerson* Fake(CPersonData* person)
{
    // Valid only for pointers made by Handle. The entries of forceLeaders are real CPersonData
    // records and must not come here.
    return reinterpret_cast<FakePerson*>(person);
}

class FakeLinks : public IReferenceLinks {
public:
    static constexpr int kPersons = 20;
    FakePerson persons[kPersons];
    CForceData forces[50];
    CPersonData forceLeaders[50];  // a force slot is live only while it has a leader
    int forceRank[50];
    int forceStateTitle[50];
    int forceRuler[50];
    int forceColor[50];
    CForceData* actingForce = nullptr;
    int year = 0, month = 0, day = 0;

    // Gives each record its index but no kind, so none is live until Person or Force is called.
    // The other force methods use that index to find their table entries.
    FakeLinks()
    {
        for (int i = 0; i < kPersons; ++i) {
            persons[i].SetIndex(i);
            persons[i].fullName.Format("person%d", i);
        }
        for (int i = 0; i < 50; ++i) {
            forces[i].SetIndex(i);
            forceRank[i] = forceStateTitle[i] = forceRuler[i] = -1;
            forceColor[i] = i;
        }
    }
    // Makes person i a live record.
    CPersonData* Person(int i)
    {
        persons[i].SetKind(kGameDataPerson);
        return Handle(&persons[i]);
    }
    // Makes force i a live main force with ruler person (made live too).
    CForceData* Force(int i, int ruler = -1)
    {
        // Force(2, 5) makes force 2 live, makes person 5 live and links them both ways. Without a
        // ruler the force is still live through its forceLeaders entry, while GetForceRuler
        // answers null. The index must be below 50 and the ruler below kPersons.
        forces[i].SetKind(kGameDataForce);
        forces[i].SetRuler(&forceLeaders[i]);
        forceRuler[i] = ruler;
        if (ruler >= 0) {
            Person(ruler);
            persons[ruler].force = i;
        }
        return &forces[i];
    }

    // Any index in range gives a handle, even for a person who is not live. Callers learn that
    // from the record's IsValid.
    CPersonData* GetPersonByIndex(int i) override { return i >= 0 && i < kPersons ? Handle(&persons[i]) : nullptr; }
    CGameData* GetPersonRecord(CPersonData* p) override { return Fake(p); }
    int GetPersonStatus(CPersonData* p) override { return Fake(p)->status; }
    CString GetPersonFullName(CPersonData* p) override { return Fake(p)->fullName; }
    CForceData* GetPersonForce(CPersonData* p) override
    {
        const int f = Fake(p)->force;
        return f >= 0 ? &forces[f] : nullptr;
    }
    BOOL IsPersonInSameForceAs(CPersonData* p, CForceData* force) override
    {
        // The first test keeps a person without a force from matching anything, and avoids
        // indexing the table with -1.
        return Fake(p)->force >= 0 && &forces[Fake(p)->force] == force;
    }
    int GetPersonOfficialTitle(CPersonData* p) override { return Fake(p)->title; }
    int GetPersonBaseMapId(CPersonData* p) override { return Fake(p)->baseMapId; }
    void SetPersonFormationPosition(CPersonData* p, int position) override { Fake(p)->formationPosition = position; }
    void PersonTakeItem(CPersonData* p, CItemData* item, BOOL recalc) override
    {
        // Appends without looking for the item first, so taking it twice shows up as two entries.
        Fake(p)->items.push_back(item);
        if (recalc)
            ++Fake(p)->recomputes;
    }
    // Removes every entry equal to the item and leaves the recompute count alone.
    void RemoveItemFromPersonList(CPersonData* p, CItemData* item) override { std::erase(Fake(p)->items, item); }
    void RecomputePersonAbilities(CPersonData* p) override { ++Fake(p)->recomputes; }

    CForceData* GetForceByIndex(int i) override { return i >= 0 && i < 50 ? &forces[i] : nullptr; }
    CPersonData* GetForceRuler(CForceData* f) override
    {
        const int ruler = forceRuler[f->GetIndex()];
        return ruler >= 0 ? Handle(&persons[ruler]) : nullptr;
    }
    CString GetForceName(CForceData* f) override
    {
        CString text;
        text.Format("force%d", f->GetIndex());
        return text;
    }
    int GetForceRankIndex(CForceData* f) override { return forceRank[f->GetIndex()]; }
    int GetForceStateTitleIndex(CForceData* f) override { return forceStateTitle[f->GetIndex()]; }
    int GetForceColor(CForceData* f) override { return forceColor[f->GetIndex()]; }

    CString GetAreaName(int area) override
    {
        CString text;
        text.Format("area%d", area);
        return text;
    }
    CString GetRegionalBuildingName(int mapId) override
    {
        // A negative map id leaves the name empty, which stands for no place. Id 12 reads
        // "site12".
        CString text;
        if (mapId >= 0)
            text.Format("site%d", mapId);
        return text;
    }
    CForceData* GetActingForce() override { return actingForce; }
    void GetToday(int& y, int& m, int& d) override
    {
        y = year;
        m = month;
        d = day;
    }
};

// Installs the fakes for one test and empties the tables around it.
class ReferenceTest : public ::testing::Test {
protected:
    FakeTexts texts;
    FakeLinks links;

    void SetUp() override
    {
        // Tables are emptied before and after each test because they are shared by the whole
        // program.
        ClearReferenceTables();
        SetRecordTextService(&texts);
        SetReferenceLinks(&links);
    }
    void TearDown() override
    {
        // The links and texts are members of the fixture and die with it, so their pointers are
        // withdrawn here while both still exist.
        SetReferenceLinks(nullptr);
        SetRecordTextService(nullptr);
        ClearReferenceTables();
    }
};

// Bytes 0, 1, 2, ... of a form, with the record's own number (the index) in
// its first word at offset.
inline std::vector<BYTE> Pattern(size_t size, BYTE seed = 1)
{
    std::vector<BYTE> bytes(size);
    // Steps by 7 and wraps at 256: seed 1 gives 1, 8, 15, 22, and index 37 gives 260, stored as 4.
    // Since 7 is odd, no value repeats within 256 bytes, so a field read from the wrong offset
    // shows a different value.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    return bytes;
}

} // namespace reference_fakes
