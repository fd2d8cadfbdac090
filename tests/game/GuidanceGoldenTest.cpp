// A young soldier's whole guidance with scripted draws: his creation, the
// start, the turns under his guide and his graduation into an officer,
// written down roll by roll, speech by speech and value by value and
// compared with the stored log.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "game/guidance/GuidanceCheck.h"
#include "tests/game/GuidanceFixture.h"
#include "tests/support/GoldenText.h"
#include "ui/message/BiographyTexts.h"
#include "world/records/BiographyComposer.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Bytes outside printable ASCII as \xHH, so that the stored log reads anywhere.
std::string Escaped(const std::string& text)
{
    std::string out;
    // Bytes are read as unsigned char because a plain char from 0x80 up can be negative, and
    // "%02X" would then print it with eight digits. Byte 0xE7 comes out as \xE7. The backslash is
    // escaped as well, so a backslash in the log marks an escaped byte.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The base value stands before the slash and the current one behind it. Tactics are listed by
// number when learned, and a star behind a proficiency marks a mastered group.
std::string Values(const CPersonData* p)
{
    std::ostringstream s;
    s << "abilities";
    for (int i = 0; i < 4; ++i)
        s << " " << p->GetBaseAbility(i) << "/" << p->GetAbility(i);
    s << " | tactics";
    for (int t = 0; t < kKnownTacticCount; ++t)
        if (p->HasLearnedHeihou(t))
            s << " " << t;
    s << " | proficiency";
    for (int g = 0; g < kTacticGroupCount; ++g)
        s << " " << p->GetHeihouProficiency(g) << (p->IsHeihouGroupMastered(g) ? "*" : "");
    return s.str();
}

// Builds one entry of four lines, with the line from Values as the second; Log splits it up again.
std::string SoldierValues(const CUserHeishiPersonData* s)
{
    std::ostringstream out;
    out << "soldier " << s->GetIndex() << " '" << s->GetFullName() << "' face " << s->GetFaceNumber()
        << (s->IsFemale() ? " female" : " male") << " born " << s->GetBirthYear() << "\n  " << Values(s) << "\n  start";
    for (int i = 0; i < 4; ++i)
        out << " " << s->GetStartAbility(i);
    out << " potential";
    for (int i = 0; i < 4; ++i)
        out << " " << s->GetPotential(i);
    out << " | compatibility " << s->GetCompatibility() << " fidelity " << s->GetRighteousness() << " ambition "
        << s->GetAmbition() << " growth " << s->GetPersonality() << " lifespan " << s->GetLifespan()
        << "\n  introducer " << s->GetIntroducerIndex() << " guide " << s->GetGuideIndex() << " origin "
        << s->GetOriginPersonIndex() << " kind " << s->GetSoldierKind() << " stage " << s->GetStage() << " policy "
        << s->GetPolicy() << " attitude " << s->GetAttitude() << " turns " << s->GetTurnsLeft() << " flags "
        << s->GetStateFlags() << " talks " << s->GetTalk(0) << "," << s->GetTalk(1) << "," << s->GetTalk(2);
    return out.str();
}

class GuidanceGoldenTest : public GuidanceTest {
protected:
    void Note(const std::string& line) { log.push_back(line); }
    // One line of the stored log per line of each entry.
    std::string Log() const
    {
        std::string text;
        for (const std::string& entry : log) {
            // The entry is split before its lines are escaped. The other way round each line break
            // would become \x0A and a soldier's four lines would run into one.
            std::istringstream lines(entry);
            for (std::string line; std::getline(lines, line);)
                text += Escaped(line) + "\n";
        }
        return text;
    }
};

TEST_F(GuidanceGoldenTest, ASoldiersCreationStartTurnsAndGraduation)
{
    InstallBiographyTextService();
    CPersonData* origin = Officer(1, 78, 84, 55, 47);
    CPersonData* guide = Officer(2, 72, 66, 81, 75);
    Officer(3, 45, 52, 60, 66);
    for (int t : {0, 1, 3, 19, 20})
        origin->SetLearnedHeihou(t, true);
    for (int t : {0, 1, 2, 6, 7, 19, 20, 21, 23, 24})
        guide->SetLearnedHeihou(t, true);
    guide->SetHeihouProficiency(0, 450);
    guide->SetHeihouProficiency(6, 520);
    guide->SetPersonality(3);
    origin->SetCompatibility(40);
    origin->SetRighteousness(9);
    origin->SetAmbition(6);
    guide->SetCompatibility(44);

    // The draws, cycled over the range of each roll.
    static constexpr int kAnswers[] = {37, 82, 5, 64, 91, 13, 48, 70, 26, 99, 3, 55, 61, 18, 77, 42, 9, 88};
    // The answer depends on how many draws are already recorded, so one roll more or less shifts
    // the answers after it and the log differs from there on. The remainder keeps an answer in
    // 0..n-1: 82 for a roll of 30 gives 22.
    random.fallback = [this](int n) {
        const size_t i = random.draws.size() % (sizeof(kAnswers) / sizeof(kAnswers[0]));
        return kAnswers[i] % n;
    };
    selections = {0, 1, 2, 0};

    Note("--- creation: the origin officer took a city");
    SetDate(201, 1, 25, 30);
    CUserHeishiPersonData* soldier = Soldier(origin, 6);
    ASSERT_NE(soldier, nullptr);
    Note(SoldierValues(soldier));

    Note("--- start");
    // Guidance starts in the first ten days of a month, so the date has to move on from the 25th.
    // Six days later in 30-day months is the 1st, and the days played go from 30 to 36.
    SetDate(201, 2, 1, 36);
    guides = {{guide, 1}};
    RunGuidancePasses(player);
    Note(SoldierValues(soldier));
    ASSERT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGuided);

    CPersonData* officer = nullptr;
    // The limit of 15 ends the loop if he never graduates, and the assertion below then fails.
    // Enlisting empties his record, so IsValid stops the loop early.
    for (int turn = 1; turn <= 15 && soldier->IsValid(); ++turn) {
        AdvanceTurn();
        // The heading is noted before the passes run, so that whatever they add to the log stands
        // under its turn.
        Note("--- turn " + std::to_string(turn));
        RunGuidancePasses(player);
        if (soldier->IsValid())
            Note(SoldierValues(soldier));
    }
    ASSERT_FALSE(soldier->IsValid()) << "graduated and enlisted";
    // An invalid record only says that the soldier is gone. The one person view shows that an
    // officer was made of him, and it is where the test gets that officer.
    ASSERT_EQ(personViews.size(), 1u);
    officer = personViews[0];
    Note("--- the new officer " + std::to_string(officer->GetIndex()) + " number "
        + std::to_string(officer->GetPersonNumber()) + " '" + officer->GetFullName() + "'");
    Note("  " + Values(officer));
    Note("  biography: " + std::string(officer->GetBiography()));
    EXPECT_GE(officer->GetIndex(), kFirstNewPerson);
    EXPECT_LT(officer->GetIndex(), kPersonCount);
    EXPECT_EQ(officer->GetForce(), player);
    EXPECT_TRUE(PersonsStandInOneList());
    // An EXPECT rather than an ASSERT, so that the cleanup below still runs when the log differs.
    EXPECT_TRUE(TextMatchesGolden(Log(), "guidance_soldier"));

    // He leaves his unit before the record is wiped, so that the unit is not left listing a blank
    // person.
    officer->RemoveFromUnit();
    officer->Clear();
    officer->SetIndex(officer->GetIndex());
}

} // namespace
