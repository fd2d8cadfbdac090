// The maker's logo over a blank screen: the view the game shows for its last
// two seconds (CLogoTask).
#pragma once

#include "framework/draw/Sprite.h"
#include "ui/dialog/VornView.h"

class CRudaLogoView : public CVornView {
    DECLARE_DYNCREATE(CRudaLogoView)
public:
    static constexpr int kLogoSheet = 3000;

    CRudaLogoView() = default;
    // The objects go before the logo they show.
    ~CRudaLogoView() override { m_objectList.RemoveAll(TRUE); }

    // Empties the object list and shows the logo drawable at the corner.
    virtual BOOL MakeScene();
    // The logo's sheet, not resident, on palette 0.
    bool RegisterPictures() override;
    // "G_RLgVX.r7" from the program's own folder.
    bool LoadArchives() override;
    // Empties the object list; shown, the background becomes the blank screen.
    virtual void Activate(int show);
    // The frame's view switch: activation, then, arriving, the scene.
    void OnLeave(int entering) override;

    CSprite& GetLogo() { return m_logo; }

private:
    // A member, not counted: the object list never deletes it.
    CSprite m_logo;
};
