// The pre-ending dialog's shared operations on a test dialog on the headless
// backend: the framed caption, the marked forces of the world store, the end
// of a text's pages and the ruler's opening speech.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ending/OfficerSpeech.h"
#include "game/ending/PreEndingDlg.h"
#include "tests/framework/DialogFixture.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// The pre-ending dialog as the game's base dialog will hold it: with an
// object list of its own and nothing but pictures as controls.
class CTestPreEndingDlg : public CPreEndingDlg {
public:
    explicit CTestPreEndingDlg(DialogTemplate* t)
        : CPreEndingDlg(t)
    {
    }
    ~CTestPreEndingDlg() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    CVisualObjectList* GetObjectList() override { return &m_list; }
    BOOL PrepareControl(CDIB*, DialogControl*) override { return TRUE; }

private:
    CVisualObjectList m_list;
};

class RecordingSpeech : public IOfficerSpeech {
public:
    RecordingSpeech() { m_previous = SetOfficerSpeech(this); }
    ~RecordingSpeech() override { SetOfficerSpeech(m_previous); }
    int ShowOfficerMessage(const char* text, CPersonData* officer, int sound, int namePlate, int showForce) override
    {
        shown.push_back(Speech {text, officer, sound, namePlate, showForce, stateWhileShown()});
        return 41;
    }
    struct Speech {
        std::string text;
        CPersonData* officer;
        int sound;
        int namePlate;
        int showForce;
        int state;
    };
    std::vector<Speech> shown;
    std::function<int()> stateWhileShown = [] { return -1; };

private:
    IOfficerSpeech* m_previous = nullptr;
};

class PreEndingDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_template = MakeTemplate(m_controls, 0x7002);
        m_template.rect = RECT {0, 0, 1024, 768};
        m_dialog = std::make_unique<CTestPreEndingDlg>(&m_template);
        m_dialog->m_pDoc = &m_doc;
        ASSERT_TRUE(m_dialog->Create(&m_template, static_cast<CWnd*>(nullptr), nullptr));
    }
    void TearDown() override
    {
        m_dialog.reset();
        InstallMessageBanks(nullptr, nullptr);
        for (int i = 0; i < kForceCount; ++i) {
            GetForceByIndex(i)->Clear();
            GetForceByIndex(i)->SetIndex(i);
        }
        DialogFixture::TearDown();
    }
    CForceData* MakeForce(int index, CForceData* main)
    {
        CForceData* force = GetForceByIndex(index);
        force->SetKind(kGameDataForce);
        force->SetIndex(index);
        force->SetMainForce(main ? main : force);
        force->SetRuler(GetPersonByIndex(index)); // a force slot is live only while it has a leader
        return force;
    }
    std::vector<CVisualObject*> CaptionObjects()
    {
        std::vector<CVisualObject*> out;
        CVisualObjectList* list = m_dialog->GetObjectList();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(list->GetNext(pos));
            if (o->m_dwFlags & CPreEndingDlg::kCaptionLayer)
                out.push_back(o);
        }
        return out;
    }

    std::vector<DialogControl> m_controls;
    DialogTemplate m_template {};
    std::unique_ptr<CTestPreEndingDlg> m_dialog;
    CFrameBuffer m_registry;
};

TEST_F(PreEndingDlgTest, FramedPictureLiesOverItsFrame)
{
    m_registry.RegisterPictureSheet(PictureSheetEntry {3050, 0}, false);
    m_dialog->ShowFramedPicture(3022);
    m_dialog->ShowFramedPicture(3023);
    const std::vector<CVisualObject*> objects = CaptionObjects();
    ASSERT_EQ(objects.size(), 4u) << "an unregistered picture still adds its object; nothing removed between";
    int frames = 0, pictures = 0;
    for (CVisualObject* o : objects) {
        EXPECT_EQ(o->m_z, 5);
        if (o->m_pSprite == &m_dialog->m_frameSprite) {
            ++frames;
            EXPECT_EQ(o->m_x, 240);
            EXPECT_EQ(o->m_y, 176);
        } else {
            ASSERT_EQ(o->m_pSprite, &m_dialog->m_pictureSprite);
            ++pictures;
            EXPECT_EQ(o->m_x, 256);
            EXPECT_EQ(o->m_y, 192);
        }
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(m_dialog->m_frameSprite.m_pictureId, 3050u);
    EXPECT_EQ(m_dialog->m_pictureSprite.m_pictureId, kNoPicture) << "3023 is not registered";
    // Later objects of one depth lie in front: the picture after its frame.
    CVisualObjectList* list = m_dialog->GetObjectList();
    CVisualObject* last = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        last = static_cast<CVisualObject*>(list->GetNext(pos));
    EXPECT_EQ(last->m_pSprite, &m_dialog->m_pictureSprite);

    // Removing the caption layer deletes the objects and keeps the embedded drawables.
    for (CVisualObject* o : objects)
        list->Remove(o, TRUE);
    EXPECT_EQ(m_dialog->m_frameSprite.m_pictureId, 3050u);
}

TEST_F(PreEndingDlgTest, CountsValidMarkedForcesMainAndCorpsAlike)
{
    EXPECT_EQ(m_dialog->CountMarkedForces(), 0);
    CForceData* main = MakeForce(3, nullptr);
    MakeForce(7, main);
    MakeForce(12, main);
    CForceData* other = MakeForce(20, nullptr);
    EXPECT_EQ(m_dialog->CountMarkedForces(), 0);
    main->SetForceMarked(true);
    EXPECT_EQ(m_dialog->CountMarkedForces(), 3) << "each corps answers from its main force";
    other->SetForceMarked(true);
    EXPECT_EQ(m_dialog->CountMarkedForces(), 4);
}

TEST_F(PreEndingDlgTest, EndOfPagesWaitsForThePlayer)
{
    m_dialog->m_bMorePages = 1;
    m_dialog->m_nState = 3;
    m_dialog->EndTextPages();
    EXPECT_EQ(m_dialog->m_bMorePages, 0);
    EXPECT_EQ(m_dialog->m_nState, 7);
}

TEST_F(PreEndingDlgTest, RulerSpeaksAloneBeforeFiveOfficersWithHisForceFromFive)
{
    TempDir dir;
    std::vector<std::string> messages(7580, msgbank::kEnd);
    messages[7578] = "alone" + msgbank::kEnd;
    messages[7579] = "with the force" + msgbank::kEnd;
    const msgbank::Bytes bank = msgbank::BuildBank(messages);
    ASSERT_TRUE(msgbank::WriteArchiveFile(dir.File("M_MsgVX.r7"), {bank}));
    CGameMessageManager manager(dir.File("M_MsgVX.r7").c_str());
    ASSERT_TRUE(manager.Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
    InstallMessageBanks(&manager, nullptr);

    CForceData* force = MakeForce(2, nullptr);
    m_dialog->m_pForce = force;
    m_dialog->m_pRuler = GetPersonByIndex(2);
    RecordingSpeech speech;
    speech.stateWhileShown = [this] { return m_dialog->m_nState; };
    m_dialog->m_nState = 1;

    struct Case {
        int officers;
        const char* text;
        int state;
    } cases[] = {{4, "alone", 3}, {5, "with the force", 2}, {0, "alone", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.officers);
        m_dialog->m_nOfficerCount = c.officers;
        m_dialog->m_nState = 1;
        EXPECT_EQ(m_dialog->ShowRulerSpeech(), 41) << "the speech's answer";
        ASSERT_FALSE(speech.shown.empty());
        const RecordingSpeech::Speech& s = speech.shown.back();
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(std::string(m_dialog->m_strText), c.text) << "the current text";
        EXPECT_EQ(s.officer, GetPersonByIndex(2));
        EXPECT_EQ(s.sound, 170);
        EXPECT_EQ(s.namePlate, 0);
        EXPECT_EQ(s.showForce, 1);
        EXPECT_EQ(s.state, 1) << "the state changes after the speech";
        EXPECT_EQ(m_dialog->m_nState, c.state);
    }
}

} // namespace
