/*
 * Turns the source text into messages, a bank, an archive file and a loaded manager, in that
 * order. A step that fails returns before the install, so the destructor then leaves the game's
 * banks alone.
 */
#include "tests/support/ScopedMessageBank.h"

#include <vector>

#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageText.h"

CScopedMessageBank::CScopedMessageBank(const std::string& source)
{
    std::vector<std::string> messages;
    if (!msgbank::ParseSource(source, messages, m_error))
        return;
    const msgbank::Bytes bank = msgbank::BuildBank(messages);
    const std::string path = m_dir.File(kMainMessageArchive);
    if (!msgbank::WriteArchiveFile(path, {bank})) {
        m_error = "the archive could not be written";
        return;
    }
    m_bank = std::make_unique<CGameMessageManager>(path.c_str());
    if (!m_bank->Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize)) {
        m_error = "the bank did not load";
        return;
    }
    InstallMessageBanks(m_bank.get(), nullptr);
    m_installed = true;
}

CScopedMessageBank::~CScopedMessageBank()
{
    // Both slots are emptied, not restored, and this happens before m_bank is destroyed.
    if (m_installed)
        InstallMessageBanks(nullptr, nullptr);
}
