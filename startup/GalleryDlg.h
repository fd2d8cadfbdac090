// The gallery: the event movies the player has seen, five to a page on
// three pages, replayed on a click. The page and the item last used are
// kept for the next opening.
#pragma once

#include "startup/StartupDlg.h"

class CGalleryDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CGalleryDlg)
public:
    static constexpr int kItemsPerPage = 5;
    static constexpr int kPageCount = 3;
    static constexpr int kFirstItem = 1000;
    static constexpr int kFirstPage = 1005;
    static constexpr int kBackButton = 1008;
    static constexpr int kBackResult = 8;
    static constexpr int kDefaultExplanation = 8112;
    static constexpr int kItemExplanation = 8113;

    CGalleryDlg();
    ~CGalleryDlg() override;

    // The movie of item k (0..14): 4 + k, but the last item is movie 3.
    static int ItemMovie(int item);
    static int GetPage() { return s_page; }
    static int GetItem() { return s_item; }
    // Back to the first page and item (a new program run).
    static void ResetPlace();

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // The focus goes to the current item (the page button when it is not available).
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }

protected:
    void OnHover(int id) override;
    // Plays the movie (a click ends it, the screen behind it dark).
    virtual void PlayMovie(int movie);

private:
    // The movie with the screen's window hidden meanwhile, then the screen
    // redrawn.
    void PlayItemMovie(int movie);
    // The page's buttons by the movies seen; with reselect (or a current
    // item past the page) the first available item becomes current.
    void FillPage(bool reselect);
    void ShowPreview();

    static int s_page;
    static int s_item;

    DialogControl m_controls[9] = {};
    CVornTextBtn m_items[kItemsPerPage];
    CVornTextBtn m_pages[kPageCount];
    CVornTextBtn m_back;
    CSprite m_previews[kItemsPerPage];
    CVisualObject* m_preview = nullptr;
    CSprite m_stills[4];
    CVornText m_label;
};

// Runs the gallery: 8 (back, Escape) or -1 (close).
int RunGalleryDlg();
