/*
 * Assembles the panels' plates, bars and frames into single sprites, and draws the texts and
 * tactic badges that use such pictures. Bars and columns share one path: the run is measured along
 * its axis, then its parts are placed and finished into a sprite. Frames take their inner area
 * from the corner sizes and tile the fill and edges between them. The text and badge classes keep
 * their own state and apply it at draw time, with the background first and the words over it.
 */
#include "panels/info/InfoParts.h"

#include <algorithm>

#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/message/MessageText.h"
#include "world/records/HeihouData.h"

IMPLEMENT_DYNAMIC(CInfoParamText, CVornText)
IMPLEMENT_DYNAMIC(CInfoTacticBadge, CSprite)

namespace {

// The run of three pictures along one axis: ends, middle count and the
// resulting length; false when the middle has no length.
struct ThreePartRun {
    SIZE left, middle, right;
    int count = 0;
    int length = 0;
};

// Works along one axis only, so bars and columns share it. With ends of 10, a middle of 24 and 100
// wanted, 80 remain inside and the count is (80 + 23) / 24 = 4. The length is then 10 + 96 + 10 =
// 116 when exact and 100 otherwise.
bool MeasureRun(PictureId first, int wanted, bool exact, bool horizontal, ThreePartRun& run)
{
    run.left = PictureSizeOr0(first);
    run.middle = PictureSizeOr0(first + 1);
    run.right = PictureSizeOr0(first + 2);
    const auto along = [horizontal](SIZE s) { return static_cast<int>(horizontal ? s.cx : s.cy); };
    const int middle = along(run.middle);
    // Also keeps the division below from a zero middle.
    if (middle <= 0 || along(run.left) <= 0 || along(run.right) <= 0)
        return false;
    // A wanted length shorter than the two ends leaves no middle; the run then becomes as long as
    // both ends together, so they never overlap.
    const int inner = std::max(0, wanted - along(run.left) - along(run.right));
    run.count = (inner + middle - 1) / middle;
    run.length = exact ? along(run.left) + run.count * middle + along(run.right) : std::max(wanted, along(run.left) + along(run.right));
    return true;
}

std::unique_ptr<CSprite> BuildRun(PictureId first, int wanted, bool exact, bool horizontal, BlendMode blend)
{
    ThreePartRun run;
    if (!MeasureRun(first, wanted, exact, horizontal, run))
        return nullptr;
    // Across the run the largest of the three pictures counts, so that the sprite has room for
    // each of them.
    const int breadth = static_cast<int>(horizontal ? std::max({run.left.cy, run.middle.cy, run.right.cy})
                                                    : std::max({run.left.cx, run.middle.cx, run.right.cx}));
    CPartsBitmapBuilder builder(horizontal ? run.length : breadth, horizontal ? breadth : run.length);
    const int leftLength = static_cast<int>(horizontal ? run.left.cx : run.left.cy);
    const int rightLength = static_cast<int>(horizontal ? run.right.cx : run.right.cy);
    // Taken from the final length rather than from the count: an exact run gives a whole number of
    // middles, another may end in a partial one.
    const int middleLength = run.length - leftLength - rightLength;
    if (horizontal) {
        builder.Part(first, 0, 0);
        builder.Tile(first + 1, leftLength, 0, middleLength, true);
        builder.Part(first + 2, run.length - rightLength, 0);
    } else {
        builder.Part(first, 0, 0);
        builder.Tile(first + 1, 0, leftLength, middleLength, false);
        builder.Part(first + 2, 0, run.length - rightLength);
    }
    return builder.Finish(blend);
}

// Tactics 0-2, 3-5, 6-8, 9-11, 12-14, 15-18, 19-22, 23-26 and 27-30 belong
// to troop kinds 0..8.
int TroopKindOfTactic(int tactic)
{
    if (CHeihouData* record = GetHeihouByIndex(tactic); IsGameObjectValid(record))
        return record->GetGroup();
    static constexpr int kFirsts[] = {0, 3, 6, 9, 12, 15, 19, 23, 27, 31};
    for (int kind = 0; kind < 9; ++kind)
        if (tactic < kFirsts[kind + 1])
            return kind;
    return 8;
}

} // namespace

std::unique_ptr<CSprite> NewThreePartBar(PictureId first, int width, bool exact, BlendMode blend)
{
    return BuildRun(first, width, exact, true, blend);
}

std::unique_ptr<CSprite> NewThreePartColumn(PictureId first, int height, bool exact, BlendMode blend)
{
    return BuildRun(first, height, exact, false, blend);
}

std::unique_ptr<CSprite> NewJoinedPictures(PictureId upper, int upperHeight, PictureId lower, BlendMode blend)
{
    const SIZE top = PictureSizeOr0(upper);
    const SIZE bottom = PictureSizeOr0(lower);
    // The clamp keeps the lower picture directly under the rows really taken from the upper one,
    // even if more rows are asked for than it has.
    const int cut = std::clamp(upperHeight, 0, static_cast<int>(top.cy));
    const int width = static_cast<int>(std::max(top.cx, bottom.cx));
    CPartsBitmapBuilder builder(width, cut + static_cast<int>(bottom.cy));
    builder.Part(upper, 0, 0, -1, cut);
    builder.Part(lower, 0, cut);
    return builder.Finish(blend);
}

std::unique_ptr<CSprite> NewNinePartFrame(int width, int height, BlendMode blend)
{
    static constexpr NinePartPictures kInfoFrame {60, 61, 62, 63, 64, 65, 66, 67, 59};
    return NewNinePartFrame(kInfoFrame, width, height, blend);
}

std::unique_ptr<CSprite> NewNinePartFrame(const NinePartPictures& pictures, int width, int height, BlendMode blend)
{
    auto sprite = std::make_unique<CSprite>();
    // On failure the new sprite is freed here and the caller gets null.
    return BuildNinePartFrame(*sprite, pictures, width, height, blend) ? std::move(sprite) : nullptr;
}

bool BuildNinePartFrame(CSprite& into, const NinePartPictures& p, int width, int height, BlendMode blend)
{
    const SIZE topLeft = PictureSizeOr0(p.topLeft), topRight = PictureSizeOr0(p.topRight);
    const SIZE bottomLeft = PictureSizeOr0(p.bottomLeft), bottomRight = PictureSizeOr0(p.bottomRight);
    CPartsBitmapBuilder builder(width, height);
    if (!builder.IsBuilding())
        return false;
    // The larger corner on each side sets the inset, so edges and fill start clear of both corners
    // even when their sizes differ.
    const int left = static_cast<int>(std::max(topLeft.cx, bottomLeft.cx));
    const int right = static_cast<int>(std::max(topRight.cx, bottomRight.cx));
    const int top = static_cast<int>(std::max(topLeft.cy, topRight.cy));
    const int bottom = static_cast<int>(std::max(bottomLeft.cy, bottomRight.cy));
    const SIZE fill = PictureSizeOr0(p.fill);
    // A fill without height would never advance the loop. The last row is cut to what remains:
    // with height 100, insets of 8 and a fill 32 high, rows start at 8, 40 and 72, and the last is
    // 20 high.
    if (fill.cx > 0 && fill.cy > 0)
        for (int y = top; y < height - bottom; y += static_cast<int>(fill.cy))
            builder.Tile(p.fill, left, y, width - left - right, true, 0, 0, std::min<int>(fill.cy, height - bottom - y));
    builder.Tile(p.top, left, 0, width - left - right, true);
    builder.Tile(p.bottom, left, height - static_cast<int>(PictureSizeOr0(p.bottom).cy), width - left - right, true);
    builder.Tile(p.left, 0, top, height - top - bottom, false);
    builder.Tile(p.right, width - static_cast<int>(PictureSizeOr0(p.right).cx), top, height - top - bottom, false);
    builder.Part(p.topLeft, 0, 0);
    builder.Part(p.topRight, width - static_cast<int>(topRight.cx), 0);
    builder.Part(p.bottomLeft, 0, height - static_cast<int>(bottomLeft.cy));
    builder.Part(p.bottomRight, width - static_cast<int>(bottomRight.cx), height - static_cast<int>(bottomRight.cy));
    return builder.FinishInto(into, blend);
}

// CInfoParamText -----------------------------------------------------------------------------------

void CInfoParamText::SetPlate(std::unique_ptr<CSprite> plate, POINT offset)
{
    // The text owns its plate; a new one replaces and frees the old, and null leaves the text with
    // its own size.
    m_plate = std::move(plate);
    m_offset = offset;
}

void CInfoParamText::ShowText(LPCSTR text, int alignment)
{
    // The copy is what GetShownText returns; null is kept as an empty string.
    m_shown = text ? text : "";
    ChangeText(m_shown, alignment);
}

int CInfoParamText::GetWidth() const
{
    return m_plate ? m_plate->GetWidth() : CVornText::GetWidth();
}

int CInfoParamText::GetHeight() const
{
    return m_plate ? m_plate->GetHeight() : CVornText::GetHeight();
}

void CInfoParamText::GetRect(RECT* rect) const
{
    if (!m_plate) {
        CVornText::GetRect(rect);
        return;
    }
    m_plate->GetRect(rect);
}

void CInfoParamText::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    // The offset moves only the text; the plate is drawn at the given position.
    if (m_plate)
        m_plate->Draw(x, y, clip);
    CVornText::Draw(x + m_offset.x, y + m_offset.y, clip);
}

// CInfoTacticBadge -----------------------------------------------------------------------------------

PictureId CInfoTacticBadge::PictureOfTroopKind(int kind)
{
    // Not in numeric order: kind 3 takes 112, and kinds 4 to 8 take 107 to 111.
    static constexpr PictureId kPictures[9] = {104, 105, 106, 112, 107, 108, 109, 110, 111};
    return kind >= 0 && kind < 9 ? kPictures[kind] : kPictures[0];
}

bool CInfoTacticBadge::SetTactic(int tactic)
{
    // Everything outside the range is stored as -1, the one mark for "no tactic" that the other
    // methods test.
    m_tactic = tactic >= 0 && tactic <= 40 ? tactic : -1;
    if (m_tactic < 0) {
        m_blendMode = m_blendMode | BLEND_HIDDEN;
        return false;
    }
    SetPicture(PictureOfTroopKind(TroopKindOfTactic(tactic)));
    // Clears the hidden bit alone, since the other blend bits must survive.
    m_blendMode = m_blendMode & ~BLEND_HIDDEN;
    SetNameText();
    return true;
}

void CInfoTacticBadge::SetNameText()
{
    // The colour is fixed when the text is set, so a change of dimming has to come through here
    // again.
    m_name.SetText(GetMessageText(static_cast<DWORD>(4999 + m_tactic)), kNameWidth, 16,
        m_dimmed ? kDimColour : kNormalColour, 1, kAlignTextCentre);
}

// Only the look changes: whether the badge is shown belongs to the page that
// holds it, and a person panel redims every badge on each paging, on the
// status page too.
void CInfoTacticBadge::SetDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    // Without a tactic the message number would be 4998, which names none; the flag is kept and
    // applied by the next SetTactic.
    if (m_tactic >= 0)
        SetNameText();
}

void CInfoTacticBadge::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || m_tactic < 0)
        return;
    // The dimmed blend replaces the whole word for this one draw and is then put back, so dimming
    // never alters the stored mode or its hidden bit.
    const BlendMode saved = m_blendMode;
    if (m_dimmed)
        m_blendMode = (128u << 16) | BLEND_ALPHA;
    CSprite::Draw(x, y, clip);
    m_blendMode = saved;
    // Centres the name box on the picture: one 81 wide puts it 8 pixels in, and a narrower picture
    // than the box gives a negative offset.
    m_name.Draw(x + (GetWidth() - kNameWidth) / 2, y + (GetHeight() - 16) / 2, clip);
}
