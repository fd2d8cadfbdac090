// The story events bound to the search and recruit commands.
#pragma once

class CEvent;
class CGameData;
class CPersonData;
class CTask;

// The place-bound story of kind 2, 3, 7 or 9 for the searcher and the
// searched object; null for any other kind.
CEvent* CreateSearchStoryEvent(CTask* parent, int kind, CPersonData* person, CGameData* object);
// The defector's story, made when person 177 is to be recruited.
CEvent* CreateKantoEvent(CTask* parent, CPersonData* recruiter, CPersonData* recruited);
