// A plain picture held in a memory bitmap of its own (a screen snapshot, a
// loaded still) that a dialog shows behind everything: the part of it that
// lies in the clip is transferred into the back buffer under the drawable's
// blend word.
#pragma once

#include "framework/draw/DIB.h"

class CBackgroundDIB : public CDIB {
    DECLARE_DYNCREATE(CBackgroundDIB)
public:
    CBackgroundDIB() = default;

    void Draw(int x, int y, const RECT& clip) override;

    // Handed to the bitmap's transfer as its key.
    LONG m_transferParam = 0;
};
