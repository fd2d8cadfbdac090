/*
 * Checks a text against a stored file, or replaces that file when the environment asks for it. The
 * two texts are compared whole first, and the walk through their lines runs only after that has
 * failed, to find the place to report.
 */
#include "tests/support/GoldenText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string GoldenTextPath(const std::string& name)
{
    return std::string(VORN_GOLDEN_DIR) + "/" + name + ".txt";
}

bool Rewriting()
{
    // An unset variable gives null, and a value other than exactly "1" leaves the comparison on.
    const char* value = std::getenv("VORN_REWRITE_GOLDEN");
    return value && std::string(value) == "1";
}

} // namespace

::testing::AssertionResult TextMatchesGolden(const std::string& actual, const std::string& name)
{
    const std::string path = GoldenTextPath(name);
    if (Rewriting()) {
        std::ofstream out(path, std::ios::binary);
        out << actual;
        if (!out)
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    // Binary mode on reading and writing keeps line ends byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no stored text " << path << "; make it with VORN_REWRITE_GOLDEN=1";
    std::stringstream stored;
    stored << in.rdbuf();
    const std::string expected = stored.str();
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int line = 1;; ++line) {
        // Both streams are read before either result is tested, so they stay on the same line
        // number.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE)
            break;
        if (!moreA || !moreE || lineA != lineE)
            return ::testing::AssertionFailure()
                << path << " differs at line " << line << ":\n  stored: " << (moreE ? lineE : "(end)")
                << "\n  actual: " << (moreA ? lineA : "(end)");
    }
    // Reached when the lines agree but the bytes do not: "a" with and without a final newline
    // gives the same lines.
    return ::testing::AssertionFailure() << path << " differs";
}
