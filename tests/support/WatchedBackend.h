// The headless backend that shows a test each frame as it is presented.
#pragma once

#include <functional>

#include "platform/headless/HeadlessBackend.h"

class CWatchedBackend : public CHeadlessBackend {
public:
    void Present(const WORD* pixels, int width, int height, int pitch) override
    {
        CHeadlessBackend::Present(pixels, width, height, pitch);
        if (onPresent)
            onPresent();
    }
    void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect) override
    {
        CHeadlessBackend::PresentRect(pixels, width, height, pitch, rect);
        if (onPresent)
            onPresent();
    }
    std::function<void()> onPresent;
};
