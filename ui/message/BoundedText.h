// The one way the message engine fills its fixed text buffers: a bounded copy
// that never splits a double-byte character and always leaves the buffer
// terminated.
#pragma once

#include <cstddef>

// Appends up to n bytes of text behind the first `used` bytes of a buffer of
// `size` bytes (room for size - 1 text bytes and the terminating zero). With
// wholeOrNothing the text is appended whole or not at all. Answers the bytes
// appended; nothing is appended when used is not below size.
size_t AppendBoundedText(
    char* buffer, size_t size, size_t used, const char* text, size_t n, bool wholeOrNothing = false);

// The text (zero-ended, may be null) copied into a buffer of `size` bytes.
size_t CopyBoundedText(char* buffer, size_t size, const char* text);
