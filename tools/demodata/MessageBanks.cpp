/*
 * Turns a bank's UTF-8 text into a padded code page 950 bank and stores it in an archive.
 * WriteMessageBank runs the steps in order: read the source, convert it line by line, parse and
 * pad the messages, write the file. A step that fails leaves its reason in the error text and ends
 * the run, so the archive is written only after the bank was built within its size.
 */
#include "tools/demodata/MessageBanks.h"

#include <iconv.h>

#include <cerrno>

#include "tools/bankwriter/MessageBankWriter.h"
#include "tools/demodata/SourceFiles.h"

namespace demodata {

// The sizes the application hands the engines, and message counts that
// reach past the highest number any part of the game asks for.
const MessageBankSpec kMainBank {"messages.txt", "M_MsgVX.r7", 741672, 14400};
const MessageBankSpec kBiographyBank {"biographies.txt", "M_RtdnVX.r7", 77771, 700};

namespace {

// Owns one iconv descriptor, closed in the destructor; copying is deleted because two owners would
// close it twice. Ready must be true before Line is called.
class Converter {
public:
    Converter()
        : m_cd(iconv_open("CP950", "UTF-8"))
    {
    }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ready() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one line; false with the byte offset of the first character
    // that cannot be converted.
    bool Line(const std::string& in, std::string& out, size_t& badAt)
    {
        // Puts the descriptor back in its initial state, so nothing from the previous line carries
        // over.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Code page 950 takes at most two bytes a character and UTF-8 at least one, so twice the
        // input length is enough.
        out.assign(in.size() * 2 + 8, '\0');
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            // On an error iconv leaves src at the start of the sequence it could not convert.
            badAt = static_cast<size_t>(src - in.data());
            return false;
        }
        out.resize(out.size() - dstLeft);
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace

bool ConvertToCodePage950(const std::string& utf8, std::string& cp950, std::string& error)
{
    Converter converter;
    if (!converter.Ready()) {
        error = "the system has no UTF-8 to CP950 converter";
        return false;
    }
    cp950.clear();
    size_t start = 0;
    int lineNumber = 1;
    // The test is <= so that text ending in a newline gets one more, empty pass, and empty text
    // gets one pass and converts to nothing.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = utf8.size();
        const std::string line = utf8.substr(start, end - start);
        std::string converted;
        size_t badAt = 0;
        if (!converter.Line(line, converted, badAt)) {
            error = "line " + std::to_string(lineNumber) + ": no code page 950 form for the text at \""
                + line.substr(badAt, 12) + "\"";
            return false;
        }
        cp950 += converted;
        if (last)
            break;
        cp950 += '\n';
        start = end + 1;
        ++lineNumber;
    }
    return true;
}

bool BuildPaddedBank(
    const std::string& cp950Source, const MessageBankSpec& spec, std::vector<BYTE>& bank, std::string& error)
{
    std::vector<std::string> messages;
    if (!msgbank::ParseSource(cp950Source, messages, error))
        return false;
    // Only ever grows the list: a source with more messages than the count keeps them all.
    if (messages.size() < spec.messageCount)
        messages.resize(spec.messageCount, msgbank::kEnd);
    bank = msgbank::BuildBank(messages);
    // Must come before the resize below, which would otherwise cut off the last messages silently.
    if (bank.size() > spec.decodedSize) {
        error = "the bank needs " + std::to_string(bank.size()) + " bytes, more than its "
            + std::to_string(spec.decodedSize);
        return false;
    }
    // Nothing reads the bytes behind the last message.
    bank.resize(spec.decodedSize, 0);
    return true;
}

bool WriteMessageBank(
    const std::string& sourceFolder, const std::string& dataFolder, const MessageBankSpec& spec, std::string& error)
{
    const std::string sourcePath = sourceFolder + "/" + spec.source;
    std::string utf8, cp950;
    if (!ReadWholeFile(sourcePath, utf8)) {
        error = "cannot read " + sourcePath;
        return false;
    }
    std::vector<BYTE> bank;
    // Both calls set error themselves; the path is put in front of their reason.
    if (!ConvertToCodePage950(utf8, cp950, error) || !BuildPaddedBank(cp950, spec, bank, error)) {
        error = sourcePath + ": " + error;
        return false;
    }
    const std::string archive = dataFolder + "/" + spec.archive;
    if (!msgbank::WriteArchiveFile(archive, {bank})) {
        error = "cannot write " + archive;
        return false;
    }
    return true;
}

} // namespace demodata
