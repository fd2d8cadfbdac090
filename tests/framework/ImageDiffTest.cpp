/*
 * Checks the comparison of a headless frame with a stored PNG: what counts as different, what a
 * failure reports and writes, and how an environment variable turns comparing into storing. The
 * fixture builds the same 8 x 4 frame for each test, which usually stores it and then changes
 * pixels or the size before comparing. The variable belongs to the whole process, so it is unset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

namespace {

// Components run from 0 to 31 and are not masked, so a larger one would spill into its neighbour.
// Full red is 31 << 10, or 0x7C00.
WORD Rgb555(int r, int g, int b)
{
    return static_cast<WORD>(r << 10 | g << 5 | b);
}

class ImageDiffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv(ImageDiff::kRewriteVariable);
        backend.m_frameWidth = 8;
        backend.m_frameHeight = 4;
        backend.m_frame.assign(32, Rgb555(4, 8, 16));
        // Index 9 is column 1 of row 1 in a frame 8 wide. One pixel that differs from the rest
        // lets a shifted or flipped picture show.
        backend.m_frame[9] = Rgb555(31, 0, 0);
    }
    void TearDown() override { unsetenv(ImageDiff::kRewriteVariable); }

    void StoreCurrentFrame(const std::string& name)
    {
        std::string error;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(WritePng(diff.GoldenPath(name), FrameToRgb(backend), error)) << error;
    }

    TempDir golden, output;
    // Uses the paths of both folders, so it has to be declared after them.
    ImageDiff diff {golden.Path(), output.File("out")};
    CHeadlessBackend backend;
};

TEST_F(ImageDiffTest, EqualFramesPass)
{
    StoreCurrentFrame("plain");
    EXPECT_TRUE(diff.FrameMatches(backend, "plain"));
    EXPECT_NE(access(diff.ActualPath("plain").c_str(), F_OK), 0);
}

TEST_F(ImageDiffTest, OnePixelBeyondTheToleranceFailsAndWritesBothPictures)
{
    StoreCurrentFrame("shifted");
    backend.m_frame[0] = Rgb555(6, 8, 16); // red 33 -> 49: 16 apart
    // The first number is the difference allowed per component, limit included, and the second how
    // many pixels may exceed it. A difference of 16 therefore passes with 16 and fails with 15.
    EXPECT_TRUE(diff.FrameMatches(backend, "shifted", {16, 0}));
    const ::testing::AssertionResult result = diff.FrameMatches(backend, "shifted", {15, 0});
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("1 pixels differ"), std::string::npos) << message;
    EXPECT_NE(message.find(diff.ActualPath("shifted")), std::string::npos) << message;
    EXPECT_NE(message.find(diff.DifferencePath("shifted")), std::string::npos) << message;

    RgbImage actual, difference;
    std::string error;
    ASSERT_TRUE(ReadPng(diff.ActualPath("shifted"), actual, error)) << error;
    EXPECT_EQ(actual.rgb, FrameToRgb(backend).rgb);
    ASSERT_TRUE(ReadPng(diff.DifferencePath("shifted"), difference, error)) << error;
    EXPECT_EQ(difference.At(0, 0)[0], 255);
    EXPECT_EQ(difference.At(0, 0)[1], 0);
    EXPECT_NE(difference.At(1, 0)[1], 0); // a matching pixel is grey
}

TEST_F(ImageDiffTest, AllowedNumberOfDifferingPixelsPasses)
{
    StoreCurrentFrame("two");
    backend.m_frame[3] = Rgb555(31, 31, 31);
    backend.m_frame[4] = Rgb555(0, 0, 0);
    EXPECT_TRUE(diff.FrameMatches(backend, "two", {0, 2}));
    EXPECT_FALSE(diff.FrameMatches(backend, "two", {0, 1}));
}

TEST_F(ImageDiffTest, DifferentSizeFails)
{
    StoreCurrentFrame("sized");
    backend.m_frameHeight = 2;
    // The pixel store shrinks along with the height, 8 x 2 = 16, so that the frame stays
    // consistent.
    backend.m_frame.resize(16);
    const ::testing::AssertionResult result = diff.FrameMatches(backend, "sized");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("8 x 2"), std::string::npos) << result.message();
}

TEST_F(ImageDiffTest, MissingStoredPictureFailsNamingTheCommandThatMakesIt)
{
    const ::testing::AssertionResult result = diff.FrameMatches(backend, "absent");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(diff.GoldenPath("absent")), std::string::npos) << message;
    EXPECT_NE(message.find("VORN_REWRITE_GOLDEN=1 "), std::string::npos) << message;
    // The command names the running test, so renaming this test means changing this text too.
    EXPECT_NE(message.find("--gtest_filter=ImageDiffTest.MissingStoredPictureFailsNamingTheCommandThatMakesIt"),
        std::string::npos)
        << message;
}

TEST_F(ImageDiffTest, RewriteVariableStoresTheActualPicture)
{
    StoreCurrentFrame("rewritten");
    backend.m_frame[5] = Rgb555(0, 31, 0);
    setenv(ImageDiff::kRewriteVariable, "1", 1);
    EXPECT_TRUE(diff.FrameMatches(backend, "rewritten"));
    // Nothing was stored under this name before, so rewriting must also create pictures.
    EXPECT_TRUE(diff.FrameMatches(backend, "new-one"));
    unsetenv(ImageDiff::kRewriteVariable);
    // With the variable unset these are real comparisons again, and they pass only if the changed
    // frame was stored.
    EXPECT_TRUE(diff.FrameMatches(backend, "rewritten"));
    EXPECT_TRUE(diff.FrameMatches(backend, "new-one"));
}

} // namespace
