// Unit figures: the small soldiers that make up a unit on the map, and the
// garrison soldiers of facilities. A figure shows one pose (standing,
// marked, leaving, or an action) of its figure kind in one of eight facings,
// eight frames to a pass. Its sprite draws it with a colour tint chosen by
// the marks the map gives it (highlighted, candidate), and, in the map's
// overlay pass, as a silhouette when a facility in front covers it.
#pragma once

#include "framework/draw/Sprite.h"
#include "map/motion/MapMotionVO.h"
#include "map/display/UnitLayout.h"

// Figure kinds 16..19 of the 20 (UnitLayout.h) are the water kinds.
constexpr int kFirstWaterFigureKind = 16;
constexpr int kFigureFrames = 8;

// The first picture of a pose (0..3) and figure kind (its eight facings
// follow it); -1 when the kind has no such pose.
int GetFigurePictureBase(int pose, int kind);

class CUnitSprite : public CPhasedSprite {
    DECLARE_DYNCREATE(CUnitSprite)
public:
    // Tints by mark bit (the first that applies) and the silhouette of a
    // covered figure.
    static constexpr BlendMode kMark1Tint = 0xF3FFFF08;
    static constexpr BlendMode kMark2Tint = 0xF7842108;
    static constexpr BlendMode kMark4Tint = 0xF5FBDE08;
    static constexpr DWORD kSilhouetteColour = 0x80F8F8A0;

    CUnitSprite() = default;

    // In the ordinary pass: with its own drawing mode, or, without one, the
    // tint of its marks. In the unit overlay pass: only a covered figure,
    // as a silhouette at the level of its drawing mode.
    void Draw(int x, int y, const RECT& clip) override;

    // The drawing mode of the silhouette at a level 0..255.
    static BlendMode SilhouetteMode(int level);
    // The tint of a mark word (0 without a mark).
    static BlendMode MarkTint(DWORD marks);

    DWORD m_overlay = 0;
    DWORD m_mark = 0;
};

class CUnitMotionVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CUnitMotionVO)
public:
    static constexpr DWORD kInterval = 100;
    static constexpr LONG kDepthOffset = 30000;

    CUnitMotionVO();

    // The figure's sprite of a kind, pose and facing (counted once for the
    // caller), and those three stored; null (nothing stored) when the
    // picture is missing.
    CUnitSprite* MakeSprite(int kind, int pose, int facing);
    // The sprite, a pass over its eight frames, at the point and depth; 0
    // when the picture is missing.
    BOOL SetupFigure(int kind, int pose, int facing, LONG x, LONG y, LONG depth);
    // Sets or clears bits of the sprite's overlay (mark) word; the figure is
    // redrawn when the word changed. Nothing without a figure sprite.
    void SetOverlay(DWORD bits, BOOL on);
    void SetMark(DWORD bits, BOOL on);

    CUnitSprite* GetUnitSprite() const { return DynamicDowncast<CUnitSprite>(m_pSprite); }

    int m_kind = 0;
    int m_pose = 0;
    int m_facing = 0;

private:
    static void ChangeWord(CUnitMotionVO& figure, DWORD CUnitSprite::*word, DWORD bits, BOOL on);
};
static_assert(FitsMotionBlock<CUnitMotionVO, kMotionPoolBlockSize>());
