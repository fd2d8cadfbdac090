// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <optional>
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    // Whole-file helpers for fixtures.
    static void WriteText(const std::string& path, const std::string& text);
    static std::string ReadText(const std::string& path);

private:
    std::string m_path;
};

// Sets an environment variable for the lifetime of the object; the previous
// value (or its absence) is restored afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// Points the registry file at a temporary folder for the lifetime of the
// object and reloads it, and the runtime folder (where the game's channel
// to the companion tool listens) at the same folder; the previous settings
// are restored afterwards.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::optional<ScopedEnv> m_config;
    ScopedEnv m_runtime;
};
