#include "map/anime/SlideShow.h"

#include "framework/draw/BlendMode.h"
#include "map/anime/MapScenes.h"

namespace {

// Three animated cells of the banner, then its still.
constexpr SlideShowStep kCommandPhaseSteps[4] = {
    {6073, 0, 3, 0x8004, 125, 10},
    {6073, 1, 3, 0x8004, 125, -1},
    {6073, 2, 3, 0x8004, 125, -1},
    {6075, 0, 0, 64, 1000, -1},
};
constexpr SlideShowStep kExecutionPhaseSteps[4] = {
    {6074, 0, 3, 0x8004, 125, 11},
    {6074, 1, 3, 0x8004, 125, -1},
    {6074, 2, 3, 0x8004, 125, -1},
    {6076, 0, 0, 64, 1000, -1},
};
SlideShowStep g_eventSteps[4] = {
    {6077, 0, 3, 0x8004, 125, -1},
    {6077, 1, 3, 0x8004, 125, -1},
    {6077, 2, 3, 0x8004, 125, -1},
    {6078, 0, 0, 64, 3000, -1},
};

// Three flash pictures, the last one fading out, then two hidden steps;
// every step plays effect 0.
constexpr DWORD Additive(int level)
{
    return static_cast<DWORD>(level) * 256 + BLEND_ADDITIVE;
}
constexpr SlideShowStep kSeasonChangeSteps[kSeasonChangeSlideCount] = {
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

const SlideShowList kSeasonChangeSlides {kSeasonChangeSteps, kSeasonChangeSlideCount};
const SlideShowList kCommandPhaseSlides {kCommandPhaseSteps, 4};
const SlideShowList kExecutionPhaseSlides {kExecutionPhaseSteps, 4};
const SlideShowList kEventSlides {g_eventSteps, 4};

} // namespace

int RunSlideShow(const SlideShowList* list, int music)
{
    return list ? GetMapScenes().RunSlideShowScene(*list, music) : 0;
}

const SlideShowList* GetCommandPhaseSlides()
{
    return &kCommandPhaseSlides;
}

const SlideShowList* GetExecutionPhaseSlides()
{
    return &kExecutionPhaseSlides;
}

const SlideShowList* GetEventSlides(int sound)
{
    g_eventSteps[0].sound = sound;
    return &kEventSlides;
}

const SlideShowList* GetSeasonChangeSlides()
{
    return &kSeasonChangeSlides;
}
