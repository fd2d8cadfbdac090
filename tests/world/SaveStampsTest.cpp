/*
 * Checks which save stamps still carry two older fields, with cases just at and just past each
 * limit.
 */
#include "world/records/SaveStamps.h"

#include <gtest/gtest.h>

TEST(SaveStamps, EachOlderFieldHasItsBoundary)
{
    struct Case {
        SaveField field;
        DWORD stamp;
        bool carried;
    } cases[] = {
        {SaveField::UnitStopSquare, 0x20029800, true},
        {SaveField::UnitStopSquare, 0x20029900, true},
        {SaveField::UnitStopSquare, 0x20029901, false},
        {SaveField::UnitStopSquare, 0x20030200, false},
        {SaveField::CityMaxima, 0x20029800, true},
        {SaveField::CityMaxima, 0x20029801, false},
        {SaveField::CityMaxima, 0x20029700, true},
        {SaveField::CityMaxima, 0x20029900, false},
    };
    // The stop square is carried up to 0x20029900, the city maxima only up to 0x20029800. At
    // 0x20029900 the two therefore differ.
    for (const Case& c : cases)
        EXPECT_EQ(SaveBodyCarries(c.stamp, c.field), c.carried) << std::hex << c.stamp;
    // The stamp used for writing must carry both.
    EXPECT_TRUE(SaveBodyCarries(kWrittenSaveStamp, SaveField::UnitStopSquare));
    EXPECT_TRUE(SaveBodyCarries(kWrittenSaveStamp, SaveField::CityMaxima));
}
