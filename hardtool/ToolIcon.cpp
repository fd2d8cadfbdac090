#include "hardtool/ToolIcon.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Icon.h"

namespace {

constexpr DWORD Argb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | static_cast<DWORD>(b);
}

constexpr DWORD kSealRed = Argb(176, 30, 30);
constexpr DWORD kSealEdge = Argb(110, 14, 14);
constexpr DWORD kGold = Argb(232, 184, 64);
constexpr DWORD kBlade = Argb(250, 244, 228);

std::vector<DWORD> DrawSeal()
{
    constexpr int n = kToolIconSide;
    std::vector<DWORD> px(n * n, 0); // transparent outside the seal
    const auto put = [&px](int x, int y, DWORD c) {
        if (x >= 0 && y >= 0 && x < n && y < n)
            px[y * n + x] = c;
    };
    // The seal: a square with cut corners, a dark edge and a gold inner frame.
    for (int y = 1; y < n - 1; ++y)
        for (int x = 1; x < n - 1; ++x) {
            const int dx = std::min(x - 1, n - 2 - x), dy = std::min(y - 1, n - 2 - y);
            if (dx + dy < 3)
                continue; // the cut corners
            const bool edge = dx == 0 || dy == 0 || dx + dy == 3;
            const bool frame = (dx == 3 && dy >= 3) || (dy == 3 && dx >= 3);
            put(x, y, edge ? kSealEdge : frame ? kGold : kSealRed);
        }
    // Two crossed blades, each two pixels wide, with gold guards across them.
    for (int i = 8; i <= 23; ++i) {
        put(i, i, kBlade);
        put(i + 1, i, kBlade);
        put(n - 1 - i, i, kBlade);
        put(n - 2 - i, i, kBlade);
    }
    for (int i = -2; i <= 2; ++i) {
        put(19 + i, 22 - i, kGold);
        put(12 + i, 22 + i, kGold);
    }
    return px;
}

} // namespace

HICON LoadToolIcon()
{
    static const HICON icon = [] {
        const std::vector<DWORD> px = DrawSeal();
        return CreateIconFromPixels(kToolIconSide, kToolIconSide, px.data());
    }();
    return icon;
}
