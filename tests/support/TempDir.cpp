/*
 * Gives tests a folder of their own and environment variables that go back to their old state.
 * ScopedConfigHome joins the two and reloads the registry file after each change of its variable.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/win32/Registry.h"

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vornvx-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string TempDir::ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value)
    : m_name(name)
{
    if (const char* old = std::getenv(name)) {
        m_previous = old;
        m_hadPrevious = true;
    }
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_hadPrevious)
        ::setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

ScopedConfigHome::ScopedConfigHome()
    : m_runtime("XDG_RUNTIME_DIR", m_dir.Path())
{
    m_config.emplace("VORNVX_CONFIG_HOME", m_dir.Path());
    ReloadRegistryFile();
}

ScopedConfigHome::~ScopedConfigHome()
{
    // Members are destroyed only after this body, so the variable is reset by hand; otherwise the
    // reload would still read the temporary folder.
    m_config.reset();
    ReloadRegistryFile();
}
