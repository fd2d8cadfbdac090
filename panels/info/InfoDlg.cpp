/*
 * Builds and runs the frame shared by the information panels: background, title bar, parameter
 * slots, related buttons and a side list of records. The constructor turns the kind's description
 * into a control table; CreateControls later calls the virtual BuildPanel to add drawables and
 * DrawValues to fill them. Choosing another record goes through ShowRecord, which only redraws
 * values and does not rebuild the layout. Visual objects point at drawables held in m_owned,
 * m_labels, m_values and plain members, so an object must leave m_objectList before its drawable
 * dies.
 */
#include "panels/info/InfoDlg.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/VisualObject.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/message/MessageText.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/GameData.h"
#include "world/records/UnitData.h"

IMPLEMENT_DYNAMIC(CInfoDlg, CRecordBrowseDlg)

namespace {

// Depths put the background at 0, plates and title bar at 1 and separators one above the plates,
// so that a separator is not hidden by the plate it divides.
constexpr LONG kBackDepth = 0;
constexpr LONG kFrameDepth = 1;
constexpr LONG kExplanationDepth = 8;
constexpr LONG kSnapshotDepth = 6;
constexpr PictureId kBackground = 51;
constexpr PictureId kCloseBoxPicture = 305;
constexpr PictureId kHelpPicture = 306;
constexpr int kTextColour = 7;
constexpr int kTextFont = 1;
// The title bar.
constexpr PictureId kTitleBar = 84;
constexpr PictureId kNamePlate = 90;
constexpr PictureId kFirstFieldPicture = 114;
constexpr PictureId kSecondFieldPicture = 115;
// The second title field stands 18 pixels past the first field's 48, not 18
// pixels right of the first's place: that would lay the second text over the
// first (two texts of the city title ran together), while the bar's width
// counts the two fields side by side.
constexpr int kSecondFieldShift = 18 + 48;
constexpr POINT kTitleBarAt {56, 35};
constexpr POINT kTitleTextAt {110, 50};
constexpr int kTitleUnit = 12;
constexpr int kTitleHeight = 28;
// Plates of the item styles 0-4: picture and the text's offset on it.
struct PlateStyle {
    PictureId picture;
    POINT offset;
};
constexpr PlateStyle kPlateStyles[5] = {{69, {17, 4}}, {72, {8, 4}}, {75, {8, 4}}, {101, {11, 4}}, {95, {4, 4}}};
// Also the length of kPlateStyles: any style outside 0 to 4 gets text with no plate.
constexpr int kPlainStyle = 5;
// The one plated style that honours the caller's alignment; styles 0 to 3 centre their text.
constexpr int kValueStyle = 4;

// Counts bytes, not characters. A double-byte character counts as two, and at kTitleUnit's 12
// pixels a byte it takes 24 pixels. Null counts as 0.
int TextBytes(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace

// Styles 4, 5 and 6 choose names of 8, 10 and 12 characters, with entries 8 pixels wide per
// character: 64, 80 and 96. Other numbers are clamped, so 0 gives the first style and 9 the third.
// It reads no member, because the constructor calls it before the base class is built.
const CInfoDlg::ListStyle& CInfoDlg::StyleOf(int listStyle)
{
    static const ListStyle kStyles[3] = {
        {907, 64, "%-8s", 53, 872}, {898, 80, "%-10s", 55, 864}, {890, 96, "%-12s", 57, 856}};
    return kStyles[std::clamp(listStyle - 4, 0, 2)];
}

// A null kind is accepted and gives list style 4 and name parameter 0. Kind and controls are
// copied, so the panel does not read the caller's tables afterwards.
CInfoDlg::CInfoDlg(int templateId, const CGameDataList* list, CGameData* first, const InfoDlgKind* kind,
    const DialogControl* kindControls, int kindControlCount)
    : CRecordBrowseDlg(list, first, kind ? kind->nameParam : 0, StyleOf(kind ? kind->listStyle : 4).format,
          StyleOf(kind ? kind->listStyle : 4).entryWidth)
    , m_kind(kind ? *kind : InfoDlgKind {})
{
    // Clamped before anything uses it: the entry room, the scroll bar's height and the list frame
    // are all worked out from this number.
    m_kind.listRows = std::clamp(m_kind.listRows, 0, kMaxEntries);
    SetEntryRoom(m_kind.listRows);

    // The head starts with no controls; the table is attached below, once it is complete.
    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 1, 0, nullptr, RECT {0, 0, 1024, 768}};
    SetupFromTemplate(&head);
    const ListStyle& style = StyleOf(m_kind.listStyle);
    m_controls.push_back(MakeGameControl(kKindCloseButton, kCtlPushButton, kCloseId, 875, 687, 108, 44, "關閉"));
    m_controls.push_back(MakeSystemButtonControl(0, kCloseBoxId, 964, 56, kCloseBoxPicture));
    m_controls.push_back(MakeSystemButtonControl(0, kHelpId, 934, 33, kHelpPicture));
    for (int i = 0; i < GetEntryCount(); ++i)
        m_controls.push_back(EntryControl(i, kKindSideEntry, style.listX, kEntryTop + kEntryPitch * i));
    m_controls.push_back(MakeGameControl(kKindScrollBar, 0, kScrollBarId, style.listX + style.entryWidth + 4, 123,
        CVornScrollBarCtrl::kBarWidth, std::max(0, m_kind.listRows * kEntryPitch - 2)));
    // A null table adds nothing, and entries beyond kMaxKindControls are dropped.
    for (int i = 0; kindControls && i < std::min(kindControlCount, kMaxKindControls); ++i)
        m_controls.push_back(kindControls[i]);
    // Taken after the last push_back, since a growing vector moves its storage. Adding a control
    // later would leave this pointer dangling unless it is set again.
    m_head.controls = m_controls.data();
    m_head.controlCount = static_cast<DWORD>(m_controls.size());
    ShowExplanation(GetMessageText(static_cast<DWORD>(m_kind.explanation)), TRUE);
}

CInfoDlg::~CInfoDlg()
{
    // The drawables are the panel's own: the window and its objects go first.
    if (m_hWnd)
        DestroyWindow();
    // m_values, m_labels and m_owned are destroyed after this body, so no listed object may still
    // point into them.
    m_objectList.RemoveAll(TRUE);
}

// Null for a slot out of range and also for a slot built without a value, so callers must test the
// result.
CInfoParamText* CInfoDlg::GetValueText(int i)
{
    return i >= 0 && i < GetItemCount() ? m_values[static_cast<size_t>(i)].get() : nullptr;
}

CInfoParamText* CInfoDlg::GetLabelText(int i)
{
    return i >= 0 && i < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(i)].get() : nullptr;
}

// The order matters: BuildPanel creates the slots that DrawValues fills, and writing to a slot
// that does not exist is silently ignored. Both are virtual and run here rather than in the
// constructor, so the derived panel's versions are the ones called.
int CInfoDlg::CreateControls()
{
    CRecordBrowseDlg::CreateControls();
    BuildPanel();
    SetupScrollBar(m_kind.listRows);
    FillEntries();
    DrawValues();
    SetCurrentControl(kCloseId);
    return 1;
}

CDIB* CInfoDlg::GetOwnControlPicture(int id)
{
    if (CListDlgButton* button = GetRelatedButton(id))
        return button;
    // The card member exists in every panel, but it is offered only where the control table has a
    // card entry.
    if (id == kCardId && FindControlEntry(id))
        return &m_cardControl;
    return GetKindControlPicture(id);
}

BOOL CInfoDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!entry)
        return CRecordBrowseDlg::PrepareControl(drawable, entry);
    const int kind = GetControlKind(*entry);
    switch (kind) {
    case kKindPageButton:
    case kKindRelatedButton:
        // A drawable of another class is left as it is, and the control still counts as prepared.
        if (auto* button = DynamicDowncast<CListDlgButton>(drawable))
            button->SetButton(entry->caption, -1, kind == kKindPageButton ? 3 : 4);
        return TRUE;
    default:
        return CRecordBrowseDlg::PrepareControl(drawable, entry);
    }
}

// Needs no panel object, so the kinds can build their control tables at namespace scope. The
// panels place their buttons 44 pixels apart; at 40 high that leaves a gap of 4.
DialogControl CInfoDlg::RelatedButton(int id, int y, LPCSTR caption, int kind)
{
    return MakeGameControl(kind, kCtlPushButton, static_cast<DWORD>(id), kRelatedX, y, 120, 40, caption);
}

DialogControl CInfoDlg::CardControl()
{
    return MakeGameControl(
        kKindCardItem, kCtlPushButton, kCardId, 150, 120, CVornCardItemCtrl::kWidth, CVornCardItemCtrl::kHeight);
}

void CInfoDlg::AddCardPlates(const RECT& upper, const RECT& lower, LPCSTR title, int nameWidth, LPCSTR cardLabel)
{
    AddFramedPlate(upper);
    AddFramedPlate(lower);
    AddTitleBar(title, nameWidth, 10, false, false);
    // Four characters of 8 pixels plus the plate's two margins of 8 make 48, so the label runs
    // from 96 to 144 and ends 6 pixels before the card at 150.
    AddOwnText(1, 96, 120, 4, cardLabel, kAlignTextCentre);
}

// The first entry with the id wins. -1 means the table does not know the id, and callers then ask
// the base.
int CInfoDlg::FindButtonHelp(int id, BOOL enabled, const InfoButtonHelp* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (table[i].id == id)
            return enabled ? table[i].enabled : table[i].disabled;
    return -1;
}

CListDlgButton* CInfoDlg::GetRelatedButton(int id)
{
    if (id >= kFirstRelated && id < kFirstRelated + kRelatedCount)
        return &m_related[id - kFirstRelated];
    // Id 0 maps to one extra button behind the kRelatedCount numbered ones, so m_related needs
    // kRelatedCount + 1 elements.
    return id == 0 ? &m_related[kRelatedCount] : nullptr;
}

void CInfoDlg::CloseWithButton(int id)
{
    // Stored before OnOK, so that the id is already there while the dialog closes.
    m_closingButton = id;
    OnOK();
}

// Building -----------------------------------------------------------------------------------------

void CInfoDlg::BuildPanel()
{
    // Overrides call this first, so that their plates and texts are added after the background and
    // the list frame.
    AddPicture(kBackground, 0, 0, kBackDepth);
    AddExplanationLine(kExplanationDepth);
    const ListStyle& style = StyleOf(m_kind.listStyle);
    // The two pictures are neighbours, for instance 53 and 54 for list style 4. If they cannot be
    // joined the panel simply has no list frame.
    if (auto frame = NewJoinedPictures(
            style.frame, m_kind.listRows * kEntryPitch - 8, style.frame + 1, kInfoPlateBlend))
        AddVisualObject(Own(std::move(frame)), style.frameX, 72, kFrameDepth, 0);
}

// Returns null when the picture cannot be set, and the sprite is then freed at once. Otherwise the
// panel owns the sprite and the visual object only refers to it.
CVisualObject* CInfoDlg::AddPicture(PictureId id, int x, int y, LONG depth, DWORD flags)
{
    auto sprite = std::make_unique<CSprite>();
    if (!sprite->SetPicture(id))
        return nullptr;
    return AddVisualObject(Own(std::move(sprite)), x, y, depth, flags);
}

// Right and bottom are exclusive: {632, 100, 832, 392} gives a plate 200 wide and 292 high at 632,
// 100.
CVisualObject* CInfoDlg::AddFramedPlate(const RECT& rect, DWORD flags)
{
    auto frame = NewNinePartFrame(rect.right - rect.left, rect.bottom - rect.top, kInfoPlateBlend);
    if (!frame)
        return nullptr;
    return AddVisualObject(Own(std::move(frame)), rect.left, rect.top, kFrameDepth, flags);
}

// The bar starts 4 pixels early and ends 2 late: x 652 with length 192 covers 648 to 846.
void CInfoDlg::AddHorizontalSeparator(int x, int y, int length, DWORD flags)
{
    if (auto bar = NewThreePartBar(78, length + 6, false, kInfoPlateBlend))
        AddVisualObject(Own(std::move(bar)), x - 4, y, kFrameDepth + 1, flags);
}

// The same overhang turned upright: y 420 with length 88 covers 416 to 510.
void CInfoDlg::AddVerticalSeparator(int x, int y, int length, DWORD flags)
{
    if (auto bar = NewThreePartColumn(81, length + 6, false, kInfoPlateBlend))
        AddVisualObject(Own(std::move(bar)), x, y - 4, kFrameDepth + 1, flags);
}

// Widths are in units of 12 pixels. With 8 title bytes and a name width of 6, the name plate
// stands at 110 + 96 + 24 = 230 and, its text being 76 wide, the second plate at 330. The texts
// carry flag 0, so a later RebuildTitleBackground leaves them in place.
void CInfoDlg::AddTitleBar(LPCSTR title, int nameWidth, int textWidth, bool firstField, bool secondField)
{
    m_titleText = title ? title : "";
    m_titleNameWidth = nameWidth;
    m_titleTextWidth = textWidth;
    const int length = TextBytes(m_titleText);
    // Reads the title text and both widths from the members, so they must be stored before this
    // call.
    RebuildTitleBackground(firstField, secondField);
    m_titleLabel.SetText(m_titleText, kTitleUnit * length + 4, kTitleHeight, kTextColour, 0, kAlignTextCentre);
    AddVisualObject(&m_titleLabel, kTitleTextAt.x, kTitleTextAt.y, kItemDepth, 0);
    const int nameX = kTitleTextAt.x + kTitleUnit * length + 24;
    const int nameWidthPx = nameWidth * kTitleUnit + 4;
    m_namePlate.SetPlate(NewThreePartBar(kNamePlate, nameWidthPx + 16, false, kInfoPlateBlend), {8, 0});
    m_namePlate.SetText("", nameWidthPx, kTitleHeight, kTextColour, 0, kAlignTextCentre);
    AddVisualObject(&m_namePlate, nameX, kTitleTextAt.y, kItemDepth, 0);
    const int secondWidthPx = textWidth * kTitleUnit + 4;
    m_secondPlate.SetPlate(NewThreePartBar(kNamePlate, secondWidthPx + 16, false, kInfoPlateBlend), {8, 0});
    m_secondPlate.SetText("", secondWidthPx, kTitleHeight, kTextColour, 0, kAlignTextLeft);
    AddVisualObject(&m_secondPlate, nameX + nameWidthPx + 24, kTitleTextAt.y, kItemDepth, 0);
    const int w = nameWidth + length + textWidth + 3;
    // The same position as in RebuildTitleBackground plus 11 pixels, which sets the text inside
    // the field's picture. Change both formulas together.
    const int fieldX = std::max(0, w - 2) * kTitleUnit + 143 + 11;
    if (firstField) {
        m_firstField.SetText("", 48, 24, kTextColour, kTextFont, kAlignTextCentre);
        AddVisualObject(&m_firstField, fieldX, 52, kItemDepth, 0);
    }
    if (secondField) {
        m_secondField.SetText("", 96, 24, kTextColour, kTextFont, kAlignTextCentre);
        AddVisualObject(&m_secondField, fieldX + (firstField ? kSecondFieldShift : 0), 52, kItemDepth, 0);
    }
}

// Replaces the bar and the field pictures behind the title. It can be called again for each
// record, as the city panel does, because the field position does not depend on which fields are
// shown.
void CInfoDlg::RebuildTitleBackground(bool firstField, bool secondField)
{
    // The person pages' flags hold bit 1 too: the title's objects carry exactly flag 1.
    std::vector<CVisualObject*> titled;
    // Collected first and removed afterwards, so the list does not change while pos walks through
    // it.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (object && object->m_dwFlags == kTitleFlag)
            titled.push_back(object);
    }
    for (CVisualObject* object : titled) {
        // Fetched before the object is removed, and freed only after it, because the object points
        // at it. Without the erase below, m_owned would grow at each rebuild.
        CDIB* drawable = object->GetSprite();
        m_objectList.Remove(object, TRUE);
        std::erase_if(m_owned, [drawable](const std::unique_ptr<CDIB>& owned) { return owned.get() == drawable; });
    }
    // A name width of 4, 8 title bytes and a text width of 6 give w = 21. With both fields that is
    // 37 units and a bar of 56 + 4 * 129 = 572 pixels; without the second it is 27 units and 452
    // pixels.
    const int w = m_titleNameWidth + TextBytes(m_titleText) + m_titleTextWidth + 3;
    const int wide = w + (firstField ? 6 : 0) + (secondField ? 10 : 0);
    if (auto bar = NewThreePartBar(kTitleBar, 56 + 4 * (3 * wide + 18), false, kInfoPlateBlend))
        AddVisualObject(Own(std::move(bar)), kTitleBarAt.x, kTitleBarAt.y, 1, kTitleFlag);
    const int fieldX = std::max(0, w - 2) * kTitleUnit + 143;
    if (firstField)
        AddPicture(kFirstFieldPicture, fieldX, 48, 1, kTitleFlag);
    if (secondField)
        AddPicture(kSecondFieldPicture, fieldX + (firstField ? kSecondFieldShift : 0), 48, 1, kTitleFlag);
}

// A character is 8 pixels wide, and a plate adds its side margin twice: 4 characters in style 0
// make a 32-pixel text on a 66-pixel plate.
std::unique_ptr<CInfoParamText> CInfoDlg::MakeItemText(
    int plateStyle, int widthChars, LPCSTR text, int alignment, int colour)
{
    auto item = std::make_unique<CInfoParamText>();
    const int width = widthChars * 8;
    if (plateStyle >= 0 && plateStyle < kPlainStyle) {
        const PlateStyle& plate = kPlateStyles[plateStyle];
        item->SetPlate(NewThreePartBar(plate.picture, width + 2 * plate.offset.x, false,
                           plateStyle == kValueStyle ? kInfoPlateBlend : BLEND_PALETTE_ALPHA),
            plate.offset);
        item->SetText(text, width, 16, colour, kTextFont, plateStyle == kValueStyle ? alignment : kAlignTextCentre);
    } else {
        item->SetText(text, width, 16, colour, kTextFont, alignment);
    }
    item->SetShadowColor(0);
    return item;
}

// Fills slots from the given one upwards, so a panel can add several blocks. The four vectors grow
// together and share one index. Fill a slot only once per panel: assigning it again destroys a
// text that a listed visual object still points at. Growing is no problem, since the texts live on
// the heap and keep their addresses.
void CInfoDlg::BuildItems(const InfoParamItem* items, int count, int slot, DWORD flags)
{
    const size_t needed = static_cast<size_t>(slot + count);
    if (m_values.size() < needed) {
        m_labels.resize(needed);
        m_values.resize(needed);
        m_itemAlignments.resize(needed, 0);
        // -1 marks a slot without a parameter, so slots skipped between two blocks are left alone
        // by FillParamItems.
        m_itemParams.resize(needed, -1);
    }
    CGameData* record = GetShownRecord();
    for (int i = 0; i < count; ++i) {
        const InfoParamItem& item = items[i];
        const size_t s = static_cast<size_t>(slot + i);
        CString label;
        // Labels come from the record shown at build time and are not read again for later
        // records. Without a valid record or a parameter the label starts empty.
        if (item.paramId >= 0 && IsGameObjectValid(record))
            record->GetParamLabel(item.paramId, label);
        m_labels[s] = MakeItemText(item.plateStyle, item.labelWidth, label, item.alignment, kTextColour);
        AddVisualObject(m_labels[s].get(), item.x, item.y, kItemDepth, flags);
        m_itemAlignments[s] = item.alignment;
        m_itemParams[s] = item.paramId;
        // An item with no value width is a label alone; its entry in m_values stays null.
        if (item.valueWidth <= 0)
            continue;
        const int gap = item.plateStyle == 3 ? 4 : 6;
        m_values[s] = MakeItemText(kValueStyle, item.valueWidth, "", item.alignment, kTextColour);
        AddVisualObject(m_values[s].get(), item.x + m_labels[s]->GetWidth() + gap, item.y, kItemDepth, flags);
    }
}

// For texts outside the numbered slots: FillParamItems does not touch them, and the caller may
// keep the returned pointer to change the text, as the panel owns it.
CInfoParamText* CInfoDlg::AddOwnText(
    int plateStyle, int x, int y, int widthChars, LPCSTR text, int alignment, DWORD flags, int colour)
{
    CInfoParamText* item = Own(MakeItemText(plateStyle, widthChars, text, alignment, colour));
    item->ShowText(text, plateStyle == kPlainStyle || plateStyle == kValueStyle ? alignment : kAlignTextCentre);
    AddVisualObject(item, x, y, kItemDepth, flags);
    return item;
}

void CInfoDlg::SetValueText(int slot, LPCSTR text, int alignment)
{
    // A slot without a value is ignored, so a wrong slot number shows up only as text that never
    // appears.
    if (CInfoParamText* value = GetValueText(slot))
        value->ShowText(text, alignment);
}

void CInfoDlg::SetLabelText(int slot, LPCSTR text)
{
    if (CInfoParamText* label = GetLabelText(slot))
        label->ShowText(text, kAlignTextCentre);
}

// Values -------------------------------------------------------------------------------------------

int CInfoDlg::DrawValues()
{
    // The version for a panel that needs only plain parameters; overrides call FillParamItems
    // themselves and then add their own values.
    CGameData* record = GetShownRecord();
    if (!IsGameObjectValid(record))
        return 0;
    FillParamItems(record);
    return 1;
}

// Does not check the record, so callers must have done so. It overwrites each slot that has a
// parameter, which is why ratios and other special texts are written after it.
void CInfoDlg::FillParamItems(CGameData* record)
{
    CString text;
    record->GetParamText(m_kind.nameParam, text);
    m_namePlate.ShowText(text, kAlignTextCentre);
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_itemParams[static_cast<size_t>(i)] < 0 || !m_values[static_cast<size_t>(i)])
            continue;
        // Cleared so that a parameter that writes nothing cannot repeat the previous slot's text.
        text.Empty();
        record->GetParamText(m_itemParams[static_cast<size_t>(i)], text);
        m_values[static_cast<size_t>(i)]->ShowText(text, m_itemAlignments[static_cast<size_t>(i)]);
    }
}

void CInfoDlg::ShowRecord(int index)
{
    // An index out of range changes nothing.
    if (index < 0 || index >= GetRecordCount())
        return;
    // Must come before DrawValues, which asks GetShownRecord for the record to draw.
    SetShownIndex(index);
    LockUpdate();
    DrawValues();
    InvalidateAll();
    UnlockUpdate();
}

// Compares the whole flag value, not single bits, so an object with several bits is reached only
// by exactly that combination. Only the hidden bit of the blend mode changes; the rest is kept for
// when the object is shown again.
void CInfoDlg::ShowObjectsWithFlag(DWORD flag, bool show)
{
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (!object || object->m_dwFlags != flag || !object->GetSprite())
            continue;
        CDIB* drawable = object->GetSprite();
        drawable->m_blendMode = show ? (drawable->m_blendMode & ~BLEND_HIDDEN) : (drawable->m_blendMode | BLEND_HIDDEN);
        object->Invalidate();
    }
}

// Side list ---------------------------------------------------------------------------------------

void CInfoDlg::StepEntry(int direction)
{
    // With 21 entries, stepping down from entry 5 selects entry 6. From entry 20 the next would be
    // 21, which is out of range, so the list scrolls by one and the selection keeps its row.
    const int next = GetCurrentControlId() - kFirstEntry + direction;
    if (next >= 0 && next < GetEntryCount())
        SetCurrentControl(kFirstEntry + next);
    else
        ScrollTo(GetScrollPosition() + direction);
}

// Commands and input -------------------------------------------------------------------------------

BOOL CInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    // GetRelatedButton also answers for id 0, so the control table has to confirm that this panel
    // really has such a control.
    if ((GetRelatedButton(id) || id == kCardId) && FindControlEntry(id)) {
        OnRelatedButton(id);
        return TRUE;
    }
    return CRecordBrowseDlg::OnCommand(wParam, lParam);
}

// The format must take exactly two ints, value first.
CString CInfoDlg::Ratio(LPCSTR format, int value, int maximum)
{
    CString text;
    text.Format(format, value, maximum);
    return text;
}

// Entries that are null or not units after the cast are skipped. An empty list gives 0, which the
// panels use to disable their units button.
int CInfoDlg::CountFieldOrderUnits(CUnitList& units)
{
    int n = 0;
    for (auto pos = units.GetHeadPosition(); pos;)
        if (auto* unit = DowncastGameObject<CUnitData>(units.GetNext(pos)); unit && unit->IsOnFieldOrder())
            ++n;
    return n;
}

// Call after FillParamItems, whose text it replaces. 12000 troops on a scale of 250000 show as "
// 12000/250000". Both buttons are set again for each place, so no state is carried over from the
// last one.
void CInfoDlg::ShowPlaceValues(CChiikiBuildingData* place, const InfoPlaceSlots& slots)
{
    SetValueText(slots.troops, Ratio("%6d/%6d", place->GetTroops(), slots.scale), kAlignTextRight);
    SetValueText(slots.wounded, Ratio("%6d/%6d", place->GetWounded(), slots.scale), kAlignTextRight);
    SetValueText(slots.durability, Ratio("%4d/%4d", place->GetDurability(), place->GetMaxDurability()), kAlignTextRight);
    // Without troops no ratio is written, and the slot keeps the text FillParamItems gave it.
    if (place->GetTroops() > 0)
        SetValueText(slots.morale, Ratio("%3d/%3d", place->GetMorale(), 100), kAlignTextRight);
    SetMapSnapshot(place, m_kind.snapshot, kSnapshotDepth);
    CUnitList units;
    // Only the returned count is used; the list is there because the call fills one.
    EnableControl(slots.unitsButton, place->GetFieldUnitsHere(units) > 0);
    EnableControl(slots.personsButton, place->CountPersonsHere() > 0);
}

int CInfoDlg::PlaceButtonHelp(int id, BOOL enabled, const InfoPlaceSlots& slots)
{
    if (id == slots.unitsButton)
        return enabled ? 8351 : 8350;
    if (id == slots.personsButton)
        return enabled ? 8353 : 8352;
    return -1;
}

// The end of the chain: overrides answer for their own buttons first, and -1 here means there is
// no help at all.
int CInfoDlg::GetControlHelpMessage(int id, BOOL)
{
    return id == kCloseId ? kCloseHelp : -1;
}

void CInfoDlg::ShowControlHelp(int id, BOOL enabled)
{
    const int message = GetControlHelpMessage(id, enabled);
    // No message still sets an empty text, which clears the help of the control pointed at before.
    ShowExplanation(message == -1 ? CString() : CString(GetMessageText(static_cast<DWORD>(message))), enabled);
}

// Moves the selection only to an enabled control of a hover kind that is not already current. Help
// is shown for disabled controls too, and an object with no control entry gets id -1, which clears
// the line.
void CInfoDlg::OnHoverObject(CVisualObject* object)
{
    const DialogControl* entry = ControlEntryOf(object);
    const int id = entry ? static_cast<int>(entry->id) : -1;
    const BOOL enabled = entry ? IsControlEnabled(id) : FALSE;
    if (entry && enabled && IsHoverKind(GetControlKind(*entry)) && GetCurrentControlId() != id)
        SetCurrentControl(id);
    ShowControlHelp(id, enabled);
}

BOOL CInfoDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        const int current = GetCurrentControlId();
        // Up and down belong to the side list only while one of its entries is current; elsewhere
        // they go on to the base class.
        if (current >= kFirstEntry && current < kFirstEntry + GetEntryCount()) {
            StepEntry(wParam == VK_UP ? -1 : 1);
            *result = 0;
            return TRUE;
        }
    }
    return CRecordBrowseDlg::OnWndMsg(message, wParam, lParam, result);
}

void CInfoDlg::OnDestroy()
{
    CRecordBrowseDlg::OnDestroy();
}
