/*
 * Builds a row of mutually exclusive choices out of visual objects and follows the pointer over
 * them. Create puts one cursor picture and, for each choice, its texts and an invisible hit area
 * into the caller's list; the group keeps bare pointers to them, so it may be used only while
 * those objects live. HitTest asks the hit areas which choice lies under a point and repaints the
 * texts when the highlight moves. Click uses HitTest to find the new current choice and shifts the
 * cursor to it.
 */
#include "startup/StartupOptionGroup.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "ui/font/VornText.h"

namespace {

// Widths count half-width units (a two-byte character is two): the first
// text is drawn in the 24-pixel font, 12 pixels a unit; the second in the
// 16-pixel font, 8 pixels a unit.
constexpr int kFirstUnitWidth = 12;
constexpr int kSecondUnitWidth = 8;
constexpr int kTextHeight = 24;
constexpr int kSecondAloneHeight = 16;
constexpr int kSecondDrop = 8;
constexpr int kFirstFont = 0;
constexpr int kSecondFont = 1;

// The byte count serves as the unit count, so texts must be in an encoding with one byte per
// half-width character and two per full-width one.
int HalfWidthUnits(LPCSTR text)
{
    return static_cast<int>(std::strlen(text));
}

CVisualObject* AddObject(CVisualObjectList* list, CDIB* drawable, LONG x, LONG y, LONG depth)
{
    auto* object = new CVisualObject;
    object->SetSprite(drawable);
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    list->Add(object);
    return object;
}

CVisualObject* AddText(CVisualObjectList* list, LPCSTR text, int width, int height, int font, LONG x, LONG y)
{
    auto* label = new CVornText;
    label->SetTextPlain(text, width, height, StartupOptionGroup::kTextColour, font, kAlignTextLeft);
    label->SetOutlineColor(StartupOptionGroup::kTextOutline);
    label->AddRef();
    return AddObject(list, label, x, y, StartupOptionGroup::kHitAreaDepth - 1);
}

// An invisible area that answers hit tests over its whole rectangle.
CDIB* NewHitArea(int width, int height)
{
    auto* bitmap = new CMemDIB;
    // A failed Create comes before the first AddRef, so the bitmap is deleted directly.
    if (!bitmap->Create(16, std::max(width, 1), std::max(height, 1), nullptr, true)) {
        delete bitmap;
        return nullptr;
    }
    bitmap->AddRef();
    bitmap->Fill(0);
    auto* area = new CSprite;
    area->SetMemDIB(bitmap);
    // The fill value 0 is also the colour key, which leaves no pixel to draw.
    area->m_colourKey = 0;
    area->m_bRectHit = TRUE;
    area->AddRef();
    return area;
}

bool Contains(const CVisualObject* object, POINT point)
{
    if (!object)
        return false;
    RECT r {};
    object->GetRect(&r);
    // The right and bottom edges lie outside, so touching rectangles do not share a point.
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

} // namespace

bool StartupOptionGroup::Create(CVisualObjectList* list, const LPCSTR* texts, const LPCSTR* secondTexts,
    const POINT* positions, PictureId cursorPicture, int initial, int count)
{
    if (!list || count <= 0 || !positions)
        return false;
    m_count = count;
    // An initial choice outside 0..count-1 falls back to 0: with three choices, both 3 and -1 do.
    m_current = initial >= 0 && initial < count ? initial : 0;
    m_hovered = -1;
    m_choices.assign(static_cast<size_t>(count), Choice {});
    CDIB* cursor = NewPictureDrawable(cursorPicture);
    m_cursorWidth = cursor->GetWidth();
    m_cursorHeight = cursor->GetHeight();
    m_cursor = AddObject(list, cursor, positions[m_current].x, positions[m_current].y, kCursorDepth);
    for (int i = 0; i < count; ++i) {
        Choice& choice = m_choices[static_cast<size_t>(i)];
        choice.x = positions[i].x;
        choice.y = positions[i].y;
        const LPCSTR first = texts && texts[i] ? texts[i] : "";
        const LPCSTR second = secondTexts && secondTexts[i] ? secondTexts[i] : "";
        const int firstWidth = kFirstUnitWidth * HalfWidthUnits(first);
        const int secondWidth = kSecondUnitWidth * HalfWidthUnits(second);
        const int width = firstWidth + secondWidth;
        const int height = first[0] ? kTextHeight : kSecondAloneHeight;
        // Centres the texts on the cursor picture: a 100-pixel cursor and a 48-pixel text give an
        // offset of 26. A text wider than the cursor starts to its left.
        const LONG x = choice.x + (m_cursorWidth - width) / 2;
        const LONG y = choice.y + (m_cursorHeight - height) / 2;
        if (first[0])
            choice.text = AddText(list, first, firstWidth, kTextHeight, kFirstFont, x, y);
        if (second[0])
            choice.secondText = first[0]
                ? AddText(list, second, secondWidth, kTextHeight, kSecondFont, x + firstWidth, y + kSecondDrop)
                : AddText(list, second, secondWidth, kSecondAloneHeight, kSecondFont, x, y);
        // Without an area the pointer stays null and Contains answers false, so that choice cannot
        // be picked.
        if (CDIB* area = NewHitArea(width, height))
            choice.hitArea = AddObject(list, area, x, y, kHitAreaDepth);
    }
    return true;
}

int StartupOptionGroup::HitTest(POINT point, BOOL highlight)
{
    int found = -1;
    for (int i = 0; i < m_count && found < 0; ++i)
        if (Contains(m_choices[static_cast<size_t>(i)].hitArea, point))
            found = i;
    // Paint ignores -1, so entering, leaving and changing a choice share these two calls.
    if (highlight && found != m_hovered) {
        Paint(m_hovered, kTextColour, kTextOutline);
        Paint(found, kHotColour, kHotOutline);
        m_hovered = found;
    }
    return found;
}

bool StartupOptionGroup::Click(POINT point)
{
    const int choice = HitTest(point, FALSE);
    // A click on the current choice counts as no change, so the caller does not apply it again.
    if (choice < 0 || choice == m_current)
        return false;
    m_current = choice;
    if (m_cursor)
        m_cursor->SetPos(m_choices[static_cast<size_t>(choice)].x, m_choices[static_cast<size_t>(choice)].y);
    return true;
}

void StartupOptionGroup::Paint(int choice, int colour, int outline)
{
    if (choice < 0 || choice >= m_count)
        return;
    const Choice& c = m_choices[static_cast<size_t>(choice)];
    for (CVisualObject* object : {c.text, c.secondText})
        if (auto* label = object ? DynamicDowncast<CVornText>(object->GetSprite()) : nullptr) {
            label->SetTextColor(colour);
            label->SetOutlineColor(outline);
            object->Invalidate();
        }
}
