/*
 * Runs a vertical scroll bar made of five sprites: two track pieces, two arrows and a thumb. A
 * Setup call must come first, as it fixes the size, range and pictures that hit testing and
 * drawing use. OnPress finds the part under the pointer, moves the position and starts a timer on
 * the owner's window; OnDrag follows the thumb. OnRepeatTimer then steps the state from pressed to
 * repeating, and from released to idle, where it stops the timer. The owner hears of changes
 * through OnScrollChanged or through messages sent to its window.
 */
#include "ui/dialog/ScrollBarCtrl.h"

#include <algorithm>

#include "framework/draw/RectMath.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/dialog/PictureParts.h"
#include "ui/dialog/VornDlg.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CVornScrollBarCtrl, CSprite)

namespace {
constexpr BlendMode kPartsBlend = BLEND_PALETTE_ALPHA;
constexpr int kTrackFrames = 2;
constexpr int kArrowFrames = 4;
constexpr int kThumbFrames = 2;
constexpr DWORD kNoTime = 0xFFFFFFFFu;
} // namespace

// One row per style; the order within a row must match the kPic part indexes.
const PictureId CVornScrollBarCtrl::kStylePictures[2][kPicturePartCount] = {
    {374, 375, 373, 372, 377, 378, 379},
    {3869, 3870, 3862, 3861, 3871, 3872, 3873},
};

CVornScrollBarCtrl::~CVornScrollBarCtrl()
{
    FreeSprites();
}

void CVornScrollBarCtrl::FreeSprites()
{
    // Slots are set to null because drawing and frame changes test them before use.
    for (CPhasedSprite*& sprite : m_sprites) {
        delete sprite;
        sprite = nullptr;
    }
}

void CVornScrollBarCtrl::SetupWithPictures(int height, int minimum, int maximum, int page, int position,
    const PictureId* style0, const PictureId* style1, int style)
{
    m_width = kBarWidth;
    m_height = static_cast<SHORT>(height);
    m_minimum = minimum;
    m_maximum = maximum;
    m_page = page;
    m_position = m_previousPosition = position;
    // Setup starts with the shortest thumb; the proportional length is worked out in SetHeight,
    // SetMaximum and SetPage.
    m_thumbLength = kMinThumbLength;
    m_pictureStyle = style ? 1 : 0;
    // The built-in alternate pictures need preparing; a caller's own tables do not.
    if (m_pictureStyle && !(style0 && style1))
        PrepareAlternateLookPictures();
    // The caller's tables count only as a pair: if either is null, the built-in ones serve both
    // styles.
    const PictureId* tables[2]
        = {style0 && style1 ? style0 : kStylePictures[0], style0 && style1 ? style1 : kStylePictures[1]};
    for (int part = 0; part < kPicturePartCount; ++part) {
        // Both styles of a part sit side by side, so part 3 uses slots 6 and 7, and a lookup is
        // part * 2 + style.
        m_pictures[part * 2] = tables[0][part];
        m_pictures[part * 2 + 1] = tables[1][part];
    }
    BuildSprites();
}

void CVornScrollBarCtrl::Setup(int height, int minimum, int maximum, int page, int position, int style)
{
    SetupWithPictures(height, minimum, maximum, page, position, nullptr, nullptr, style);
}

void CVornScrollBarCtrl::SetHeight(int height)
{
    m_height = static_cast<SHORT>(height);
    // The length must be known first, since BuildSprites also draws the thumb bitmap at that
    // length.
    RecomputeThumb();
    BuildSprites();
}

void CVornScrollBarCtrl::SetPosition(int position)
{
    // No range check happens here; callers limit the value themselves or call Clamp afterwards.
    m_previousPosition = m_position;
    m_position = position;
}

void CVornScrollBarCtrl::SetMinimum(int minimum)
{
    // The thumb's length depends on page and maximum, not on the minimum, so nothing is rebuilt.
    m_minimum = minimum;
}

void CVornScrollBarCtrl::SetMaximum(int maximum)
{
    m_maximum = maximum;
    // The thumb is a bitmap of fixed length, so a new range means measuring it and then drawing it
    // again.
    RecomputeThumb();
    BuildThumb();
}

void CVornScrollBarCtrl::SetPage(int page)
{
    m_page = page;
    RecomputeThumb();
    BuildThumb();
}

void CVornScrollBarCtrl::RecomputeThumb()
{
    // An empty range (page + maximum 0) keeps the shortest thumb.
    const long long whole = static_cast<long long>(m_page) + m_maximum;
    long long length = kMinThumbLength;
    // The thumb takes page / (page + maximum) of the space between the arrows: page 10 with
    // maximum 30 gives a quarter. The wide type keeps the product from overflowing.
    if (whole != 0)
        length = static_cast<long long>(m_page) * (m_height - 2 * kArrowLength) / whole;
    m_thumbLength = static_cast<int>(std::clamp<long long>(length, kMinThumbLength, 0x7FFF));
}

int CVornScrollBarCtrl::GetThumbTop() const
{
    // With no range, or a thumb that fills the track, the thumb stays at the top.
    const int travel = m_height - m_thumbLength - 2 * kArrowLength;
    if (m_maximum <= 0 || travel <= 0)
        return kArrowLength;
    // Position 0 puts the thumb right below the up arrow, and the maximum puts its lower end at
    // the down arrow. The minimum is not subtracted, so positions count from 0.
    return static_cast<int>(static_cast<long long>(travel) * m_position / m_maximum) + kArrowLength;
}

int CVornScrollBarCtrl::PartAt(int x, int y) const
{
    // Coordinates are relative to the bar, and its right and bottom edges still count as inside.
    if (x < 0 || x > m_width || y < 0 || y > m_height)
        return kPartNone;
    // The arrows are tested before the thumb, so they win where the two overlap on a short bar.
    if (y < kArrowLength)
        return kPartUpArrow;
    if (y >= m_height - kArrowLength)
        return kPartDownArrow;
    const int top = GetThumbTop();
    if (y >= top && y < top + m_thumbLength)
        return kPartThumb;
    return kPartTrack;
}

void CVornScrollBarCtrl::Clamp()
{
    // The minimum is applied last and therefore wins if the range is reversed.
    if (m_position > m_maximum)
        m_position = m_maximum;
    if (m_position < m_minimum)
        m_position = m_minimum;
}

void CVornScrollBarCtrl::ClearFrames()
{
    for (CPhasedSprite* sprite : m_sprites)
        if (sprite)
            sprite->SetColumn(0);
}

void CVornScrollBarCtrl::ResetFrames()
{
    ClearFrames();
}

void CVornScrollBarCtrl::Notify()
{
    if (m_pOwner)
        m_pOwner->OnScrollChanged();
}

void CVornScrollBarCtrl::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without an owner window the message goes to the main window instead.
    if (m_pOwner && m_pOwner->m_hWnd)
        ::SendMessage(m_pOwner->m_hWnd, message, wParam, lParam);
    else if (HWND main = GetMainWindowHandle())
        ::SendMessage(main, message, wParam, lParam);
}

void CVornScrollBarCtrl::OnPress(int x, int y)
{
    m_drag = {0, 0};
    const int part = PartAt(x, y);
    switch (part) {
    case kPartUpArrow:
    case kPartDownArrow:
        // Clearing first ensures that the other arrow does not stay drawn as pressed.
        ClearFrames();
        if (CPhasedSprite* arrow = m_sprites[part == kPartUpArrow ? kUpArrow : kDownArrow])
            arrow->SetColumn(kPressedArrowFrame);
        m_state = kPressed;
        m_pressedPart = part;
        // OnRepeatTimer measures the delay before repeating from this moment; the first step is
        // taken at once below.
        m_pressTime = GetMotionClock();
        if (part == kPartUpArrow)
            SetPosition(std::max(m_position - 1, m_minimum));
        else
            SetPosition(std::min(m_position + 1, m_maximum));
        break;
    case kPartThumb:
        ClearFrames();
        // Keeping the pointer's distance from the thumb's top stops the thumb from jumping when a
        // drag begins.
        m_drag = {x, y - GetThumbTop()};
        m_state = kPressed;
        m_pressedPart = kPartThumb;
        break;
    case kPartTrack:
        m_state = kPressed;
        m_pressedPart = kPartTrack;
        // A press above the thumb goes back one page, one below it goes forward one page.
        if (y < GetThumbTop())
            SetPosition(std::max(m_position - m_page, m_minimum));
        else
            SetPosition(std::min(m_position + m_page, m_maximum));
        break;
    default:
        m_state = kIdle;
        m_pressedPart = kPartNone;
        break;
    }
    Clamp();
    // The owner's template id serves as the timer id, and KillTimer in OnRepeatTimer must use the
    // same one.
    if (m_pOwner && m_pOwner->m_hWnd && m_state == kPressed)
        ::SetTimer(m_pOwner->m_hWnd, static_cast<UINT_PTR>(m_pOwner->GetTemplateId()), kRepeatPeriod, nullptr);
}

BOOL CVornScrollBarCtrl::OnRelease(int x, int y)
{
    m_drag = {0, 0};
    ClearFrames();
    const int part = PartAt(x, y);
    // Over the track or outside the bar the state is left as it was and FALSE is returned;
    // StopHolding ends a hold wherever the pointer is.
    if (part == kPartUpArrow || part == kPartDownArrow || part == kPartThumb) {
        m_state = kReleased;
        return TRUE;
    }
    return FALSE;
}

void CVornScrollBarCtrl::StopHolding()
{
    if (m_state != kPressed && m_state != kRepeating)
        return;
    // Released rather than idle, so that the next timer tick resets the frames and stops the
    // timer.
    m_state = kReleased;
    m_drag = {0, 0};
    ClearFrames();
}

BOOL CVornScrollBarCtrl::OnDrag(POINT point, const RECT& bar)
{
    if (m_state != kPressed && m_state != kRepeating)
        return FALSE;
    const WPARAM id = m_pOwner ? static_cast<WPARAM>(m_pOwner->GetTemplateId()) : 0;
    if (m_pressedPart == kPartUpArrow || m_pressedPart == kPartDownArrow) {
        // The point arrives relative to the bar and is moved into the coordinates of the bar's
        // rectangle for the test.
        const POINT at {bar.left + point.x, bar.top + point.y};
        const bool inside = at.x >= bar.left && at.x <= bar.right && at.y >= bar.top && at.y <= bar.bottom;
        // Leaving during the initial delay changes nothing; the check matters once the arrow
        // repeats.
        if (m_state != kRepeating || inside)
            return FALSE;
        // Leaving the bar while an arrow repeats counts as letting go.
        SendToOwner(WM_LBUTTONUP, id, 0);
        return TRUE;
    }
    if (m_pressedPart != kPartThumb)
        return FALSE;
    const int travel = m_height - m_thumbLength - 2 * kArrowLength;
    if (travel > 0) {
        // The inverse of GetThumbTop: with travel 100 and maximum 50, a thumb top 40 pixels below
        // the arrow gives position 20.
        const long long position = static_cast<long long>(point.y - m_drag.y - kArrowLength) * m_maximum / travel;
        // std::clamp needs a lower bound no greater than the upper one, hence the larger of the
        // two as the upper bound.
        SetPosition(static_cast<int>(std::clamp<long long>(position, m_minimum, std::max(m_minimum, m_maximum))));
        Clamp();
    }
    // Sends the owner a timer message with the repeat timer's id right away, without waiting for
    // the next period.
    SendToOwner(WM_TIMER, id, 0);
    return TRUE;
}

void CVornScrollBarCtrl::OnRepeatTimer()
{
    switch (m_state) {
    case kPressed:
        // An arrow waits out the repeat delay; the thumb and the track move on at the first tick.
        if (m_pressedPart == kPartUpArrow || m_pressedPart == kPartDownArrow) {
            if (!HasClockElapsed(m_pressTime, kRepeatDelay))
                return;
        } else {
            m_pressTime = kNoTime;
        }
        m_state = kRepeating;
        break;
    // An arrow notifies when it really moves, the thumb at each tick. The track has no branch
    // here, so holding it pages just once.
    case kRepeating:
        if (m_pressedPart == kPartUpArrow) {
            if (m_position > m_minimum) {
                SetPosition(m_position - 1);
                Notify();
            }
        } else if (m_pressedPart == kPartDownArrow) {
            if (m_position < m_maximum) {
                SetPosition(m_position + 1);
                Notify();
            }
        } else if (m_pressedPart == kPartThumb) {
            Notify();
        }
        break;
    case kReleased:
        m_state = kIdle;
        m_pressedPart = kPartNone;
        m_pressTime = kNoTime;
        // The resting frames return here, and with the timer stopped below no further ticks arrive
        // until another press.
        for (int s : {kUpperTrack, kLowerTrack, kUpArrow, kDownArrow})
            if (m_sprites[s])
                m_sprites[s]->SetColumn(0);
        if (m_pOwner && m_pOwner->m_hWnd)
            ::KillTimer(m_pOwner->m_hWnd, static_cast<UINT_PTR>(m_pOwner->GetTemplateId()));
        break;
    default:
        break;
    }
}

void CVornScrollBarCtrl::BuildSprites()
{
    FreeSprites();
    const auto make = [this](int part, int frames) {
        auto* sprite = new CPhasedSprite;
        // If the picture cannot be set, the sprite is still returned, but without a frame layout.
        if (sprite->SetPicture(m_pictures[part * 2 + m_pictureStyle])) {
            sprite->SetRowCount(1);
            sprite->SetColumnCount(frames);
        }
        sprite->m_blendMode = kPartsBlend;
        return sprite;
    };
    m_sprites[kUpperTrack] = make(kPicUpperTrack, kTrackFrames);
    m_sprites[kLowerTrack] = make(kPicLowerTrack, kTrackFrames);
    m_sprites[kUpArrow] = make(kPicUpArrow, kArrowFrames);
    m_sprites[kDownArrow] = make(kPicDownArrow, kArrowFrames);
    BuildThumb();
}

void CVornScrollBarCtrl::BuildThumb()
{
    delete m_sprites[kThumb];
    auto* thumb = new CPhasedSprite;
    thumb->m_blendMode = kPartsBlend;
    // The new sprite is stored before anything can fail, so the early returns below leave an empty
    // thumb and not a deleted pointer.
    m_sprites[kThumb] = thumb;
    const PictureId top = m_pictures[kPicThumbTop * 2 + m_pictureStyle];
    const PictureId middle = m_pictures[kPicThumbMiddle * 2 + m_pictureStyle];
    const PictureId bottom = m_pictures[kPicThumbBottom * 2 + m_pictureStyle];
    SIZE topSize {}, bottomSize {}, middleSize {};
    if (!GetPictureSize(top, &topSize) || !GetPictureSize(middle, &middleSize) || !GetPictureSize(bottom, &bottomSize))
        return;
    // The picture holds two frames side by side, and the middle piece sets the width for all three
    // pieces.
    const int frameWidth = static_cast<int>(middleSize.cx) / kThumbFrames;
    CMemDIB* bitmap = NewPartsBitmap(frameWidth * kThumbFrames, m_thumbLength);
    if (!bitmap)
        return;
    const int topHeight = static_cast<int>(topSize.cy);
    const int bottomTop = m_thumbLength - static_cast<int>(bottomSize.cy);
    const int middleStep = static_cast<int>(middleSize.cy);
    for (int f = 0; f < kThumbFrames; ++f) {
        const int x = f * frameWidth;
        // Middle pieces fill the gap between the ends, the last one trimmed. From 8 to 35 in steps
        // of 10 they start at 8, 18 and 28, the last 7 high. A zero step would loop forever, hence
        // the test.
        for (int y = topHeight; middleStep > 0 && y < bottomTop; y += middleStep)
            DrawPicturePart(bitmap, middle, x, y, frameWidth, std::min(middleStep, bottomTop - y), x, 0);
        DrawPicturePart(bitmap, top, x, 0, frameWidth, -1, x, 0);
        DrawPicturePart(bitmap, bottom, x, bottomTop, frameWidth, -1, x, 0);
    }
    // The bitmap has a single palette, taken from the bottom piece.
    CopyPicturePalette(bottom, bitmap);
    thumb->SetMemDIB(bitmap);
    thumb->SetRowCount(1);
    thumb->SetColumnCount(kThumbFrames);
}

void CVornScrollBarCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    // Every part stays inside the bar.
    const RECT within = RectIntersect(RECT {x, y, x + m_width, y + m_height}, clip);
    if (IsRectEmpty(&within))
        return;
    const auto draw = [&](int sprite, int atY) {
        if (m_sprites[sprite])
            m_sprites[sprite]->Draw(x, atY, within);
    };
    draw(kUpperTrack, y);
    // The lower track is aligned by its own height to the bar's bottom edge.
    draw(kLowerTrack, y + m_height - (m_sprites[kLowerTrack] ? m_sprites[kLowerTrack]->GetHeight() : 0));
    draw(kUpArrow, y);
    draw(kDownArrow, y + m_height - kArrowLength);
    // The thumb comes last, over the track, and is not drawn higher than kThumbDrawTop, even where
    // GetThumbTop answers less.
    draw(kThumb, y + std::max(kThumbDrawTop, GetThumbTop()));
}

BOOL CVornScrollBarCtrl::HitTest(int x, int y) const
{
    // The qualified call goes straight to CDIB's test, bypassing virtual dispatch.
    return CDIB::HitTest(x, y);
}
