// The demo data's sounds: effect tones ("SE"), music tunes ("BGM") and short
// movies ("MOVIE") under the names the sound tables give, encoded by FFmpeg
// in bit-exact mode through the shared media writer.
#pragma once

#include <string>

namespace demodata {

constexpr double kTuneNoteSeconds = 0.3;
constexpr int kTuneNotes = 32;
constexpr int kMovieFrames = 50; // two seconds at 25 frames a second

bool WriteSounds(const std::string& dataFolder, const std::string& programFolder, std::string& error);

} // namespace demodata
