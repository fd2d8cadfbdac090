// Makes the traditional-to-simplified table from the Unihan variants data
// (read on standard input): one pair for every kSimplifiedVariant line whose
// character is not its own simplified form (the first variant where several
// are given), sorted by the traditional character.
// Usage: vornvx-simplified <output .cpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp> < Unihan_Variants.txt\n", argv[0]);
        return 2;
    }
    std::map<unsigned, unsigned> pairs;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string from, key, to;
        if (!(fields >> from >> key >> to) || key != "kSimplifiedVariant" || from.rfind("U+", 0) != 0
            || to.rfind("U+", 0) != 0)
            continue;
        const unsigned t = std::strtoul(from.c_str() + 2, nullptr, 16);
        const unsigned s = std::strtoul(to.c_str() + 2, nullptr, 16);
        if (t != s)
            pairs.emplace(t, s);
    }
    if (pairs.empty()) {
        std::fprintf(stderr, "%s: no kSimplifiedVariant lines read\n", argv[0]);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made at build time from the Unihan variants data. Do not edit.\n"
                      "#include \"platform/win32/CodePage.h\"\n\n"
                      "namespace {\nconst SimplifiedVariant kPairs[] = {\n");
    for (const auto& [t, s] : pairs)
        std::fprintf(out, "    { 0x%X, 0x%X },\n", t, s);
    std::fprintf(out, "};\n}\n\nconst SimplifiedVariant* GetSimplifiedVariants(int* count)\n{\n"
                      "    *count = static_cast<int>(sizeof kPairs / sizeof kPairs[0]);\n    return kPairs;\n}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
