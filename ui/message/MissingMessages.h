// A check that the message banks are complete: while one of these is
// installed, every message the game asks for that gives no text is noted,
// with the bank it was asked of. Reports go on to the observer it replaced.
#pragma once

#include <string>
#include <vector>

#include "ui/message/MessageManager.h"

class CMissingMessages : public IMissingMessageObserver {
public:
    struct Entry {
        std::string bank; // the bank's archive name
        DWORD number;
    };

    CMissingMessages(); // installs itself
    ~CMissingMessages() override; // puts the earlier observer back
    CMissingMessages(const CMissingMessages&) = delete;
    CMissingMessages& operator=(const CMissingMessages&) = delete;

    void OnMessageWithoutText(const CMessageManager& bank, DWORD number) override;

    // Each message once, in the order first asked for.
    const std::vector<Entry>& Messages() const { return m_messages; }

private:
    IMissingMessageObserver* m_previous = nullptr;
    std::vector<Entry> m_messages;
};
