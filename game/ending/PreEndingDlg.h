// The pre-ending dialog: the full-screen scene that leads into the game's
// ending once the player's force has won. Its step-driven script comes with
// the pre-ending sequence; here are the members its steps share and the four
// operations the script is built on.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "platform/mfc/String.h"

class CForceData;
class CPersonData;

class CPreEndingDlg : public CDialog {
public:
    // The scene state that waits for the player to page through the shown text.
    static constexpr int kStateWaitForPages = 7;
    // The layer flag of the caption (frame and picture).
    static constexpr DWORD kCaptionLayer = 0x100000;
    static constexpr PictureId kCaptionFramePicture = 3050;

    explicit CPreEndingDlg(DialogTemplate* dialogTemplate = nullptr)
        : CDialog(dialogTemplate)
    {
    }

    // The caption frame (picture 3050) at (240, 176) and the picture 16
    // pixels in from its left and top edges, both at depth 5 in the caption
    // layer, under one update lock. An unregistered picture still adds its
    // object.
    void ShowFramedPicture(PictureId picture);
    // Force records 0..49 that are valid and marked (main forces and corps
    // alike, each once).
    int CountMarkedForces();
    // The text has no further page: the scene waits for the player.
    void EndTextPages();
    // The ruler's speech at the start of the scene: with 5 officers or more
    // message 7579 (the ruler, the force) and then state 2, else message 7578
    // (the ruler) and state 3. Answers the speech's result.
    int ShowRulerSpeech();

    CForceData* m_pForce = nullptr; // the scene's force, set when the scene begins
    CPersonData* m_pRuler = nullptr; // its ruler
    int m_nOfficerCount = 0; // the force's serving officers, counted when the scene begins
    int m_nState = 0; // the script's state
    int m_bMorePages = 0; // 1 while the shown text has further pages
    CString m_strText; // the last text shown
    // Embedded drawables: never counted, so releasing their objects keeps them.
    CSprite m_frameSprite;
    CSprite m_pictureSprite;
};
