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
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = buffer.data();
}

TempDir::~TempDir()
{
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

ScopedConfigHome::ScopedConfigHome()
{
    if (const char* old = std::getenv("VORNVX_CONFIG_HOME")) {
        m_previous = old;
        m_hadPrevious = true;
    }
    ::setenv("VORNVX_CONFIG_HOME", m_dir.Path().c_str(), 1);
    ReloadRegistryFile();
}

ScopedConfigHome::~ScopedConfigHome()
{
    if (m_hadPrevious)
        ::setenv("VORNVX_CONFIG_HOME", m_previous.c_str(), 1);
    else
        ::unsetenv("VORNVX_CONFIG_HOME");
    ReloadRegistryFile();
}
