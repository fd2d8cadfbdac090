/*
 * Copies text into fixed buffers by first counting the bytes that fit and then writing them, which
 * keeps a place for the terminating zero.
 */
#include "ui/message/BoundedText.h"

#include <cstring>

#include "platform/win32/FileSystem.h"

size_t AppendBoundedText(char* buffer, size_t size, size_t used, const char* text, size_t n, bool wholeOrNothing)
{
    // Otherwise size - 1 - used would wrap around, also for size 0.
    if (!buffer || used >= size)
        return 0;
    const size_t room = size - 1 - used;
    size_t take = 0;
    if (wholeOrNothing) {
        take = n <= room ? n : 0;
    } else {
        while (take < n) {
            // A lead byte that ends the text counts as one byte.
            const bool pair = IsDBCSLeadByte(static_cast<BYTE>(text[take])) && take + 1 < n;
            const size_t length = pair ? 2 : 1;
            if (take + length > room)
                break;
            take += length;
        }
    }
    if (take)
        std::memcpy(buffer + used, text, take);
    buffer[used + take] = '\0';
    return take;
}

size_t CopyBoundedText(char* buffer, size_t size, const char* text)
{
    return AppendBoundedText(buffer, size, 0, text ? text : "", text ? std::strlen(text) : 0);
}
