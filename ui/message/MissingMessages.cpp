/*
 * Notes each textless message once per bank and number while chained in front of the earlier
 * observer, so nested instances must be destroyed in reverse order of construction.
 */
#include "ui/message/MissingMessages.h"

CMissingMessages::CMissingMessages()
    : m_previous(SetMissingMessageObserver(this))
{
}

CMissingMessages::~CMissingMessages()
{
    SetMissingMessageObserver(m_previous);
}

void CMissingMessages::OnMessageWithoutText(const CMessageManager& bank, DWORD number)
{
    bool seen = false;
    for (const Entry& e : m_messages)
        seen = seen || (e.number == number && e.bank == bank.GetArchiveName());
    if (!seen)
        m_messages.push_back({bank.GetArchiveName(), number});
    // Repeats are forwarded too.
    if (m_previous)
        m_previous->OnMessageWithoutText(bank, number);
}
