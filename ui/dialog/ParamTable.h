// A framed table of values: a base plate, column headers on three-part
// plates, separators between the columns and one text per cell, the first
// row below the headers (or at the top when a column shows none) and each
// further row 20 pixels lower.
#pragma once

#include <memory>

#include "ui/dialog/BasePlate.h"
#include "ui/dialog/PlateText.h"

class CVornParamTable : public CSprite {
    DECLARE_DYNAMIC(CVornParamTable)
public:
    enum Alignment { kCentred = 0, kLeft = 1, kRight = 2 }; // any other value: at the column's left edge
    static constexpr int kMargin = 8;
    static constexpr int kHeaderHeight = 24;
    static constexpr int kFirstRowBelowHeader = 40;
    static constexpr int kRowStep = 20;

    CVornParamTable() = default;
    ~CVornParamTable() override;

    void SetSize(int width, int height);
    // Replaces every header, separator and cell (a count below 1 column or
    // below 0 rows changes nothing).
    void SetLayout(int rows, int columns);
    // x of the boundary after column index, from the table's left.
    void SetColumnBoundary(int index, int x);
    void SetColumnAlign(int column, int alignment);
    void SetHeaderShown(int column, BOOL shown);
    // The header plate is as wide as its column less 16, or as its text needs.
    void SetHeader(int column, LPCSTR text);
    void SetCell(int column, int row, LPCSTR text);
    virtual void ClearCells();

    void Draw(int x, int y, const RECT& clip) override;

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    // The column's left edge and width (a single column spans the table).
    int ColumnLeft(int column) const;
    int ColumnWidth(int column) const;
    CVornHeaderPlateText* GetHeader(int column) const;
    CVornText* GetCell(int column, int row) const;

private:
    bool HasColumn(int column) const { return column >= 0 && column < m_columns; }
    // More than one column needs the boundaries before headers and cells.
    bool CanPlaceColumns() const { return m_columns <= 1 || m_boundaries; }

    LONG m_rows = 1;
    LONG m_columns = 1;
    CVornBasePlate m_plate;
    std::unique_ptr<CVornBasePlateSeparator[]> m_separators;
    std::unique_ptr<CVornHeaderPlateText[]> m_headers;
    std::unique_ptr<CVornText[]> m_cells;
    std::unique_ptr<LONG[]> m_boundaries;
    std::unique_ptr<LONG[]> m_alignments;
    std::unique_ptr<LONG[]> m_headerShown;
};
