/*
 * Checks that a stratagem record survives reading and writing unchanged, and that its parameter
 * texts come from its own index and from the tactic that belongs to it. The tactic has to be
 * loaded and its name planted in the fake texts before the name is asked for.
 */
#include "world/records/SakuryakuData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"

using namespace reference_fakes;

namespace {

class SakuryakuTest : public ReferenceTest { };

TEST_F(SakuryakuTest, FormRoundTripsAndNamesFollowTheTactics)
{
    std::vector<BYTE> bytes(kSakuryakuFormSize);
    ByteCursor out(bytes.data(), bytes.size());
    for (int w : {2, 10, 20, 0xFFFF, 40})
        WriteUInt16(out, static_cast<DWORD>(w));
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    CSakuryakuData* stratagem = GetSakuryakuByIndex(2);
    stratagem->ReadScenario(in, 2);
    EXPECT_TRUE(stratagem->IsValid());
    // The largest 16-bit word must come back as 65,535 and not as -1.
    EXPECT_EQ(stratagem->GetValue(2), 0xFFFF);
    std::vector<BYTE> written(kSakuryakuFormSize);
    ByteCursor back(written.data(), written.size());
    stratagem->WriteScenario(back);
    EXPECT_EQ(written, bytes);

    // Stratagem 2 goes with tactic 37, and the name is looked up under this text number.
    texts.texts[1219 + 3 * 37] = "火計";
    std::vector<BYTE> tacticForm(kHeihouScenarioFormSize);
    ByteCursor tacticIn(static_cast<const void*>(tacticForm.data()), tacticForm.size());
    GetHeihouByIndex(37)->ReadScenario(tacticIn, 37);
    CString text;
    EXPECT_EQ(stratagem->GetParamText(2, text), TRUE);
    EXPECT_EQ(text, "火計");
    EXPECT_EQ(stratagem->GetParamText(1, text), TRUE);
    EXPECT_EQ(text, "2");
    EXPECT_EQ(stratagem->GetParamText(3, text), FALSE);
    EXPECT_EQ(stratagem->GetParam(2), 0);

    CSakuryakuData* last = GetSakuryakuByIndex(6);
    last->SetKind(kGameDataSakuryaku);
    last->SetIndex(6);
    // The same distance of 35 leads from stratagem 6 to tactic 41, so the call still succeeds but
    // the text is empty.
    EXPECT_EQ(last->GetParamText(2, text), TRUE);
    EXPECT_EQ(text, "") << "tactic 41 does not exist";
    EXPECT_EQ(GetSakuryakuByIndex(7), nullptr);
}

} // namespace
