/*
 * Sorts a control id into one of two ranges, ends included.
 */
#include "framework/util/MenuIds.h"

int IsMenuEntryId(int id)
{
    return id >= 2000 && id <= 2019 ? 1 : 0;
}

int IsSubmenuEntryId(int id)
{
    return id >= 2025 && id <= 2038 ? 1 : 0;
}
