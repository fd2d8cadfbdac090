// Picture archives for tests, written with the archive writer: pictures that
// carry their record number in their pixels, the face and still archives of
// the caches, and the nine common archives that fill the resident sheets.
#pragma once

#include <string>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tools/archive/PictureArchiveWriter.h"

// An 8-bit picture whose first pixel is marker and whose pixel (x, y) is
// (marker + x + y) & 0xFF; 16-bit: 5:5:5 value (marker + x + y) & 0x7FFF.
picarchive::Picture MarkedPicture(int marker, int width, int height, int bitCount = 8);
// A grey palette whose colour 1 is (marker, marker, marker).
picarchive::Palette MarkedPalette(int marker, int bitCount = 8);

// The marker a loaded sheet shows (its first pixel, as a number), -1 when it
// has no pixels.
int SheetMarker(const CFrameBuffer& registry, int sheet);
// The first pixel of a surface, -1 without pixels.
int SurfaceMarker(const CPictureSurface& surface);

// Face archives of count records (record n marked n; 240 x 240, 64 x 80 and
// 32 x 40 pixels for the three sizes); the edition archives are marked
// 200 + n. Written into the data and program folders.
void WriteFaceArchives(const std::string& dataFolder, const std::string& programFolder, int count);
// Still archives: a palette and a 4 x 4 picture per still, both marked with
// still % 256 (data folder, stills 0..count - 1) and 200 + record (program folder).
void WriteStillArchives(const std::string& dataFolder, const std::string& programFolder, int count);
// The still archives of count stills in fresh data and program folders
// installed for one test, the resident sheets registered and the caches
// emptied, so that a still shown is loaded from them.
class ScopedStillArchives {
public:
    explicit ScopedStillArchives(int count);
    // The resident sheets were registered.
    bool IsReady() const { return m_ready; }

private:
    TempDir m_data;
    TempDir m_program;
    ScopedAppFolders m_folders;
    bool m_ready = false;
};
// The nine common archives with one small picture per resident sheet they
// fill (marked with the sheet number) and the palettes they load (colour 1
// marked with the slot number).
void WriteCommonPictureArchives(const std::string& dataFolder, const std::string& programFolder);
