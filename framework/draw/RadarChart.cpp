/*
 * Cuts a four-axis chart out of a ready-made diamond picture by blacking out what lies beyond its
 * edges. The template number selects both file and radius, and the radius drives all the geometry.
 * After loading, four passes, one per quadrant, compute a span for each row and hand it to one
 * clearing helper.
 */
#include "framework/draw/RadarChart.h"

#include <algorithm>

#include "framework/draw/MemDIB.h"
#include "framework/file/AppFolders.h"

namespace {

struct RadarTemplate {
    LPCSTR name;
    int radius;
};
constexpr RadarTemplate kTemplates[kRadarTemplateCount]
    = {{"G_Radar.r7", 25}, {"G_RadarL.r7", 80}, {"G_RadarM.r7", 41}};

// A position on an edge, rounded by adding 0.5 and truncating.
int Round(double x)
{
    // Truncation goes toward zero, so -1.2 gives 0; Clear limits its span to the picture, which
    // makes that harmless.
    return static_cast<int>(x + 0.5);
}

class Chart {
public:
    Chart(CMemDIB& dib, int r)
        : m_dib(dib)
        , m_r(r)
    {
    }
    // Clears x from first up to but not including end on row y.
    void Clear(int y, int first, int end)
    {
        first = std::max(first, 0);
        end = std::min(end, 2 * m_r + 1);
        for (int x = first; x < end; ++x)
            if (BYTE* p = m_dib.PixelAddress(x, y))
                p[0] = p[1] = p[2] = 0;
    }

private:
    CMemDIB& m_dib;
    int m_r;
};

} // namespace

int RadarTemplateRadius(int templateNumber)
{
    return templateNumber >= 0 && templateNumber < kRadarTemplateCount ? kTemplates[templateNumber].radius : 0;
}

int RadarChartRadius(int value, int templateNumber)
{
    // Integer division rounds down: value 50 on template 0 gives 1340 / 115 = 11. An unknown
    // template has radius 0 and gives 1.
    return (RadarTemplateRadius(templateNumber) * (value - 1) + 115) / 115;
}

CMemDIB* BuildRadarChartDIB(int left, int top, int right, int bottom, int templateNumber)
{
    const int r = RadarTemplateRadius(templateNumber);
    if (r == 0)
        return nullptr;
    CString path;
    auto* dib = new CMemDIB;
    if (!dib->LoadFile(GetDataPath(kTemplates[templateNumber].name, path)) || dib->GetBitCount() != 24
        || dib->GetWidth() < 2 * r + 1 || dib->GetHeight() < 2 * r + 1) {
        delete dib;
        return nullptr;
    }
    // Taken only after the checks, so the failure path above can delete the bitmap directly.
    dib->AddRef();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::max(right, 0);
    bottom = std::max(bottom, 0);
    Chart chart(*dib, r);
    // The edges between the corners on the axes, x at row y.
    const auto leftTop = [&](int y) { return Round(r - left + static_cast<double>(left) * (r - y) / top); };
    const auto topRight = [&](int y) { return Round(r + right - static_cast<double>(right) * (r - y) / top); };
    const auto leftBottom = [&](int y) { return Round(r - left + static_cast<double>(left) * (y - r) / bottom); };
    const auto bottomRight = [&](int y) { return Round(r + right - static_cast<double>(right) * (y - r) / bottom); };

    if (left < r || top < r) {
        for (int i = 0; i <= r; ++i) {
            // The order of cases keeps top = 0 from reaching the division in leftTop. With r = 25,
            // left = 10, top = 20, row 15 clears x 10..19 and row 4, above the corner, clears
            // 21..25.
            const int end = i == r ? r - left : i < r - top ? r + 1 : std::min(r, leftTop(i));
            chart.Clear(i, r - i, end);
        }
    }
    if (right < r || top < r) {
        for (int i = 0; i <= r; ++i) {
            const int start = i == r ? r + right + 1 : i < r - top ? r : std::max(r + 1, topRight(i));
            chart.Clear(i, start, r + i + 1);
        }
    }
    if (left < r || bottom < r) {
        for (int y = r; y <= 2 * r; ++y) {
            const int end = y == r ? r - left : y <= r + bottom ? std::min(r, leftBottom(y)) : r;
            chart.Clear(y, y - r, end);
        }
    }
    if (right < r || bottom < r) {
        for (int y = r; y <= 2 * r; ++y) {
            // Below the bottom corner this pass also clears the axis column r, which the left pass
            // leaves alone. The diamond's right edge here is 3r - y, plus 1 because Clear excludes
            // its end.
            const int start = y == r ? r + right + 1 : y <= r + bottom ? std::max(r + 1, bottomRight(y)) : r;
            chart.Clear(y, start, 3 * r - y + 1);
        }
    }
    return dib;
}
