/*
 * Keeps an edition's integers in the current user's registry. Writing walks down from the software
 * key one level at a time and creates what is missing, while reading opens the full path in one
 * go. Both ask the application object for the maker key at each call, so the result depends on
 * that object being set up first. A key handle returned by the two key getters belongs to the
 * caller, who has to close it.
 */
#include "world/store/EditionProfile.h"

#include "platform/mfc/WinApp.h"

namespace {
LPCSTR MakerKey()
{
    const CWinApp* app = AfxGetApp();
    return app ? app->m_pszRegistryKey : nullptr;
}

HKEY CreateKey(HKEY parent, LPCSTR name, REGSAM access)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}
} // namespace

CEditionRegistryProfile::CEditionRegistryProfile(LPCSTR editionKey)
    : m_editionKey(editionKey ? editionKey : "")
{
}

HKEY CEditionRegistryProfile::GetEditionRegistryKey() const
{
    LPCSTR maker = MakerKey();
    if (!maker || m_editionKey.empty())
        return nullptr;
    HKEY software = CreateKey(HKEY_CURRENT_USER, "software", KEY_READ | KEY_WRITE);
    if (!software)
        return nullptr;
    HKEY makerKey = CreateKey(software, maker, KEY_READ | KEY_WRITE);
    // The parent handle can be closed at once, even when the child failed to open: an open key
    // does not depend on it.
    RegCloseKey(software);
    if (!makerKey)
        return nullptr;
    HKEY edition = CreateKey(makerKey, m_editionKey.c_str(), KEY_READ | KEY_WRITE);
    RegCloseKey(makerKey);
    return edition;
}

HKEY CEditionRegistryProfile::GetEditionSectionKey(LPCSTR section) const
{
    HKEY edition = GetEditionRegistryKey();
    if (!edition)
        return nullptr;
    HKEY key = CreateKey(edition, section ? section : "", KEY_READ | KEY_WRITE);
    RegCloseKey(edition);
    return key;
}

int CEditionRegistryProfile::GetEditionProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // Reading opens the keys without making them, so that loading the
    // settings never rewrites the registry file.
    LPCSTR maker = MakerKey();
    if (!entry || !maker || m_editionKey.empty())
        return defaultValue;
    std::string path = std::string("software\\") + maker + "\\" + m_editionKey;
    if (section && *section)
        path += std::string("\\") + section;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    // Cleared first, because a value shorter than four bytes fills only part of it.
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? static_cast<int>(value) : defaultValue;
}

BOOL CEditionRegistryProfile::WriteEditionProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (!entry)
        return FALSE;
    HKEY key = GetEditionSectionKey(section);
    if (!key)
        return FALSE;
    // The bits survive the round trip: -1 is stored as 0xFFFFFFFF and read back as -1.
    const DWORD v = static_cast<DWORD>(value);
    const LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
