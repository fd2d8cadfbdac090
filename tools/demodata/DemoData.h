// The whole demo data: the data folder the registry names, and the files the
// game reads from its program folder.
#pragma once

#include <string>

namespace demodata {

struct Folders {
    std::string data; // archives, fonts, banks, scenario, sounds
    std::string program; // edition archives and effects read beside the program
    std::string sources; // the generator's sources (message texts)
};

// Makes both folders and writes every file; a land-region cache left by an
// earlier run is removed, since it was made for an earlier map. false with
// the reason.
bool BuildDemoData(const Folders& folders, std::string& error);

} // namespace demodata
