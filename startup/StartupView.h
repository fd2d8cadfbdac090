// The animated background of the start-up screens: two animated strips, two
// stills, the bands at the top and bottom, the main menu's plate and the ten
// effects that the main menu places for the entry under the cursor.
#pragma once

#include "startup/SceneViews.h"

class CVisualObject;

class CStartupView : public CStartupSceneView {
    DECLARE_DYNCREATE(CStartupView)
public:
    static constexpr int kEffectCount = 10;
    // Layouts 0..10 place the effects; any other entry hides them all.
    static constexpr int kEffectLayoutCount = 11;
    static constexpr int kHideEffects = 11;
    static constexpr LONG kEffectDepth = 5;
    static constexpr LONG kMenuPlateDepth = 2;
    // The sheets the start-up screens draw from: "G_Start.r7" fills them from
    // the first, "G_LocSVX.r7" and "G_StrtVX.r7" from theirs; the last of
    // "G_StrtVX.r7" are the computer bonuses' window (3668) and the
    // new-officer sheet's 弓騎 tactic buttons (3669..3671).
    static constexpr int kFirstSheet = 3600;
    static constexpr int kLocalSheet = 3652;
    static constexpr int kEditionSheet = 3653;
    static constexpr int kLastSheet = 3671;
    // The story and tutorial screens' sheets, which "G_Start2.r7" fills with
    // its palettes from kStart2Palette on. The archive also holds the
    // alternate look from sheet 3808 on: load it once, through
    // PrepareAlternateLookPictures, which registers the sheets left.
    static constexpr int kStart2FirstSheet = 3672;
    static constexpr int kStart2LastSheet = 3744;
    static constexpr LONG kStart2Palette = 59;
    // The gallery's and the music room's sheets, which "G_BGGAL.r7" fills
    // with its palettes from kGalleryPalette on.
    static constexpr int kGalleryFirstSheet = 3884;
    static constexpr int kGalleryLastSheet = 3946;
    static constexpr LONG kGalleryPalette = 144;

    BOOL MakeScene() override;
    bool RegisterPictures() override;
    // Stops at the first archive that cannot be read.
    bool LoadArchives() override;
    void OnDestroy() override;

    // Places each effect of the entry's layout at depth 5 and hides those
    // the layout leaves out.
    void ShowMenuEffects(int entry);
    // Nothing when the plate already is in that state.
    void ShowMenuPlate(BOOL show);

    // Null until the scene is built.
    CVisualObject* GetEffect(int k) const { return k >= 0 && k < kEffectCount ? m_effects[k] : nullptr; }
    CVisualObject* GetMenuPlate() const { return m_menuPlate; }

private:
    void ForgetObjects();

    // Objects of the view's list (it owns them).
    CVisualObject* m_effects[kEffectCount] = {};
    CVisualObject* m_menuPlate = nullptr;
};
