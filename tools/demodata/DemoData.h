// The whole demo data: the data folder the registry names, and the files the
// game reads from its program folder.
#pragma once

#include <string>

namespace demodata {

struct Folders {
    std::string data; // archives, fonts, banks, scenario, sounds
    std::string program; // edition archives and effects, copied beside the program
    std::string sources; // the generator's sources (message texts)
};

// Makes both folders anew and writes every file. Each folder is built beside
// its old form and then takes its place: a failure leaves the old folders,
// and nothing an earlier build or the game left there survives (land-region
// caches were made for an earlier map). false with the reason.
bool BuildDemoData(const Folders& folders, std::string& error);

} // namespace demodata
