// Input pushed into SDL's event queue as a user would give it, for the tests
// that run on the SDL backend.
#pragma once

#include <SDL.h>

// A left button going down or up at a window point.
inline void PushMouseButton(SDL_Window* window, Uint32 type, int x, int y)
{
    SDL_Event e {};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A left click: down, then up, at the same point.
inline void PushClick(SDL_Window* window, int x, int y)
{
    PushMouseButton(window, SDL_MOUSEBUTTONDOWN, x, y);
    PushMouseButton(window, SDL_MOUSEBUTTONUP, x, y);
}
