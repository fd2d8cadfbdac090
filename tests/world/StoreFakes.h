// A stand-in for the application above the world store: a data folder, the
// message texts ("msg<number>") and a record of what the world shows. An
// empty data folder leaves names bare.
#pragma once

#include <string>
#include <vector>

#include "tests/support/RecordingDisplay.h"
#include "tests/support/ScopedAppFolders.h"
#include "world/records/GameData.h"
#include "world/store/FileNames.h"

class FakeStoreShell : public IRecordTextService {
public:
    explicit FakeStoreShell(std::string dataFolder = "")
        : m_folders(std::move(dataFolder))
    {
        m_previousTexts = GetRecordTextService();
        SetRecordTextService(this);
    }
    ~FakeStoreShell() override { SetRecordTextService(m_previousTexts); }

    CString GetMessageText(DWORD messageNumber) override
    {
        return CString(("msg" + std::to_string(messageNumber)).c_str());
    }
    // The narrations shown, as "msg<number>/<sound>/<music>".
    std::vector<std::string> Narrations() const
    {
        std::vector<std::string> out;
        for (const DisplayRecord& record : display.records)
            if (record.kind == "narration")
                out.push_back("msg" + std::to_string(record.number) + "/" + std::to_string(record.sound) + "/"
                    + std::to_string(record.music));
        return out;
    }

    RecordingDisplay display;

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
