/*
 * Checks run-time type identity and string handling in the class library. Three small classes
 * declare their type records through the DECLARE and IMPLEMENT macros, and the first test uses
 * those records for kind checks, guarded downcasts and creation by class. The second test drives
 * one string through a chain of edits, so later checks on it depend on the earlier ones.
 */
#include <gtest/gtest.h>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

namespace {
class CAnimal : public CObject {
    DECLARE_DYNCREATE(CAnimal)
};
class CHorse : public CAnimal {
    DECLARE_DYNCREATE(CHorse)
};
class CStone : public CObject {
    DECLARE_DYNAMIC(CStone)
};
IMPLEMENT_DYNCREATE(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CHorse, CAnimal)
IMPLEMENT_DYNAMIC(CStone, CObject)
}  // namespace

TEST(Mfc, RuntimeClassGuardsDowncasts)
{
    CHorse horse;
    CStone stone;
    EXPECT_TRUE(horse.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(horse.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(stone.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_EQ(DynamicDowncast<CAnimal>(static_cast<CObject*>(&horse)), &horse);
    EXPECT_EQ(DynamicDowncast<CAnimal>(static_cast<CObject*>(&stone)), nullptr);
    EXPECT_EQ(DynamicDowncast<CAnimal>(static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_STREQ(horse.GetRuntimeClass()->m_lpszClassName, "CHorse");

    CObject* made = RUNTIME_CLASS(CHorse)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CHorse)));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CStone)->CreateObject(), nullptr) << "not dynamically creatable";
}

TEST(Mfc, StringBasics)
{
    CString s("abc");
    s += "de";
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.Mid(1, 2), "bc");
    EXPECT_EQ(s.Left(10), "abcde");
    EXPECT_EQ(s.Right(2), "de");
    EXPECT_EQ(s.Mid(9), "");
    EXPECT_EQ(s.Find('d'), 3);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.GetAt(99), '\0');
    s.Format("%03d-%s", 7, "x");
    EXPECT_EQ(s, "007-x");
    s.AppendFormat("%c", '!');
    EXPECT_EQ(s, "007-x!");
    // The terminator written at index 2 cuts "007-x!" to "00"; ReleaseBuffer must run before s is
    // used again, as it works out the length anew.
    char* buffer = s.GetBuffer(20);
    buffer[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "00");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(CString('-', 3), "---");
}
