// The six tutorials (events 67-72) as the tutorial event set makes them;
// only the running tutorial's event starts.
#pragma once

#include "Event/HistoricalEvent.h"

class CCityData;
class CForceData;
class CTask;

// The tutorials of the lord's first years: their deadline is 207-7-1.
class CEarlyTutorial : public CTutorialEvent {
public:
    CEarlyTutorial(CTask* parent, int number);

protected:
    struct CityValueStep;
    int RunCityValueStep(int value, const CityValueStep& step);
};

// 67: tutorial 0, the basics.
class CEventTutorial0 : public CTutorialEvent {
public:
    using CTutorialEvent::CTutorialEvent;

    bool CheckTutorial() override;
    void CheckCourse() override;
    int RunStep(int step) override;
};

// 68: tutorial 1, the city.
class CEventTutorial1 : public CEarlyTutorial {
public:
    using CEarlyTutorial::CEarlyTutorial;

    bool CheckTutorial() override;
    void CheckCourse() override;
    int RunStep(int step) override;
};

// 69: tutorial 2, the army and diplomacy.
class CEventTutorial2 : public CEarlyTutorial {
public:
    using CEarlyTutorial::CEarlyTutorial;

    int Condition() override;
    bool CheckTutorial() override;
    void CheckCourse() override;
    int RunStep(int step) override;
};

// 70: tutorial 3, war.
class CEventTutorial3 : public CEarlyTutorial {
public:
    using CEarlyTutorial::CEarlyTutorial;

    bool CheckTutorial() override;
    void CheckCourse() override;
    int RunStep(int step) override;
};

// 71: tutorial 4, construction and siege.
class CEventTutorial4 : public CEarlyTutorial {
public:
    using CEarlyTutorial::CEarlyTutorial;

    bool CheckTutorial() override;
    void CheckCourse() override;
    int RunStep(int step) override;

private:
    int RunFortStep(CForceData* force);
    // Units attacking (order 38) the city: only the force's, or anyone's.
    static int CountAttackers(CCityData* city, CForceData* force, bool own);
};

// 72: tutorial 5, a whole campaign.
class CEventTutorial5 : public CTutorialEvent {
public:
    CEventTutorial5(CTask* parent, int number);

    bool CheckTutorial() override;
    void CheckCourse() override;
    // The person when he serves the tutorial's force, else 43.
    int Speaker(int number);
    int RunStep(int step) override;

private:
    bool HoldsTerritoryOf(CCityData* city);
    // Two standby officers for the registry: read back from the file without
    // placing them in the world (that would overwrite the live persons
    // 700..799).
    void Reward();
};
