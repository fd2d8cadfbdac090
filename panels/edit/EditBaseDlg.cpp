/*
 * Builds the common window of the record editors in one of two looks, in game or at start-up,
 * chosen once by m_mode. The constructor collects the controls and points the template head at
 * them; CreateControls then draws the frame, moves the buttons to it and loads the first record.
 * Parameter and info rows must be added before RefreshParamValues can fill them from the current
 * record. Sprites and texts stay in member containers, because the visual objects are given only
 * raw pointers to them. Commands from the restore button and the row labels go to OnEditCommand,
 * and the others go to the base class.
 */
#include "panels/edit/EditBaseDlg.h"

#include <algorithm>
#include <utility>

#include "framework/draw/VisualObject.h"
#include "panels/edit/EditLayout.h"
#include "ui/dialog/CalcDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/GameData.h"

IMPLEMENT_DYNAMIC(CEditBaseDlg, CRecordBrowseDlg)

namespace {

constexpr LONG kExplanationDepth = 8;
constexpr LONG kFrameDepth = 0;
constexpr LONG kTextDepth = 4;
constexpr int kNameWidth = 80;
constexpr int kFont = 1;
constexpr int kRowHeight = 28;
// Each picture pair is indexed by m_mode: in game first, start-up second.
constexpr PictureId kCloseBoxPicture[2] = {1284, 3624};
constexpr PictureId kHelpPicture[2] = {1293, 3623};
// The value plates: in game the plate's body tiles from its left edge and
// ends in its own right piece; at start-up one picture.
constexpr PictureId kValuePlate[3] = {1325, 1325, 1326};
constexpr PictureId kStartupValuePlate = 1263;
constexpr int kValueHeight = 24;
// The label plates of the display-only rows: left, middle, right.
constexpr PictureId kInfoLabelParts[3] = {1362, 1363, 1364};
// The title and header plates.
constexpr POINT kTitleAt {110, 50};
constexpr int kTitleUnit = 12;
constexpr int kHeaderHeight = 24;
constexpr int kHeaderGap = 16;
// The same reckoning as the other header widths, 12 pixels a unit plus 4: ten units give 124.
constexpr int kSecondWidth = 12 * 10 + 4;
// The kinds of the editor's own entries.

bool RunNumberPadDialog(const EditPadRequest& request, int& value)
{
    // The pad gets only a pointer to this row, so the row has to be declared before the pad and
    // live as long. Its function returns the amount unchanged, and a request without a row label
    // passes no row.
    const CalcPreviewRow row {request.rowLabel, request.rowCurrent, [](int amount) { return amount; }};
    CCalcDlg pad(request.minimum, request.maximum, request.initial, request.mode, FALSE, request.title,
        request.rowLabel ? &row : nullptr);
    // Both the end code and the pad's own check must agree. If either fails, the caller's value is
    // left untouched.
    if (pad.DoModal() != 1 || !pad.CanConfirm())
        return false;
    value = pad.GetValue();
    return true;
}

// Never null: it starts with the dialog version, and SetEditNumberPad puts that version in place
// of a null.
EditNumberPad g_pad = RunNumberPadDialog;

// Parameters 98, 100, ..., 114 are the tactic groups' proficiencies.
bool IsProficiencyParam(int id)
{
    // For example 98 and 114 pass, 99 fails as odd and 116 as too high.
    return id >= 98 && id <= 114 && id % 2 == 0;
}

} // namespace

bool RunEditNumberPad(const EditPadRequest& request, int& value)
{
    return g_pad(request, value);
}

EditNumberPad SetEditNumberPad(EditNumberPad pad)
{
    const EditNumberPad previous = g_pad;
    // Passing null restores the normal dialog. The previous pad is returned so that a caller can
    // put it back.
    g_pad = pad ? pad : RunNumberPadDialog;
    return previous;
}

CEditBaseDlg::CEditBaseDlg(int templateId, const RECT& rect, const CGameDataList* list, CGameData* first,
    int explanation, int nameParam, BOOL startup, const DialogControl* kindControls, int kindControlCount)
    : CRecordBrowseDlg(list, first, nameParam, "%-8s", kNameWidth)
    , m_mode(startup ? 1 : 0)
    , m_width(rect.right - rect.left)
    , m_height(rect.bottom - rect.top)
{
    // The row count depends on m_mode and m_height, which the initialiser list has already set.
    SetEntryRoom(GetVisibleRowCount());

    // The head starts with no controls; its pointer and count are filled in at the end of this
    // constructor.
    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 1, 0, nullptr, rect};
    SetupFromTemplate(&head);
    const int width = static_cast<int>(rect.right - rect.left);
    // These frame button positions are provisional, since PlaceFrameButtons moves the four of them
    // once the frame is built. Here the close button ends at width - 144 + 120 = width - 24, and
    // the restore button ends 8 pixels to its left.
    m_controls.push_back(
        MakeGameControl(kKindCloseButton, kCtlPushButton, kCloseId, width - 144, m_height - 64, 120, 48, "關閉"));
    m_controls.push_back(
        MakeGameControl(kKindCloseButton, kCtlPushButton, kRestoreId, width - 272, m_height - 64, 120, 48, "取消"));
    m_controls.push_back(MakeSystemButtonControl(0, kCloseBoxId, width - 56, 16, kCloseBoxPicture[m_mode]));
    m_controls.push_back(MakeSystemButtonControl(0, kHelpId, width - 100, 16, kHelpPicture[m_mode]));
    for (int i = 0; i < GetEntryCount(); ++i)
        m_controls.push_back(
            EntryControl(i, kKindSideEntry, m_mode ? 788 : width - 232, m_mode ? 24 * i + 120 : 24 * i + 136));
    const int rows = GetVisibleRowCount();
    // The bar follows the visible rows at 24 pixels each. At start-up 21 rows give 504; in game
    // there is one row more of height, so 14 rows give 360.
    m_controls.push_back(MakeGameControl(kKindScrollBar, 0, kScrollBarId, m_mode ? 876 : width - 135,
        m_mode ? 116 : 130, CVornScrollBarCtrl::kBarWidth, m_mode ? 24 * rows : 24 * rows + 24));
    // A null table adds nothing, and entries beyond kMaxOwnControls are ignored.
    for (int i = 0; kindControls && i < std::min(kindControlCount, kMaxOwnControls); ++i) {
        m_controls.push_back(kindControls[i]);
        // Buttons, ids and looks are three parallel vectors: RowButton and GetLabelLook find an
        // id's index in one and use it in the others. Add to all three or to none.
        m_kindButtons.push_back(std::make_unique<CVornTextPartsBtn>());
        m_kindButtonIds.push_back(static_cast<int>(kindControls[i].id));
        // The look is coded in the control kind as an offset from kLabelKind. A kind outside the
        // range of looks is stored as -1, which marks an ordinary button.
        const int look = GetControlKind(kindControls[i]) - kLabelKind;
        m_kindButtonLooks.push_back(look >= 0 && look < editlayout::kLabelLookCount ? look : -1);
    }
    // Taken only after the last control is added, because growing the vector can move its array
    // and leave the head with a dangling pointer.
    m_head.controls = m_controls.data();
    m_head.controlCount = static_cast<DWORD>(m_controls.size());
    ShowExplanation(GetMessageText(static_cast<DWORD>(explanation)), TRUE);
}

CEditBaseDlg::~CEditBaseDlg()
{
    // The window goes while the derived pictures and texts of this class are still alive.
    if (m_hWnd)
        DestroyWindow();
    // The objects are removed before the member containers destroy the pictures those objects
    // draw.
    m_objectList.RemoveAll(TRUE);
}

// Start-up has a fixed count whatever the height. In game a height of 595 gives 13 rows, 596 and
// 740 give 14, and 741 gives 20. The scroll bar and the entry room are both sized from this
// number.
int CEditBaseDlg::GetVisibleRowCount() const
{
    if (m_mode == 1)
        return 21;
    if (m_height < 596)
        return 13;
    return m_height <= 740 ? 14 : 20;
}

const CString& CEditBaseDlg::GetRowValueText(int row) const
{
    // Static, so that the returned reference stays valid when the row is out of range.
    static const CString kEmpty;
    return row >= 0 && row < static_cast<int>(m_rowShown.size()) ? m_rowShown[static_cast<size_t>(row)] : kEmpty;
}

CVornTextBtn* CEditBaseDlg::RowButton(int id)
{
    const auto it = std::find(m_kindButtonIds.begin(), m_kindButtonIds.end(), id);
    // The position found among the ids is the index of the button. Null means that the id is not
    // one of the kind's own controls, and OnCommand uses that as its test.
    return it == m_kindButtonIds.end() ? nullptr
                                       : m_kindButtons[static_cast<size_t>(it - m_kindButtonIds.begin())].get();
}

int CEditBaseDlg::GetLabelLook(int id) const
{
    const auto it = std::find(m_kindButtonIds.begin(), m_kindButtonIds.end(), id);
    // Gives -1 both for an unknown id and for a known control without a label look; callers treat
    // the two alike.
    return it == m_kindButtonIds.end() ? -1 : m_kindButtonLooks[static_cast<size_t>(it - m_kindButtonIds.begin())];
}

int CEditBaseDlg::MakeRowControls(const EditRowDesc* rows, int count, DialogControl* out, int look, int first)
{
    // Fills only the entries from `first` up to `count`, so one table can mix looks: a call with
    // count 3 fills 0 to 2, and a second with first 3 and count 8 fills 3 to 7. The answer is the
    // end index, not the number written, and `out` needs room for `count` entries.
    for (int i = first; i < count; ++i)
        out[i] = MakeGameControl(LabelKind(look), rows[i].flags | kCtlPushButton, static_cast<DWORD>(kFirstRow + i),
            rows[i].x, rows[i].y, rows[i].labelWidth, kRowHeight);
    return count;
}

// Opening ------------------------------------------------------------------------------------------

int CEditBaseDlg::CreateControls()
{
    CRecordBrowseDlg::CreateControls();
    // The frame has to be built before the buttons are placed, because their positions in game are
    // measured from its inner corners.
    BuildEditLayout();
    PlaceFrameButtons();
    SetupScrollBar(GetVisibleRowCount());
    EnableControl(kRestoreId, FALSE);
    FillEntries();
    // Loaded after the layout and the entries are in place, so that the record's texts have
    // somewhere to go.
    LoadRecord();
    SetCurrentControl(kCloseId);
    return 1;
}

void CEditBaseDlg::BuildEditLayout()
{
    const RECT origin = GetFrameOrigin();
    // Only the frame of the current look is built, and it is added only if that succeeds.
    if (m_mode == 0 ? m_frame.Build(m_width, m_height) : m_startupFrame.Build())
        AddVisualObject(
            m_mode == 0 ? static_cast<CDIB*>(&m_frame) : &m_startupFrame, origin.left, origin.top, kFrameDepth, 0);
    // The mode test in the loop condition skips the panels in game. A panel of zero width has no
    // picture to show and is left out.
    for (int i = 0; m_mode == 1 && i < CStartupDIB::kPanelCount; ++i) {
        const RECT r = CStartupDIB::GetPanelRect(i);
        if (m_startupFrame.GetPanel(i).GetWidth() > 0)
            AddVisualObject(&m_startupFrame.GetPanel(i), origin.left + r.left, origin.top + r.top, kFrameDepth + 1, 0);
    }
    AddExplanationLine(kExplanationDepth);
}

void CEditBaseDlg::PlaceFrameButtons()
{
    using namespace editlayout;
    // The start-up positions are fixed and serve as defaults. In game they are replaced by offsets
    // from the frame's corners, so the buttons follow the window's size.
    POINT close = kStartupClose, cross = kStartupCross, help = kStartupHelp;
    if (m_mode == 0) {
        const POINT bottomRight = m_frame.GetBottomRightInner(), topRight = m_frame.GetTopRightInner();
        close = {bottomRight.x + kCloseFromBottomRight.x, bottomRight.y + kCloseFromBottomRight.y};
        cross = {topRight.x + kCrossFromTopRight.x, topRight.y + kCrossFromTopRight.y};
        help = {cross.x - kHelpLeftOfCross, cross.y};
    }
    if (m_mode == 1)
        for (auto [button, picture] :
            {std::pair {&m_closeButton, kStartupClosePicture}, std::pair {&m_restoreButton, kStartupRestorePicture}}) {
            button->m_pictureId = picture;
            button->m_width = static_cast<SHORT>(kStartupButtonSize.cx);
            button->m_height = static_cast<SHORT>(kStartupButtonSize.cy);
        }
    MoveControl(kCloseId, close.x, close.y);
    // The restore button is placed relative to the close button, so moving one moves both.
    MoveControl(kRestoreId, close.x - kRestoreLeftOfClose, close.y);
    MoveControl(kCloseBoxId, cross.x, cross.y);
    MoveControl(kHelpId, help.x, help.y);
}

void CEditBaseDlg::SetLabelLook(CVornTextPartsBtn& button, LPCSTR text, int width, int look)
{
    using namespace editlayout;
    // The look must be a valid index into the table, with no check here; both callers rule out -1
    // first.
    const LabelLook& l = kLabelLooks[look];
    // In game the three parts of the plate are consecutive pictures starting at the look's number,
    // and the given width applies. At start-up one picture of fixed width is used and `width` is
    // ignored.
    if (m_mode == 0)
        button.Setup(text, width, kRowHeight, l.inGame, l.inGame + 1, l.inGame + 2);
    else
        button.Setup(text, kStartupLabelWidth, kRowHeight, kNoPicture, l.startup, kNoPicture);
    const int d = kLabelDisabledColour, p = kLabelPressedColour;
    // By state: the first takes the look's own colour, the next three the pressed colour and the
    // last four the disabled colour. The outline table below keeps the same order and gives the
    // disabled states 0.
    const int colours[CVornTextBtn::kStateCount] = {l.colour, p, p, p, d, d, d, d};
    const int outlines[CVornTextBtn::kStateCount] = {l.outline, l.outline, l.outline, l.outline, 0, 0, 0, 0};
    button.SetStateColors(colours);
    button.SetOutlineColors(outlines);
    button.OnChanged();
}

BOOL CEditBaseDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    const int look = entry ? GetLabelLook(static_cast<int>(entry->id)) : -1;
    auto* button = DynamicDowncast<CVornTextPartsBtn>(drawable);
    // Only a label control with the right button class is set up here. A null entry counts as look
    // -1, so it goes to the base class with the rest.
    if (look < 0 || !button)
        return CRecordBrowseDlg::PrepareControl(drawable, entry);
    SetLabelLook(*button, entry->caption ? entry->caption : "", GetControlWidth(*entry), look);
    return TRUE;
}

const CSprite& CEditBaseDlg::GetFramePicture() const
{
    return m_mode == 0 ? static_cast<const CSprite&>(m_frame) : m_startupFrame;
}

CVisualObject* CEditBaseDlg::AddPicture(PictureId id, POINT at, LONG depth, DWORD flags)
{
    auto picture = std::make_unique<CSprite>();
    // A picture that cannot be set gives null, and the sprite is freed on return because nothing
    // has taken it yet.
    if (!picture->SetPicture(id))
        return nullptr;
    const RECT origin = GetFrameOrigin();
    CVisualObject* object = AddVisualObject(picture.get(), origin.left + at.x, origin.top + at.y, depth, flags);
    // Moving the owner into the vector does not move the sprite itself, so the pointer already
    // given to the visual object stays good.
    m_pictures.push_back(std::move(picture));
    return object;
}

void CEditBaseDlg::AddCaption(LPCSTR text, POINT at, int plateWidth)
{
    // The position is relative to the frame, as with the other pictures and plates, so the frame's
    // origin is added before the object is placed.
    auto plate = std::make_unique<CVornPartsPlateText>();
    plate->Create(text, plateWidth, kRowHeight, kFont, kInfoLabelParts[0], kInfoLabelParts[1], kInfoLabelParts[2]);
    const RECT origin = GetFrameOrigin();
    AddVisualObject(plate.get(), origin.left + at.x, origin.top + at.y, kTextDepth, 0);
    m_captions.push_back(std::move(plate));
    m_captionTexts.emplace_back(text);
}

void CEditBaseDlg::AddPlainCaption(LPCSTR text, POINT at)
{
    auto caption = std::make_unique<CVornText>();
    const CString shown(text);
    // The width is 8 pixels for each char of the string: 10 chars give 80. A character stored as
    // two bytes thus gets 16.
    caption->SetText(shown, 8 * shown.GetLength(), 24, 7, kFont, kAlignTextLeft);
    const RECT origin = GetFrameOrigin();
    AddVisualObject(caption.get(), origin.left + at.x, origin.top + at.y, kTextDepth, 0);
    m_captions.push_back(std::move(caption));
    m_captionTexts.push_back(shown);
}

CVornText* CEditBaseDlg::AddTextPlate(POINT at, int width)
{
    auto plate = std::make_unique<CVornPartsPlateText>();
    plate->Create("", width, kValueHeight, kFont, kInfoLabelParts[0], kInfoLabelParts[1], kInfoLabelParts[2]);
    const RECT origin = GetFrameOrigin();
    AddVisualObject(plate.get(), origin.left + at.x, origin.top + at.y, kTextDepth, 0);
    m_captions.push_back(std::move(plate));
    // The plate remains owned by m_captions, so the caller may change its text but must not delete
    // it. Its text is not added to m_captionTexts, so the indices of the two lists can drift
    // apart.
    return m_captions.back().get();
}

CVisualObject* CEditBaseDlg::AddPlate(const RECT& rect, LONG depth, DWORD flags)
{
    auto plate = std::make_unique<CEditPlateSprite>();
    // Answers null when the plate cannot be built, and nothing is added then.
    if (!plate->Build(rect.right - rect.left, rect.bottom - rect.top))
        return nullptr;
    const RECT origin = GetFrameOrigin();
    CVisualObject* object = AddVisualObject(plate.get(), origin.left + rect.left, origin.top + rect.top, depth, flags);
    m_pictures.push_back(std::move(plate));
    return object;
}

void CEditBaseDlg::AddLayoutPlates(const RECT* rects, int count)
{
    for (int i = 0; i < count; ++i)
        AddPlate(rects[i], kFrameDepth + 1);
}

void CEditBaseDlg::AddTitleBar(LPCSTR title, int nameWidth, bool thirdPlate, bool fourthPlate)
{
    m_titleShown = title ? title : "";
    // An 8-char title is 12 * 8 + 4 = 100 wide, so the first header plate starts at 110 + 100 + 16
    // = 226. With a name width of 10 that plate takes 124, and the second starts at 226 + 124 + 16
    // = 366.
    const int titleWidth = kTitleUnit * m_titleShown.GetLength() + 4;
    m_title.SetText(m_titleShown, titleWidth, kHeaderHeight, 7, 0, kAlignTextCentre);
    AddVisualObject(&m_title, kTitleAt.x, kTitleAt.y, kTextDepth, 0);
    const int widths[kHeaderPlates] = {kTitleUnit * nameWidth + 4, kSecondWidth, 52, 100};
    const bool wanted[kHeaderPlates] = {true, true, thirdPlate, fourthPlate};
    int x = kTitleAt.x + titleWidth + kHeaderGap;
    for (int plate = 0; plate < kHeaderPlates; ++plate) {
        // A plate that is not wanted takes no room, so the fourth moves into the third's place
        // when only the fourth is asked for.
        if (!wanted[plate])
            continue;
        // Uses the remembered text, so a header text set before the title bar exists still
        // appears.
        m_header[plate].SetText(m_headerShown[plate], widths[plate], kHeaderHeight, 7, 0, kAlignTextCentre);
        AddVisualObject(&m_header[plate], x, kTitleAt.y, kTextDepth, 0);
        x += widths[plate] + kHeaderGap;
    }
}

CDIB* CEditBaseDlg::GetOwnControlPicture(int id)
{
    if (id == kRestoreId)
        return &m_restoreButton;
    // The kind's own picture is asked for before the row labels, so a kind can replace the button
    // of one of its rows. Null at the end means that neither knows the id.
    if (CDIB* own = GetKindControlPicture(id))
        return own;
    return RowButton(id);
}

// Rows ---------------------------------------------------------------------------------------------

void CEditBaseDlg::AddParamRows(const EditRowDesc* rows, int count)
{
    // Only the pointer is kept, and later refreshes read the table again, so it must live as long
    // as the dialog uses its rows.
    m_rows = rows;
    m_rowCount = count;
    m_rowValues.resize(static_cast<size_t>(count));
    // Reset to null for all rows: a row without a value plate keeps its null, and the later
    // methods test for it.
    m_rowValueObjects.assign(static_cast<size_t>(count), nullptr);
    m_rowShown.assign(static_cast<size_t>(count), CString());
    CGameData* record = GetCurrentRecord();
    for (int i = 0; i < count; ++i) {
        const EditRowDesc& row = rows[i];
        CString label;
        // These parameters all get one fixed label in place of the record's own. Other labels need
        // a valid record, and a row with a negative parameter starts with an empty label.
        if (IsProficiencyParam(row.paramId))
            label = "熟練";
        else if (row.paramId >= 0 && IsGameObjectValid(record))
            record->GetParamLabel(row.paramId, label);
        // Row i belongs to the control with id kFirstRow + i, as MakeRowControls numbers them, so
        // the same table in the same order has to be used for both.
        if (CVornTextBtn* button = RowButton(kFirstRow + i)) {
            // The cast holds because the constructor makes each of these buttons a
            // CVornTextPartsBtn.
            if (const int look = GetLabelLook(kFirstRow + i); look >= 0)
                SetLabelLook(static_cast<CVornTextPartsBtn&>(*button), label, row.labelWidth, look);
            else
                button->SetTextSized(label, row.labelWidth, kRowHeight, -1, kFont, 0);
        }
        if (row.valueWidth <= 0)
            continue;
        std::unique_ptr<CVornText> value = NewValuePlate(row);
        // At start-up the label is its look's 56-pixel plate, whatever the
        // row's label width; the value follows that plate.
        const int x = row.x + (m_mode ? editlayout::kStartupLabelWidth : row.labelWidth) + row.gap;
        m_rowValueObjects[static_cast<size_t>(i)] = AddVisualObject(
            value.get(), GetFrameOrigin().left + x, GetFrameOrigin().top + row.y + (m_mode ? 2 : 0), kTextDepth, 0);
        m_rowValues[static_cast<size_t>(i)] = std::move(value);
    }
}

std::unique_ptr<CVornText> CEditBaseDlg::NewValuePlate(const EditRowDesc& row) const
{
    auto value = std::make_unique<CVornPartsPlateText>();
    if (m_mode == 0)
        value->Create("", row.valueWidth, kValueHeight, kFont, kValuePlate[0], kValuePlate[1], kValuePlate[2]);
    else
        value->CreateSingle("", row.valueWidth, kValueHeight, kFont, kStartupValuePlate);
    // Only alignment 2 centres the value; any other number aligns it to the right. The refresh
    // methods repeat this rule, because changing the text needs the alignment again.
    value->ChangeText("", row.alignment == 2 ? kAlignTextCentre : kAlignTextRight);
    return value;
}

void CEditBaseDlg::HideParamValue(int row)
{
    // The value is hidden through its object's depth and is not removed, so SetParamValueText can
    // still write to it. Rows without a plate are passed over.
    if (row >= 0 && row < m_rowCount && m_rowValueObjects[static_cast<size_t>(row)])
        m_rowValueObjects[static_cast<size_t>(row)]->m_z = -1;
}

void CEditBaseDlg::SetParamValueText(int row, LPCSTR text, int alignment)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // The text is remembered even when the row has no plate, so GetRowValueText still answers for
    // it.
    m_rowShown[static_cast<size_t>(row)] = text ? text : "";
    if (CVornText* value = m_rowValues[static_cast<size_t>(row)].get()) {
        const int own = m_rows[row].alignment == 2 ? kAlignTextCentre : kAlignTextRight;
        // An alignment of 2 means the row's own setting, not centred: on a row that aligns right
        // the text stays right. Other values are passed on as they are.
        value->ChangeText(text, alignment == 2 ? own : alignment);
    }
}

void CEditBaseDlg::RefreshParamValues()
{
    CGameData* record = GetCurrentRecord();
    // Without a valid record the old texts stay on screen.
    if (!IsGameObjectValid(record))
        return;
    // A row with a negative parameter is skipped and keeps its text, so whoever set that text must
    // also update it. The info rows below differ: with a negative parameter they are emptied.
    for (int i = 0; i < m_rowCount; ++i)
        if (m_rows[i].paramId >= 0) {
            CString text;
            record->GetParamText(m_rows[i].paramId, text);
            SetParamValueText(i, text);
        }
    for (int i = 0; i < m_infoRowCount; ++i) {
        CString& shown = m_infoShown[static_cast<size_t>(i)];
        shown.Empty();
        if (m_infoRows[i].paramId >= 0)
            record->GetParamText(m_infoRows[i].paramId, shown);
        if (CVornText* value = m_infoValues[static_cast<size_t>(i)].get())
            value->ChangeText(shown, m_infoRows[i].alignment == 2 ? kAlignTextCentre : kAlignTextRight);
    }
}

void CEditBaseDlg::AddInfoRows(const EditRowDesc* rows, int count)
{
    // As with the parameter rows, the table is kept by pointer and is read again at each refresh.
    m_infoRows = rows;
    m_infoRowCount = count;
    m_infoLabels.resize(static_cast<size_t>(count));
    m_infoValues.resize(static_cast<size_t>(count));
    m_infoShown.assign(static_cast<size_t>(count), CString());
    CGameData* record = GetCurrentRecord();
    const POINT origin {GetFrameOrigin().left, GetFrameOrigin().top};
    for (int i = 0; i < count; ++i) {
        const EditRowDesc& row = rows[i];
        CString label;
        if (row.paramId >= 0 && IsGameObjectValid(record))
            record->GetParamLabel(row.paramId, label);
        auto plate = std::make_unique<CVornPartsPlateText>();
        plate->Create(
            label, row.labelWidth, kRowHeight, kFont, kInfoLabelParts[0], kInfoLabelParts[1], kInfoLabelParts[2]);
        // The label is 28 pixels high and the value 24. Raised by 6, a label for row y runs from y
        // - 6 to y + 22, while its value runs from y to y + 24.
        AddVisualObject(plate.get(), origin.x + row.x, origin.y + row.y - 6, kTextDepth, 0);
        m_infoLabels[static_cast<size_t>(i)] = std::move(plate);
        // The row keeps its label and a null value slot, which RefreshParamValues tests before
        // drawing.
        if (row.valueWidth <= 0)
            continue;
        std::unique_ptr<CVornText> value = NewValuePlate(row);
        AddVisualObject(value.get(), origin.x + row.x + row.labelWidth + row.gap, origin.y + row.y, kTextDepth, 0);
        m_infoValues[static_cast<size_t>(i)] = std::move(value);
    }
}

const CString& CEditBaseDlg::GetInfoRowValueText(int row) const
{
    static const CString kEmpty;
    return row >= 0 && row < m_infoRowCount ? m_infoShown[static_cast<size_t>(row)] : kEmpty;
}

const CString& CEditBaseDlg::GetHeaderText(int plate) const
{
    static const CString kEmpty;
    return plate >= 0 && plate < kHeaderPlates ? m_headerShown[plate] : kEmpty;
}

void CEditBaseDlg::SetHeaderText(int plate, LPCSTR text)
{
    // The plate number is used without a range check, so it must be from 0 to kHeaderPlates - 1.
    // The text is remembered first, and AddTitleBar can pick it up later.
    m_headerShown[plate] = text ? text : "";
    m_header[plate].ChangeText(m_headerShown[plate], kAlignTextCentre);
}

void CEditBaseDlg::SetNameText(LPCSTR text)
{
    SetHeaderText(0, text);
}

void CEditBaseDlg::SetSecondText(LPCSTR text)
{
    SetHeaderText(1, text);
}

void CEditBaseDlg::SetThirdText(LPCSTR text)
{
    // Start-up ignores the third and fourth texts altogether, so GetHeaderText does not report
    // them there either.
    if (m_mode == 0)
        SetHeaderText(2, text);
}

void CEditBaseDlg::SetFourthText(LPCSTR text)
{
    if (m_mode == 0)
        SetHeaderText(3, text);
}

CString CEditBaseDlg::CurrentParamText(int param) const
{
    CString text;
    // A parameter of -1 stands for the name parameter given to the constructor. Without a valid
    // record the text is empty, which clears the plate it is meant for.
    if (CGameData* record = GetCurrentRecord(); IsGameObjectValid(record))
        record->GetParamText(param == -1 ? GetNameParam() : param, text);
    return text;
}

// A plain 0 selects this overload and means parameter 0, not a null text.
void CEditBaseDlg::SetNameText(int param)
{
    SetNameText(static_cast<LPCSTR>(CurrentParamText(param)));
}

void CEditBaseDlg::SetSecondText(int param)
{
    SetSecondText(static_cast<LPCSTR>(CurrentParamText(param)));
}

void CEditBaseDlg::SetThirdText(int param)
{
    SetThirdText(static_cast<LPCSTR>(CurrentParamText(param)));
}

void CEditBaseDlg::SetRestoreHelpIds(int enabled, int disabled)
{
    m_restoreEnabledHelp = enabled;
    m_restoreDisabledHelp = disabled;
    // The help for the enabled state applies until the next EnableRestore, whatever state the
    // button is in now.
    m_restoreHelp = enabled;
}

void CEditBaseDlg::EnableRestore(BOOL enable)
{
    EnableControl(kRestoreId, enable);
    // The ids are read at this moment, so SetRestoreHelpIds has to come before this call to take
    // effect.
    m_restoreHelp = enable ? m_restoreEnabledHelp : m_restoreDisabledHelp;
}

bool CEditBaseDlg::AskNumber(const EditPadRequest& request, int& value) const
{
    // Answers whether the player confirmed; with the normal pad the value changes only then.
    return g_pad && g_pad(request, value);
}

void CEditBaseDlg::ShowPosition(int i)
{
    // A position outside the list is ignored and the shown record stays.
    if (i < 0 || i >= GetRecordCount())
        return;
    // The index moves before the record is loaded, and the lock holds back drawing until the new
    // texts are all in place.
    SetShownIndex(i);
    LockUpdate();
    LoadRecord();
    InvalidateAll();
    UnlockUpdate();
}

// Commands and hover -------------------------------------------------------------------------------

BOOL CEditBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the low word is the control id; the high word carries the notification code.
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    // RowButton covers all of the kind's own controls, with or without a label look, so they are
    // handled here and do not reach the base class.
    if (id == kRestoreId || RowButton(id)) {
        OnEditCommand(id);
        return TRUE;
    }
    return CRecordBrowseDlg::OnCommand(wParam, lParam);
}

int CEditBaseDlg::GetControlHelpId(int id)
{
    if (id == kCloseId)
        return kCloseHelp;
    if (id == kRestoreId)
        return m_restoreHelp;
    return GetFieldHelpId(id);
}

void CEditBaseDlg::ShowHoverHelp(int id)
{
    // A negative id, a disabled control and a control without help all come out as -1, and -1
    // clears the explanation line so that no old text is left standing.
    const int help = id >= 0 && IsControlEnabled(id) ? GetControlHelpId(id) : -1;
    ShowExplanation(help == -1 ? CString() : CString(GetMessageText(static_cast<DWORD>(help))), TRUE);
}

void CEditBaseDlg::OnHoverObject(CVisualObject* object)
{
    const DialogControl* entry = ControlEntryOf(object);
    // An object that belongs to no control also clears the line.
    ShowHoverHelp(entry ? static_cast<int>(entry->id) : -1);
}
