/*
 * Stores the log's records and the pointer to the installed log, which is neither created nor
 * deleted here.
 */
#include "ui/message/MessageLog.h"

#include "ui/message/BoundedText.h"

namespace {
MessageLog* g_log = nullptr;
} // namespace

void MessageLog::Add(const char* text, int level, int colour)
{
    // A deque growing at its end leaves its records in place, so pointers from Collect stay valid
    // across later calls of Add.
    MessageLogRecord& record = m_records.emplace_back();
    CopyBoundedText(record.text, sizeof record.text, text);
    record.level = level;
    record.colour = colour;
}

int MessageLog::Collect(std::vector<const MessageLogRecord*>& out, int maxLevel) const
{
    out.clear();
    for (const MessageLogRecord& record : m_records)
        if (record.level <= maxLevel)
            out.push_back(&record);
    return static_cast<int>(out.size());
}

MessageLog* SetMessageLog(MessageLog* log)
{
    MessageLog* previous = g_log;
    g_log = log;
    return previous;
}

MessageLog* GetMessageLog()
{
    return g_log;
}
