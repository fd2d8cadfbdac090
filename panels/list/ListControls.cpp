/*
 * Builds and draws the parts of a list dialog. A setter stores text and look, settles the size
 * and, for rows, headers, tabs, bottom buttons and the title plate, prepares a strip holding the
 * state frames side by side; Draw then picks a frame from the state bits and lays the text over
 * it. Setters therefore come before drawing, and a strip that is replaced is deleted first. Panel
 * buttons and check boxes load their picture at each draw instead. Check boxes share one static
 * pointer to the pressed box, which Press sets, Track reads and Release clears.
 */
#include "panels/list/ListControls.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/PictureCache.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/dialog/PictureParts.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/lists/ListRows.h"
#include "world/records/PersonData.h"

// The second name must be the class's direct base, since run-time type checks walk this chain.
IMPLEMENT_DYNAMIC(CTextLineButton, CButtonSprite)
IMPLEMENT_DYNAMIC(CListItemCtrl, CTextLineButton)
IMPLEMENT_DYNAMIC(CListButtonCtrl, CVornTextBtn)
IMPLEMENT_DYNAMIC(CListColumnCtrl, CListButtonCtrl)
IMPLEMENT_DYNAMIC(CListPageCtrl, CListButtonCtrl)
IMPLEMENT_DYNAMIC(CListDlgButton2, CVornTextBtn)
IMPLEMENT_DYNAMIC(CListDlgButton, CVornTextBtn)
IMPLEMENT_DYNAMIC(CListDlgCheckBox, CSprite)
IMPLEMENT_DYNAMIC(CListDlgStill, CSprite)
IMPLEMENT_DYNAMIC(CListDlgFaceStill, CListDlgStill)
IMPLEMENT_DYNAMIC(CListDlgItemStill, CListDlgStill)
IMPLEMENT_DYNAMIC(CListDlgFixedBuildingStill, CListDlgStill)
IMPLEMENT_DYNAMIC(CListDlgJinkeiStill, CListDlgStill)
IMPLEMENT_DYNAMIC(CListDlgTitlePlate, CSprite)

namespace {

constexpr BlendMode kPartBlend = BLEND_PALETTE_ALPHA;
constexpr int kFont16 = 1; // 8 pixels a byte
constexpr int kFont24 = 0; // 12 pixels a byte
// The button states' look, as the dialog gives it.
constexpr int kStateHover = 1 | 8;
constexpr int kStateDown = 2;
constexpr int kStateDisabled = 4;

// 0 normal, 1 hover, 2 pressed, 3 pressed and hover, 4 disabled.
int StateFrame(int state)
{
    // Disabled wins over hover and pressed, whatever other bits are set.
    if (state & kStateDisabled)
        return 4;
    // Either hover bit is enough: state 10 (2 + 8) is pressed and hover, frame 3, while 8 alone
    // gives frame 1.
    const bool down = (state & kStateDown) != 0, hover = (state & kStateHover) != 0;
    return down ? (hover ? 3 : 2) : (hover ? 1 : 0);
}

// Counts bytes, not characters, to go with the fonts' pixels per byte; null counts as 0.
int TextBytes(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// Takes the pointer by reference so that it ends up null: a failed or skipped rebuild leaves no
// stale strip for Draw to use.
void DeleteSprite(CPhasedSprite*& sprite)
{
    delete sprite;
    sprite = nullptr;
}

// A picture of the strip's frames in shares, or false when it is not registered.
bool ShareWidth(PictureId id, int frames, SIZE* share)
{
    SIZE size {};
    if (!GetPictureSize(id, &size) || frames < 1)
        return false;
    *share = {size.cx / frames, size.cy};
    // Integer division gives 0 for a picture narrower than its frame count. Refusing it also keeps
    // NewPartsStrip's middle loop from stepping by 0 for ever.
    return share->cx > 0;
}

// The fallback height is the caller's: 24 for a plain text line, 28 for a list row.
int HeightOfKind(int kind, int other)
{
    switch (kind) {
    case 0: return 32;
    case 1: return 24;
    case 2: return 16;
    default: return other;
    }
}

} // namespace

// The caller owns the returned sprite and deletes it. Null is a normal answer, so callers test the
// pointer before drawing.
CPhasedSprite* NewPartsStrip(PictureId left, PictureId middle, PictureId right, int width, int height, int frames)
{
    SIZE l {}, m {}, r {};
    if (!ShareWidth(left, frames, &l) || !ShareWidth(middle, frames, &m) || !ShareWidth(right, frames, &r))
        return nullptr;
    // A width of exactly left plus right passes; the middle is then not drawn at all.
    if (width < l.cx + r.cx || height < 1)
        return nullptr;
    CMemDIB* bitmap = NewPartsBitmap(width * frames, height);
    if (!bitmap)
        return nullptr;
    for (int f = 0; f < frames; ++f) {
        const int x0 = f * width;
        DrawPicturePart(bitmap, left, x0, 0, l.cx, height, f * l.cx, 0);
        // The last middle piece is cut so that it stops at the right part. With width 100, ends of
        // 10 and a middle of 32, pieces start at 10, 42 and 74, and the last is min(32, 16) = 16
        // wide.
        for (int x = l.cx; x < width - r.cx; x += m.cx)
            DrawPicturePart(bitmap, middle, x0 + x, 0, std::min<int>(m.cx, width - r.cx - x), height, f * m.cx, 0);
        DrawPicturePart(bitmap, right, x0 + width - r.cx, 0, r.cx, height, f * r.cx, 0);
    }
    // The palette comes from the left picture alone.
    CopyPicturePalette(left, bitmap);
    auto* strip = new CPhasedSprite;
    strip->SetMemDIB(bitmap);
    // One row with a column per frame, so SetColumn(f) shows frame f.
    strip->SetRowCount(1);
    strip->SetColumnCount(frames);
    strip->m_blendMode = kPartBlend;
    return strip;
}

// Text line button --------------------------------------------------------------------------

void CTextLineButton::SetText(int width, LPCSTR text, int kind)
{
    const int height = HeightOfKind(kind, 24);
    m_text.SetTextPlain(text ? text : "", width, height, 7, kFont16, kAlignTextLeft);
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
}

void CTextLineButton::Draw(int x, int y, const RECT& clip)
{
    if (!IsHidden())
        m_text.Draw(x, y, clip);
}

// Row ----------------------------------------------------------------------------------------

CListItemCtrl::~CListItemCtrl()
{
    DeleteSprite(m_pBar);
}

void CListItemCtrl::SetRow(LPCSTR text, DWORD flags, int kind)
{
    SetRowLooks(flags, kind);
    // Drops a text still pending from SetRowLater, which would otherwise replace this one at the
    // next draw.
    m_textPending = false;
    SetRowText(text);
}

// Comes before SetRowLater, which marks a text as pending only if a source is set. The owner
// pointer is merely stored, so it must stay valid until the text has been fetched.
void CListItemCtrl::SetTextSource(TextSource source, void* owner, int slot)
{
    m_source = source;
    m_sourceOwner = owner;
    m_sourceSlot = slot;
}

void CListItemCtrl::SetRowLater(DWORD flags, int kind)
{
    SetRowLooks(flags, kind);
    m_textPending = m_source != nullptr;
}

// Runs the source at most once per SetRowLater. The text is laid out with the flags and height
// that hold now, not with those of an earlier row.
void CListItemCtrl::MakePendingText()
{
    if (!m_textPending)
        return;
    // Cleared before the source is called, so a source that comes back to this row does not start
    // a second fetch.
    m_textPending = false;
    CString text;
    m_source(m_sourceOwner, m_sourceSlot, text);
    SetRowText(text);
}

void CListItemCtrl::SetRowLooks(DWORD flags, int kind)
{
    // The current-row bit is never stored, because GetRowFlags derives it from the hover state; a
    // stored one would stay lit after the pointer left.
    m_rowFlags = flags & ~kRowCurrent;
    if (!(flags & kRowSelected) || (flags & kRowDisabled))
        m_pressedLook = 0;
    m_height = static_cast<SHORT>(HeightOfKind(kind, 28));
    // The row's width must already be set here. The bar depends on the width alone, so changes of
    // text, flags or height keep the old strip.
    if (m_barWidth != m_width)
        BuildBar();
}

void CListItemCtrl::SetRowText(LPCSTR text)
{
    const int colour = (m_rowFlags & kRowDisabled) ? kDisabledColour : kTextColour;
    m_text.SetTextPlain(text ? text : "", m_width, m_height, colour, kFont16, kAlignTextLeft);
}

void CListItemCtrl::BuildBar()
{
    DeleteSprite(m_pBar);
    // Noted even when the row is too narrow for a bar, so that SetRowLooks does not try again at
    // each update.
    m_barWidth = m_width;
    if (m_width >= kBarMinWidth)
        m_pBar = NewPartsStrip(kBarLeft, kBarMiddle, kBarRight, m_width, kBarHeight, 4);
}

DWORD CListItemCtrl::GetRowFlags() const
{
    // The current-row bit follows the hover look.
    return m_rowFlags | ((m_state & kStateHover) ? kRowCurrent : 0);
}

// The tests run from strongest to weakest. On an active list a pressed look gives 2 unless the row
// is marked, hover gives 1, and selected or marked gives 3. A selected row thus shows 1 under the
// pointer and 3 once it leaves.
int CListItemCtrl::GetHighlightFrame() const
{
    if (!m_showSelectionLooks)
        return 0;
    const DWORD flags = GetRowFlags();
    // An inactive list ignores hover, marks and the pressed look and shows only the selection.
    if (!m_looksActive)
        return (flags & kRowSelected) ? 3 : 0;
    if (m_pressedLook && !(flags & kRowMarked))
        return 2;
    if (flags & kRowCurrent)
        return 1;
    return (flags & (kRowSelected | kRowMarked)) ? 3 : 0;
}

BOOL CListItemCtrl::HitTest(int x, int y) const
{
    // A 24-pixel row gives shift 4 and answers for y from -4 to 20; a 16-pixel row has no shift.
    const int shift = (m_height - 16) / 2;
    return x >= 0 && x <= m_width && y >= -shift && y <= m_height - shift;
}

void CListItemCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    // Comes after the hidden test, so a hidden row does not ask its source and its text stays
    // pending until it is shown.
    MakePendingText();
    if (m_pBar) {
        m_pBar->SetColumn(GetHighlightFrame());
        // Centres the 16-pixel bar in the row: 4 pixels down for a height of 24, 8 for 32.
        m_pBar->Draw(x, y + (m_height - kBarHeight) / 2, clip);
    }
    m_text.Draw(x + m_text.m_marginX / 4, y, clip);
}

// Group button -------------------------------------------------------------------------------

BOOL CListButtonCtrl::HitTestButton(int x, int y) const
{
    // The right and bottom edges are outside, so buttons placed side by side do not both answer.
    return x >= 0 && x < m_width && y >= 0 && y < m_height;
}

void CListButtonCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    const bool hover = (m_state & kStateHover) != 0, down = (m_state & kStateDown) != 0;
    DWORD background = 0x80A08000;
    // Only the current button has separate pressed colours; another one changes with hover alone.
    if (IsCurrent())
        background = down ? (hover ? 0x80E000E0 : 0x80E0C000) : (hover ? 0x80C000C0 : 0x80B09000);
    else if (hover)
        background = 0x80B000B0;
    // The base class draw takes no colour argument, so the colour must be stored before the call.
    m_baseColour = background;
    CTextBtn::Draw(x, y, clip);
}

// Header -----------------------------------------------------------------------------------------

CListColumnCtrl::~CListColumnCtrl()
{
    DeleteSprite(m_pBackground);
}

void CListColumnCtrl::SetHeader(LPCSTR text, int width, int index, int alternate, int sortState)
{
    m_caption = text ? text : "";
    m_index = index;
    m_alternate = alternate;
    m_sortState = sortState;
    SetTextSized(m_caption, width, kHeight, 7, kFont16, 0);
    // Comes last because the background is sized from the control's width and height.
    Rebuild();
}

void CListColumnCtrl::Rebuild()
{
    DeleteSprite(m_pBackground);
    if (m_width >= kMinBackgroundWidth)
        m_pBackground = m_alternate ? NewPartsStrip(3874, 3875, 3876, m_width, m_height, 4)
                                    : NewPartsStrip(332, 333, 334, m_width, m_height, 4);
}

void CListColumnCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    // The strip has columns 0 to 3, so the disabled frame 4 is shown as 3.
    const int frame = std::min(StateFrame(m_state), 3);
    if (m_pBackground) {
        m_pBackground->SetColumn(frame);
        m_pBackground->Draw(x, y, clip);
    }
    const bool down = (m_state & kStateDown) != 0, hover = (m_state & kStateHover) != 0;
    if (m_pTextSprite) {
        // Both colours are set at each draw, so a header returns to its plain look when the
        // pointer leaves.
        m_pTextSprite->SetTextColor(hover ? 7 : 13);
        m_pTextSprite->SetShadowColor(hover ? 12 : -1);
        const int shift = down ? 2 : 0;
        m_pTextSprite->Draw(x + m_nTextX + shift, y + m_nTextY + shift, clip);
    }
    // The arrow is left out while the header is pressed, when the text shifts by 2 pixels.
    if (!down && (m_sortState == 1 || m_sortState == 2)) {
        const PictureId up = m_alternate ? 3878 : 336, downArrow = m_alternate ? 3877 : 335;
        // The arrow starts 12 pixels from the right edge and is centred as 8 pixels high: 8 down
        // in a 24-pixel header.
        DrawPictureAt(m_sortState == 1 ? up : downArrow, x + m_width - 12, y + (m_height - 8) / 2, clip, kPartBlend);
    }
}

// Tab -------------------------------------------------------------------------------------------------

CListPageCtrl::~CListPageCtrl()
{
    DeleteSprite(m_pBackground);
}

void CListPageCtrl::SetPage(LPCSTR name, int index, int alternate)
{
    m_index = index;
    m_alternate = alternate;
    m_name = name ? name : "";
    SetTextSized(m_name, kSize.cx, kSize.cy, 7, kFont16, 0);
    DeleteSprite(m_pBackground);
    m_pBackground = CreatePhasedSprite(alternate ? 3879 : 380, 6);
}

void CListPageCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    const bool current = IsCurrent();
    const int state = StateFrame(m_state);
    if (m_pBackground) {
        // The current tab keeps the pressed frame whatever its state bits say, so it looks held
        // down.
        m_pBackground->SetColumn(current ? 2 : state);
        m_pBackground->Draw(x, y, clip);
    }
    if (!m_pTextSprite)
        return;
    // Read from the frame rather than the bits, so a disabled tab (frame 4) counts as neither
    // hovered nor pressed.
    const bool hover = state == 1 || state == 3, down = state == 2 || state == 3;
    const bool shadowed = current || hover;
    m_pTextSprite->SetTextColor(hover ? 7 : 13);
    m_pTextSprite->SetShadowColor(shadowed ? 5 : -1);
    const int shift = (down || current) ? 2 : 0;
    m_pTextSprite->Draw(x + m_nTextX + shift, y + m_nTextY + shift, clip);
}

// Bottom button -------------------------------------------------------------------------------------

namespace {

// The look of one kind of bottom button: three strip parts for each picture set, then the font and
// the measures that turn a text into a size.
struct BottomLook {
    PictureId parts[3];
    PictureId alternate[3];
    int font;
    int perByte;
    int height;
    // Pixels added to the text's width for the two ends. Four bytes give 4 x 12 + 32 = 80 in the
    // large font and 4 x 8 + 48 = 80 in the small one.
    int extra;
    int lift; // the text's lift without the alternate look
    int colours[5];
};
// Indexed by the look, which SetButton clamps to 0..3; a further look needs a row here and a wider
// clamp.
const BottomLook kBottomLooks[4] = {
    {{350, 351, 352}, {3848, 3849, 3850}, kFont24, 12, 48, 32, 2, {7, 7, 13, 15, 15}},
    {{355, 356, 357}, {3853, 3854, 3855}, kFont24, 12, 48, 32, 2, {7, 7, 13, 15, 15}},
    {{347, 348, 349}, {3845, 3846, 3847}, kFont16, 8, 32, 48, 1, {7, 13, 13, 15, 15}},
    {{358, 359, 360}, {3842, 3843, 3844}, kFont16, 8, 32, 48, 1, {7, 13, 13, 15, 15}},
};

} // namespace

CListDlgButton2::~CListDlgButton2()
{
    DeleteSprite(m_pFace);
}

void CListDlgButton2::SetButton(LPCSTR text, int look, int alternate, int fixedWidth)
{
    m_look = std::clamp(look, 0, 3);
    m_alternate = alternate;
    const BottomLook& l = kBottomLooks[m_look];
    const int width = fixedWidth > 0 ? fixedWidth : TextBytes(text) * l.perByte + l.extra;
    SetTextSized(text ? text : "", width, l.height, -1, l.font, 0);
    SetColorRecord(l.colours);
    const PictureId* parts = alternate ? l.alternate : l.parts;
    DeleteSprite(m_pFace);
    // Built after SetTextSized because it needs the final size. If the width cannot hold both ends
    // there is no face, and Draw shows the label alone.
    m_pFace = NewPartsStrip(parts[0], parts[1], parts[2], m_width, m_height, 4);
}

void CListDlgButton2::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    if (m_pFace) {
        m_pFace->SetColumn(std::min(StateFrame(m_state), 3));
        m_pFace->Draw(x, y, clip);
    }
    // Looks 0 and 1 raise the label by 2 pixels in both picture sets; looks 2 and 3 raise it by 1,
    // and only in the ordinary set.
    int lift = 0;
    if (m_look <= 1)
        lift = 2;
    else if (!m_alternate)
        lift = 1;
    if (m_pTextSprite) {
        const POINT at = LabelPlace(x, y);
        DrawLabel(m_pTextSprite, at.x, at.y - lift, clip);
    }
}

// Panel button --------------------------------------------------------------------------------------

void CListDlgButton::SetButton(LPCSTR text, int colour, int look)
{
    m_look = std::clamp(look, 0, 4);
    static const SIZE sizes[5] = {{108, 44}, {122, 56}, {120, 40}, {120, 40}, {120, 40}};
    static const PictureId faces[5] = {308, 307, 304, 303, 100};
    // The label is laid out in a fixed 112 x 32 box. The control's size is set afterwards to that
    // of the face, which Draw and the clip test use.
    SetTextSized(text ? text : "", 112, 32, colour, kFont16, 0);
    m_width = static_cast<SHORT>(sizes[m_look].cx);
    m_height = static_cast<SHORT>(sizes[m_look].cy);
    m_pictureId = faces[m_look];
}

void CListDlgButton::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    int fx = x, fy = y;
    // Looks 2 to 4 lie on a base picture drawn at the control's corner, with face and label moved
    // 4 pixels in from it.
    if (m_look >= 2) {
        DrawPictureAt(309, x, y, clip, kPartBlend);
        fx += 4;
        fy += 4;
    }
    CPhasedSprite face;
    if (LoadPhasedSprite(&face, m_pictureId, 1, 4, 0, std::min(StateFrame(m_state), 3))) {
        face.m_blendMode = kPartBlend;
        face.Draw(fx, fy, clip);
    }
    // Centres the 112 x 32 label on the face. Look 1 (122 x 56) gives 5 and 12; look 0 is narrower
    // than the label, so x becomes -2.
    if (m_pTextSprite)
        DrawLabel(m_pTextSprite, fx + (m_width - 112) / 2, fy + (m_height - 32) / 2, clip);
}

// Check box ----------------------------------------------------------------------------------------

CListDlgCheckBox* CListDlgCheckBox::s_pPressed = nullptr;

namespace {
// Compared byte for byte with the cell's text, so this file's encoding must match that of the
// texts.
constexpr char kCheckMark[] = "×";
}

void CListDlgCheckBox::SetText(LPCSTR text)
{
    m_caption = text ? text : "";
    m_checked = m_caption == kCheckMark;
    m_stateFrame = m_checked ? kChecked : kClear;
    m_width = m_height = kSize;
}

// Here the number decides and the text is only kept. States outside 0..2 are clamped, and the
// pressed frame 1 counts as not checked.
void CListDlgCheckBox::SetState(LPCSTR text, int state)
{
    m_caption = text ? text : "";
    m_width = m_height = kSize;
    m_stateFrame = std::clamp(state, 0, 2);
    m_checked = m_stateFrame == kChecked;
}

// Changes only the look; the checked value waits for Release, so a press can still be called off
// by moving away.
void CListDlgCheckBox::Press(int x, int y)
{
    if (!Inside(x, y))
        return;
    s_pPressed = this;
    m_stateFrame = kPressed;
}

BOOL CListDlgCheckBox::Track(int x, int y)
{
    if (s_pPressed != this)
        return FALSE;
    // Dragging off the box brings back its resting look, and dragging on again the pressed one.
    // TRUE comes only on a change, so a caller can redraw just then.
    const int frame = Inside(x, y) ? kPressed : (m_checked ? kChecked : kClear);
    if (frame == m_stateFrame)
        return FALSE;
    m_stateFrame = frame;
    return TRUE;
}

BOOL CListDlgCheckBox::Release(int x, int y)
{
    if (s_pPressed != this)
        return FALSE;
    // Cleared before the position is tested, so the press ends wherever the pointer is let go.
    s_pPressed = nullptr;
    if (!Inside(x, y)) {
        m_stateFrame = m_checked ? kChecked : kClear;
        return FALSE;
    }
    m_checked = !m_checked;
    m_stateFrame = m_checked ? kChecked : kClear;
    return TRUE;
}

BOOL CListDlgCheckBox::HitTest(int x, int y) const
{
    return Inside(x, y);
}

void CListDlgCheckBox::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    CPhasedSprite box;
    if (LoadPhasedSprite(&box, kBoxPicture, 1, 4, 0, m_stateFrame)) {
        box.m_blendMode = kPartBlend;
        box.Draw(x, y, clip);
    }
}

// Stills -------------------------------------------------------------------------------------------

CListDlgStill::CListDlgStill(SIZE area, SIZE inner, POINT offset, PictureId frame)
    : m_area(area)
    , m_inner(inner)
    , m_offset(offset)
    , m_framePicture(frame)
{
}

CListDlgStill::~CListDlgStill()
{
    CSprite::Release(m_pPicture);
}

void CListDlgStill::SetRecord(CGameData* record)
{
    // The test compares pointers, so a record whose contents changed keeps its old picture.
    // Passing null first and then the record forces a new one.
    if (record == m_pRecord)
        return;
    CSprite::Release(m_pPicture);
    // Stays null for an invalid record or one without a picture, which Draw takes as nothing to
    // show.
    m_pPicture = nullptr;
    m_pRecord = record;
    if (record && IsGameObjectValid(record))
        m_pPicture = NewRecordPicture(record);
}

// Needed before the first Draw, as it gives the control its size and the frame its picture.
void CListDlgStill::Prepare()
{
    m_width = static_cast<SHORT>(m_area.cx);
    m_height = static_cast<SHORT>(m_area.cy);
    if (m_framePicture != kNoPicture)
        m_frame.SetPicture(m_framePicture);
    m_frame.m_blendMode = kPartBlend;
}

void CListDlgStill::Draw(int x, int y, const RECT& clip)
{
    // Without a record picture the frame is left out too, so an empty still shows nothing.
    if (IsHidden() || !m_pRecord || !m_pPicture || m_frame.m_pictureId == kNoPicture)
        return;
    m_frame.Draw(x, y, clip);
    m_pPicture->Draw(x + m_offset.x, y + m_offset.y, clip);
}

// The area is the inner picture plus the 12-pixel offset on each side: 64 + 24 = 88 and 80 + 24 =
// 104.
CListDlgFaceStill::CListDlgFaceStill(int alternate)
    : CListDlgStill({88, 104}, {64, 80}, {12, 12}, alternate ? 3883 : 297)
{
}

CDIB* CListDlgFaceStill::NewRecordPicture(CGameData* record) const
{
    const auto* person = DynamicDowncast<CPersonData>(record);
    return person ? NewPersonSmallFaceDrawable(person, 0) : nullptr;
}

CListDlgItemStill::CListDlgItemStill()
    : CListDlgStill({144, 144}, {120, 120}, {12, 12}, 301)
{
}

// The type is checked first because the index alone does not tell an item from another kind of
// record.
CDIB* CListDlgItemStill::NewRecordPicture(CGameData* record) const
{
    return DynamicDowncast<CItemData>(record) ? NewItemStillDrawable(record->GetIndex()) : nullptr;
}

CListDlgFixedBuildingStill::CListDlgFixedBuildingStill()
    : CListDlgStill({144, 144}, {120, 120}, {12, 12}, 301)
{
}

CDIB* CListDlgFixedBuildingStill::NewRecordPicture(CGameData* record) const
{
    return DynamicDowncast<CFixedBuildingData>(record) ? NewFixedBuildingStillDrawable(record->GetIndex()) : nullptr;
}

CListDlgJinkeiStill::CListDlgJinkeiStill()
    : CListDlgStill({144, 144}, {120, 120}, {12, 12}, 301)
{
}

// Two runs of numbers map to one unbroken run of pictures: 5 gives 988, 11 gives 994, 20 gives 995
// and 21 gives 996. The gap from 12 to 19 has none.
PictureId CListDlgJinkeiStill::PictureOf(int formation)
{
    if (formation >= 0 && formation <= 11)
        return static_cast<PictureId>(983 + formation);
    if (formation >= 20 && formation <= 23)
        return static_cast<PictureId>(995 + formation - 20);
    return kNoPicture;
}

CDIB* CListDlgJinkeiStill::NewRecordPicture(CGameData* record) const
{
    if (!DynamicDowncast<CJinkeiData>(record))
        return nullptr;
    const PictureId id = PictureOf(record->GetIndex());
    return id == kNoPicture ? nullptr : NewPictureDrawable(id);
}

// Title plate -------------------------------------------------------------------------------------

CListDlgTitlePlate::~CListDlgTitlePlate()
{
    DeleteSprite(m_pPlate);
}

void CListDlgTitlePlate::SetTitle(LPCSTR text, int alternate)
{
    m_title = text ? text : "";
    m_alternate = alternate;
    // The 168 pixels are the room around the text, which Draw starts at 80, leaving 88 on the
    // right. A title of 8 bytes is 96 wide on a plate of 264.
    m_width = static_cast<SHORT>(12 * TextBytes(m_title) + 168);
    m_height = kHeight;
    m_text.SetTextPlain(m_title, 12 * TextBytes(m_title), 24, 7, kFont24, kAlignTextLeft);
    DeleteSprite(m_pPlate);
    // A single frame, since the plate has no states and Draw never picks a column.
    m_pPlate = alternate ? NewPartsStrip(3856, 3857, 3858, m_width, m_height, 1)
                         : NewPartsStrip(361, 362, 363, m_width, m_height, 1);
}

void CListDlgTitlePlate::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    if (m_pPlate)
        m_pPlate->Draw(x, y, clip);
    // Drawn even when no plate could be built. The text sits 6 pixels lower on the alternate
    // plate.
    m_text.Draw(x + 80, y + (m_alternate ? 32 : 26), clip);
}
