// The map's motion objects: every picture of the main map that moves or
// changes belongs to one display record (its owner) and is a motion object
// of the map view's list. CMapMotionVO adds to the motion object a start
// delay (nothing is drawn or advanced while it runs), an anchor offset from
// its owner's position, and a reposition step that the object manager calls
// on every map tick. CMapAddAlphaMotionVO pulses its additive level along a
// sine wave; CMapInfoVO carries a record's info plate.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"

class CVornMapData;

// 256 x sin(90 degrees x k / 64), k = 0..64, read as one full wave over the
// phase byte 0..255 (64 the top, 192 the bottom).
int SineOfPhase(int phase);

// Releases the object's drawable and binds the new one (counted once by the
// caller; null leaves the object without a drawable).
void BindNewSprite(CVisualObject& object, CDIB* sprite);

// A start delay of a map object: true while it runs; the call that finds it
// over clears the waiting bit of the flags and answers false.
bool IsStartDelayRunning(CWaitTimer& wait, DWORD& flags);

// Scatters pieces that play one pass of a picture of frames in a row where a
// missile lands: one at the point plus each offset, at the depth, added to
// the list as free effects. Stops at the first that cannot be made.
void ScatterPieces(CVisualObjectList* list, PictureId picture, int frames, POINT at, const POINT* offsets, int count,
    LONG depth, DWORD interval, BlendMode blend);

class CMapMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CMapMotionVO)
public:
    explicit CMapMotionVO(LONG startOffset = 0, LONG loops = -1);

    // Starts the start delay; a delay above 0 sets the waiting flag, which
    // keeps the map's playback from ending.
    void StartWait(DWORD milliseconds);
    // True while the delay runs; the call that finds it over clears the
    // waiting flag and answers false.
    bool IsWaiting();

    // Nothing while waiting; otherwise the counter.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    // Nothing while waiting.
    void Draw(int dx, int dy, const RECT& clip, POINT origin) override;
    // Follows the owner: its lifted pixel position plus the anchor offset,
    // the depth that position's y plus the depth offset. 0 without owner.
    // The rebuild flag means something only to the info plates.
    virtual BOOL Reposition(BOOL rebuild);

    void SetAnchorOffset(POINT offset, LONG depthOffset);
    void SetPlaceAndDepth(POINT point, LONG depth);
    void PlaceAtAnchor(POINT point);
    // (0, 0) without a drawable.
    SIZE GetSpriteSize() const;
    // The picture as one row of frames, the steps a pass over them; false
    // (nothing changed) when the picture is not registered.
    BOOL SetPhasedPicture(PictureId picture, int frames);
    // The rectangle's centre.
    POINT GetRectCentre() const;

    CVornMapData* GetOwnerRecord() const { return static_cast<CVornMapData*>(m_pOwner); }
    void SetOwnerRecord(CVornMapData* record, LONG key)
    {
        m_pOwner = record;
        m_nKey = key;
    }

    CWaitTimer m_wait;
    POINT m_anchorOffset {0, 0};
    LONG m_depthOffset = 0;
};
static_assert(FitsMotionBlock<CMapMotionVO, kMotionPoolBlockSize>());

class CMapAddAlphaMotionVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CMapAddAlphaMotionVO)
public:
    explicit CMapAddAlphaMotionVO(LONG startOffset = 0, LONG loops = -1)
        : CMapMotionVO(startOffset, loops)
    {
    }

    // Pulses between low and high over period steps from the counter; the
    // object is advanced whatever its pass length, and takes its first level
    // at once.
    void StartPulse(LONG period, LONG low, LONG high, LONG counter);
    // (high x (s + 256) + (256 - s) x low) / 512 for the sine s of the
    // counter's place in the period.
    LONG GetPulseLevel() const;
    // One pulse step, then the frames when there are any (without a pass
    // the pulse runs until the object is removed).
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    LONG m_pulsePeriod = 0; // 0 or less: no pulse
    LONG m_pulseCounter = 0;
    LONG m_lowLevel = -1;
    LONG m_highLevel = -1;

private:
    void ApplyPulseLevel();
};
static_assert(FitsMotionBlock<CMapAddAlphaMotionVO, kMotionPoolBlockSize>());
