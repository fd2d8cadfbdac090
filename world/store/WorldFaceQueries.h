// The world's answers to the face cache: the loaded story stage, the face
// points of the face-point files and a person's face number.
#pragma once

// Makes the world store the face cache's source (app/vornvx/main.cpp at start).
void InstallWorldFaceQueries();
