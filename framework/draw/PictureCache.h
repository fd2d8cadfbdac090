// The face and still-picture caches. Officers' faces (three sizes) and the
// game's still pictures are far too many to keep loaded: each is read on
// demand from its archive into one of eight resident sheets of its group and
// kept there until it is the least recently used, so a screen that shows a
// face twice reads it once. The caches answer sheet numbers; a drawable that
// must outlive eight further requests of its group is made as a copy.
//
// Faces 0..785 come from the data folder's "G_FaceL.r7", "G_FaceS.r7",
// "G_FaceT.r7" (record = face), faces from 786 on from the program folder's
// "G_FacLVX.r7", "G_FacSVX.r7", "G_FacTVX.r7" (record = face - 786); a record
// that cannot be read falls back to record 0 of the same archive. Stills
// 0..282 come from "G_Still.r7" (data folder), stills from 283 on from
// "G_StilVX.r7" (program folder, record = still - 283), each with its own
// palette.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "platform/win32/Types.h"

class CDIB;
class CPersonData;

// What the face cache reads of the world; the world store installs the
// answers at start. Uninstalled: no story stage, face point (0, 0), no face.
class IFaceWorldQueries {
public:
    virtual ~IFaceWorldQueries() = default;
    // The scenario number of the loaded world when it is a story stage, else -1.
    virtual int GetLoadedStoryStage() = 0;
    // The point of a 240 x 240 face around which its 160 x 180 portrait lies.
    virtual POINT GetFacePoint(int face) = 0;
    // A person's face number; -1 for none.
    virtual int GetPersonFaceNumber(const CPersonData* person) = 0;
};
// Answers the one it replaces.
IFaceWorldQueries* SetFaceWorldQueries(IFaceWorldQueries* queries);

// Sheets of the caches (all in the resident table).
constexpr int kFaceCacheFirstSheet = 1369; // six groups of eight: large, small, tiny of set 0, then of set 1
constexpr int kStillCacheFirstSheet = 1417; // eight, with palettes 318..325
constexpr int kStillCacheFirstPalette = 318;
constexpr int kFirstEditionFace = 786;
constexpr int kFirstEditionStill = 283;

// All face and still slots empty. PrepareScreenPictures calls it.
void ResetPictureCaches();

// The sheet that holds a face; set 0 or 1 (any other value counts as 1)
// picks the palette. A loaded story stage forces set 1 for the faces it
// recolours (stage 22: faces 1, 2, 4, 23, 36; stage 27: face 566).
int GetLargeFace(int face, int set);
int GetSmallFace(int face, int set);
int GetTinyFace(int face, int set);
// Copies of the cached picture, counted once for the caller: they stay valid
// when the slot is reused. Null when the face cannot be shown.
CDIB* NewLargeFaceDrawable(int face, int set);
CDIB* NewSmallFaceDrawable(int face, int set);
CDIB* NewPersonLargeFaceDrawable(const CPersonData* person, int set);
CDIB* NewPersonSmallFaceDrawable(const CPersonData* person, int set);
// A large face cut to width x height around its face point (the game uses
// 160 x 180 and 96 x 120).
CDIB* NewCroppedFaceDrawable(int face, int set, int width, int height);
// Makes a 240 x 240 face drawable show the width x height rectangle centred
// in the 160 x 180 box at the face point, kept inside the picture. False (the
// drawable unchanged) for anything else, or a size that does not fit.
bool CropFace(CDIB* drawable, int face, int width, int height);
// A large face read into a registered sheet, not through the cache. When the
// face's record cannot be read, record 0 is loaded and the answer is false.
bool LoadLargeFaceInto(int face, int sheet);
// Small faces first..first + count - 1 of "G_FaceS.r7" (fixed 64 x 80 records)
// into sheets firstSheet.., all with the palette of sheet firstSheet + 1 (the
// sheet's own when that one is unregistered); unregistered sheets are
// skipped. False for count <= 0, a missing archive or a bad record (the
// faces before it loaded).
bool LoadSmallFaceRun(int firstFace, int firstSheet, int count);

// The sheet that holds a still.
int GetStillPicture(int still);
// Command stills 0..44 (anything else is 0); -1 would be a command without one.
int GetCommandStill(int k);
CDIB* NewCommandStillDrawable(int k);
// Narration stills 0..40: stills 45 + k up to 26, then 283 + (k - 27); 0
// without loading for any other k.
int GetNarrationStill(int k);
// Item stills 72 + k and item information stills 172 + k for k in 0..99 (else k = 0).
int GetItemStill(int k);
CDIB* NewItemStillDrawable(int k);
int GetItemInfoStill(int k);
CDIB* NewItemInfoStillDrawable(int k);
// Fixed-building kinds 0..16 (anything else is 0): kinds 0..5 have none (-1, null).
int GetFixedBuildingStill(int kind);
CDIB* NewFixedBuildingStillDrawable(int kind);
