/*
 * Keeps the one installed speech display, null until set, and never deletes it.
 */
#include "game/ending/OfficerSpeech.h"

namespace {
IOfficerSpeech* g_speech = nullptr;
} // namespace

IOfficerSpeech* SetOfficerSpeech(IOfficerSpeech* speech)
{
    IOfficerSpeech* previous = g_speech;
    g_speech = speech;
    return previous;
}

IOfficerSpeech* GetOfficerSpeech()
{
    return g_speech;
}
