// A row of mutually exclusive choices of a start-up screen: texts over hit
// areas with one cursor picture on the current choice; the choice under the
// pointer is highlighted.
#pragma once

#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "platform/win32/Types.h"

class CVisualObject;
class CVisualObjectList;
class CVornText;

class StartupOptionGroup {
public:
    static constexpr LONG kCursorDepth = 6;
    static constexpr LONG kHitAreaDepth = 8;
    static constexpr int kTextColour = 22;
    static constexpr int kTextOutline = 21;
    static constexpr int kHotColour = 6;
    static constexpr int kHotOutline = 10;

    struct Choice {
        CVisualObject* hitArea = nullptr;
        LONG x = 0;
        LONG y = 0;
        CVisualObject* text = nullptr;
        CVisualObject* secondText = nullptr;
    };

    // The choices' objects go into the list (which owns them): a first text
    // per choice (empty for none), second texts or null for none, the
    // positions, the cursor picture, the initial choice (one not below the
    // count becomes 0). False without a list or choices.
    bool Create(CVisualObjectList* list, const LPCSTR* texts, const LPCSTR* secondTexts, const POINT* positions,
        PictureId cursorPicture, int initial, int count);
    // The choice under the point, -1 for none; with highlight the hover
    // highlight moves there.
    int HitTest(POINT point, BOOL highlight);
    // Makes the choice under the point current and moves the cursor there;
    // true only when the choice changed.
    bool Click(POINT point);

    int GetCount() const { return m_count; }
    int GetCurrent() const { return m_current; }
    int GetHovered() const { return m_hovered; }
    const Choice& GetChoice(int i) const { return m_choices[static_cast<size_t>(i)]; }
    CVisualObject* GetCursor() const { return m_cursor; }

private:
    void Paint(int choice, int colour, int outline);

    std::vector<Choice> m_choices;
    int m_count = 0;
    int m_current = 0;
    int m_hovered = -1;
    CVisualObject* m_cursor = nullptr;
    int m_cursorWidth = 0;
    int m_cursorHeight = 0;
};
