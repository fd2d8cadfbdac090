// Compares pictures with stored ones: the headless backend's last frame (or
// any 8-bit RGB image) against tests/golden/NAME.png, within a per-channel
// tolerance and a number of pixels allowed to differ.
//
// A failure writes the actual picture and a difference picture (differing
// pixels red, the rest a faint grey copy) and names both. With the variable
// VORN_REWRITE_GOLDEN=1 in the environment the stored picture is rewritten
// from the actual one and the comparison passes. A missing stored picture
// fails and names the command that makes it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Types.h"

class CHeadlessBackend;

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb; // rows packed, three bytes a pixel

    BYTE* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    const BYTE* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct ImageTolerance {
    int perChannel = 0; // a channel may differ by this much
    int differingPixels = 0; // this many pixels may exceed it
};

// The backend's last presented frame (16-bit 5:5:5) as 8-bit RGB.
RgbImage FrameToRgb(const CHeadlessBackend& backend);

bool ReadPng(const std::string& path, RgbImage& image, std::string& error);
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

class ImageDiff {
public:
    // The stored pictures of tests/golden and the build's output folder.
    ImageDiff();
    ImageDiff(std::string goldenFolder, std::string outputFolder);

    ::testing::AssertionResult Matches(
        const RgbImage& actual, const std::string& name, ImageTolerance tolerance = {}) const;
    ::testing::AssertionResult FrameMatches(
        const CHeadlessBackend& backend, const std::string& name, ImageTolerance tolerance = {}) const;

    std::string GoldenPath(const std::string& name) const { return m_golden + "/" + name + ".png"; }
    std::string ActualPath(const std::string& name) const { return m_output + "/" + name + ".actual.png"; }
    std::string DifferencePath(const std::string& name) const { return m_output + "/" + name + ".diff.png"; }

    // The environment variable that rewrites stored pictures.
    static constexpr const char* kRewriteVariable = "VORN_REWRITE_GOLDEN";

private:
    std::string m_golden;
    std::string m_output;
};
