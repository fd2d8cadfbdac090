/*
 * Checks the trainee records, the generated biographies and the step that turns a trainee into a
 * person of the world. Trainees and biography texts are kept in global tables, which the fixture
 * resets around each test, and both are written to bytes and read back. CreateFromUserSoldier
 * copies a trainee into a person at index 800 or above and has a biography composed, which is
 * stored under the person index less 800 and read through the person. The composer's sentences
 * come from a fake text service that spells out its arguments, so the expected strings show which
 * message, person and words were chosen.
 */
#include "world/records/HeishiPersonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PersonFixtures.h"
#include "world/records/BiographyComposer.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldStore.h"

namespace {

using Bytes = std::vector<BYTE>;

// Sentences as "[message:person index:name override:word,word:value]" and
// lines marked with their width.
class FakeBiographyTexts : public IBiographyTextService {
public:
    // Registers itself as the one global text service and takes itself out again when destroyed,
    // so only one may be alive at a time.
    FakeBiographyTexts() { SetBiographyTextService(this); }
    ~FakeBiographyTexts() override { SetBiographyTextService(nullptr); }

    CString GetSentence(
        DWORD message, CPersonData* person, const CString& nameOverride, const BiographySentenceValues& values) override
    {
        // A sentence without a person shows -1. Only the first two words and the value are spelled
        // out.
        const std::string text = "[" + std::to_string(message) + ":"
            + std::to_string(person ? person->GetPersonIndex() : -1) + ":" + nameOverride.GetString() + ":"
            + values.words[0].GetString() + "," + values.words[1].GetString() + ":" + std::to_string(values.value)
            + "]";
        return CString(text.c_str());
    }
    CString BreakLines(const CString& text, int width) override
    {
        // Nothing is wrapped; the width is added behind a bar, so a text broken once ends in a
        // single mark such as "|36".
        return CString((std::string(text.GetString()) + "|" + std::to_string(width)).c_str());
    }
};

// Resets before a test as well as after it, because the trainees and biographies are global and
// would carry over. The tables member is built before SetUp and destroyed after TearDown, so both
// resets run while it exists.
class HeishiPersonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTrainees();
        ClearGeneratedBiographies();
    }
    void TearDown() override
    {
        ResetTrainees();
        ClearGeneratedBiographies();
    }

    // Gives the table's person a status, which is what makes links to it resolve; a person left
    // without one is not found by GetGuide and its like.
    static CPersonData* Valid(int index)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(kPersonOfficer);
        return p;
    }

    ScopedForcePersonTables tables;
};

TEST_F(HeishiPersonTest, SoldierResetLinksAndTalkHistory)
{
    CUserHeishiPersonData* t = GetTraineeByIndex(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetKind(), kGameDataUserHeishiPerson);
    // A reset trainee takes its numbers from its index: 800 + 3 for the person index and the name
    // ids, 900 + 3 for the person number.
    EXPECT_EQ(t->GetPersonIndex(), 803);
    EXPECT_EQ(t->GetPersonNumber(), 903);
    EXPECT_EQ(t->GetFaceNumber(), 789);
    EXPECT_EQ(t->GetFamilyNameId(), 803);
    EXPECT_EQ(t->GetFourthNameId(), 803);
    // 0xFFFF marks a person link as unset, while an unset force slot is -1.
    EXPECT_EQ(t->GetIntroducerIndex(), 0xFFFF);
    EXPECT_EQ(t->GetForceSlot(), -1);
    EXPECT_EQ(FindFreeTrainee(), GetTraineeByIndex(0));

    Valid(4);
    t->SetIntroducerIndex(4);
    t->SetGuideIndex(5);
    EXPECT_EQ(t->GetIntroducer(), GetPersonByIndex(4));
    EXPECT_EQ(t->GetGuide(), nullptr) << "a person that is not valid";
    EXPECT_EQ(t->GetOriginPerson(), nullptr);

    EXPECT_EQ(t->CountTalks(), 0);
    EXPECT_EQ(t->GetLastTalk(), 0);
    // Zero means an empty entry and is ignored, and the second 6 is a duplicate, so these four
    // calls leave 6 and 9.
    t->AddTalk(0);
    t->AddTalk(6);
    t->AddTalk(6);
    t->AddTalk(9);
    EXPECT_EQ(t->CountTalks(), 2);
    EXPECT_EQ(t->GetLastTalk(), 9);
    t->AddTalk(3);
    t->AddTalk(4); // the history is full
    EXPECT_EQ(t->GetTalk(0), 6);
    EXPECT_EQ(t->GetTalk(1), 9);
    EXPECT_EQ(t->GetTalk(2), 3);
    // There are three entries, 0..2, now holding 6, 9 and 3. Index 3 is past the end and answers
    // 0, and the refused 4 has pushed nothing out.
    EXPECT_EQ(t->GetTalk(3), 0);
    EXPECT_EQ(t->CountTalks(), 3);
    EXPECT_EQ(t->GetLastTalk(), 3);
    EXPECT_TRUE(t->HasTalk(9));
    EXPECT_FALSE(t->HasTalk(4));
    EXPECT_FALSE(t->HasTalk(0));

    EXPECT_FALSE(t->IsValid()) << "a free record";
    t->SetStatusValue(kPersonOfficer);
    EXPECT_TRUE(t->IsValid()) << "a record in use";
    t->SetCompatibility(10);
    GetPersonByIndex(4)->SetCompatibility(30);
    EXPECT_EQ(GetPersonByIndex(4)->GetCompatibilityDistance(t), 20) << "measured like any person's";
    // Erasing empties the talks and the status but keeps the index, so the record stays at home in
    // its table place.
    t->Erase();
    EXPECT_TRUE(t->IsDormant());
    EXPECT_EQ(t->GetTalk(0), 0);
    EXPECT_EQ(t->GetIndex(), 3);
}

TEST_F(HeishiPersonTest, TraineeSaveFormRoundTripsAndRefusesShortBodies)
{
    CUserHeishiPersonData* t = GetTraineeByIndex(2);
    t->SetStatusValue(kPersonFree);
    t->SetBaseAbility(kAbilityWar, 77);
    t->SetIntroducerIndex(1);
    t->SetGuideIndex(2);
    t->SetOriginPersonIndex(3);
    // The values from here to the state flags run from 10 to 21 without a repeat, so two fields
    // swapped in the save form would be noticed.
    for (int i = 0; i < 4; ++i) {
        t->SetStartAbility(i, 10 + i);
        t->SetPotential(i, 14 + i);
    }
    t->SetPolicy(18);
    t->SetAttitude(19);
    t->SetTurnsLeft(20);
    t->SetStateFlags(21);
    t->AddTalk(14);
    t->AddTalk(11);
    t->SetSoldierKind(5);
    t->SetStage(CUserHeishiPersonData::kStageGraduated);
    t->SetForceSlot(7);

    // Eight trainees of 176 bytes each, so record 2 starts at 352. The 0xEE filling betrays any
    // byte the writer leaves out, the reserved ones included.
    Bytes body(8 * 176, 0xEE);
    ByteCursor writer(static_cast<void*>(body.data()), body.size());
    WriteTrainees(writer);
    EXPECT_FALSE(writer.Overrun());
    EXPECT_EQ(writer.Offset(), body.size());
    EXPECT_EQ(body[2 * 176 + 112], 1) << "the introducer behind the person form";
    // Eleven value bytes come before it, as many as four start abilities, four potentials, policy,
    // attitude and turns left need.
    EXPECT_EQ(body[2 * 176 + 118 + 11], 21) << "the state flags close the value bytes";
    EXPECT_EQ(body[2 * 176 + 175], 0) << "reserved bytes written as zero";

    ResetTrainees();
    // One byte short of all eight records. Record 2 would still fit whole, yet it must stay reset:
    // the length is settled before anything is read.
    ByteCursor shortBody(static_cast<const void*>(body.data()), body.size() - 1);
    EXPECT_FALSE(ReadTrainees(shortBody));
    EXPECT_EQ(GetTraineeByIndex(2)->GetGuideIndex(), 0xFFFF) << "nothing read";

    ByteCursor reader(static_cast<const void*>(body.data()), body.size());
    ASSERT_TRUE(ReadTrainees(reader));
    const CUserHeishiPersonData* back = GetTraineeByIndex(2);
    EXPECT_EQ(back->GetKind(), kGameDataUserHeishiPerson);
    EXPECT_EQ(back->GetIndex(), 2);
    EXPECT_EQ(back->GetStatus(), kPersonFree);
    EXPECT_EQ(back->GetBaseAbility(kAbilityWar), 77);
    EXPECT_EQ(back->GetOriginPersonIndex(), 3);
    EXPECT_EQ(back->GetPotential(3), 17);
    EXPECT_EQ(back->GetPolicy(), 18);
    EXPECT_EQ(back->GetAttitude(), 19);
    EXPECT_EQ(back->GetTurnsLeft(), 20);
    EXPECT_EQ(back->GetStateFlags(), 21);
    EXPECT_TRUE(back->HasTalk(11));
    EXPECT_EQ(back->GetSoldierKind(), 5);
    EXPECT_EQ(back->GetStage(), CUserHeishiPersonData::kStageGraduated);
    EXPECT_EQ(back->GetForceSlot(), 7);
    // This trainee never had a slot, and -1 has to come back as -1, not as a large unsigned
    // number.
    EXPECT_EQ(GetTraineeByIndex(0)->GetForceSlot(), -1);

    // Starts from zeros where the first body started from 0xEE, so the two can only match if the
    // writer sets each byte itself.
    Bytes again(body.size());
    ByteCursor rewriter(static_cast<void*>(again.data()), again.size());
    WriteTrainees(rewriter);
    EXPECT_EQ(again, body);
}

TEST_F(HeishiPersonTest, GeneratedBiographiesAnswerThroughThePersons)
{
    std::string longText(200, 'x');
    SetGeneratedBiographyText(5, longText.c_str());
    // A record is 152 bytes, 151 for the text and one for the closing zero, so 200 characters are
    // cut to 151.
    EXPECT_EQ(std::string(GetGeneratedBiographyText(5)), longText.substr(0, 151));
    CHeishiPersonData* record = GetGeneratedBiographyByIndex(5);
    EXPECT_EQ(record->GetKind(), kGameDataHeishiPerson);
    EXPECT_EQ(record->GetPersonIndex(), 805);
    EXPECT_EQ(std::string(GetPersonByIndex(805)->GetBiography()), longText.substr(0, 151));

    Bytes body(50 * 152);
    ByteCursor writer(static_cast<void*>(body.data()), body.size());
    WriteGeneratedBiographies(writer);
    // Overwrites the closing zero of record 5. Reading must put an end there again, or the text
    // would run on into record 6.
    body[5 * 152 + 151] = 'y'; // an unterminated text in the body
    ClearGeneratedBiographies();
    ByteCursor shortBody(static_cast<const void*>(body.data()), body.size() - 1);
    EXPECT_FALSE(ReadGeneratedBiographies(shortBody));
    EXPECT_STREQ(GetGeneratedBiographyText(5), "");
    ByteCursor reader(static_cast<const void*>(body.data()), body.size());
    ASSERT_TRUE(ReadGeneratedBiographies(reader));
    EXPECT_EQ(std::string(GetGeneratedBiographyText(5)), longText.substr(0, 151));
}

// --- the biography composer ---------------------------------------------------------

TEST_F(HeishiPersonTest, TraitWordAndEpisodeSentence)
{
    struct Case {
        int proficiency; // each of the nine groups
        int current[4];
        int start[4];
        const char* word;
    };
    // Tactics win at 200 in each of nine groups, 1800 in all, but not at 166, 1494 in all.
    // Otherwise the ability with the largest gain over its start is named. In the third row two
    // gains of 10 tie and the first is taken; in the fourth a gain of 0 beats three losses of 10;
    // in the fifth all four fell by 10 and no word is given.
    const Case cases[] = {
        {200, {0, 0, 0, 0}, {50, 50, 50, 50}, "兵法"},
        {166, {60, 70, 50, 50}, {50, 50, 50, 50}, "武力"},
        {0, {60, 60, 50, 50}, {50, 50, 50, 50}, "統率"},
        {0, {40, 40, 40, 50}, {50, 50, 50, 50}, "政治"},
        {0, {40, 40, 40, 40}, {50, 50, 50, 50}, ""},
        {0, {49, 40, 55, 60}, {50, 50, 50, 50}, "政治"},
    };
    for (const Case& c : cases) {
        CPersonData person;
        CUserHeishiPersonData trainee;
        for (int g = 0; g < CPersonData::kTacticGroups; ++g)
            person.SetHeihouProficiency(g, c.proficiency);
        for (int i = 0; i < 4; ++i) {
            person.SetAbility(i, c.current[i]);
            trainee.SetStartAbility(i, c.start[i]);
        }
        EXPECT_EQ(std::string(GetBiographyTraitWord(person, trainee)), c.word) << c.proficiency;
    }
    EXPECT_EQ(std::string(GetBiographyPolicyWord(2)), "躬親");
    EXPECT_EQ(std::string(GetBiographyPolicyWord(3)), "");

    // A talk can be overruled by another: 4 alone gives 12832, but with 14 it gives 12827 and with
    // 11 it gives 12831. Talks 1 and 2 are kept in the history yet have no sentence, hence 0.
    const struct {
        std::vector<int> episodes;
        DWORD message;
    } episodes[] = {
        {{}, 0},
        {{6}, 12826},
        {{4, 14}, 12827},
        {{4, 11}, 12831},
        {{4}, 12832},
        {{1, 2}, 0},
        {{9, 3}, 12828},
    };
    for (const auto& e : episodes) {
        CUserHeishiPersonData trainee;
        for (int v : e.episodes)
            trainee.AddTalk(v);
        EXPECT_EQ(GetBiographyEpisodeMessage(trainee), e.message);
    }
}

// Sets up one trainee with all that a biography needs: force 3 with person 20 as ruler, person 21
// as guide and person 22 as origin. The base SetUp must run first, since it resets the trainees.
// The day count is global too, so it is saved and put back.
class TraineeEntersWorldTest : public HeishiPersonTest {
protected:
    void SetUp() override
    {
        HeishiPersonTest::SetUp();
        savedDay = GetGameProgress().GetDayCount();
        // Years have 360 days and counting starts in 130, so 70 * 360 = 25200 days put the game in
        // the year 200.
        GetGameProgress().SetDayCount((200 - 130) * 360);
        ruler = Valid(20);
        force = GetForceByIndex(3);
        force->SetRuler(ruler);
        Valid(21); // the guide
        Valid(22); // named in the first sentence

        trainee = GetTraineeByIndex(1);
        trainee->SetStatusValue(kPersonFree);
        trainee->SetForceSlot(3);
        trainee->SetGuideIndex(21);
        trainee->SetOriginPersonIndex(22);
        trainee->SetPolicy(1);
        trainee->AddTalk(9);
        trainee->SetBirthYear(180);
        trainee->SetFemale(true);
        // Creation treats these flags differently: the new person keeps the training flag and
        // loses kFlagBecameFree.
        trainee->SetFlagWord(CPersonData::kFlagFemale | CPersonData::kFlagBecameFree | CPersonData::kFlagTraining);
        trainee->SetCompatibility(33);
        trainee->SetShakui(4);
        for (int i = 0; i < 4; ++i) {
            trainee->SetBaseAbility(i, 60 + i);
            trainee->SetStartAbility(i, 60 + i);
        }
        // Intelligence gains 62 - 40 = 22 and the other three gain 0, which gives the trait word
        // in the second sentence.
        trainee->SetStartAbility(kAbilityIntelligence, 40); // grew most
        // One group at 300 must not bring up the tactics word, though 200 in all nine does.
        trainee->SetHeihouProficiency(2, 300);
        trainee->SetLearnedHeihou(12, true);
        trainee->SetLoyaltyByIndex(3, 99);
        trainee->SetCourtesyName("子");
    }
    void TearDown() override
    {
        GetGameProgress().SetDayCount(savedDay);
        HeishiPersonTest::TearDown();
    }

    int savedDay = 0;
    CPersonData* ruler = nullptr;
    CForceData* force = nullptr;
    CUserHeishiPersonData* trainee = nullptr;
    FakeBiographyTexts texts;
};

TEST_F(TraineeEntersWorldTest, CreatesThePersonAndComposesHisBiography)
{
    Valid(30)->SetPersonNumber(900); // number 900 is taken
    CPersonData* person = GetPersonByIndex(812);
    ASSERT_TRUE(CreateFromUserSoldier(*person, *trainee, 812));
    EXPECT_EQ(person->GetIndex(), 812);
    EXPECT_EQ(person->GetStatus(), kPersonFree);
    EXPECT_EQ(person->GetPersonNumber(), 901);
    EXPECT_EQ(person->GetFaceNumber(), trainee->GetFaceNumber());
    EXPECT_EQ(person->GetFamilyNameId(), 801);
    EXPECT_STREQ(person->GetCourtesyName(), "子");
    // Appearance and service start take the current year, while the birth year is the trainee's
    // own.
    EXPECT_EQ(person->GetAppearanceYear(), 200);
    EXPECT_EQ(person->GetServiceStartYear(), 200);
    EXPECT_EQ(person->GetBirthYear(), 180);
    EXPECT_TRUE(person->IsFemale());
    EXPECT_EQ(person->TestFlags(CPersonData::kFlagBecameFree), 0u);
    EXPECT_NE(person->TestFlags(CPersonData::kFlagTraining), 0u);
    EXPECT_EQ(person->GetFormationPosition(), CPersonData::kNoFormationPosition);
    EXPECT_EQ(person->GetFamilyId(), -1);
    EXPECT_EQ(person->GetCompatibility(), 33);
    EXPECT_EQ(person->GetShakuiIndex(), 4);
    EXPECT_EQ(person->GetAbility(kAbilityPolitics), 63);
    EXPECT_EQ(person->GetHeihouProficiency(2), 300);
    EXPECT_TRUE(person->HasLearnedHeihou(12));
    EXPECT_EQ(person->GetLoyaltyByIndex(3), 99);

    // In order: the origin person, the guide with trait and policy words, the episode for talk 9
    // without a person, and the ruler with the year 200. The single "|36" shows that the sentences
    // are joined before the lines are broken.
    const std::string expected = "[12824:22::,:0][12825:21::智力,嚴格:0][12829:-1::,:0][12833:20::,:200]|36";
    EXPECT_EQ(std::string(GetGeneratedBiographyText(12)), expected);
    EXPECT_EQ(std::string(person->GetBiography()), expected);
}

TEST_F(TraineeEntersWorldTest, NoBiographyWithoutRulerOrLinks)
{
    CPersonData* person = GetPersonByIndex(810);
    trainee->SetGuideIndex(21);
    // Each step below breaks one condition and mends it before the next, so each refusal has a
    // single cause.
    trainee->SetOriginPersonIndex(0xFFFF);
    EXPECT_FALSE(ComposeBiography(*person, *trainee));
    trainee->SetOriginPersonIndex(22);
    trainee->SetForceSlot(-1);
    EXPECT_FALSE(ComposeBiography(*person, *trainee));
    trainee->SetForceSlot(3);
    EXPECT_FALSE(ComposeBiography(*GetPersonByIndex(10), *trainee)) << "not a generated person";
    // Text 10 belongs to person 810, not to person 10. This has to be asked before the successful
    // call below, which fills that very text.
    EXPECT_STREQ(GetGeneratedBiographyText(10), "");
    EXPECT_TRUE(ComposeBiography(*person, *trainee));
    EXPECT_FALSE(CreateFromUserSoldier(*person, *trainee, 811)) << "the person is not at that index";
    // The index matches this time, but person 20 is the ruler and lies below the generated
    // persons; the refusal must leave his status as it was.
    EXPECT_FALSE(CreateFromUserSoldier(*GetPersonByIndex(20), *trainee, 20));
    EXPECT_EQ(GetPersonByIndex(20)->GetStatus(), kPersonOfficer);
}

} // namespace
