/*
 * Recodes the text through Unicode and then simplifies it, each stage measuring with one call and
 * converting with a second, and writes to the caller's buffer only once all three stages have
 * succeeded, so a failure leaves the text unchanged.
 */
#include "hardtool/ConvertGameText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/CodePage.h"

void ConvertGameText(char* text)
{
    if (!text || !*text)
        return;
    // The length -1 makes the count include the terminating zero.
    const int wideSize = MultiByteToWideChar(CP_BIG5, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(wideSize > 0 ? wideSize : 1);
    if (MultiByteToWideChar(CP_BIG5, 0, text, -1, wide.data(), wideSize) <= 0)
        return;
    const int gbkSize = WideCharToMultiByte(CP_GBK, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> gbk(gbkSize > 0 ? gbkSize : 1);
    if (WideCharToMultiByte(CP_GBK, 0, wide.data(), -1, gbk.data(), gbkSize, nullptr, nullptr) <= 0)
        return;
    const int mappedSize = LCMapStringA(LOCALE_ZH_CN, LCMAP_SIMPLIFIED_CHINESE, gbk.data(), -1, nullptr, 0);
    std::vector<char> mapped(mappedSize > 0 ? mappedSize : 1);
    if (LCMapStringA(LOCALE_ZH_CN, LCMAP_SIMPLIFIED_CHINESE, gbk.data(), -1, mapped.data(), mappedSize) <= 0)
        return;
    // Every character keeps its width or shrinks to '?', so the text fits its buffer.
    const size_t room = std::strlen(text) + 1;
    // Never copies more than the text and its terminator occupied, whatever the mapping returned.
    const size_t n = std::min(room, mapped.size());
    std::memcpy(text, mapped.data(), n);
    text[n - 1] = '\0';
}
