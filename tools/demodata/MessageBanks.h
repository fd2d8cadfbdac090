// The two message banks of the demo data: UTF-8 sources in this folder,
// turned into code page 950 and written through the bank writer as the
// archives the game reads, each padded to the decoded size the game expects.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace demodata {

struct MessageBankSpec {
    const char* source; // file name in the sources folder
    const char* archive; // file name in the data folder
    DWORD decodedSize; // entry 0 decodes to exactly this many bytes
    unsigned messageCount; // the bank holds at least this many messages
};

// The main bank (record names, labels, narration) and the biography bank.
extern const MessageBankSpec kMainBank;
extern const MessageBankSpec kBiographyBank;

// UTF-8 to code page 950. false with the line and the reason when a
// character has no code page 950 form or the bytes are not UTF-8.
bool ConvertToCodePage950(const std::string& utf8, std::string& cp950, std::string& error);

// The decoded bank of a source text (already in code page 950): every
// message of the source, empty messages up to the message count, and filler
// behind the last message up to the decoded size. false with the reason when
// the source is malformed or the bank would be larger than the decoded size.
bool BuildPaddedBank(
    const std::string& cp950Source, const MessageBankSpec& spec, std::vector<BYTE>& bank, std::string& error);

// Reads the bank's source from sourceFolder and writes its archive into
// dataFolder. false with the reason.
bool WriteMessageBank(
    const std::string& sourceFolder, const std::string& dataFolder, const MessageBankSpec& spec, std::string& error);

} // namespace demodata
