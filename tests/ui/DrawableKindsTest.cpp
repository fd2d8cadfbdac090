// The base dialog sets up the plates, cards and tables of its template by
// their control kinds.
#include "tests/ui/DialogKitFixture.h"

#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/PlateText.h"

namespace {

// Creates a dialog from a template with one entry per plate, card, text and table kind, then reads
// what creation left in the drawables. The dialog hands out its own members as control pictures,
// so the test can inspect each one directly after CreateDefault. The modal loop is not run, so
// what is checked comes from construction and creation alone.
class CPlateDialog : public CKitDialog {
public:
    using CKitDialog::CKitDialog;
    ~CPlateDialog() override
    {
        // Members of this class are destroyed before the base destructor runs. Leaving the window
        // to the check in ~CKitDialog would keep it open over drawables that no longer exist.
        if (m_hWnd)
            DestroyWindow();
    }
    CDIB* GetControlPicture(int id) override
    {
        // These ids must match the third argument of the MakeGameControl entries in the test. An
        // id outside 1 to 10 falls back to the base, which creates a drawable from the entry's
        // kind.
        switch (id) {
        case 1:
            return &plate;
        case 2:
            return &card;
        case 3:
            return &parts;
        case 4:
            return &value;
        case 5:
            return &param;
        case 6:
            return &header;
        case 7:
            return &base0;
        case 8:
            return &base1;
        case 9:
            return &separator;
        case 10:
            return &table;
        default:
            return CKitDialog::GetControlPicture(id);
        }
    }
    CVornPlateCtrl plate;
    CVornCardItemCtrl card;
    CVornPartsPlateText parts;
    CVornBasePlateText value;
    CVornParamPlateText param;
    CVornHeaderPlateText header;
    CVornBasePlate base0;
    CVornBasePlate base1;
    CVornBasePlateSeparator separator;
    CVornParamTable table;
};

class DrawableKindsTest : public DialogKitFixture { };

} // namespace

TEST_F(DrawableKindsTest, TemplateKindsSetUpPlatesCardsAndTables)
{
    // Two sets of nine 16 x 16 parts, 242 to 250 and 6007 to 6015, with different fill indices.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(m_pictures.AddFilled(242 + i, 16, 16, static_cast<BYTE>(10 + i)));
        ASSERT_TRUE(m_pictures.AddFilled(6007 + i, 16, 16, static_cast<BYTE>(30 + i)));
    }
    std::vector<DialogControl> controls {
        MakeGameControl(kKindPlate, 0, 1, 0, 0, 50, 20),
        MakeGameControl(kKindCardItem, 0, 2, 0, 40, 10, 10),
        MakeGameControl(kKindPartsPlateText, 0, 3, 0, 0, 60, 24, "ab"),
        MakeGameControl(kKindBasePlateText, 0, 4, 0, 0, 60, 24, "ab"),
        MakeGameControl(kKindParamPlateText, 0, 5, 0, 0, 60, 24, "ab"),
        MakeGameControl(kKindHeaderPlateText, 0, 6, 0, 0, 60, 24, "ab"),
        MakeGameControl(kKindBasePlate, 0, 7, 0, 0, 64, 48),
        MakeGameControl(kKindBasePlate + 1, 0, 8, 0, 0, 64, 48),
        MakeGameControl(kKindBasePlateSeparator, 0, 9, 0, 0, 2, 80),
        MakeGameControl(kKindParamTable, 0, 10, 0, 0, 300, 120),
    };
    // The template keeps a pointer into the vector, so the vector must outlive the dialog and must
    // not grow after this.
    DialogTemplate t = MakeTemplate(controls, RECT {100, 100, 600, 500});
    CPlateDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());

    EXPECT_EQ(dialog.plate.GetWidth(), 50);
    EXPECT_EQ(dialog.plate.m_kind, CVornPlateCtrl::kRaised);
    EXPECT_EQ(dialog.plate.m_colour, 0x80808080u);
    // The entry asks for 10 x 10, unlike the plate above, which takes its 50 from the template.
    EXPECT_EQ(dialog.card.GetWidth(), 200) << "the card has its own size";
    EXPECT_EQ(dialog.parts.GetWidth(), 60);
    EXPECT_EQ(dialog.parts.GetPlateSprite(), nullptr) << "the parts plate waits for its parts";
    EXPECT_NE(dialog.value.GetPlate().GetPlate(), nullptr);
    EXPECT_EQ(dialog.value.GetLineStyle(), CVornBasePlateText::kNoLine);
    EXPECT_EQ(dialog.param.m_inset, 8);
    EXPECT_EQ(dialog.param.m_left, CVornParamPlateText::kLeft);
    EXPECT_EQ(dialog.header.m_left, CVornHeaderPlateText::kLeft);
    // Adjacent kinds give the same class different settings: margin 8 for the first, margin 0 with
    // parts from 6007 for the second.
    EXPECT_EQ(dialog.base0.m_marginX, 8);
    EXPECT_EQ(dialog.base1.m_marginX, 0);
    EXPECT_EQ(dialog.base1.m_parts[0], 6007u);
    EXPECT_EQ(dialog.separator.GetHeight(), 80);
    EXPECT_EQ(dialog.table.GetWidth(), 300);
    EXPECT_EQ(dialog.GetControlObject(10)->m_z, 2);
}
