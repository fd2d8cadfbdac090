/*
 * Builds the message plates and runs them from their delay to their end. Setup makes the plate and
 * places it at once when there is no delay; otherwise Advance counts the delay down and calls
 * Place when it runs out. Place settles corner, offset and depth with the manager's help, and
 * Reposition reuses that offset to follow the owner. Delay and life are both counted in ticks, and
 * IsVisible, which needs the delay gone and life left, gates drawing and following.
 */
#include "map/motion/LiveMessageVO.h"

#include "framework/draw/PictureCache.h"
#include "framework/draw/RectMath.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapVOManager.h"
#include "ui/font/GameFonts.h"
#include "ui/font/VornText.h"

IMPLEMENT_DYNAMIC(CLiveMessagePlate, CSprite)
IMPLEMENT_DYNAMIC(CMapLiveMessageVO, CMapMotionVO)

namespace {

constexpr POINT kFacePlace {52, 25};
constexpr POINT kChipPlace {95, 26};
constexpr POINT kTitlePlace {106, 23};
constexpr POINT kTextPlace {92, 41};
constexpr DWORD kChipRimColour = 0x80080808u;
// The text rectangle inside the plate.
constexpr RECT kTextInset {38, 20, 16, 40};

// Where each corner puts the plate from its point; corners 0 and 1 also lie
// left of the point by the plate's width.
constexpr POINT kCornerOffsets[4] = {{30, 0}, {30, -100}, {-54, -100}, {-54, 0}};

} // namespace

int LiveMessageCornerFor(int direction)
{
    static constexpr int kCorners[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    return direction >= 0 && direction < 8 ? kCorners[direction] : 0;
}

// --- the plate -------------------------------------------------------------------------

CLiveMessagePlate::CLiveMessagePlate()
    : m_frame(std::make_unique<CSprite>())
{
}

CLiveMessagePlate::~CLiveMessagePlate()
{
    // The face is held by reference count, unlike the unique_ptr members, so it has to be released
    // by hand.
    if (m_face)
        CSprite::Release(m_face);
}

void CLiveMessagePlate::Build(int face, LPCSTR title, LPCSTR text, int colour)
{
    if (face >= 0) {
        const int sheet = GetTinyFace(face, 0);
        m_face = sheet >= 0 ? NewPictureCopyDrawable(static_cast<PictureId>(sheet)) : nullptr;
    }
    if (colour >= 0 && colour <= 255) {
        m_chipRim = std::make_unique<CDIB>();
        m_chipRim->SetBlank(10, 10, kChipRimColour);
        // The colour table keeps blue, green, red; a fill takes red first.
        const DWORD* colours = GetGameFontColours();
        // Colour n sits at index n + 1. An entry 0x00112233 is passed on as 0x00332211, and
        // without a table the chip is filled with 0.
        const DWORD entry = colours ? colours[colour + 1] : 0;
        m_chip = std::make_unique<CDIB>();
        m_chip->SetBlank(8, 8, ((entry >> 16) & 0xFF) | (entry & 0xFF00) | ((entry & 0xFF) << 16));
    }
    m_title = std::make_unique<CVornText>();
    m_title->Setup(title ? title : "", -1, 0, 0, CMapLiveMessageVO::kTitleFont);
    m_text = std::make_unique<CVornText>();
    m_text->Setup(text ? text : "", -1, 0, 0, CMapLiveMessageVO::kTextFont);
}

void CLiveMessagePlate::SetCorner(int corner)
{
    // Corners 0 to 3 give pictures 5650, 5653, 5656 and 5659; the callers here pass a corner
    // already within that range.
    m_frame->SetPicture(kFirstFramePicture + 3 * static_cast<PictureId>(corner));
}

int CLiveMessagePlate::GetTextWidth() const
{
    // The text line alone sets the plate's width, so a long title does not widen it.
    return m_text ? m_text->GetWidth() : 0;
}

void CLiveMessagePlate::GetRect(RECT* rect) const
{
    if (rect)
        *rect = RECT {0, 0, GetWidth(), GetHeight()};
}

BOOL CLiveMessagePlate::HitTest(int x, int y) const
{
    return !IsHidden() && x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
}

void CLiveMessagePlate::DrawMember(CDIB* member, int x, int y, const RECT& clip)
{
    if (!member)
        return;
    // Copied at each draw, so a mode set on the plate after Build still reaches its members.
    member->m_blendMode = m_blendMode;
    member->Draw(x, y, clip);
}

void CLiveMessagePlate::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    DrawMember(m_frame.get(), x, y, clip);
    DrawMember(m_face, x + kFacePlace.x, y + kFacePlace.y, clip);
    DrawMember(m_chipRim.get(), x + kChipPlace.x, y + kChipPlace.y, clip);
    // The 8 by 8 chip goes one pixel inside the 10 by 10 rim, after it, which leaves an even edge
    // showing.
    DrawMember(m_chip.get(), x + kChipPlace.x + 1, y + kChipPlace.y + 1, clip);
    DrawMember(m_title.get(), x + kTitlePlace.x, y + kTitlePlace.y, clip);
    DrawMember(m_text.get(), x + kTextPlace.x, y + kTextPlace.y, clip);
}

// --- the message -------------------------------------------------------------------------

POINT CMapLiveMessageVO::CornerOffset(int corner, int plateWidth)
{
    POINT offset = kCornerOffsets[corner & 3];
    // For a plate 248 wide, corner 0 gives x = 30 - 248 = -218, so its right edge ends 30 pixels
    // right of the point; corner 3 keeps x at -54.
    if ((corner & 3) <= 1)
        offset.x -= plateWidth;
    return offset;
}

BOOL CMapLiveMessageVO::Setup(int face, LPCSTR title, LPCSTR text, POINT point, int corner, int colour, int delay)
{
    auto* plate = new CLiveMessagePlate;
    plate->Build(face, title, text, colour);
    plate->SetCorner(corner & 3);
    plate->AddRef();
    BindNewSprite(*this, plate);
    m_plate = plate;
    SetSteps(1, 1);
    SetForceAdvance(TRUE);
    m_point = point;
    SetPos(point.x, point.y);
    SetZ(-1);
    m_corner = corner & 3;
    m_life = kLifeTicks;
    SetInterval(kTickInterval);
    // Seconds become ticks of 100 ms: a delay of 3 gives 30 ticks. Zero or less means no wait.
    m_showDelay = delay > 0 ? static_cast<LONG>(delay) * 1000 / static_cast<LONG>(kTickInterval) : 0;
    if (IsVisible())
        Place();
    return TRUE;
}

// With no delay Setup itself calls Place, which reads the key, so the owner must be set before
// Setup for its earlier messages to be closed.
void CMapLiveMessageVO::SetOwner(CVornMapData* record)
{
    m_ownerRecord = record;
    m_ownerKey = record ? static_cast<LONG>(record->GetTypedId()) : -1;
}

void CMapLiveMessageVO::Close()
{
    SetZ(-1);
    m_life = 0;
}

RECT CMapLiveMessageVO::GetTextRect() const
{
    RECT r {};
    GetRect(&r);
    // A plate 348 wide and 108 high leaves a rectangle of 294 by 48.
    return RECT {
        r.left + kTextInset.left, r.top + kTextInset.top, r.right - kTextInset.right, r.bottom - kTextInset.bottom};
}

void CMapLiveMessageVO::Place()
{
    // Key -1 stands for no owner, and such a message closes no others here.
    if (m_manager && m_ownerKey != -1)
        m_manager->CloseLiveMessagesWithKey(m_ownerKey, this);
    const int width = m_plate ? m_plate->GetWidth() : CLiveMessagePlate::kMarginWidth;
    auto placement = [&](int corner) {
        const POINT offset = CornerOffset(corner, width);
        const LONG left = m_point.x + offset.x, top = m_point.y + offset.y;
        return RECT {left, top, left + width, top + CLiveMessagePlate::kHeight};
    };
    int best = m_corner;
    if (m_manager) {
        DWORD bestScore = m_manager->GetLiveMessageArea(placement(best), this);
        for (int i = 1; i < 4; ++i) {
            const int corner = (m_corner + i) & 3;
            const DWORD score = m_manager->GetLiveMessageArea(placement(corner), this);
            // The strict comparison keeps the preferred corner on a tie, then the one tried first.
            // Starting from corner 2 the order is 2, 3, 0, 1, so areas of 40, 10, 10 and 25 choose
            // corner 3.
            if (score < bestScore) {
                best = corner;
                bestScore = score;
            }
        }
    }
    m_corner = best;
    if (m_plate)
        m_plate->SetCorner(best);
    m_offset = CornerOffset(best, width);
    SetPos(m_point.x + m_offset.x, m_point.y + m_offset.y);
    SetZ(m_point.y + kDepthOffset);
    // Comes last because the text rectangle depends on the position set just above.
    if (m_manager)
        m_manager->CloseOverlappingLiveMessages(GetTextRect(), this);
}

BOOL CMapLiveMessageVO::Advance(int&, POINT& position, LONG& depth, DWORD frames)
{
    // Clamped before the cast, since a larger unsigned count would turn negative and lengthen the
    // wait.
    const LONG ticks = frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(frames);
    if (m_showDelay > 0) {
        // Ticks beyond the delay are not charged to the life: 35 ticks against a delay of 30 still
        // leave all 50 ticks of life.
        m_showDelay = ticks >= m_showDelay ? 0 : m_showDelay - ticks;
        // The life test keeps a message closed during its delay from being placed; the following
        // Advance then ends it.
        if (m_showDelay == 0 && m_life > 0) {
            Place();
            // Place moved the object itself, so the caller's position and depth are brought into
            // line with it.
            position = POINT {m_x, m_y};
            depth = m_z;
        }
        return 1;
    }
    m_life = ticks >= m_life ? 0 : m_life - ticks;
    return m_life > 0;
}

void CMapLiveMessageVO::Draw(int dx, int dy, const RECT& clip, POINT origin)
{
    if (IsVisible())
        CMapMotionVO::Draw(dx, dy, clip, origin);
}

BOOL CMapLiveMessageVO::Reposition(BOOL)
{
    // A record that has come to hold another object has a different typed id; the plate then stays
    // where it is instead of jumping to the newcomer.
    if (!IsVisible() || !m_ownerRecord || !m_ownerRecord->TestFlags(kDisplayShown)
        || static_cast<LONG>(m_ownerRecord->GetTypedId()) != m_ownerKey)
        return 1;
    m_point = m_ownerRecord->GetPos();
    SetPos(m_point.x + m_offset.x, m_point.y + m_offset.y);
    SetZ(m_point.y + kDepthOffset);
    return 1;
}
