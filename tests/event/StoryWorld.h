// A small world for the story events: the executors' world (the player's
// force A in city 0, force B in city 1) with persons placed by their
// scenario numbers, the calendar and the start date set by the test, the
// event flags clear, music recorded and the historical set run over a list.
#pragma once

#include <vector>

#include "Event/HistoricalEvent.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"

// The music the events play, in order.
class RecordingMusic : public IBaseViewMusic {
public:
    RecordingMusic() { SetBaseViewMusic(this); }
    ~RecordingMusic() override { SetBaseViewMusic(nullptr); }
    void PlayBaseViewMusic(int piece, BOOL) override { tracks.push_back(piece); }
    std::vector<int> tracks;
};

class StoryWorldTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        for (int flag = 0; flag < 128; ++flag)
            GetGameProgress().ClearEventFlag(flag);
        GetGameProgress().SetHistoryMode(0);
        GetGameProgress().SetMarkedDay(-1);
        SetStart(190, 1, 1);
    }

    // One pass of the historical event set over the list.
    void RunEvents(std::vector<int> list)
    {
        m_list = std::move(list);
        RunAsChild(new CHistoricalEventSet(host, m_list.data(), static_cast<int>(m_list.size())));
    }
    static void SetToday(int year, int month, int day)
    {
        GetGameProgress().SetDayCount(DateToDayCount(year, month, day));
    }
    static void SetStart(int year, int month, int day)
    {
        GetWorldHeader().startDayCount = DateToDayCount(year, month, day);
    }
    static bool Flag(int n) { return GetGameProgress().TestEventFlag(n); }
    static void SetFlags(std::initializer_list<int> flags)
    {
        for (int flag : flags)
            GetGameProgress().SetEventFlag(flag);
    }
    // The person of the number serving in the city's garrison.
    CPersonData* Officer(int number, CCityData* city, int status = kPersonOfficer)
    {
        return NewPerson(number, status, &city->GetGarrison());
    }
    // The person of the number becomes the ruler of the force, the old one
    // an officer.
    CPersonData* Ruler(int number, CForceData* force, CCityData* city)
    {
        if (CPersonData* old = force->GetRuler(); old && old->GetPersonNumber() != number)
            old->SetStatusValue(kPersonOfficer);
        CPersonData* ruler = Officer(number, city, kPersonRuler);
        force->SetRuler(ruler);
        return ruler;
    }

    RecordingMusic music;

private:
    std::vector<int> m_list;
};
