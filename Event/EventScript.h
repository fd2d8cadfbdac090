// What the story scripts share: persons by their scenario number, event
// flags, the emperor, and the numbered narrations, speeches and music they
// show. Every text is a numbered message; the objects in braces are the
// ones the message names.
#pragma once

#include <initializer_list>
#include <vector>

#include "world/records/DisplayRequests.h"

class CCityData;
class CForceData;
class CGameData;
class CPersonData;
class CTask;
class CUnitData;

namespace EventScript {

// The narration style of an event's opening line and its picture style.
constexpr int kOpeningStyle = 170;
constexpr int kPictureStyle = 27;

// The valid person of the scenario number; null when there is none.
CPersonData* Person(int number);
// The person is valid and not dead.
bool IsAlive(const CPersonData* person);
// The person is valid and a ruler (status 0).
bool IsRuler(const CPersonData* person);
// The person is valid, serving (status 0..3) and of the force.
bool ServesIn(const CPersonData* person, const CForceData* force);
// The person's force when the person is valid; null else.
CForceData* ForceOf(const CPersonData* person);
bool IsValidForce(const CForceData* force);
bool IsPlayer(const CForceData* force);
// The city of the index is valid and held by the force.
bool HoldsCity(const CForceData* force, int cityIndex);

bool TestFlag(int flag);
void SetFlag(int flag);
// The world plays history as it happened (history mode 0).
bool IsHistoricalMode();
bool IsTodayOnOrBefore(int year, int month, int day);
bool IsStartDateOnOrBefore(int year, int month, int day);

// The emperor (the first living of persons 563, 564, 565; none once the
// court has ended) and the city he stays in.
CPersonData* GetEmperor();
CCityData* GetEmperorCity();

void Narrate(DWORD message, int style, std::initializer_list<CGameData*> objects = {});
void Speak(DWORD message, CPersonData* speaker, int style, std::initializer_list<CGameData*> objects = {});
// Plays the music track and unlocks it in the music room.
void PlayMusic(int track);
// Switches the program's music to the track for a scene; answers the track
// that played before (-1 without a program).
int SwitchMusic(int track);
void RestoreMusic(int track);
// The installed diplomacy scene of the kind, with the previous music back
// afterwards; nothing without a scene.
void RunDiplomacyScene(
    int kind, CForceData* force, CPersonData* person, const DisplayText& message, const DisplayText& line);
// The player answers yes to the question.
bool AskYesNo(const DisplayText& question);
// The units standing on the map, in map-object order: each field unit but
// the agents, and the garrison of each facility that is built and working
// (not vacant, not under construction, not a city facility); with
// everyGarrison, the garrison of every facility, whatever its state.
std::vector<CUnitData*> MapUnits(bool everyGarrison = false);
// The record's table index; -1 for an invalid one (the chronicle's values).
int IndexOf(const CGameData* record);
// A host beaten in a great battle: every unit loses nine tenths of its
// troops (by rmul), and every one that is not a garrison lets go of its
// target and heads back to its base.
void RoutHost(const std::vector<CUnitData*>& host);
// The force's officers (persons other than the ruler) each gain loyalty.
void RaiseOfficersLoyalty(CForceData* force, int amount);
// The main map view of the task's document drawn again at once; nothing
// while the document shows another view.
void RedrawMainMap(const CTask& task);
// Every object of that view made again and drawn, in one update lock (the
// map's territory has changed).
void RebuildMainMap(const CTask& task);
// Narration 9324 about the force, then 9325 when it counts more officers
// than officersAbove (the news told to the whole land).
void TellTheLand(CForceData* force, int officersAbove);

} // namespace EventScript
