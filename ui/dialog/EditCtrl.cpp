/*
 * Paints the edit field and the explanation line, and switches the input method around text entry.
 * The edit field draws through a label that Setup creates, while BeginInput and EndInput work as a
 * pair that saves and restores the conversion modes. Explanation lines share one global counter,
 * which keeps an older line from painting while a newer one exists.
 */
#include "ui/dialog/EditCtrl.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/RectMath.h"
#include "framework/window/WndHook.h"
#include "platform/win32/Ime.h"
#include "ui/dialog/PictureParts.h"
#include "ui/font/TextWrap.h"

IMPLEMENT_DYNCREATE(CVornEditCtrl, CEditCtrl)
IMPLEMENT_DYNAMIC(CVornExplanationItem, CVornText)

namespace {
// The serial number of the latest explanation line; an item that goes
// lowers it by one, never below 0.
DWORD g_latestExplanation = 0;
constexpr int kWideModeExtra = 8;
} // namespace

// Edit field -------------------------------------------------------------------

CVornEditCtrl::~CVornEditCtrl()
{
    delete m_pLabel;
}

// May be called again, as the old label is replaced. The margins count on both sides: a width of
// 200 with a margin of 4 gives a field 208 wide whose text starts at x + 4.
void CVornEditCtrl::Setup(int x, int y, int width, int height, int colour, int font)
{
    delete m_pLabel;
    m_pLabel = new CVornText;
    m_pLabel->SetText("", width, height, colour, font, kAlignTextLeftTop);
    m_width = static_cast<SHORT>(width + 2 * m_pLabel->m_marginX);
    m_height = static_cast<SHORT>(height + 2 * m_pLabel->m_marginY);
    m_nTextX = x + m_pLabel->m_marginX;
    m_nTextY = y + m_pLabel->m_marginY;
}

void CVornEditCtrl::SetText(LPCSTR text)
{
    if (m_pLabel)
        m_pLabel->ChangeText(text, kAlignTextLeftTop);
    CEditCtrl::SetText(text);
}

void CVornEditCtrl::BeginInput()
{
    // EndInput uses this stored handle, so both calls address the same window.
    m_hInputWnd = GetRealWindow();
    CEditCtrl::BeginInput();
    // The desktop's input method shows no status window the game opens.
    if (!m_bNativeInput)
        return;
    if (HIMC context = ImmGetContext(m_hInputWnd)) {
        ImmSetOpenStatus(context, TRUE);
        // The player's modes must be read before the native ones are set. The flag records whether
        // the reading succeeded, so that EndInput does not restore values it never got.
        m_modesSaved = ImmGetConversionStatus(context, &m_savedConversion, &m_savedSentence) != FALSE;
        ImmSetConversionStatus(context, kNativeConversion, kNativeSentence);
        ImmReleaseContext(m_hInputWnd, context);
    }
}

void CVornEditCtrl::EndInput()
{
    CEditCtrl::EndInput();
    if (HIMC context = ImmGetContext(m_hInputWnd)) {
        if (m_modesSaved)
            ImmSetConversionStatus(context, m_savedConversion, m_savedSentence);
        // Clearing the flag keeps a second EndInput from applying the old modes again.
        m_modesSaved = false;
        ImmSetOpenStatus(context, FALSE);
        ImmReleaseContext(m_hInputWnd, context);
    }
}

void CVornEditCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    const bool active = (m_state & 0x3) != 0;
    // With more than one line the box is painted 8 pixels wider; m_width itself stays the same.
    const int width = m_width + (m_nLines > 1 ? kWideModeExtra : 0);
    const RECT box = RectIntersect(RECT {x, y, x + width, y + m_height}, clip);
    if (CMemDIB* target = GetBackBuffer(); target && !IsRectEmpty(&box))
        target->FillRect16(
            box.left, box.top, box.right - box.left, box.bottom - box.top, active ? kFocusedBox : kPlainBox);
    if (!m_pLabel)
        return;
    // The shown text is wrapped afresh at each draw, so typing appears without a call to SetText.
    m_pLabel->ChangeText(WrapTextToColumns(GetShownText(), m_nLineWidth), kAlignTextLeftTop);
    m_pLabel->SetTextColor(active ? kFocusedText : kPlainText);
    m_pLabel->Draw(x, y, clip);
}

// Explanation line ---------------------------------------------------------------

CVornExplanationItem::CVornExplanationItem()
{
    m_width = kWidth;
    m_height = kHeight;
}

CVornExplanationItem::~CVornExplanationItem()
{
    delete m_pPlate;
    if (g_latestExplanation > 0)
        --g_latestExplanation;
}

void CVornExplanationItem::SetText(LPCSTR text)
{
    m_serial = ++g_latestExplanation;
    m_strText = text ? text : "";
    CVornText::SetText(m_strText, kWidth, kHeight, 7, 1, kAlignTextCentre);
    SetShadowColor(0);
    SetOutlineColor(0);
    // Allows 8 pixels for each byte and 8 more: 20 bytes, or ten two-byte characters, give 168.
    BuildPlate(8 * m_strText.GetLength() + 8);
}

void CVornExplanationItem::Highlight()
{
    SetHintText(m_strText, TRUE);
}

void CVornExplanationItem::ShowHint(LPCSTR text, BOOL highlighted)
{
    // The copy in a member keeps the string alive after this call, whatever the caller does with
    // its own.
    m_shownHint = text ? text : "";
    SetHintText(m_shownHint, highlighted);
}

BOOL CVornExplanationItem::IsLatest() const
{
    return m_serial >= g_latestExplanation;
}

void CVornExplanationItem::BuildPlate(int width)
{
    delete m_pPlate;
    m_pPlate = nullptr;
    CMemDIB* bitmap = NewPartsBitmap(kWidth, kHeight);
    // Without a bitmap the plate stays null and Draw shows the text alone.
    if (!bitmap)
        return;
    SIZE left {};
    GetPictureSize(kPlateLeft, &left);
    // The width is that of the middle run; the end pieces come on top of it. For 168 the left
    // piece starts 84 pixels before kPlateCentre.
    const int leftX = kPlateCentre - width / 2;
    DrawPicturePart(bitmap, kPlateLeft, leftX, 0);
    const int middleX = leftX + static_cast<int>(left.cx);
    TilePicturePart(bitmap, kPlateMiddle, middleX, 0, width, true);
    DrawPicturePart(bitmap, kPlateRight, middleX + width, 0);
    // The plate is blended by its palette's opacities, so the new bitmap needs a picture's
    // palette.
    CopyPicturePalette(kPlateRight, bitmap);
    m_pPlate = new CSprite;
    m_pPlate->SetMemDIB(bitmap);
    m_pPlate->m_blendMode = BLEND_PALETTE_ALPHA;
}

void CVornExplanationItem::Draw(int x, int y, const RECT& clip)
{
    const RECT box = RectIntersect(RECT {x, y, x + m_width, y + m_height}, clip);
    if (IsRectEmpty(&box) || m_serial < g_latestExplanation)
        return;
    if (m_pPlate && !m_bPlateHidden)
        m_pPlate->Draw(x, y, clip);
    CVornText::Draw(x, y, clip);
}
