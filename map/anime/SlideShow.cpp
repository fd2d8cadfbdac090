/*
 * Holds the fixed slide tables and hands out pointers to static lists over them, which callers
 * must not delete. RunSlideShow passes a list on to the installed scenes. The tables are constant
 * except the event table, whose first sound GetEventSlides rewrites.
 */
#include "map/anime/SlideShow.h"

#include "framework/draw/BlendMode.h"
#include "map/anime/MapScenes.h"

namespace {

// Three animated cells of the banner, then its still.
constexpr Slide kCommandPhaseTable[4] = {
    {6073, 0, 3, 0x8004, 125, 10},
    {6073, 1, 3, 0x8004, 125, -1},
    {6073, 2, 3, 0x8004, 125, -1},
    {6075, 0, 0, 64, 1000, -1},
};
constexpr Slide kExecutionPhaseTable[4] = {
    {6074, 0, 3, 0x8004, 125, 11},
    {6074, 1, 3, 0x8004, 125, -1},
    {6074, 2, 3, 0x8004, 125, -1},
    {6076, 0, 0, 64, 1000, -1},
};
// Not constant like the two tables above, because GetEventSlides writes into it.
Slide g_eventTable[4] = {
    {6077, 0, 3, 0x8004, 125, -1},
    {6077, 1, 3, 0x8004, 125, -1},
    {6077, 2, 3, 0x8004, 125, -1},
    {6078, 0, 0, 64, 3000, -1},
};

// The level is multiplied by 256 and added to the blend constant, so 163 adds 41728. The season
// flash fades by lowering the level in steps of 41: 163, 122, 81, 40.
constexpr DWORD Additive(int level)
{
    return static_cast<DWORD>(level) * 256 + BLEND_ADDITIVE;
}

const SlideList kCommandPhaseSlides {kCommandPhaseTable, 4};
const SlideList kExecutionPhaseSlides {kExecutionPhaseTable, 4};
const SlideList kEventSlides {g_eventTable, 4};

} // namespace

// Three flash pictures, the last one fading out, then two hidden slides;
// every slide plays effect 0.
const Slide SeasonChangeSlides[kSeasonChangeSlideCount] = {
    {10968, 0, 0, Additive(163), 100, 0},
    {10969, 0, 0, Additive(163), 100, 0},
    {10970, 0, 0, Additive(163), 100, 0},
    {10971, 0, 0, Additive(163), 50, 0},
    {10971, 0, 0, Additive(163), 50, 0},
    {10971, 0, 0, Additive(122), 100, 0},
    {10971, 0, 0, Additive(81), 100, 0},
    {10971, 0, 0, Additive(40), 100, 0},
    {10971, 0, 0, BLEND_HIDDEN, 100, 0},
    {10971, 0, 0, BLEND_HIDDEN, 100, 0},
};

int RunSlideShow(const SlideList* list, int music)
{
    return list ? GetMapScenes().RunSlideShowScene(*list, music) : 0;
}

const SlideList* GetCommandPhaseSlides()
{
    return &kCommandPhaseSlides;
}

const SlideList* GetExecutionPhaseSlides()
{
    return &kExecutionPhaseSlides;
}

const SlideList* GetEventSlides(int sound)
{
    // The list points at this table, so a list fetched earlier also changes its sound with this
    // call.
    g_eventTable[0].sound = sound;
    return &kEventSlides;
}
