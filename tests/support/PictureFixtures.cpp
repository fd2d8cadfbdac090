#include "tests/support/PictureFixtures.h"

#include <stdexcept>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"

namespace {

void Write(const picarchive::ArchiveWriter& w, const std::string& path)
{
    if (!w.WriteFile(path))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

picarchive::Picture MarkedPicture(int marker, int width, int height, int bitCount)
{
    if (bitCount == 16)
        return picarchive::MakePicture16(
            width, height, [marker](int x, int y) { return static_cast<std::uint16_t>((marker + x + y) & 0x7FFF); });
    return picarchive::MakePicture8(
        width, height, [marker](int x, int y) { return static_cast<std::uint8_t>((marker + x + y) & 0xFF); });
}

picarchive::Palette MarkedPalette(int marker, int bitCount)
{
    picarchive::Palette p = picarchive::GreyPalette(bitCount);
    const auto v = static_cast<std::uint8_t>(marker);
    p.colours[1] = {v, v, v, 0x80};
    return p;
}

int SurfaceMarker(const CPictureSurface& surface)
{
    if (!surface.m_pixels)
        return -1;
    if (surface.BitCount() == 16)
        return surface.m_pixels[0] | surface.m_pixels[1] << 8;
    return surface.m_pixels[0];
}

int SheetMarker(const CFrameBuffer& registry, int sheet)
{
    const CPictureSurface* s = registry.GetPictureSurface(static_cast<PictureId>(sheet));
    return s ? SurfaceMarker(*s) : -1;
}

void WriteFaceArchives(const std::string& dataFolder, const std::string& programFolder, int count)
{
    const char* names[3][2]
        = {{"G_FaceL.r7", "G_FacLVX.r7"}, {"G_FaceS.r7", "G_FacSVX.r7"}, {"G_FaceT.r7", "G_FacTVX.r7"}};
    const int sizes[3][2] = {{240, 240}, {64, 80}, {32, 40}};
    for (int s = 0; s < 3; ++s) {
        std::vector<picarchive::Picture> data, edition;
        for (int n = 0; n < count; ++n) {
            data.push_back(MarkedPicture(n, sizes[s][0], sizes[s][1]));
            edition.push_back(MarkedPicture(200 + n, sizes[s][0], sizes[s][1]));
        }
        Write(picarchive::ArchiveWriter().AddPictureBlock(data), dataFolder + "/" + names[s][0]);
        Write(picarchive::ArchiveWriter().AddPictureBlock(edition), programFolder + "/" + names[s][1]);
    }
}

void WriteStillArchives(const std::string& dataFolder, const std::string& programFolder, int count)
{
    std::vector<picarchive::Palette> palettes, editionPalettes;
    std::vector<picarchive::Picture> pictures, editionPictures;
    for (int n = 0; n < count; ++n) {
        palettes.push_back(MarkedPalette(n % 256));
        pictures.push_back(MarkedPicture(n % 256, 4, 4));
    }
    for (int n = 0; n < 4; ++n) {
        editionPalettes.push_back(MarkedPalette(200 + n));
        editionPictures.push_back(MarkedPicture(200 + n, 4, 4));
    }
    Write(picarchive::ArchiveWriter().AddPaletteBlock(palettes).AddPictureBlock(pictures), dataFolder + "/G_Still.r7");
    Write(picarchive::ArchiveWriter().AddPaletteBlock(editionPalettes).AddPictureBlock(editionPictures),
        programFolder + "/G_StilVX.r7");
}

ScopedStillArchives::ScopedStillArchives(int count)
    : m_folders(m_data.Path() + "/", m_program.Path() + "/")
{
    WriteStillArchives(m_data.Path(), m_program.Path(), count);
    m_ready = RegisterResidentPictureSheets();
    ResetPictureCaches();
}

void WriteCommonPictureArchives(const std::string& dataFolder, const std::string& programFolder)
{
    // The palettes each archive loads, as the resident table's runs use them.
    const int paletteCounts[kCommonPictureArchiveCount] = {67, 4, 2, 2, 4, 16, 5, 16, 2};
    for (int a = 0; a < kCommonPictureArchiveCount; ++a) {
        const CommonPictureArchive& archive = kCommonPictureArchives[a];
        picarchive::ArchiveWriter w;
        std::vector<picarchive::Palette> palettes;
        for (int i = 0; i < paletteCounts[a]; ++i)
            palettes.push_back(MarkedPalette(archive.paletteBase + i));
        w.AddPaletteBlock(palettes);
        if (archive.pictureBase >= 0) {
            // The archive's sheets run up to the next archive's first sheet
            // (or the face cache's, after the last).
            int end = 1369;
            for (const CommonPictureArchive& other : kCommonPictureArchives)
                if (other.pictureBase > archive.pictureBase && other.pictureBase < end)
                    end = other.pictureBase;
            std::vector<picarchive::Picture> pictures;
            for (int sheet = archive.pictureBase; sheet < end; ++sheet)
                pictures.push_back(MarkedPicture(sheet, 8, 4));
            w.AddPictureBlock(pictures);
        }
        Write(w, (archive.programFolder ? programFolder : dataFolder) + "/" + archive.name);
    }
}
