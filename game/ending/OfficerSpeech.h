// An officer's speech as the display requests show it (queued on the main
// map, or at once in the officer message dialog). The display requests
// install the answer; until they exist nothing is shown and the answer is 0.
#pragma once

class CPersonData;

class IOfficerSpeech {
public:
    virtual ~IOfficerSpeech() = default;
    // text: the speech; sound: the effect (170 none); namePlate: the name
    // plate's value; showForce: the officer's force named beside him.
    virtual int ShowOfficerMessage(const char* text, CPersonData* officer, int sound, int namePlate, int showForce) = 0;
};
// Answers the one it replaces.
IOfficerSpeech* SetOfficerSpeech(IOfficerSpeech* speech);
IOfficerSpeech* GetOfficerSpeech();
