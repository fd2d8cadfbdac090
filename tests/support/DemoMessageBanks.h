// The demo folder's two message banks, the main one and the biographies',
// opened from a data folder and installed as the game's. The fixture that
// holds them uninstalls them (InstallMessageBanks(nullptr, nullptr)) before
// they go.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"

class CDemoMessageBanks {
public:
    testing::AssertionResult Install(const std::string& folder)
    {
        m_mainPath = folder + "/M_MsgVX.r7";
        m_bioPath = folder + "/M_RtdnVX.r7";
        m_mainBank = std::make_unique<CGameMessageManager>(m_mainPath.c_str());
        m_bioBank = std::make_unique<CGameMessageManager>(m_bioPath.c_str());
        if (!m_mainBank->Init(0, kMainMessageBankSize, kMessageWorkSize))
            return testing::AssertionFailure() << "main bank " << m_mainPath;
        if (!m_bioBank->Init(0, kBiographyMessageBankSize, kMessageWorkSize))
            return testing::AssertionFailure() << "biography bank " << m_bioPath;
        InstallMessageBanks(m_mainBank.get(), m_bioBank.get());
        return testing::AssertionSuccess();
    }

private:
    std::string m_mainPath, m_bioPath;
    std::unique_ptr<CGameMessageManager> m_mainBank, m_bioBank;
};
