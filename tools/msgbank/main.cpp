// Builds a message archive from a plain text source of numbered messages
// (the form is described in tools/bankwriter/MessageBankWriter.h). The source's
// bytes are taken as they are: write it in code page 950.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/bankwriter/MessageBankWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE ARCHIVE\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vornvx-msgbank: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    std::vector<std::string> messages;
    std::string error;
    if (!msgbank::ParseSource(source.str(), messages, error)) {
        std::fprintf(stderr, "vornvx-msgbank: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const msgbank::Bytes bank = msgbank::BuildBank(messages);
    if (!msgbank::WriteArchiveFile(argv[2], {bank})) {
        std::fprintf(stderr, "vornvx-msgbank: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu messages, bank of %zu bytes\n", argv[2], messages.size(), bank.size());
    return 0;
}
