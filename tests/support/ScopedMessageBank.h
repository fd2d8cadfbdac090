// A main message bank made from the text source form ("NUMBER TEXT" lines,
// the bank writer's escapes), written to a temporary archive and installed
// as the game's main bank for as long as the object lives.
#pragma once

#include <memory>
#include <string>

#include "tests/support/TempDir.h"
#include "ui/message/MessageManager.h"

class CScopedMessageBank {
public:
    explicit CScopedMessageBank(const std::string& source);
    ~CScopedMessageBank();
    CScopedMessageBank(const CScopedMessageBank&) = delete;
    CScopedMessageBank& operator=(const CScopedMessageBank&) = delete;

    // False (with the reason) when the source or the archive failed.
    bool IsInstalled() const { return m_installed; }
    const std::string& GetError() const { return m_error; }

private:
    TempDir m_dir;
    std::unique_ptr<CGameMessageManager> m_bank;
    bool m_installed = false;
    std::string m_error;
};
