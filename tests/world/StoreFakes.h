// A stand-in for the application above the world store: a data folder and
// a record of the narrations shown (message texts are "msg<number>"). An
// empty data folder leaves names bare.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ScopedAppFolders.h"
#include "world/records/GameData.h"
#include "world/store/FileNames.h"

class FakeStoreShell : public IStoreShell, public IRecordTextService {
public:
    explicit FakeStoreShell(std::string dataFolder = "")
        : m_folders(std::move(dataFolder))
    {
        m_previousTexts = GetRecordTextService();
        SetStoreShell(this);
        SetRecordTextService(this);
    }
    ~FakeStoreShell() override
    {
        SetStoreShell(nullptr);
        SetRecordTextService(m_previousTexts);
    }

    void ShowNarration(const CString& text, int picture, int style) override
    {
        narrations.push_back(
            std::string(text.GetString()) + "/" + std::to_string(picture) + "/" + std::to_string(style));
    }
    CString GetMessageText(DWORD messageNumber) override
    {
        return CString(("msg" + std::to_string(messageNumber)).c_str());
    }

    std::vector<std::string> narrations;

private:
    ScopedAppFolders m_folders;
    IRecordTextService* m_previousTexts = nullptr;
};

// The path a one-file path builder writes, for use in one expression.
class BuiltPath {
public:
    explicit BuiltPath(bool (*builder)(char*, size_t)) { builder(m_path, sizeof(m_path)); }
    operator const char*() const { return m_path; }

private:
    char m_path[kPathBufferSize];
};

// Restores the real free-space query and write behaviour at the end of a test.
struct ScopedFreeSpace {
    explicit ScopedFreeSpace(long long bytes) { SetFreeSpaceForTesting(bytes); }
    ~ScopedFreeSpace() { SetFreeSpaceForTesting(-1); }
};
