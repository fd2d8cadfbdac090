/*
 * Draws a framed grid of text cells whose columns are divided at boundaries given by the caller.
 * SetSize comes first, since SetLayout cuts the separators to the height stored there. SetLayout
 * replaces the arrays and zeroes the boundaries, so boundaries, alignments and texts must be given
 * again after it. A header takes its plate width from the boundaries when its text is set, while
 * Draw reads them afresh for positions. Until the first SetLayout the arrays are null and Draw
 * shows the bare plate.
 */
#include "ui/dialog/ParamTable.h"

#include <algorithm>
#include <cstring>

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CVornParamTable, CSprite)

namespace {
constexpr int kCellFont = 1;
} // namespace

CVornParamTable::~CVornParamTable() = default;

void CVornParamTable::SetSize(int width, int height)
{
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_plate.CreateStyled(width, height, 0);
}

void CVornParamTable::SetLayout(int rows, int columns)
{
    if (rows < 0 || columns < 1)
        return;
    m_rows = rows;
    m_columns = columns;
    const size_t gaps = static_cast<size_t>(columns - 1);
    m_separators.reset(gaps ? new CVornBasePlateSeparator[gaps] : nullptr);
    for (size_t k = 0; k < gaps; ++k)
        m_separators[k].Create(m_height - 2 * kMargin);
    m_headers.reset(new CVornHeaderPlateText[static_cast<size_t>(columns)]);
    // Boundaries start at 0, so every column but the last has no width until SetColumnBoundary has
    // run.
    m_boundaries.reset(gaps ? new LONG[gaps]() : nullptr);
    m_alignments.reset(new LONG[static_cast<size_t>(columns)]());
    m_headerShown.reset(new LONG[static_cast<size_t>(columns)]);
    // The array above is allocated without initial values; this fill makes headers visible by
    // default.
    std::fill_n(m_headerShown.get(), columns, 1);
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    m_cells.reset(cells ? new CVornText[cells] : nullptr);
}

void CVornParamTable::SetColumnBoundary(int index, int x)
{
    if (m_boundaries && index >= 0 && index < m_columns - 1)
        m_boundaries[static_cast<size_t>(index)] = x;
}

void CVornParamTable::SetColumnAlign(int column, int alignment)
{
    if (m_alignments && HasColumn(column))
        m_alignments[static_cast<size_t>(column)] = alignment;
}

void CVornParamTable::SetHeaderShown(int column, BOOL shown)
{
    if (m_headerShown && HasColumn(column))
        m_headerShown[static_cast<size_t>(column)] = shown;
}

int CVornParamTable::ColumnLeft(int column) const
{
    if (column <= 0 || !m_boundaries)
        return 0;
    return m_boundaries[static_cast<size_t>(column - 1)];
}

int CVornParamTable::ColumnWidth(int column) const
{
    if (m_columns <= 1 || !m_boundaries)
        return m_width;
    // The last column ends at the table's right edge: in a table 300 wide with boundaries 100 and
    // 180, the widths are 100, 80 and 120.
    const int right = column >= m_columns - 1 ? m_width : m_boundaries[static_cast<size_t>(column)];
    return right - ColumnLeft(column);
}

CVornHeaderPlateText* CVornParamTable::GetHeader(int column) const
{
    return m_headers && HasColumn(column) ? &m_headers[static_cast<size_t>(column)] : nullptr;
}

CVornText* CVornParamTable::GetCell(int column, int row) const
{
    if (!m_cells || !HasColumn(column) || row < 0 || row >= m_rows)
        return nullptr;
    // Cells lie row after row: with 3 columns, column 1 of row 2 is cell 1 + 2 * 3 = 7.
    return &m_cells[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(m_columns)];
}

void CVornParamTable::SetHeader(int column, LPCSTR text)
{
    CVornHeaderPlateText* header = GetHeader(column);
    if (!header || !CanPlaceColumns())
        return;
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    // Text is reckoned at 8 pixels a byte. In a column 100 wide, 5 bytes give max(84, 56) = 84,
    // but 12 bytes give max(84, 112) = 112, a plate wider than its column.
    const int width = std::max(ColumnWidth(column) - 2 * kMargin, length * 8 + 2 * kMargin);
    header->CreateHeader(text, width, kHeaderHeight);
}

void CVornParamTable::SetCell(int column, int row, LPCSTR text)
{
    CVornText* cell = GetCell(column, row);
    if (!cell || !CanPlaceColumns())
        return;
    cell->Setup(text, -1, 0, 0, kCellFont);
}

void CVornParamTable::ClearCells()
{
    if (!m_cells)
        return;
    const size_t cells = static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns);
    for (size_t i = 0; i < cells; ++i)
        m_cells[i].ChangeText("", kAlignTextCentre);
}

void CVornParamTable::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_plate.Draw(x, y, clip);
    for (int k = 0; m_separators && m_boundaries && k < m_columns - 1; ++k)
        m_separators[static_cast<size_t>(k)].Draw(x + m_boundaries[static_cast<size_t>(k)], y + kMargin, clip);
    for (int j = 0; j < m_columns; ++j) {
        const bool shown = !m_headerShown || m_headerShown[static_cast<size_t>(j)];
        if (shown && m_headers)
            m_headers[static_cast<size_t>(j)].Draw(x + ColumnLeft(j) + kMargin, y + kMargin, clip);
        const int left = x + ColumnLeft(j), width = ColumnWidth(j);
        const int alignment = m_alignments ? m_alignments[static_cast<size_t>(j)] : kCentred;
        // Chosen for each column by itself: one without a header starts its rows at 8 instead of
        // 40, so they stand 32 pixels above those of a neighbour with a header.
        int rowY = y + (shown ? kFirstRowBelowHeader : kMargin);
        for (int r = 0; r < m_rows; ++r, rowY += kRowStep) {
            CVornText* cell = GetCell(j, r);
            if (!cell)
                continue;
            const int tw = cell->GetWidth();
            int cellX = left;
            // For a column at 100, 80 wide, and a text 30 wide: centred starts at 125, left at
            // 108, right at 142.
            if (alignment == kCentred)
                cellX = left + (width - tw) / 2;
            else if (alignment == kLeft)
                cellX = left + kMargin;
            else if (alignment == kRight)
                cellX = left + width - tw - kMargin;
            cell->Draw(cellX, rowY, clip);
        }
    }
}
