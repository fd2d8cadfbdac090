/*
 * Reads and writes files of one integer per line and turns the outcome into a text for the user.
 * Reading hands each value to the caller's callback as it is parsed, while writing builds the
 * whole text first and sends it in one call. Both report through a result struct instead of
 * letting file exceptions out, and the message functions pick the caller's wording from that
 * struct.
 */
#include "hardtool/ToolTextFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/File.h"
#include "platform/toolkit/FileDialog.h"

namespace {

// Keeps a file failure's cause and system error number for the user's message.
template <class Result>
void Keep(Result& result, decltype(Result::kind) kind, const CFileException& e)
{
    result.kind = kind;
    result.cause = e.m_cause;
    result.osError = e.m_lOsError;
}

} // namespace

TableReadResult ReadNumberLines(LPCSTR name, int lineCount, const std::function<void(int line, int value)>& store)
{
    TableReadResult result;
    CFile file;
    if (!file.Open(name, CFile::modeRead | CFile::shareDenyWrite))
        return result; // Missing: the table keeps its defaults without a word
    // Kept outside the read loop so that a number cut by the end of one 4096-byte chunk is
    // completed from the next.
    std::string line;
    bool ended = false;
    char chunk[4096];
    try {
        while (result.linesRead < lineCount && !ended) {
            const UINT got = file.Read(chunk, sizeof chunk);
            // Only an empty read marks the end, so one more pass runs after the last bytes, and
            // that pass stores a line left without its break.
            ended = got == 0;
            for (UINT i = 0; i < got && result.linesRead < lineCount; ++i) {
                if (chunk[i] != '\n') {
                    line += chunk[i];
                    continue;
                }
                // The carriage return of a CR LF pair is still in the text; atoi stops at it, so
                // "12\r" gives 12. Counting up before the call makes the first line number 1.
                store(++result.linesRead, std::atoi(line.c_str()));
                line.clear();
            }
            // A last line without its line break still counts as read.
            if (ended && !line.empty() && result.linesRead < lineCount)
                store(++result.linesRead, std::atoi(line.c_str()));
        }
    } catch (const CFileException& e) {
        // linesRead stays at the number of lines already stored; an unfinished line is dropped.
        Keep(result, TableReadResult::ReadError, e);
        file.Abort();
        return result;
    }
    file.Abort();
    // Reading stops at lineCount, so a longer file is Complete too and its extra lines are
    // ignored.
    result.kind = result.linesRead < lineCount ? TableReadResult::Incomplete : TableReadResult::Complete;
    return result;
}

TableWriteResult WriteNumberLines(LPCSTR name, const std::vector<int>& values)
{
    TableWriteResult result;
    CFile file;
    CFileException error;
    if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        Keep(result, TableWriteResult::OpenFailed, error);
        return result;
    }
    try {
        std::string text;
        // The longest int, -2147483648, takes 11 characters; with CR, LF and the terminator that
        // is 14, within the 16.
        char line[16];
        for (int v : values) {
            std::snprintf(line, sizeof line, "%d\r\n", v);
            text += line;
        }
        file.Write(text.data(), static_cast<UINT>(text.size()));
        // Closed inside the try because closing can fail too, and that must be reported as
        // WriteFailed.
        file.Close();
    } catch (const CFileException& e) {
        Keep(result, TableWriteResult::WriteFailed, e);
        file.Abort();
    }
    return result;
}

namespace {

// The plain text for one kind of ending, the format with the cause and the
// system's error number for the other, nothing for the rest.
template <class Result>
CString EndingMessage(const Result& result, decltype(Result::kind) plainKind, LPCSTR plain,
    decltype(Result::kind) formatKind, LPCSTR format)
{
    // Stays empty for the kinds not passed in: Complete and Missing when reading, Written when
    // writing.
    CString message;
    if (result.kind == plainKind)
        message = plain;
    else if (result.kind == formatKind)
        message.Format(format, result.cause, static_cast<int>(result.osError));
    return message;
}

} // namespace

CString TableReadMessage(const TableReadResult& result, LPCSTR incomplete, LPCSTR readErrorFormat)
{
    return EndingMessage(result, TableReadResult::Incomplete, incomplete, TableReadResult::ReadError, readErrorFormat);
}

CString TableWriteMessage(const TableWriteResult& result, LPCSTR openFailed, LPCSTR writeErrorFormat)
{
    return EndingMessage(result, TableWriteResult::OpenFailed, openFailed, TableWriteResult::WriteFailed, writeErrorFormat);
}

bool AskTableFileName(LPCSTR defaultName, CString& name, bool open)
{
    // The question before replacing a file is asked only when saving. The name is set only after
    // OK, so cancelling leaves the caller's text as it was.
    tk::CFileDialog dialog(open ? TRUE : FALSE, "txt", defaultName,
        tk::OFN_HIDEREADONLY | (open ? 0 : tk::OFN_OVERWRITEPROMPT),
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetPathName();
    return true;
}
