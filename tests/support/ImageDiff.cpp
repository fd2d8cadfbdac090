/*
 * Converts frames to RGB, reads and writes PNG files, and judges a picture against its stored one.
 * Matches either rewrites the stored picture and stops, or reads it, counts the pixels outside the
 * tolerance and, on failure, saves pictures to look at. FrameMatches takes the same path after
 * converting the backend's frame. Errors from the PNG functions come back as text and end up in
 * the test's message.
 */
#include "tests/support/ImageDiff.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/headless/HeadlessBackend.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Makes each folder along the path in turn: "a/b" gives "a", then "a/b". Starting at 1 skips the
// empty name before a leading slash. The results are ignored because a folder that exists already
// is also an error to mkdir; a folder that is really absent shows up when the file is written.
void MakeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
}

std::string ProgramPath()
{
    char path[4096] = {};
    // readlink adds no terminator, so the string is built from the returned length. A failure
    // gives -1 and falls back to the fixed words.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("the test program");
}

// The command that runs the current test with the rewrite switched on.
std::string RewriteCommand()
{
    std::string filter = "*";
    // Outside a running test there is no test info, and the filter stays "*".
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        filter = std::string(test->test_suite_name()) + "." + test->name();
    return std::string(ImageDiff::kRewriteVariable) + "=1 " + ProgramPath() + " --gtest_filter=" + filter;
}

bool RewriteRequested()
{
    // Unset, empty and "0" mean off; another value means on.
    const char* v = std::getenv(ImageDiff::kRewriteVariable);
    return v && *v && std::strcmp(v, "0") != 0;
}

} // namespace

RgbImage FrameToRgb(const CHeadlessBackend& backend)
{
    RgbImage image;
    image.width = backend.m_frameWidth;
    image.height = backend.m_frameHeight;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    // The second bound stops at the end of a frame shorter than its stated size; the pixels left
    // over stay black from the resize.
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height && i < backend.m_frame.size(); ++i) {
        const WORD p = backend.m_frame[i];
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        // The top bits are repeated in the low ones so that the full range is reached: 31 becomes
        // 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
        image.rgb[3 * i] = static_cast<BYTE>(r << 3 | r >> 2);
        image.rgb[3 * i + 1] = static_cast<BYTE>(g << 3 | g >> 2);
        image.rgb[3 * i + 2] = static_cast<BYTE>(b << 3 | b >> 2);
    }
    return image;
}

bool ReadPng(const std::string& path, RgbImage& image, std::string& error)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    png_image png;
    // libpng's simplified interface needs the structure zeroed and its version set before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, file.get())) {
        error = path + ": " + png.message;
        return false;
    }
    // Set after the header is read, this makes libpng convert whatever the file holds to three
    // bytes a pixel, the layout that At counts on.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string& error)
{
    // The folders are made first, since libpng does not create them. A name without a slash goes
    // to the current folder.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        MakeFolders(path.substr(0, slash));
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        return false;
    }
    return true;
}

ImageDiff::ImageDiff()
    : ImageDiff(VORN_GOLDEN_DIR, VORN_IMAGE_DIFF_DIR)
{
}

ImageDiff::ImageDiff(std::string goldenFolder, std::string outputFolder)
    : m_golden(std::move(goldenFolder))
    , m_output(std::move(outputFolder))
{
}

::testing::AssertionResult ImageDiff::Matches(
    const RgbImage& actual, const std::string& name, ImageTolerance tolerance) const
{
    std::string error;
    const std::string golden = GoldenPath(name);
    // Comes before the look for a stored picture, so that a rewrite can also make the first one.
    if (RewriteRequested()) {
        if (!WritePng(golden, actual, error))
            return ::testing::AssertionFailure() << "cannot rewrite the stored picture: " << error;
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    // A missing file is told apart from an unreadable one, so that its message can give the
    // command that makes it.
    if (::access(golden.c_str(), F_OK) != 0)
        return ::testing::AssertionFailure()
            << "no stored picture " << golden << "; make it with: " << RewriteCommand();
    RgbImage expected;
    if (!ReadPng(golden, expected, error))
        return ::testing::AssertionFailure() << error;

    std::string why;
    long differing = 0;
    int firstX = -1, firstY = -1;
    RgbImage difference = actual;
    // Pictures of different size are not compared by pixel; differing stays 0, so no difference
    // picture is written below.
    if (expected.width != actual.width || expected.height != actual.height) {
        why = "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height)
            + " where the stored one is " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
    } else {
        for (int y = 0; y < actual.height; ++y)
            for (int x = 0; x < actual.width; ++x) {
                const BYTE* a = actual.At(x, y);
                const BYTE* e = expected.At(x, y);
                int worst = 0;
                // A pixel is judged by its worst channel and counts once: (10, 20, 30) against
                // (10, 23, 28) gives 3, which passes with perChannel 3 and fails with 2.
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(a[c] - e[c]));
                BYTE* d = difference.At(x, y);
                if (worst > tolerance.perChannel) {
                    // The old count is tested, so just the first differing pixel, in row order,
                    // sets the position.
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    d[0] = 255;
                    d[1] = d[2] = 0;
                } else {
                    // The three channels add up to at most 765, so the grey lies in 160..223 and
                    // stands apart from the red.
                    const BYTE grey = static_cast<BYTE>(160 + (a[0] + a[1] + a[2]) / 12);
                    d[0] = d[1] = d[2] = grey;
                }
            }
        if (differing <= tolerance.differingPixels)
            return ::testing::AssertionSuccess();
        why = std::to_string(differing) + " pixels differ by more than " + std::to_string(tolerance.perChannel)
            + " (at most " + std::to_string(tolerance.differingPixels) + " may), the first at ("
            + std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << name << ": " << why << ".";
    // The verdict is already a failure here; a picture that cannot be written only adds its error
    // to the message.
    if (WritePng(ActualPath(name), actual, error))
        failure << " Actual picture: " << ActualPath(name) << ".";
    else
        failure << " " << error << ".";
    if (differing > 0) {
        if (WritePng(DifferencePath(name), difference, error))
            failure << " Difference: " << DifferencePath(name) << ".";
        else
            failure << " " << error << ".";
    }
    failure << " To accept the actual picture: " << RewriteCommand();
    return failure;
}

::testing::AssertionResult ImageDiff::FrameMatches(
    const CHeadlessBackend& backend, const std::string& name, ImageTolerance tolerance) const
{
    return Matches(FrameToRgb(backend), name, tolerance);
}
