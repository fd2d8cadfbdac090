// The picture archives of the demo data, every picture drawn by code: the
// common archives of the resident sheets, faces and stills, the main map's
// terrain and the map views' figures, effects and facilities.
#pragma once

#include <string>
#include <vector>

#include "tools/archive/PictureArchiveWriter.h"

namespace demodata {

struct PictureArchiveFile {
    std::string name;
    bool programFolder = false;
    picarchive::ArchiveWriter writer;
};

// Every archive, in the order they are written; false with the reason when
// the outline font cannot draw the panel buttons' captions.
bool BuildPictureArchives(std::vector<PictureArchiveFile>& files, std::string& error);

// Writes them into the data and program folders, with the face points
// ("D_FacPnt.r7" for the data folder's faces, "D_FcPtVX.r7" for the
// edition's) in the data folder.
bool WritePictureArchives(const std::string& dataFolder, const std::string& programFolder, std::string& error);

} // namespace demodata
