/*
 * Turns the numbers of music tracks, effects and movies into file names, and volume and pan
 * percentages into the logarithmic values the sound libraries take. The tables are indexed
 * directly by number, so their order is part of the interface: moving an entry changes what a
 * caller's number plays. Music and movie names come back relative, while effect names are
 * completed with the folder they lie in. Numbers outside a table are refused with null or FALSE,
 * and percentages outside their range are clamped.
 */
#include "framework/media/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/file/AppFolders.h"

namespace {

// Track n (0..25) is BGM_(n + 1); track 26 is BGM_00.
const char* const kMusic[CSoundManager::kTrackCount] = {"BGM\\BGM_01.WMA", "BGM\\BGM_02.WMA", "BGM\\BGM_03.WMA",
    "BGM\\BGM_04.WMA", "BGM\\BGM_05.WMA", "BGM\\BGM_06.WMA", "BGM\\BGM_07.WMA", "BGM\\BGM_08.WMA", "BGM\\BGM_09.WMA",
    "BGM\\BGM_10.WMA", "BGM\\BGM_11.WMA", "BGM\\BGM_12.WMA", "BGM\\BGM_13.WMA", "BGM\\BGM_14.WMA", "BGM\\BGM_15.WMA",
    "BGM\\BGM_16.WMA", "BGM\\BGM_17.WMA", "BGM\\BGM_18.WMA", "BGM\\BGM_19.WMA", "BGM\\BGM_20.WMA", "BGM\\BGM_21.WMA",
    "BGM\\BGM_22.WMA", "BGM\\BGM_23.WMA", "BGM\\BGM_24.WMA", "BGM\\BGM_25.WMA", "BGM\\BGM_26.WMA", "BGM\\BGM_00.WMA"};

// The names keep the case they are stored with.
const char* const kEffects[CSoundManager::kEffectCount] = {
    "SE\\SE_G999.WAV",
    "SE\\SE_G000.WAV",
    "SE\\SE_G001.WAV",
    "SE\\SE_G002.WAV",
    "SE\\SE_G003.WAV",
    "SE\\SE_G005.WAV",
    "SE\\SE_G006.WAV",
    "SE\\SE_G007.WAV",
    "SE\\SE_G008.WAV",
    "SE\\SE_G009.WAV",
    "SE\\SE_G010.WAV",
    "SE\\SE_G011.WAV",
    "SE\\SE_G012.WAV",
    "SE\\SE_C000.WAV",
    "SE\\SE_C001.WAV",
    "SE\\SE_C002.WAV",
    "SE\\SE_C003.WAV",
    "SE\\SE_C004.WAV",
    "SE\\SE_C006.WAV",
    "SE\\SE_C007.WAV",
    "SE\\SE_C008.WAV",
    "SE\\se_m000.WAV",
    "SE\\se_m001.WAV",
    "SE\\se_m002.WAV",
    "SE\\se_m003.WAV",
    "SE\\se_m004.WAV",
    "SE\\se_m005.WAV",
    "SE\\se_m006.WAV",
    "SE\\se_m007.WAV",
    "SE\\se_m008.WAV",
    "SE\\se_v000.WAV",
    "SE\\se_v000a.WAV",
    "SE\\se_v000b.WAV",
    "SE\\se_v001.WAV",
    "SE\\se_v001a.WAV",
    "SE\\se_v001b.WAV",
    "SE\\se_v002.WAV",
    "SE\\se_v002a.WAV",
    "SE\\se_v002b.WAV",
    "SE\\se_v003.WAV",
    "SE\\se_v003a.WAV",
    "SE\\se_v003b.WAV",
    "SE\\se_v004.WAV",
    "SE\\se_v004a.WAV",
    "SE\\se_v004b.WAV",
    "SE\\se_v005.WAV",
    "SE\\se_v005a.WAV",
    "SE\\se_v005b.WAV",
    "SE\\se_v006.WAV",
    "SE\\se_v007.WAV",
    "SE\\se_v008.WAV",
    "SE\\se_v009.WAV",
    "SE\\se_v010.WAV",
    "SE\\se_v011.WAV",
    "SE\\se_v012.WAV",
    "SE\\se_v013.WAV",
    "SE\\se_a000.WAV",
    "SE\\se_a001.WAV",
    "SE\\se_a002.WAV",
    "SE\\se_a003.WAV",
    "SE\\se_a004.WAV",
    "SE\\se_a005.WAV",
    "SE\\se_a006.WAV",
    "SE\\se_a007.WAV",
    "SE\\se_a008.WAV",
    "SE\\se_a009.WAV",
    "SE\\se_a010.WAV",
    "SE\\se_a011.WAV",
    "SE\\se_a012.WAV",
    "SE\\se_a013.WAV",
    "SE\\se_a014.WAV",
    "SE\\se_a015.WAV",
    "SE\\se_a017.WAV",
    "SE\\se_a018.WAV",
    "SE\\se_a019.WAV",
    "SE\\se_a020.WAV",
    "SE\\se_a025.WAV",
    "SE\\se_a026.WAV",
    "SE\\se_a028.WAV",
    "SE\\se_a029.WAV",
    "SE\\se_a030.WAV",
    "SE\\se_a032.WAV",
    "SE\\se_a033.WAV",
    "SE\\se_a034.WAV",
    "SE\\se_a035.WAV",
    "SE\\se_d000.WAV",
    "SE\\se_d000a.WAV",
    "SE\\se_d000b.WAV",
    "SE\\se_d001.WAV",
    "SE\\se_d002.WAV",
    "SE\\se_d003.WAV",
    "SE\\se_d004.WAV",
    "SE\\se_d005.WAV",
    "SE\\se_d007.WAV",
    "SE\\se_d008.WAV",
    "SE\\se_d009.WAV",
    "SE\\se_d010.WAV",
    "SE\\se_e000.WAV",
    "SE\\se_e001.WAV",
    "SE\\se_e002.WAV",
    "SE\\se_e003.WAV",
    "SE\\se_e004.WAV",
    "SE\\se_e005.WAV",
    "SE\\se_e006.WAV",
    "SE\\se_e007.WAV",
    "SE\\se_e008.WAV",
    "SE\\se_e009.WAV",
    "SE\\se_e010.WAV",
    "SE\\se_e011.WAV",
    "SE\\se_e013.WAV",
    "SE\\se_e014.WAV",
    "SE\\se_e015.WAV",
    "SE\\se_e016.WAV",
    "SE\\se_f000.WAV",
    "SE\\se_f001.WAV",
    "SE\\se_f002.WAV",
    "SE\\se_f003.WAV",
    "SE\\se_f004.WAV",
    "SE\\se_f005.WAV",
    "SE\\se_f006.WAV",
    "SE\\se_f007.WAV",
    "SE\\se_h000.WAV",
    "SE\\se_h001.WAV",
    "SE\\se_h002.WAV",
    "SE\\se_h003.WAV",
    "SE\\se_h004.WAV",
    "SE\\se_h005.WAV",
    "SE\\se_h006.WAV",
    "SE\\se_h007.WAV",
    "SE\\se_h008.WAV",
    "SE\\se_h009.WAV",
    "SE\\se_h012.WAV",
    "SE\\se_h013.WAV",
    "SE\\se_h014.WAV",
    "SE\\se_h015.WAV",
    "SE\\se_h022.WAV",
    "SE\\se_h023.WAV",
    "SE\\se_h024.WAV",
    "SE\\se_h025.WAV",
    "SE\\se_h026.WAV",
    "SE\\se_h027.WAV",
    "SE\\se_h028.WAV",
    "SE\\se_h029.WAV",
    "SE\\se_i000.WAV",
    "SE\\se_i001.WAV",
    "SE\\se_i002.WAV",
    "SE\\se_i003.WAV",
    "SE\\se_i004.WAV",
    "SE\\se_i005.WAV",
    "SE\\se_i006.WAV",
    "SE\\se_i007.WAV",
    "SE\\se_i008.WAV",
    "SE\\se_i009.WAV",
    "SE\\se_i010.WAV",
    "SE\\se_i011.WAV",
    "SE\\se_i012.WAV",
    "SE\\se_i013.WAV",
    "SE\\se_s000.WAV",
    "SE\\se_s001.WAV",
    "SE\\se_b000.WAV",
    "SE\\se_b001.WAV",
    "SE\\se_b002.WAV",
    "SE\\se_b003.WAV",
    "SE\\se_b004.WAV",
    "SE\\se_b006.WAV",
    "SE\\se_g100.WAV",
    "SE\\se_g101.WAV",
    "SE\\se_g104.WAV",
    "SE\\se_g105.WAV",
    "SE\\se_g106.WAV",
};

// Effects from this one on lie in the program's own folder.
constexpr int kFirstProgramEffect = 165;

// Movies 0 to 3 have names of their own. EVENTnn is 4 + nn, SOP_Hnn is 18 + nn and SOP_Vnn is 28 +
// nn, so EVENT13 is 17 and SOP_V09 is 37, the last one.
const char* const kMovies[CSoundManager::kMovieCount] = {"MOVIE\\RLOGO_VX.MPG", "MOVIE\\THEME.MPG", "MOVIE\\OP_VX.MPG",
    "MOVIE\\ED_VX.MPG", "MOVIE\\EVENT00.MPG", "MOVIE\\EVENT01.MPG", "MOVIE\\EVENT02.MPG", "MOVIE\\EVENT03.MPG",
    "MOVIE\\EVENT04.MPG", "MOVIE\\EVENT05.MPG", "MOVIE\\EVENT06.MPG", "MOVIE\\EVENT07.MPG", "MOVIE\\EVENT08.MPG",
    "MOVIE\\EVENT09.MPG", "MOVIE\\EVENT10.MPG", "MOVIE\\EVENT11.MPG", "MOVIE\\EVENT12.MPG", "MOVIE\\EVENT13.MPG",
    "MOVIE\\SOP_H00.MPG", "MOVIE\\SOP_H01.MPG", "MOVIE\\SOP_H02.MPG", "MOVIE\\SOP_H03.MPG", "MOVIE\\SOP_H04.MPG",
    "MOVIE\\SOP_H05.MPG", "MOVIE\\SOP_H06.MPG", "MOVIE\\SOP_H07.MPG", "MOVIE\\SOP_H08.MPG", "MOVIE\\SOP_H09.MPG",
    "MOVIE\\SOP_V00.MPG", "MOVIE\\SOP_V01.MPG", "MOVIE\\SOP_V02.MPG", "MOVIE\\SOP_V03.MPG", "MOVIE\\SOP_V04.MPG",
    "MOVIE\\SOP_V05.MPG", "MOVIE\\SOP_V06.MPG", "MOVIE\\SOP_V07.MPG", "MOVIE\\SOP_V08.MPG", "MOVIE\\SOP_V09.MPG"};

} // namespace

// Gives 0 for full volume and falls to -10000 for silence, along a natural logarithm. The input is
// clamped first, so 130 counts as 100.
LONG VolumeToDecibels(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Zero is answered apart because its logarithm is minus infinity.
    if (percent == 0)
        return -10000;
    if (percent == 100)
        return 0;
    // 50 gives 1000 * ln(0.5) = -693.1, cut to -693; 1 gives -4605. From there the step to 0
    // percent drops straight to -10000.
    const double level = std::trunc(1000.0 * std::log(percent / 100.0));
    return static_cast<LONG>(std::clamp(level, -10000.0, 0.0));
}

// The side turned down gets the volume curve of what is left of it, and the sign tells the
// direction: -50 gives VolumeToDecibels(50) = -693, +50 gives 693, and -100 and 100 give the ends
// -10000 and 10000. The centre stays 0.
LONG PanToLibraryPan(int pan)
{
    pan = std::clamp(pan, -100, 100);
    LONG result = 0;
    if (pan < 0)
        result = VolumeToDecibels(pan + 100);
    else if (pan > 0)
        result = -VolumeToDecibels(100 - pan);
    return std::clamp<LONG>(result, -10000, 10000);
}

// Effects 30 to 47 form six groups of three, a sound with its a and b variants (se_v000, se_v000a,
// se_v000b). Any other effect is related only to itself.
bool IsSameEffectFamily(int a, int b)
{
    if (a == b)
        return true;
    // 31 and 32 both give group 0, while 33 gives 1. The range tests are needed because integer
    // division rounds towards zero: without them 29 would give (29 - 30) / 3 = 0 and join the
    // first group.
    return a >= 30 && a <= 47 && b >= 30 && b <= 47 && (a - 30) / 3 == (b - 30) / 3;
}

// Null for a number outside the table, which callers must check before using the name.
LPCSTR GetMusicFileName(int track)
{
    return track >= 0 && track < CSoundManager::kTrackCount ? kMusic[track] : nullptr;
}

// Null for a number outside the table; PlayMovie tests for it and then answers 0.
LPCSTR GetMovieFileName(int movie)
{
    return movie >= 0 && movie < CSoundManager::kMovieCount ? kMovies[movie] : nullptr;
}

// TRUE says that the number is valid, not that the file is there. Effect 164 (se_b006) is
// completed with the data folder, 165 (se_g100) with the program folder. On FALSE the path is left
// as it was.
BOOL GetEffectFileName(int effect, CString& path)
{
    if (effect < 0 || effect >= CSoundManager::kEffectCount)
        return FALSE;
    if (effect < kFirstProgramEffect)
        GetDataPath(kEffects[effect], path);
    else
        GetProgramPath(kEffects[effect], path);
    return TRUE;
}
