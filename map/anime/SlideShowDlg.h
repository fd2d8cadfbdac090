// The slide-show scene: a small modal dialog that shows a list of slides
// one after the other in the middle of the screen, each for its duration
// with its sound, optionally with a piece of music it waits for. Without
// music a key or a left click ends it early (the cancelled flag is its
// result); with music it cannot be cut short and stays until the music ends.
#pragma once

#include "map/anime/SlideShow.h"
#include "ui/dialog/VornDlg.h"

class CPhasedSprite;
class CVisualObject;

// Slide i of the list; outside the list (or of an empty list) the blank
// slide: picture 0, no sound, shown for one tick.
Slide GetSlideOf(const SlideList& list, int index);

class CSlideShowDlg : public CVornDlg {
    DECLARE_DYNAMIC(CSlideShowDlg)
public:
    static constexpr int kTemplateId = 1820;
    static constexpr int kMusicCount = 27; // music numbers 0..26
    static constexpr DWORD kVolumeStepDelay = 250;

    // The list's slides must outlive the dialog; a music number outside
    // 0..26 is none.
    CSlideShowDlg(const SlideList& list, int music);
    ~CSlideShowDlg() override;

    // The dialog's initialisation: slide 0 centred on the screen; with music
    // the effects are faded out in timed steps before it starts.
    int CreateControls() override;
    // The current slide's duration has passed: the next slide, or the end.
    void Refresh() override;
    // The volume steps, then the refresh when it is due.
    void OnModalIdle() override;
    void OnOK() override { }
    // Only while cancelling is allowed: the show ends, cancelled.
    void OnCancel() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;
    CDIB* GetControlPicture(int) override { return nullptr; }

    const SlideList& GetList() const { return m_list; }
    int GetIndex() const { return m_index; }
    BOOL IsCancelled() const { return m_cancelled; }
    BOOL IsCancelAllowed() const { return m_cancelAllowed; }
    int GetMusic() const { return m_music; }
    const CPhasedSprite* GetSlideSprite() const { return m_sprite; }
    const CVisualObject* GetSlideObject() const { return m_object; }

protected:
    CSlideShowDlg(DialogTemplate* dialogTemplate, const SlideList& list, int music);
    // Shows slide i in the slide object and plays its sound.
    void ShowSlide(int index);
    // Hides the object (its depth complemented) or shows it at its depth.
    static void SetObjectShown(CVisualObject* object, bool shown);

    SlideList m_list;
    int m_index = 0;
    BOOL m_cancelAllowed = TRUE;
    BOOL m_cancelled = FALSE;
    int m_music = -1;
    CPhasedSprite* m_sprite = nullptr;
    CVisualObject* m_object = nullptr;

private:
    // The steps before the music: 50 %, 25 %, then every effect stopped.
    void StepVolume();
    int m_volumeStep = 0; // 0 none pending, 1 the drop to 25 %, 2 the stop
    DWORD m_volumeTime = 0;
};

// Runs the slide show modally; 1 when the user ended it early.
int RunSlideShowDialog(const SlideList& list, int music);
