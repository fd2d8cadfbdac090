// A blitter that records every call (entry point, both descriptors and the
// other arguments in order) and draws nothing, for tests of the drawing modes.
#pragma once

#include <string>
#include <vector>

#include "framework/draw/Blitter.h"

// One recorded call in a shape that fits all entry points. The descriptors are copies, but the
// header and pixel pointers in them still refer to the caller's surfaces, so tests can compare
// them by address.
struct BlitCall {
    std::string name;
    ZvSurface dst, src;
    int width, height;
    // The values are widened to long long so that a colour such as 0x80F80000, which does not fit
    // a 32-bit int, stays positive and can share a list with a key of -1.
    std::vector<long long> args; // the arguments after width and height, in order
};

// Installs itself as the current blitter for as long as it lives. Recorders that overlap must be
// destroyed in reverse order of creation, as local variables are, or a wrong blitter is put back.
class CRecordingBlitter final : public IBlitter {
public:
    // SetBlitter answers the blitter it replaces, which is kept for the destructor.
    CRecordingBlitter() { m_previous = SetBlitter(this); }
    ~CRecordingBlitter() override { SetBlitter(m_previous); }

    // Calls are appended in the order they happen; a test that needs a fresh list creates a new
    // recorder.
    std::vector<BlitCall> calls;

    int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBlt256Color", dst, src, width, height, {static_cast<long long>(key)}});
        // The drawing code takes 1 as success, so DrawCellKeyed and DrawFrame answer true although
        // no pixel changes.
        return 1;
    }
    int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBltHighColor", dst, src, width, height, {static_cast<long long>(key)}});
        return 1;
    }
    // Takes the same arguments as BitBltHighColor, so the recorded name alone tells which of the
    // two was chosen for the sheet's depth.
    int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBltRBMPHighColor", dst, src, width, height, {static_cast<long long>(key)}});
        return 1;
    }
    // The level comes before the key here: an opaque draw at level 128 is recorded as {128, -1}.
    int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) override
    {
        calls.push_back({"BitBltAlphablend", dst, src, width, height,
            {static_cast<long long>(level), static_cast<long long>(key)}});
        return 1;
    }
    int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) override
    {
        calls.push_back({"BitBltRBMPAlphablend", dst, src, width, height,
            {static_cast<long long>(level), static_cast<long long>(key)}});
        return 1;
    }
    // Here the key comes before the level, the reverse of the alpha blend. The list keeps the
    // parameter order, so level 77 without a key reads {-1, 77}.
    int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) override
    {
        calls.push_back({"BitBltAddblendAlpha", dst, src, width, height,
            {static_cast<long long>(key), static_cast<long long>(level)}});
        return 1;
    }
    int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) override
    {
        calls.push_back({"BitBltRBMPAddblendAlpha", dst, src, width, height,
            {static_cast<long long>(key), static_cast<long long>(level)}});
        return 1;
    }
    int BitBltColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key) override
    {
        // The unsigned colour is widened without sign extension, so it equals the hex constant in
        // the expected list.
        calls.push_back({"BitBltColorAlphablend", dst, src, width, height,
            {static_cast<long long>(colour), static_cast<long long>(s1), static_cast<long long>(s2),
                static_cast<long long>(key)}});
        return 1;
    }
    int BitBltRBMPColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key) override
    {
        calls.push_back({"BitBltRBMPColorAlphablend", dst, src, width, height,
            {static_cast<long long>(colour), static_cast<long long>(s1), static_cast<long long>(s2),
                static_cast<long long>(key)}});
        return 1;
    }
    int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBltScreenblend", dst, src, width, height, {static_cast<long long>(key)}});
        return 1;
    }
    int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBltRBMPScreenblend", dst, src, width, height, {static_cast<long long>(key)}});
        return 1;
    }
    // The two grey parameters are stored as received; for a mode value of 0x1234 they are 0x34 and
    // 0x12.
    int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) override
    {
        calls.push_back({"BitBltGrayScale", dst, src, width, height,
            {static_cast<long long>(p1), static_cast<long long>(p2), static_cast<long long>(key)}});
        return 1;
    }
    int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) override
    {
        calls.push_back({"BitBltRBMPGrayScale", dst, src, width, height,
            {static_cast<long long>(p1), static_cast<long long>(p2), static_cast<long long>(key)}});
        return 1;
    }
    int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        calls.push_back({"BitBltRBMPPaletteAlpha", dst, src, width, height, {static_cast<long long>(key)}});
        return 1;
    }
    int FrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour,
        int reserved) override
    {
        // The order is level, key, colour, reserved, so {100, 0, 0x80F8F8A0, 0} means level 100
        // with key 0.
        calls.push_back({"FrameBlt2", dst, src, width, height,
            {static_cast<long long>(level), static_cast<long long>(key), static_cast<long long>(colour),
                static_cast<long long>(reserved)}});
        return 1;
    }
    int RBMPFrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour,
        int reserved) override
    {
        calls.push_back({"RBMPFrameBlt2", dst, src, width, height,
            {static_cast<long long>(level), static_cast<long long>(key), static_cast<long long>(colour),
                static_cast<long long>(reserved)}});
        return 1;
    }

private:
    // The blitter to put back; it is not owned and must outlive this object.
    IBlitter* m_previous = nullptr;
};
