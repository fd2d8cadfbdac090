/*
 * Synthesises effect tones, tunes and movies from their numbers and writes them under the paths
 * that the game's own name lookups give. WriteSounds installs temporary app folders, then runs
 * three loops of one pattern: look up the name, turn it into a POSIX path and make its folder,
 * generate the content, encode it. The first failure ends the run and leaves the files already
 * written in place.
 */
#include "tools/demodata/Sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/file/AppFolders.h"
#include "framework/media/SoundManager.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/MediaWriter.h"
#include "tools/demodata/PictureArt.h"
#include "tools/demodata/SourceFiles.h"

namespace demodata {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kEffectRate = 22050;

// The generator's two folders, as the game would have them.
class GeneratorFolders : public IAppFolders {
public:
    // Installing this object comes last among the initialisers, after both folder strings are
    // built, so a lookup can use them at once. The order follows the member declarations, not this
    // list.
    GeneratorFolders(const std::string& data, const std::string& program)
        : m_data(data + "/")
        , m_program(program + "/")
        , m_previous(SetAppFolders(this))
    {
    }
    ~GeneratorFolders() override { SetAppFolders(m_previous); }
    GeneratorFolders(const GeneratorFolders&) = delete;
    GeneratorFolders& operator=(const GeneratorFolders&) = delete;
    CString DataFolder() override { return CString(m_data.c_str()); }
    CString ProgramFolder() override { return CString(m_program.c_str()); }

private:
    std::string m_data, m_program;
    IAppFolders* m_previous;
};

// A file name of the sound tables as a POSIX path, its folder made.
bool PreparePath(const std::string& gamePath, std::string& posix, std::string& error)
{
    posix = MapWindowsPath(gamePath.c_str());
    const size_t slash = posix.rfind('/');
    // A path without a slash has no folder to make and succeeds at once.
    return slash == std::string::npos || MakeFolders(posix.substr(0, slash), error);
}

// An effect by its number: clicks, chimes, drum hits, clashes, horns and
// rushes of air, each a little different.
std::vector<int16_t> EffectSamples(int effect)
{
    // Family, length and pitch cycle separately: effect 17 is family 5, lasts 0.15 + 2 * 0.08 =
    // 0.31 seconds and has its base 5 semitones above 220 Hz.
    const int family = effect % 6;
    const double seconds = 0.15 + (effect % 5) * 0.08;
    const int count = static_cast<int>(seconds * kEffectRate);
    const double base = 220.0 * std::pow(2.0, (effect % 12) / 12.0);
    std::vector<int16_t> out(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kEffectRate, left = 1.0 - static_cast<double>(i) / count;
        // The remainder 0..2000 maps to -1.0..1.0 in steps of 0.001.
        const double noise
            = static_cast<double>(Mix(static_cast<unsigned>(effect), static_cast<unsigned>(i)) % 2001) / 1000.0 - 1.0;
        double v = 0;
        switch (family) {
        case 0: // click
            v = std::sin(kTwoPi * base * 4 * t) * std::exp(-t * 60);
            break;
        case 1: // chime: two notes
            v = 0.5 * (std::sin(kTwoPi * base * 2 * t) + std::sin(kTwoPi * base * 3 * t)) * left;
            break;
        case 2: // drum
            v = (0.6 * noise + 0.4 * std::sin(kTwoPi * 80 * t)) * std::exp(-t * 18);
            break;
        case 3: // clash
            v = (0.5 * noise + 0.5 * std::sin(kTwoPi * base * 6 * t)) * std::exp(-t * 10);
            break;
        case 4: // horn, rising
            // The pitch changes with t, so the phase is summed sample by sample; taking the sine
            // of frequency times t would make the pitch rise twice as fast.
            phase += kTwoPi * (base / 2) * (1 + t) / kEffectRate;
            v = std::sin(phase) * std::min(1.0, t * 20) * left;
            break;
        default: // rush of air
            v = noise * std::sin(3.14159 * i / count) * 0.7;
            break;
        }
        // No family takes v beyond -1..1, so the peak is about 19660 and fits 16 bits. Louder
        // weights above must keep to that range.
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 0.6 * 32767));
    }
    return out;
}

// A tune on a five-note scale, climbing and falling by its own pattern.
std::vector<double> Tune(int track)
{
    const double scale[5] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3};
    const double root = 196.0 * std::pow(2.0, (track % 7) / 12.0);
    std::vector<double> notes;
    int degree = 5;
    for (int n = 0; n < kTuneNotes; ++n) {
        const unsigned m = Mix(static_cast<unsigned>(track), static_cast<unsigned>(n));
        degree += static_cast<int>(m % 5) - 2;
        // A step past either end lands one inside it, which keeps degree within 0..10 and the
        // scale index valid.
        degree = degree < 0 ? 1 : degree > 10 ? 9 : degree;
        // Notes 7, 15, 23 and 31 get frequency 0 instead of a pitch. Degree 7 gives 5/4 doubled,
        // 2.5 times the root.
        notes.push_back(n % 8 == 7 ? 0.0 : root * scale[degree % 5] * (degree >= 5 ? 2 : 1));
    }
    return notes;
}

} // namespace

bool WriteSounds(const std::string& dataFolder, const std::string& programFolder, std::string& error)
{
    // Must live until the function returns, since the path lookups below go through the installed
    // folders. The destructor puts the previous ones back on the failure paths too.
    GeneratorFolders folders(dataFolder, programFolder);
    std::string posix;
    for (int effect = 0; effect < CSoundManager::kEffectCount; ++effect) {
        CString path;
        if (!GetEffectFileName(effect, path) || !PreparePath(path.GetString(), posix, error))
            return false;
        if (!WriteWaveSamples(posix, EffectSamples(effect), kEffectRate, 1)) {
            error = "cannot write " + posix;
            return false;
        }
    }
    for (int track = 0; track < CSoundManager::kTrackCount; ++track) {
        CString path;
        GetDataPath(GetMusicFileName(track), path);
        if (!PreparePath(path.GetString(), posix, error))
            return false;
        if (!WriteWmaTune(posix, Tune(track), kTuneNoteSeconds)) {
            error = "cannot write " + posix;
            return false;
        }
    }
    for (int movie = 0; movie < CSoundManager::kMovieCount; ++movie) {
        CString path;
        GetDataPath(GetMovieFileName(movie), path);
        if (!PreparePath(path.GetString(), posix, error))
            return false;
        MovieSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.frames = kMovieFrames;
        // Emptied first so that each list ends with exactly one colour per frame, whatever a new
        // MovieSpec holds.
        spec.leftColours.clear();
        spec.rightColours.clear();
        // Five scenes of ten frames each.
        for (int frame = 0; frame < kMovieFrames; ++frame) {
            // Integer division gives frames 0..9 the same seed, so the colours can change only at
            // every tenth frame.
            const unsigned m = Mix(static_cast<unsigned>(movie), static_cast<unsigned>(frame / 10));
            spec.leftColours.push_back(m & 0xFFFFFF);
            spec.rightColours.push_back((m >> 8) & 0xFFFFFF);
        }
        if (!WriteMpegMovie(posix, spec)) {
            error = "cannot write " + posix;
            return false;
        }
    }
    return true;
}

} // namespace demodata
