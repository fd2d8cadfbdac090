// The diplomacy scene the court events open (an envoy of the court before a
// force's ruler, or the emperor before the heir). The program installs the
// staged scene; without one the events go on without it.
#pragma once

#include "world/records/DisplayRequests.h"

class CForceData;
class CPersonData;

class IDiplomacyScene {
public:
    virtual ~IDiplomacyScene() = default;
    // Runs the scene of the kind (4 the throne yielded, 5 a rank granted)
    // modally: the force and the person face each other, the message heads
    // the scene and the line is the ruler's answer.
    virtual void RunDiplomacyScene(
        int kind, CForceData* force, CPersonData* person, const DisplayText& message, const DisplayText& line)
        = 0;
};

// Null: no scene. Answers the one replaced.
IDiplomacyScene* SetDiplomacyScene(IDiplomacyScene* scene);
// The installed scene; null when there is none.
IDiplomacyScene* GetDiplomacyScene();

// Installs the staged scene (map/anime/GaikouDlg) as the program's answer.
void InstallDiplomacyScene();
