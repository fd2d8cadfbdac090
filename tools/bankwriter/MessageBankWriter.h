// Writes message banks and their compressed archives in the format the
// game's archive reader takes. The bank tool, the tests and the benchmarks share it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace msgbank {

using Bytes = std::vector<BYTE>;

// Byte-code pieces for hand-written messages.
inline const std::string kEnd = "\x05\x05\x05";
inline const std::string kIf = "\x05\x05\x04";
inline const std::string kBegin = "\x05\x05\x06";
inline const std::string kBlockEnd = "\x05\x05\x07";
inline const std::string kElse = "\x05\x05\x08";
inline const std::string kElseIf = "\x05\x05\x09";

// A decoded bank: message count (16-bit little-endian), then the start of
// every message (32-bit little-endian, from the start of the bank), then the
// messages' byte code one after the other. Throws std::length_error for more
// than 65,535 messages.
Bytes BuildBank(const std::vector<std::string>& messages);

// The archive file holding the entries, coded with one symbol table ranked
// by byte frequency and back-references found by a hash-chain search.
Bytes EncodeArchive(const std::vector<Bytes>& entries);

// EncodeArchive written to posixPath through an atomic write; false on failure.
bool WriteArchiveFile(const std::string& posixPath, const std::vector<Bytes>& entries);

// The plain text source of a bank. Each non-empty line that does not start
// with '#' is "NUMBER TEXT": the message number, one space or tab, and the
// message's text up to the end of the line. The end keyword is added to every
// message. Escapes in TEXT: \\ backslash, \n line break, \t tab, \xHH any
// byte, \{end} \{if} \{begin} \{blockend} \{else} \{elseif} the keywords. The
// second byte of a double-byte character is never read as an escape. Numbers
// not given become empty messages. false with a message naming the line on
// a bad line, a duplicate number or a number above 65,534.
bool ParseSource(const std::string& source, std::vector<std::string>& messages, std::string& error);

} // namespace msgbank
