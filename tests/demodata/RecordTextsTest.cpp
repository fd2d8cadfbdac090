// Every name and column label the world's records ask the main bank for has a
// text in the demo data.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/message/MessageText.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChikeiData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Passes the main bank's texts on and notes every number answered empty.
class RecordingTexts : public IRecordTextService {
public:
    // Stands between the records and the bank, so that a label nobody displays is still noticed
    // when it is fetched.
    CString GetMessageText(DWORD number) override
    {
        // The leading :: is needed: without it the name would find this method again and recurse
        // without end.
        CString text(::GetMessageText(number));
        asked.insert(number);
        if (text.IsEmpty())
            empty.insert(number);
        return text;
    }
    // Sets, so a message asked for many times counts once and the report lists the numbers in
    // ascending order.
    std::set<DWORD> asked, empty;
};

class DemoRecordTextsTest : public ::testing::Test {
protected:
    // The steps depend on each other: the banks must be initialised before they are installed, and
    // the recorder must be in place before a scenario is loaded, as names are fetched during
    // loading.
    void SetUp() override
    {
        const std::string data = DemoDataCopy::SourceFolder();
        mainPath = data + "/M_MsgVX.r7";
        bioPath = data + "/M_RtdnVX.r7";
        main = std::make_unique<CGameMessageManager>(mainPath.c_str());
        bio = std::make_unique<CGameMessageManager>(bioPath.c_str());
        ASSERT_TRUE(main->Init(0, kMainMessageBankSize, kMessageWorkSize));
        ASSERT_TRUE(bio->Init(0, kBiographyMessageBankSize, kMessageWorkSize));
        InstallMessageBanks(main.get(), bio.get());
        SetRecordTextService(&texts); // after the banks, which install their own
        ClearWorld();
    }
    // Runs while the members still exist. The installed banks are plain pointers to objects this
    // fixture owns, so they are withdrawn before those objects are destroyed.
    void TearDown() override
    {
        ClearWorld();
        InstallMessageBanks(nullptr, nullptr);
    }

    ScopedAppFolders folders {DemoDataCopy::SourceFolder() + "/"};
    // Declared before the managers and therefore destroyed after them, so the character pointers
    // passed to their constructors stay valid for as long as the managers live.
    std::string mainPath, bioPath;
    std::unique_ptr<CGameMessageManager> main, bio;
    RecordingTexts texts;
};

TEST_F(DemoRecordTextsTest, EveryNameAndLabelTheRecordsAskForHasText)
{
    ASSERT_TRUE(LoadScenarioByNumber(0)); // the records fetch their names while loading

    // Each record class's column labels, asked of its first valid record.
    const std::function<CGameData*(int)> tables[] = {
        [](int i) { return static_cast<CGameData*>(GetForceByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetPersonByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetUnitByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetBuildingByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetCityByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetItemByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetAreaByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetChikeiByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetFixedBuildingByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetHeihouByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetKanshakuByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetShakuiByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetKokugouByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetJinkeiByIndex(i)); },
        [](int i) { return static_cast<CGameData*>(GetSakuryakuByIndex(i)); },
    };
    // The records differ in class but share one base, so the same probing works for each table
    // through its getter.
    for (const auto& get : tables) {
        CGameData* record = nullptr;
        // Stops at the first valid record among indices 0 to 49. One record is enough, because the
        // column labels belong to the class.
        for (int i = 0; i < 50 && !record; ++i)
            if (IsGameObjectValid(get(i)))
                record = get(i);
        ASSERT_NE(record, nullptr);
        // Probes all 256 ids instead of keeping a list for each class. An id whose label message
        // is 0 has no label and is skipped, so message 0 is not asked for by mistake.
        for (int id = 0; id < 256; ++id) {
            ParamInfo info;
            if (record->GetParamInfo(id, info).labelMessageId == 0)
                continue;
            CString label;
            // The label itself is not examined: the call is made so that the recorder sees the
            // request.
            record->GetParamLabel(id, label);
        }
    }
    // Gathers the numbers into one line, used both for the printed summary and for the failure
    // message.
    std::string empty;
    for (DWORD n : texts.empty)
        empty += " " + std::to_string(n);
    std::printf(
        "record texts asked: %zu, without text: %zu%s\n", texts.asked.size(), texts.empty.size(), empty.c_str());
    // An empty list of missing texts proves little if hardly anything was asked, so a minimum
    // number of distinct requests is demanded too.
    EXPECT_GT(texts.asked.size(), 800u);
    EXPECT_TRUE(texts.empty.empty()) << "messages without text:" << empty;
}

} // namespace
