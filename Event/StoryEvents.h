// The historical story events (0, 1, 5, 8, 10-16, 18) as the historical
// event set makes them. Each fires once a game: its condition wants its
// flag clear and its after-step sets it.
#pragma once

#include <vector>

#include "Event/HistoricalEvent.h"

class CChiikiBuildingData;
class CForceData;
class CPersonData;
class CTask;
class CUnitData;

// The event of the number under parent; null for any other number.
CTask* CreateStoryEvent(CTask* parent, int number);

// The historical events' common base: the guard, the historical test and
// the event's name.
class CStoryEvent : public CHistoricalEvent {
public:
    CStoryEvent(CTask* parent, int number, LPCSTR name);
    LPCSTR GetName() override { return m_name; }

protected:
    bool Guard();
    bool HistoricalGuard();

private:
    LPCSTR m_name;
};

// An episode about one person of the scenario and the force he serves.
class CPersonStoryEvent : public CStoryEvent {
public:
    CPersonStoryEvent(CTask* parent, int number, LPCSTR name, int personNumber);

protected:
    CPersonData* m_a;
    CForceData* m_force;
};

// 0: the plot against the tyrant begins.
class CEventRenkanNoKei1 : public CStoryEvent {
public:
    explicit CEventRenkanNoKei1(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;
};

// 1: the plotters kill the tyrant and the first of them takes his force.
class CEventRenkanNoKei2a : public CStoryEvent {
public:
    explicit CEventRenkanNoKei2a(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_a;
    CPersonData* m_b;
    CPersonData* m_c;
    CForceData* m_force;
};

// 14, 15, 16: the plot ends without the killing.
class CPlotClosingEvent : public CStoryEvent {
public:
    CPlotClosingEvent(CTask* parent, int number, LPCSTR name, DWORD message);
    int Run() override;
    void AfterStep() override;

protected:
    bool PlotOpen(bool courtMatters);
    DWORD Message() const { return m_message; }

private:
    DWORD m_message;
};

// 14: the plot ends because the tyrant no longer rules.
class CEventRenkanNoKei2b : public CPlotClosingEvent {
public:
    explicit CEventRenkanNoKei2b(CTask* parent);
    int Condition() override;
};

// 15: the plot ends because the plotters no longer serve him.
class CEventRenkanNoKei2c : public CPlotClosingEvent {
public:
    explicit CEventRenkanNoKei2c(CTask* parent);
    int Condition() override;
};

// 16: closes the plot whatever became of the court, naming the emperor when
// there still is one.
class CEventRenkanNoKei2d : public CPlotClosingEvent {
public:
    explicit CEventRenkanNoKei2d(CTask* parent);
    int Condition() override;
    int Run() override;
};

// 18: the recluse, not visited again within a year, leaves for good.
class CEventSankoNoRei2b : public CStoryEvent {
public:
    explicit CEventSankoNoRei2b(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_a;
    CPersonData* m_b;
};

// 5: the fire attack on the river.
class CEventSekihekiNoTatakai : public CStoryEvent {
public:
    explicit CEventSekihekiNoTatakai(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    bool InRiverRegion(const CUnitData* unit) const;

    CPersonData* m_p;
    CUnitData* m_unit;
    CForceData* m_a;
    CForceData* m_b = nullptr;
    std::vector<CChiikiBuildingData*> m_regions;
    std::vector<CUnitData*> m_fleet;
    std::vector<CUnitData*> m_host;
    int m_strength = 0;
};

// 12: the two sisters.
class CEventNikyou : public CPersonStoryEvent {
public:
    explicit CEventNikyou(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_b;
};

// 13: the marriage alliance.
class CEventSonShoukou : public CStoryEvent {
public:
    explicit CEventSonShoukou(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_a;
    CPersonData* m_b;
    CForceData* m_force;
    CForceData* m_g = nullptr;
    int m_forces = 0;
};

// 8: a ruler takes the title of king.
class CEventKanchuuOu : public CPersonStoryEvent {
public:
    explicit CEventKanchuuOu(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;
};

// 11: five generals honoured.
class CEventGokoShougun : public CStoryEvent {
public:
    explicit CEventGokoShougun(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CForceData* m_force;
    std::vector<CPersonData*> m_generals;
};

// 10: the memorial before the campaign.
class CEventSuishiNoHyou : public CPersonStoryEvent {
public:
    explicit CEventSuishiNoHyou(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;
};
