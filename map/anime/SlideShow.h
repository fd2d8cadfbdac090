// Slide shows: short full-screen sequences of pictures that open the
// command phase, the execution phase and events. A list is a table of
// slides, each a picture cell shown for a while with its drawing mode and
// an optional sound; the slide-show scene (MapScenes.h) plays it.
#pragma once

#include "platform/win32/Types.h"

struct Slide {
    int picture; // picture sheet
    int cell;
    int phase;
    DWORD mode; // drawing mode word
    int duration; // milliseconds
    int sound; // -1 none
};

struct SlideList {
    const Slide* slides = nullptr;
    int count = 0;
};

// Runs the slide-show scene with the list and a music number (-1 none);
// answers its result, 0 for a null list.
int RunSlideShow(const SlideList* list, int music);

// The fixed lists of four slides. The event list's first slide plays the
// given sound, stored anew on every call.
const SlideList* GetCommandPhaseSlides();
const SlideList* GetExecutionPhaseSlides();
const SlideList* GetEventSlides(int sound);
// The ten slides of the flash that opens the change of season.
constexpr int kSeasonChangeSlideCount = 10;
extern const Slide SeasonChangeSlides[kSeasonChangeSlideCount];
