/*
 * Creates the file and its form, writes the chunks in the order given and closes it; a short write
 * discards the file, and a failed close answers false too.
 */
#include "tests/support/RiffFixtures.h"

#include "world/store/RiffFile.h"

bool WriteRiffFixture(const std::string& path, const char* formType, const std::vector<RiffFixtureChunk>& chunks)
{
    CRiffDataFile file;
    if (!file.Create(path.c_str()) || !file.CreateForm(formType))
        return false;
    for (const RiffFixtureChunk& chunk : chunks) {
        const int size = static_cast<int>(chunk.data.size());
        if (file.WriteChunk(chunk.id.c_str(), chunk.data.data(), size) != size) {
            file.Discard();
            return false;
        }
    }
    return file.Close();
}
