/*
 * Turns a button's state flags into what is drawn: the eight-way state indexes the text, shadow
 * and outline colours and picks a frame number out of a packed map. Draw paints the picture or
 * fill first and then the label, whose colours are set afresh each time, so a changed colour table
 * shows at the next draw. The second-label button repeats the label step for another text. The
 * parts button replaces the picture with a bitmap composed during its setup, so size, parts and
 * frame count must be in place before that.
 */
#include "ui/dialog/TextBtn.h"

#include <algorithm>
#include <cstring>

#include "ui/dialog/PictureParts.h"
#include "ui/font/VornText.h"

IMPLEMENT_DYNAMIC(CVornTextBtn, CTextBtn)
IMPLEMENT_DYNAMIC(CVornText2Btn, CVornTextBtn)
IMPLEMENT_DYNAMIC(CVornTextPartsBtn, CVornTextBtn)

namespace {
constexpr DWORD kPartsFill = 0x80101010u;
constexpr int kPartsSetupFont = 1;
} // namespace

// clang-format off
const PartsButtonStyle kPartsButtonStyles[kPartsStyleCount] = {
    {253, 254, 255, 16, 9, 1, 40, 2, 2},
    {220, 221, 222, 16, 10, 0, 32, 2, 2},
    {217, 218, 219, 16, 10, 0, 32, 2, 2},
    {386, 387, 388, 48, 4, 0, 96, 2, 2},
    {5998, 5999, 6000, 0, 0, 1, 0, 2, 2},
    {6004, 6005, 6006, 0, 0, 1, 0, 2, 2},
    {6001, 6002, 6003, 0, 0, 1, 0, 2, 2},
    {5975, 5976, 5977, 0, 0, 1, 0, 2, 2},
    {5978, 5979, 5980, 0, 0, 1, 0, 2, 2},
    {5981, 5982, 5983, 0, 0, 1, 0, 2, 2},
    {5984, 5985, 5986, 0, 0, 1, 0, 2, 2},
    {5987, 5988, 5989, 0, 0, 1, 0, 2, 2},
    {5990, 5991, 5992, 0, 0, 1, 0, 2, 2},
    {290, 291, 292, 0, 0, 1, 0, 2, 2},
    {293, 294, 295, 0, 0, 0, 0, 2, 2},
    {484, 485, 486, 0, 0, 1, 0, 0, 0},
};
// clang-format on

bool GetPartsButtonSize(LPCSTR text, int style, SIZE* size)
{
    // The length is in bytes and a null text counts as empty. Style 1 with a 4-byte text gives 12
    // * 4 + 32 = 80 by 48.
    const LONG n = text ? static_cast<LONG>(std::strlen(text)) : 0;
    SIZE s {};
    switch (style) {
    case 0:
        s = {8 * n + 40, 40};
        break;
    case 1:
    case 2:
        s = {12 * n + 32, 48};
        break;
    case 3:
        s = {12 * n + 96, 32};
        break;
    case 4:
    case 5:
    case 6:
        s = {8 * n + 8, 24};
        break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        s = {68, 28};
        break;
    case 15:
        s = {96, 20};
        break;
    // Styles 13 and 14 end here as well as numbers outside the table, so their callers have to
    // bring a size of their own.
    default:
        return false;
    }
    if (size)
        *size = s;
    return true;
}

// Text button ------------------------------------------------------------------

CVornTextBtn::CVornTextBtn()
{
    std::fill(std::begin(m_textColours), std::end(m_textColours), kDefaultTextColour);
    std::fill(std::begin(m_shadowColours), std::end(m_shadowColours), -1);
    std::fill(std::begin(m_outlineColours), std::end(m_outlineColours), -1);
}

CVornTextBtn::~CVornTextBtn()
{
    delete m_pFrames;
}

CTextBase* CVornTextBtn::CreateTextSprite(LPCSTR text, int colour, int font)
{
    auto* label = new CVornText;
    label->Setup(text, colour, 0, 0, static_cast<WORD>(font));
    return label;
}

int CVornTextBtn::GetEightWayState() const
{
    // The sum has the same bit values as the three flags, which is why other methods test
    // kFlagDown and kFlagDisabled on the result. The second highlight flag plays no part in it.
    return ((m_state & kFlagHighlight) ? 1 : 0) + ((m_state & kFlagDown) ? 2 : 0) + ((m_state & kFlagDisabled) ? 4 : 0);
}

int CVornTextBtn::GetFiveWayState() const
{
    // Disabled outranks down, and down outranks both highlights. Only the second highlight flag
    // tells 4 from 3; the ordinary one is ignored while disabled.
    if (m_state & kFlagDisabled)
        return (m_state & kFlagSecondHighlight) ? 4 : 3;
    if (m_state & kFlagDown)
        return 2;
    return (m_state & (kFlagHighlight | kFlagSecondHighlight)) ? 1 : 0;
}

int CVornTextBtn::GetCurrentFrame() const
{
    // Each state owns four bits of the map, state 0 the lowest. With the default 0x33332210, state
    // 3 (highlighted and down) shifts by 12 and yields frame 2; states 4 to 7 all yield frame 3.
    return static_cast<int>((m_frameMap >> (4 * GetEightWayState())) & 0xF);
}

BOOL CVornTextBtn::SetupPicture(CPhasedSprite* sprite) const
{
    if (!sprite || m_pictureId == kNoPicture || !sprite->SetPicture(m_pictureId))
        return FALSE;
    sprite->SetRowCount(1);
    // At least one column is set, even when the frame count is 0.
    sprite->SetColumnCount(std::max(1, m_frameCount));
    sprite->SetColumn(GetCurrentFrame());
    sprite->m_blendMode = m_blendMode;
    return TRUE;
}

// SetFrameInfo calls this too, so the width follows a new frame count: a cell 160 wide with 4
// frames makes the button 40 wide. Without a picture the width given by SetTextSized stays.
void CVornTextBtn::OnChanged()
{
    // A picture of frames side by side: the button is one frame wide.
    if (m_pictureId != kNoPicture && m_frameCount > 0)
        m_width = static_cast<SHORT>((m_rcCell.right - m_rcCell.left) / m_frameCount);
}

void CVornTextBtn::SetTextSized(LPCSTR text, int width, int height, int colour, int font, DWORD fill)
{
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    SetText(text, colour, font, fill);
}

void CVornTextBtn::SetText(LPCSTR text, int colour, int font, DWORD fill)
{
    // A negative colour keeps the table as it is, which lets a caller set the label and choose the
    // state colours separately.
    if (colour >= 0)
        std::fill(std::begin(m_textColours), std::end(m_textColours), colour);
    CTextBtn::SetText(text, colour, font, fill);
}

void CVornTextBtn::SetStateColors(const int (&colours)[kStateCount])
{
    std::copy(std::begin(colours), std::end(colours), m_textColours);
}

void CVornTextBtn::SetOutlineColors(const int (&colours)[kStateCount])
{
    std::copy(std::begin(colours), std::end(colours), m_outlineColours);
}

namespace {
void FillFromRecord(int (&states)[CVornTextBtn::kStateCount], const int (&r)[5])
{
    // Highlight makes no difference while down, and down makes none while disabled. A record {10,
    // 20, 30, 40, 50} gives state 3 the colour 30, state 6 the colour 40 and state 7 the colour
    // 50.
    const int order[CVornTextBtn::kStateCount] = {r[0], r[1], r[2], r[2], r[3], r[4], r[3], r[4]};
    std::copy(std::begin(order), std::end(order), states);
}
} // namespace

void CVornTextBtn::SetColorRecord(const int (&record)[5])
{
    FillFromRecord(m_textColours, record);
}

void CVornTextBtn::SetShadowRecord(const int (&record)[5])
{
    FillFromRecord(m_shadowColours, record);
}

void CVornTextBtn::SetOutlineRecord(const int (&record)[5])
{
    FillFromRecord(m_outlineColours, record);
}

void CVornTextBtn::SetAllShadowColors(int colour)
{
    std::fill(std::begin(m_shadowColours), std::end(m_shadowColours), colour);
    // The existing label is updated at once as well; DrawLabel would otherwise pass the new colour
    // on only at the next draw.
    if (m_pTextSprite)
        m_pTextSprite->SetShadowColor(colour);
}

void CVornTextBtn::SetAllOutlineColors(int colour)
{
    std::fill(std::begin(m_outlineColours), std::end(m_outlineColours), colour);
    if (m_pTextSprite)
        m_pTextSprite->SetOutlineColor(colour);
}

void CVornTextBtn::SetFrameInfo(int frameCount, DWORD frameMap)
{
    m_frameCount = frameCount;
    m_frameMap = frameMap;
    OnChanged();
}

void CVornTextBtn::SetExplanationId(int message, BOOL enabled)
{
    // Slot 0 serves the enabled button and slot 1 the disabled one; GetExplanationId reads them in
    // the same order, and -1 stays in a slot that was never set.
    m_explanationId[enabled ? 0 : 1] = message;
}

int CVornTextBtn::GetExplanationId() const
{
    return m_explanationId[(GetEightWayState() & kFlagDisabled) ? 1 : 0];
}

bool CVornTextBtn::IsPressedLook() const
{
    // States 2, 3, 6 and 7.
    return (GetEightWayState() & kFlagDown) != 0;
}

POINT CVornTextBtn::LabelPlace(int x, int y) const
{
    // Each axis on its own: a look may place the label at a set x and leave
    // it vertically centred where the base puts it.
    POINT p {m_labelPosition.x != kNoOverride ? x + m_labelPosition.x : x + m_nTextX - 1,
        m_labelPosition.y != kNoOverride ? y + m_labelPosition.y : y + m_nTextY - 1};
    // The shift applies to set and default places alike: at x 100 with m_nTextX 5 and no override
    // the label starts at 104, and at 106 while down with the default offset.
    if (IsPressedLook()) {
        p.x += m_pressedOffset.x;
        p.y += m_pressedOffset.y;
    }
    return p;
}

void CVornTextBtn::DrawLabel(CTextBase* label, int x, int y, const RECT& clip)
{
    if (!label)
        return;
    const int s = GetEightWayState();
    // Taken before the colour calls, so that the style put back for a disabled button is the one
    // from before this draw.
    const WORD saved = label->m_style;
    // A negative entry leaves the label the text colour it already has; shadow and outline entries
    // are passed on even when negative.
    if (m_textColours[s] >= 0)
        label->SetTextColor(m_textColours[s]);
    label->SetShadowColor(m_shadowColours[s]);
    label->SetOutlineColor(m_outlineColours[s]);
    label->Draw(x, y, clip);
    if (s & kFlagDisabled)
        label->SetStyle(saved);
}

void CVornTextBtn::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    if (m_pictureId != kNoPicture) {
        if (!m_pFrames)
            m_pFrames = new CPhasedSprite;
        if (SetupPicture(m_pFrames))
            m_pFrames->Draw(x, y, clip);
    } else {
        // The framework's fill: red while down, dark red while current.
        m_fillColour = (m_state & kFlagDown) ? 0x800000FFu : (m_state & kFlagHighlight) ? 0x80000080u : m_baseColour;
        // This goes straight to CDIB's drawing, past CTextBtn's own Draw, because the label is
        // drawn below in the state's colours.
        CDIB::Draw(x, y, clip);
    }
    const POINT at = LabelPlace(x, y);
    DrawLabel(m_pTextSprite, at.x, at.y, clip);
}

BOOL CVornTextBtn::HitTestButton(int x, int y) const
{
    if (m_pictureId == kNoPicture)
        return CButtonSprite::HitTest(x, y);
    // A hit test may come before the first Draw, so the frames are created on demand here too.
    // Binding them at the current state makes the test use the frame being shown; a picture that
    // cannot be bound is never hit.
    if (!m_pFrames)
        m_pFrames = new CPhasedSprite;
    return SetupPicture(m_pFrames) && m_pFrames->HitTest(x, y);
}

// Second-label button ----------------------------------------------------------

CVornText2Btn::~CVornText2Btn()
{
    delete m_pSecondLabel;
}

void CVornText2Btn::SetSecondLabel(int x, int y, LPCSTR text, int colour, int font)
{
    delete m_pSecondLabel;
    // Cleared before the early return, so a null text leaves no pointer to the deleted label.
    m_pSecondLabel = nullptr;
    m_secondOffset = {x, y};
    if (!text)
        return;
    m_pSecondLabel = new CVornText;
    // This colour shows only in states whose text colour entry is negative; in the others
    // DrawLabel replaces it with the button's own.
    m_pSecondLabel->Setup(text, colour, 0, 0, static_cast<WORD>(font));
}

void CVornText2Btn::Draw(int x, int y, const RECT& clip)
{
    CVornTextBtn::Draw(x, y, clip);
    // The base's return for a hidden button ends only its own drawing, so the test is needed again
    // here.
    if (IsHidden() || !m_pSecondLabel)
        return;
    int lx = x + m_secondOffset.x, ly = y + m_secondOffset.y;
    if (IsPressedLook()) {
        lx += m_pressedOffset.x;
        ly += m_pressedOffset.y;
    }
    DrawLabel(m_pSecondLabel, lx, ly, clip);
}

// Parts button -------------------------------------------------------------------

CVornTextPartsBtn::~CVornTextPartsBtn()
{
    delete m_pBackground;
    DeleteExtraParts();
}

void CVornTextPartsBtn::DeleteExtraParts()
{
    for (ExtraPart& part : m_extra) {
        delete part.drawable;
        // Resetting the slot as well as deleting lets this run repeatedly, from each setup and
        // again from the destructor.
        part = ExtraPart {};
    }
}

void CVornTextPartsBtn::SetupFromTable(LPCSTR text, int width, int height, int colour, int style)
{
    // An unknown style leaves the whole button as it was, including its label and size.
    if (style < 0 || style >= kPartsStyleCount)
        return;
    const PartsButtonStyle& row = kPartsButtonStyles[style];
    SetTextSized(text, width, height, colour, row.font, kPartsFill);
    m_parts[0] = row.left;
    m_parts[1] = row.middle;
    m_parts[2] = row.right;
    // Needs the size from SetTextSized and the three picture ids above; changing any of them later
    // does not rebuild the bitmap.
    BuildBackground();
    m_textX = row.textX;
    m_textY = row.textY;
    m_reserved = row.reserved;
    m_pressedOffset = {row.pressedX, row.pressedY};
    // Row 13 has no offsets of its own, so Draw places its label through LabelPlace, where a zero
    // here means one pixel left of the button's edge unless a label position is set.
    if (style == 13)
        m_nTextX = 0;
    // Setup drops the extra parts, so SetPart has to be called after it.
    DeleteExtraParts();
}

void CVornTextPartsBtn::Setup(LPCSTR text, int width, int height, PictureId left, PictureId middle, PictureId right)
{
    SetTextSized(text, width, height, -1, kPartsSetupFont, kPartsFill);
    m_parts[0] = left;
    m_parts[1] = middle;
    m_parts[2] = right;
    BuildBackground();
    m_textX = m_textY = m_reserved = 0;
    m_pressedOffset = {2, 2};
    DeleteExtraParts();
}

void CVornTextPartsBtn::SetPart(int index, CDIB* drawable, int x, int y)
{
    // With an index out of range the drawable is not taken over and stays with the caller. A null
    // drawable for a valid index empties that slot.
    if (index < 0 || index >= kExtraParts)
        return;
    delete m_extra[index].drawable;
    m_extra[index] = ExtraPart {drawable, {x, y}};
}

void CVornTextPartsBtn::BuildBackground()
{
    delete m_pBackground;
    m_pBackground = nullptr;
    // The bitmap is cut for the frame count of this moment, so a different count must be given
    // through SetFrameInfo before the setup call.
    const int frames = std::max(1, m_frameCount);
    const int width = m_width, height = m_height;
    CMemDIB* bitmap = NewPartsBitmap(frames * width, height);
    // Without a bitmap there is no background, and Draw goes on with the extra parts and label
    // alone.
    if (!bitmap)
        return;
    SIZE left {}, middle {}, right {};
    GetPictureSize(m_parts[0], &left);
    GetPictureSize(m_parts[1], &middle);
    GetPictureSize(m_parts[2], &right);
    const int lw = static_cast<int>(left.cx) / frames, mw = static_cast<int>(middle.cx) / frames,
              rw = static_cast<int>(right.cx) / frames;
    for (int f = 0; f < frames; ++f) {
        const int fx = f * width;
        const int end = fx + width - rw;
        // The test on mw also keeps a missing middle from looping for ever. For width 100, ends 10
        // and middle 30, frame 1 gets tiles at 110, 140 and 170, the last cut to 20 so that it
        // stops at the right end.
        for (int x = fx + lw; mw > 0 && x < end; x += mw)
            DrawPicturePart(bitmap, m_parts[1], x, 0, std::min(mw, end - x), height, f * mw, 0);
        if (lw > 0)
            DrawPicturePart(bitmap, m_parts[0], fx, 0, std::min(lw, width), height, f * lw, 0);
        if (rw > 0)
            DrawPicturePart(bitmap, m_parts[2], end, 0, rw, height, f * rw, 0);
    }
    // The bitmap has one palette for all three parts: the middle's is tried first, and the next is
    // tried only when a copy fails.
    CopyPicturePalette(m_parts[1], bitmap) || CopyPicturePalette(m_parts[2], bitmap)
        || CopyPicturePalette(m_parts[0], bitmap);
    m_pBackground = new CPhasedSprite;
    m_pBackground->SetMemDIB(bitmap);
    m_pBackground->SetRowCount(1);
    m_pBackground->SetColumnCount(frames);
}

BOOL CVornTextPartsBtn::SetupPicture(CPhasedSprite* sprite) const
{
    // Only the composed background is accepted, as its rows and columns were set when it was
    // built; just the frame and blend change here.
    if (!sprite || sprite != m_pBackground)
        return FALSE;
    sprite->SetColumn(GetCurrentFrame());
    sprite->m_blendMode = m_blendMode;
    return TRUE;
}

BOOL CVornTextPartsBtn::HitTestButton(int x, int y) const
{
    return CButtonSprite::HitTest(x, y);
}

void CVornTextPartsBtn::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    if (m_pBackground && SetupPicture(m_pBackground))
        m_pBackground->Draw(x, y, clip);
    // The extra parts lie between background and label and do not move while the button is down.
    for (const ExtraPart& part : m_extra)
        if (part.drawable)
            part.drawable->Draw(x + part.offset.x, y + part.offset.y, clip);
    if (!m_pTextSprite)
        return;
    POINT at {};
    // One value other than 0 is enough to choose the centred placing, which ignores
    // m_labelPosition. Style 0 (text x 16, reserved 40) on a button 100 wide puts a label 40 wide
    // at 16 + (100 - 40 - 40) / 2 = 26.
    if (m_textX || m_textY || m_reserved) {
        at = {x + m_textX + (m_width - m_reserved - m_pTextSprite->GetWidth()) / 2, y + m_textY};
        if (IsPressedLook()) {
            at.x += m_pressedOffset.x;
            at.y += m_pressedOffset.y;
        }
    } else {
        at = LabelPlace(x, y);
    }
    DrawLabel(m_pTextSprite, at.x, at.y, clip);
}
