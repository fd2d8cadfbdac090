/*
 * Keeps icons in one shared table: creating one copies its pixels into the first free slot, and
 * destroying it frees that slot for a later icon. The other calls turn a handle back into a slot
 * and refuse it when the slot is not live.
 */
#include "platform/win32/Icon.h"

#include <vector>

namespace {

struct IconSlot {
    bool live = false;
    int width = 0;
    int height = 0;
    std::vector<DWORD> argb;
};

// Handle = index + 1, so that no icon is null.
std::vector<IconSlot>& Icons()
{
    static std::vector<IconSlot> icons;
    return icons;
}

IconSlot* Find(HICON icon)
{
    const auto n = reinterpret_cast<ULONG_PTR>(icon);
    std::vector<IconSlot>& icons = Icons();
    // Handle 3 means slot 2; zero and numbers past the end are refused before the table is
    // indexed.
    if (n == 0 || n > icons.size() || !icons[n - 1].live)
        return nullptr;
    return &icons[n - 1];
}

} // namespace

HICON CreateIconFromPixels(int width, int height, const DWORD* argb)
{
    if (!argb || width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide)
        return nullptr;
    std::vector<IconSlot>& icons = Icons();
    size_t slot = 0;
    while (slot < icons.size() && icons[slot].live)
        ++slot;
    if (slot == icons.size())
        icons.emplace_back();
    IconSlot& icon = icons[slot];
    icon.live = true;
    icon.width = width;
    icon.height = height;
    icon.argb.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
    return reinterpret_cast<HICON>(static_cast<ULONG_PTR>(slot + 1));
}

BOOL DestroyIcon(HICON icon)
{
    IconSlot* slot = Find(icon);
    if (!slot)
        return FALSE;
    *slot = IconSlot {};
    return TRUE;
}

bool GetIconPicture(HICON icon, IconPicture& out)
{
    const IconSlot* slot = Find(icon);
    if (!slot)
        return false;
    // The pointer leads into the slot's own pixel buffer, which stays where it is even when the
    // table grows.
    out = { slot->width, slot->height, slot->argb.data() };
    return true;
}
