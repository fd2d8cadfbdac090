#include "game/turn/MonthTask.h"

void CMonthTask::Step()
{
    SetNext(GetParent(), FALSE);
}
