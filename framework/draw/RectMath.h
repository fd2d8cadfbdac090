// Rectangle arithmetic of the drawing code. A rectangle is empty when its
// right edge is not beyond its left or its bottom not below its top.
#pragma once

#include <algorithm>

#include "platform/win32/Window.h"

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT RectUnion(const RECT& a, const RECT& b)
{
    if (IsRectEmpty(&a))
        return b;
    if (IsRectEmpty(&b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The common part; check it with IsRectEmpty.
inline RECT RectIntersect(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline RECT RectOffset(const RECT& r, LONG dx, LONG dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
