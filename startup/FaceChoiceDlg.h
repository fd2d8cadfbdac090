// The face choice of the new-officer sheet: the 100 new-officer faces, 32 to
// a page; a face another registered officer wears cannot be chosen. The page
// is kept while the same officer goes back and forth between the sheet and
// this screen, and starts again after a choice or a cancel.
#pragma once

#include "startup/StartupDlg.h"

class CSelectKaoDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CSelectKaoDlg)
public:
    static constexpr int kSlots = 32;
    static constexpr int kFirstSlotButton = 1000;
    static constexpr int kPageBackButton = 1032;
    static constexpr int kPageOnButton = 1033;
    static constexpr int kCancelButton = 1034;
    static constexpr int kCancelled = 100;
    static constexpr int kFirstSheet = 3500;

    explicit CSelectKaoDlg(bool male);
    ~CSelectKaoDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    static int GetOffset();
    // The registered officer (700..799) wearing face 686 + k, or -1.
    int GetOwner(int k) const { return m_owners[k]; }

protected:
    void OnHover(int id) override;

private:
    void ShowPage();

    int m_owners[100] = {};
    DialogControl m_controls[kSlots + 3] = {};
    CVornTextBtn m_slotButtons[kSlots];
    CVornTextBtn m_pageButtons[2];
    CVornTextBtn m_cancel;
    CSprite m_frames[kSlots];
    CSprite m_faces[kSlots];
    CVisualObject* m_faceObjects[kSlots] = {};
};

// Runs the face choice: 0..99 (face 686 + result) or 100 when cancelled.
int RunFaceChoice(bool male);
// Forgets the kept page (a new officer starts on his sex's first page).
void ResetFaceChoicePage();
