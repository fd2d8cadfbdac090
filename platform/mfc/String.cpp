/*
 * Wraps a std::string so that positions outside the text, odd counts and null texts give an empty
 * or neutral result. Format and AppendFormat meet in FormatV, which measures first and writes
 * second. GetBuffer and GetBufferSetLength hand out the string's own storage, and ReleaseBuffer
 * afterwards fits the length to what the caller wrote.
 */
#include "platform/mfc/String.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

// length is an upper limit, because the copy also stops at a NUL: "abcdef" with 3 and "abc" with
// 10 both give "abc".
CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char c)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = c;
}

CString& CString::operator=(const char* text)
{
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char c)
{
    m_text += c;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
CString operator+(const CString& a, const char* b) { return CString(a.m_text + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString(std::string(a ? a : "") + b.m_text); }

// Stops at the first NUL, whereas operator== compares every stored byte.
int CString::Compare(const char* text) const { return std::strcmp(m_text.c_str(), text ? text : ""); }

int CString::CompareNoCase(const char* text) const { return ::strcasecmp(m_text.c_str(), text ? text : ""); }

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

// A negative first counts as 0 and a negative count means up to the end; Mid(2, 9) of "abcd" is
// "cd".
CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength())
        return CString();
    if (count < 0)
        return CString(m_text.substr(static_cast<size_t>(first)));
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    // Keeps the subtraction below from wrapping; Right(2) of "abcd" starts at 4 - 2 = 2.
    if (count >= GetLength())
        return *this;
    return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = m_text.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* text, int start) const
{
    // Unlike the byte search, start may equal the length: an empty text is found at 3 in "abc".
    if (!text || start < 0 || start > GetLength())
        return -1;
    size_t p = m_text.find(text, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_text.clear();
        return;
    }
    // One byte more for the NUL: 42 under "%d" measures 2 and needs 3. Since m_text changes only
    // afterwards, an argument may point into this string.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), static_cast<size_t>(n));
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_text += more.m_text;
}

// The padding counts as text until ReleaseBuffer: GetBuffer(20) on "abc" makes GetLength 20. The
// pointer holds only until the string is next changed.
char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength), '\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(strnlen(m_text.c_str(), m_text.size()));
    // Only shortens; a larger newLength leaves the text as it is.
    if (newLength < GetLength())
        m_text.resize(static_cast<size_t>(newLength));
}

char* CString::GetBufferSetLength(int length)
{
    m_text.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    return m_text.data();
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\r' || m_text[i] == '\n'))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    // These four bytes lie below the range of code page 950 trail bytes, so no double-byte
    // character is cut.
    while (!m_text.empty() && (m_text.back() == ' ' || m_text.back() == '\t' || m_text.back() == '\r' ||
                               m_text.back() == '\n'))
        m_text.pop_back();
    return *this;
}
