/*
 * Decides by data version whether a save body holds a field: 0x20029900 still has the stop square
 * but not the city maxima.
 */
#include "world/records/SaveStamps.h"

#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

bool SaveBodyCarries(DWORD dataVersion, SaveField field)
{
    switch (field) {
    case SaveField::UnitStopSquare:
        return dataVersion <= 0x20029900;
    case SaveField::CityMaxima:
        return dataVersion <= 0x20029800;
    }
    return true;
}

bool CurrentSaveBodyCarries(SaveField field)
{
    return SaveBodyCarries(GetGameProgress().GetDataVersion(), field);
}
