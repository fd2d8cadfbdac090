// The message log: every map log line of the current game in the order it
// was queued, whether or not the main panel showed it. The application owns
// the one log and installs it here; the progress-log dialog lists it at one
// of two levels of detail.
#pragma once

#include <deque>
#include <vector>

struct MessageLogRecord {
    static constexpr int kTextSize = 120;
    char text[kTextSize]; // at most 119 bytes, always terminated
    int level; // 1 summary, 2 detail
    int colour; // force colour 0..49, or -1 for none
};

class MessageLog {
public:
    // Appends a record; a longer text is cut to 119 bytes without splitting
    // a double-byte character.
    void Add(const char* text, int level, int colour);
    void Clear() { m_records.clear(); }
    // Empties out, then appends every record of level at most maxLevel, in
    // log order; answers their number. The records stay the log's and keep
    // their place until the log is cleared.
    int Collect(std::vector<const MessageLogRecord*>& out, int maxLevel) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }

private:
    std::deque<MessageLogRecord> m_records;
};

// The application's log (null while none is installed); answers the one it replaces.
MessageLog* SetMessageLog(MessageLog* log);
MessageLog* GetMessageLog();
