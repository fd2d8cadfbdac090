// The edition's profile kept in the registry: integers under
// HKEY_CURRENT_USER "software" \ maker key \ edition key \ section, the maker
// key being the application object's registry key name. The game's
// application installs one of these as the settings object's edition profile.
#pragma once

#include <string>

#include "platform/win32/Registry.h"
#include "world/store/GameConfig.h"

class CEditionRegistryProfile : public IEditionProfile {
public:
    explicit CEditionRegistryProfile(LPCSTR editionKey);

    // The edition key below the maker key, made when missing; null without
    // an application object with a registry key name, or on failure.
    HKEY GetEditionRegistryKey() const;
    // The section below the edition key, made when missing; null on failure.
    HKEY GetEditionSectionKey(LPCSTR section) const;

    // Up to four bytes of the value, of any type (a shorter value is read
    // zero-extended); the default when there is no registry key name, when the
    // key or value is missing or when the value is longer than four bytes.
    // Missing keys are not made.
    int GetEditionProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) override;
    // A DWORD value; FALSE without a registry key name or when it cannot be written.
    BOOL WriteEditionProfileInt(LPCSTR section, LPCSTR entry, int value) override;

private:
    std::string m_editionKey;
};
