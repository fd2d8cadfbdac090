/*
 * Copies the text character by character while counting columns, and puts a line feed before a
 * character that would not fit.
 */
#include "ui/font/TextWrap.h"

#include <string>

#include "framework/draw/TextEngine.h"

namespace {
bool IsLead(unsigned char c)
{
    return c >= 0xA1 && c <= 0xFA;
}
} // namespace

CString WrapTextToColumns(LPCSTR text, int columns)
{
    std::string out;
    if (!text)
        return CString();
    int column = 0;
    for (const char* p = text; *p;) {
        const char c = *p;
        if (c == '\r') {
            ++p;
            continue;
        }
        if (c == '\n') {
            out += '\n';
            column = 0;
            ++p;
            continue;
        }
        if (c == kTextEscape) {
            // The sequence up to and with its ending letter takes no room.
            while (*p && !IsTextEscapeEnd(*p))
                out += *p++;
            if (*p)
                out += *p++;
            continue;
        }
        // A lead byte that ends the text counts as one byte, so p cannot step past the terminating
        // zero.
        const int width = IsLead(static_cast<unsigned char>(c)) && p[1] ? 2 : 1;
        // With 5 columns a double-byte character at column 4 would reach 6 and moves down. At
        // column 0 no break is added, so a character wider than the line still goes out.
        if (columns > 0 && column > 0 && column + width > columns) {
            out += '\n';
            column = 0;
        }
        out.append(p, static_cast<size_t>(width));
        column += width;
        p += width;
    }
    return CString(out.c_str());
}
