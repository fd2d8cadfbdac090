#include "tools/demodata/StartupPictures.h"

#include <algorithm>

#include "startup/EndingView.h"
#include "startup/RudaLogoView.h"
#include "startup/StartupView.h"
#include "startup/TitleView.h"
#include "tools/demodata/PictureArt.h"

namespace demodata {

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
const std::uint8_t kInk = 1, kPaper = 10, kGold = 250;

// A plate with a gold rim over a shaded ground.
Canvas DrawPlate(int width, int height, unsigned seed)
{
    Canvas c(width, height, kInk);
    c.Gradient(0, 0, width, height, 232 + static_cast<int>(seed % 8), 247);
    c.FrameRect(0, 0, width, height, kGold);
    return c;
}

// A row of frames, each a plate with a disc that moves from frame to frame.
Canvas DrawFrames(int frameWidth, int height, int frames, unsigned seed)
{
    Canvas c(frameWidth * frames, height, 0);
    for (int f = 0; f < frames; ++f) {
        const int x = f * frameWidth;
        c.FrameRect(x, 0, frameWidth, height, kGold);
        const int r = std::max(2, std::min(frameWidth, height) / 5);
        const int cx = x + r + (frameWidth - 2 * r) * f / std::max(1, frames - 1);
        c.Disc(cx, height / 2, r, CubeColour(80 + static_cast<int>(seed * 37 % 160), 160, 220));
    }
    return c;
}

// The four states of a button side by side: normal, lit, pressed, disabled.
Canvas DrawButtonStates(int width, int height, unsigned seed)
{
    const std::uint8_t grounds[4] = {CubeColour(90, 60, 30), CubeColour(150, 110, 50), CubeColour(60, 40, 20), 8};
    Canvas c(width * 4, height, 0);
    for (int s = 0; s < 4; ++s) {
        c.FillRect(s * width, 0, width, height, grounds[s]);
        c.Bevel(s * width, 0, width, height, s == 2 ? kInk : kPaper, s == 2 ? kPaper : kInk);
        c.FrameRect(s * width + 2, 2, width - 4, height - 4, static_cast<std::uint8_t>(kGold - seed % 4));
    }
    return c;
}

// The maker's logo: a gold ring with a crossed bar on the near-black screen.
Canvas DrawMakerLogo()
{
    Canvas c(kScreenWidth, kScreenHeight, 1);
    const int cx = kScreenWidth / 2, cy = kScreenHeight / 2;
    c.Disc(cx, cy, 120, kGold);
    c.Disc(cx, cy, 100, 1);
    c.FillRect(cx - 150, cy - 12, 300, 24, kGold);
    c.FillRect(cx - 12, cy - 80, 24, 160, CubeColour(200, 40, 40));
    return c;
}

// The computer bonuses' window (392 x 402): its buttons are plain text
// buttons, so the window draws their plates: a band under the title, a
// raised plate under each value button with a sunken well beside it for the
// value, and the plates of "執行" and "中止".
Canvas DrawBonusWindow()
{
    const std::uint8_t plate = CubeColour(90, 60, 30);
    Canvas c = DrawPlate(392, 402, 3668);
    c.FillRect(30, 10, 116, 32, CubeColour(60, 40, 20));
    c.FrameRect(30, 10, 116, 32, kGold);
    for (int k = 0; k < 6; ++k) {
        c.FillRect(43, 66 + 44 * k, 96, 40, plate);
        c.Bevel(43, 66 + 44 * k, 96, 40, kPaper, kInk);
        c.FillRect(139, 66 + 44 * k, 103, 40, kInk);
        c.Bevel(139, 66 + 44 * k, 103, 40, kInk, kPaper);
    }
    for (int x : {145, 232}) {
        c.FillRect(x, 355, 80, 32, plate);
        c.Bevel(x, 355, 80, 32, kPaper, kInk);
    }
    return c;
}

// The start-up view's and main menu's sheets from 3600 on ("G_Start.r7").
picarchive::Picture DrawStartSheet(int sheet)
{
    const unsigned seed = static_cast<unsigned>(sheet);
    if (sheet <= 3609) // the upper strip, one picture per frame
        return DrawFrames(448, 320, 1, seed + static_cast<unsigned>(sheet - 3600) * 7).ToPicture();
    if (sheet <= 3617) // the lower strip
        return DrawFrames(320, 84, 1, seed).ToPicture();
    switch (sheet) {
    case 3618:
        return DrawPlate(520, 168, seed).ToPicture();
    case 3619:
        return DrawPlate(504, 264, seed).ToPicture();
    case 3620: // the bottom band
        return DrawPlate(kScreenWidth, 128, seed).ToPicture();
    case 3623: // help and close buttons
    case 3624:
        return DrawButtonStates(40, 40, seed).ToPicture();
    case 3625: // decide and back
    case 3626:
        return DrawButtonStates(104, 56, seed).ToPicture();
    case 3638: // the menu plate
    case 3639: // the story screens' plate
        return DrawPlate(560, 560, seed).ToPicture();
    case 3640:
    case 3641:
        return DrawFrames(64, 64, 6, seed).ToPicture();
    case 3642:
        return DrawFrames(64, 64, 4, seed).ToPicture();
    case 3643:
    case 3644:
        return DrawFrames(64, 64, 8, seed).ToPicture();
    default:
        break;
    }
    if (sheet >= 3627 && sheet <= 3635) // the menu buttons
        return DrawButtonStates(512, 36, seed).ToPicture();
    if (sheet >= 3645 && sheet <= 3651) // the menu entries' icons
        return DrawFrames(96, 96, 8, seed).ToPicture();
    return DrawPlate(64, 64, seed).ToPicture();
}

// "G_StrtVX.r7" from 3653 on: the editor's and the trial stories' icons, the
// caption plate, and the story stage screens' menu buttons.
picarchive::Picture DrawEditionSheet(int sheet)
{
    const unsigned seed = static_cast<unsigned>(sheet);
    if (sheet == 3653 || sheet == 3654)
        return DrawFrames(96, 96, 8, seed).ToPicture();
    if (sheet == 3655)
        return DrawPlate(kScreenWidth, 64, seed).ToPicture();
    if (sheet == 3662)
        return DrawButtonStates(164, 52, seed).ToPicture();
    if (sheet >= 3656 && sheet <= 3660) // the flow chart's marks
        return DrawFrames(40, 40, 1, seed).ToPicture();
    if (sheet == 3661) // the flow chart
        return DrawPlate(600, 560, seed).ToPicture();
    if (sheet >= 3663 && sheet <= 3667) // the chapters' pictures
        return DrawPlate(400, 320, seed).ToPicture();
    if (sheet == 3668)
        return DrawBonusWindow().ToPicture();
    if (sheet >= 3669 && sheet <= 3671) // the new-officer sheet's 弓騎 tactic buttons
        return DrawButtonStates(60, 44, seed).ToPicture();
    return DrawPlate(64, 64, seed).ToPicture();
}

// "G_BGGAL.r7": the gallery's and the music room's pictures.
picarchive::Picture DrawGallerySheet(int sheet)
{
    constexpr int kItemWidths[5] = {552, 428, 396, 436, 624};
    const unsigned seed = static_cast<unsigned>(sheet);
    if (sheet >= 3886 && sheet <= 3908) // the track buttons
        return DrawButtonStates(512, 64, seed).ToPicture();
    if (sheet >= 3915 && sheet <= 3929) // the item buttons
        return DrawButtonStates(kItemWidths[(sheet - 3915) % 5], 120, seed).ToPicture();
    if (sheet >= 3931 && sheet <= 3945) // the previews
        return DrawPlate(320, 240, seed).ToPicture();
    switch (sheet) {
    case 3909:
        return DrawFrames(96, 96, 4, seed).ToPicture();
    case 3910:
    case 3930:
        return DrawPlate(kScreenWidth, 80, seed).ToPicture();
    case 3911:
        return DrawPlate(kScreenWidth, 22, seed).ToPicture();
    case 3912:
        return DrawPlate(600, 618, seed).ToPicture();
    case 3913:
        return DrawPlate(480, 440, seed).ToPicture();
    case 3914:
        return DrawButtonStates(72, 40, seed).ToPicture();
    case 3946: // the music room's cursor
        return DrawFrames(32, 32, 4, seed).ToPicture();
    default:
        return DrawPlate(64, 64, seed).ToPicture();
    }
}

PictureArchiveFile Archive(const char* name, bool program, std::vector<picarchive::Picture> pictures)
{
    PictureArchiveFile f;
    f.name = name;
    f.programFolder = program;
    f.writer.AddPaletteBlock({GeneralPalette()});
    f.writer.AddPictureBlock(pictures);
    return f;
}

} // namespace

// The new-officer screens' sheets: buttons drawn in their control's size,
// the face frame, the row frames, the sheet's plates, the menu's icon and plate.
struct Start2Look {
    int first, last;
    int width, height;
    int frames; // 0: the four button states; 1: a plate; more: animation frames
};
constexpr Start2Look kNewOfficerLooks[] = {
    {3672, 3672, 96, 120, 1}, {3674, 3675, 104, 56, 0}, {3676, 3678, 272, 56, 0}, {3679, 3679, 200, 124, 1},
    {3686, 3687, 32, 32, 0}, {3688, 3690, 60, 44, 0}, {3691, 3691, 48, 32, 0}, {3692, 3694, 60, 44, 0},
    {3695, 3695, 96, 32, 0}, {3696, 3698, 60, 44, 0}, {3699, 3699, 48, 32, 0}, {3700, 3702, 60, 44, 0},
    {3703, 3703, 96, 32, 0}, {3704, 3707, 56, 32, 0}, {3708, 3710, 60, 44, 0}, {3711, 3711, 48, 32, 0},
    {3714, 3722, 60, 44, 0}, {3723, 3723, 32, 32, 0}, {3725, 3725, 120, 220, 1}, {3726, 3726, 150, 150, 1},
    {3727, 3727, 130, 190, 1}, {3728, 3728, 260, 190, 1}, {3729, 3729, 260, 70, 1}, {3730, 3730, 400, 110, 1},
    {3731, 3732, 300, 170, 1}, {3733, 3733, 300, 480, 1}, {3734, 3734, 300, 140, 1}, {3735, 3735, 260, 24, 1},
    {3736, 3736, 1024, 8, 1}, {3737, 3737, 64, 64, 8}, {3742, 3742, 488, 48, 1},
};

picarchive::Picture DrawStart2Sheet(int sheet)
{
    const unsigned seed = static_cast<unsigned>(sheet);
    for (const Start2Look& look : kNewOfficerLooks) {
        if (sheet < look.first || sheet > look.last)
            continue;
        if (look.frames == 0)
            return DrawButtonStates(look.width, look.height, seed).ToPicture();
        if (look.frames == 1)
            return DrawPlate(look.width, look.height, seed).ToPicture();
        return DrawFrames(look.width, look.height, look.frames, seed).ToPicture();
    }
    if (sheet >= 3680 && sheet <= 3685) // the tutorials' pictures
        return DrawPlate(400, 280, seed).ToPicture();
    if (sheet == 3741) // under the description
        return DrawPlate(440, 200, seed).ToPicture();
    if (sheet == 3744) // the tutorial panel
        return DrawPlate(480, 320, seed).ToPicture();
    return DrawPlate(64, 64, seed).ToPicture();
}

void AddStartupArchives(std::vector<PictureArchiveFile>& files)
{
    files.push_back(Archive("G_RLgVX.r7", true, {DrawMakerLogo().ToPicture()}));

    std::vector<picarchive::Picture> start;
    for (int sheet = CStartupView::kFirstSheet; sheet < CStartupView::kLocalSheet; ++sheet)
        start.push_back(DrawStartSheet(sheet));
    files.push_back(Archive("G_Start.r7", false, std::move(start)));
    // The top band.
    files.push_back(Archive("G_LocSVX.r7", true, {DrawPlate(kScreenWidth, 56, 3652).ToPicture()}));
    std::vector<picarchive::Picture> edition;
    for (int sheet = CStartupView::kLocalSheet + 1; sheet <= CStartupView::kLastSheet; ++sheet)
        edition.push_back(DrawEditionSheet(sheet));
    files.push_back(Archive("G_StrtVX.r7", true, std::move(edition)));

    std::vector<picarchive::Picture> gallery;
    for (int sheet = CStartupView::kGalleryFirstSheet; sheet <= CStartupView::kGalleryLastSheet; ++sheet)
        gallery.push_back(DrawGallerySheet(sheet));
    files.push_back(Archive("G_BGGAL.r7", false, std::move(gallery)));

    // The title: the picture, two strips of eight frames and a line below.
    files.push_back(Archive("G_TitlVX.r7", true,
        {DrawPlate(kScreenWidth, kScreenHeight, 3000).ToPicture(), DrawFrames(168, 168, 8, 3001).ToPicture(),
            DrawFrames(432, 48, 8, 3002).ToPicture(), DrawPlate(576, 40, 3003).ToPicture()}));

    // The ending's sheets.
    std::vector<picarchive::Picture> ending;
    for (int sheet = CEndingView::kFirstSheet; sheet < CEndingView::kFirstSheet + CEndingView::kSheetCount; ++sheet)
        ending.push_back(DrawPlate(320, 240, static_cast<unsigned>(sheet)).ToPicture());
    files.push_back(Archive("G_Ending.r7", false, std::move(ending)));
}

} // namespace demodata
