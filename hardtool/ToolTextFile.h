// The tool's text tables: files of one decimal integer per line, read the way
// the C library's atoi reads (an empty or non-numeric line reads as 0) and
// written as "%d" with CR LF. Files are named by the caller; a bare name is
// opened from the current folder.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

// How reading a table file ended.
struct TableReadResult {
    enum Kind { Complete, Missing, Incomplete, ReadError } kind = Missing;
    int linesRead = 0;
    int cause = 0; // of a read error: the file exception's cause
    LONG osError = 0; // and the system's error number
};

// Reads up to lineCount lines and hands each line's value (line numbers from
// 1) to store as soon as the line is read, so the lines before an early end
// or a read error are kept. A file that cannot be opened is Missing.
TableReadResult ReadNumberLines(LPCSTR name, int lineCount, const std::function<void(int line, int value)>& store);

// How writing a table file ended.
struct TableWriteResult {
    enum Kind { Written, OpenFailed, WriteFailed } kind = Written;
    int cause = 0;
    LONG osError = 0;
};

// Creates the file (an existing one is replaced only when every byte was
// written: the old file survives any failure) with one line per value.
TableWriteResult WriteNumberLines(LPCSTR name, const std::vector<int>& values);

// The message a table's file shows: empty when all went well (or, reading, when
// there was no file); else the table's own text, the formats taking the
// error's cause and the system's error number.
// Asks where to save a table with the save dialog (the default name, text
// files first, a question before replacing a file), or with `open` which
// table file to read; false when the user cancels.
bool AskTableFileName(LPCSTR defaultName, CString& name, bool open = false);

CString TableReadMessage(const TableReadResult& result, LPCSTR incomplete, LPCSTR readErrorFormat);
CString TableWriteMessage(const TableWriteResult& result, LPCSTR openFailed, LPCSTR writeErrorFormat);
