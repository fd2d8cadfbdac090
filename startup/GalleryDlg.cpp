/*
 * Shows the gallery's three pages of movie buttons, each enabled only if the configuration has its
 * movie unlocked. FillPage loads the current page's labels, pictures and previews and settles the
 * current item; hovering over an enabled item then moves the current item and its preview, and a
 * click plays the movie with the window hidden. The static s_page and s_item outlive each dialog,
 * so a later opening resumes there until ResetPlace clears them. ShowPreview depends on the
 * enabled states that FillPage sets, so it has to run after them.
 */
#include "startup/GalleryDlg.h"

#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "startup/StartupText.h"
#include "ui/message/MessageText.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CGalleryDlg, CStartupDlg)

int CGalleryDlg::s_page = 0;
// A position within the page, 0 to 4, not the item number across pages that ItemOf gives.
int CGalleryDlg::s_item = 0;

namespace {

constexpr int kItemWidths[CGalleryDlg::kItemsPerPage] = {552, 428, 396, 436, 624};
constexpr LPCSTR kPageLabels[CGalleryDlg::kPageCount] = {"１", "２", "３"};
constexpr DWORD kCaptionMessage = 8650;
constexpr DWORD kFirstLabel = 7520;
constexpr PictureId kFirstItemPicture = 3915;
constexpr PictureId kFirstPreview = 3931;
constexpr PictureId kPagePicture = 3914;
constexpr PictureId kBackPicture = 3626;
constexpr POINT kPreviewAt {375, 88};
constexpr BlendMode kTranslucent = 64;
constexpr int kLabelColour = 18;
constexpr int kMovieDimLevel = 5;

DialogTemplate g_galleryTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

// Page 1, button 2 gives item 5 * 1 + 2 = 7, which ItemMovie turns into movie 11.
int ItemOf(int page, int i)
{
    return CGalleryDlg::kItemsPerPage * page + i;
}

// The configuration is asked by movie number, not by item number.
bool IsAvailable(int item)
{
    return GetGameConfig().IsArtUnlocked(CGalleryDlg::ItemMovie(item));
}

} // namespace

// Five items, three pages and the back button fill the nine entries of m_controls, so more items
// or pages need a larger array. GetControlPicture relies on the consecutive ids.
CGalleryDlg::CGalleryDlg()
    : CStartupDlg(&g_galleryTemplate, TRUE)
{
    int n = 0;
    for (int i = 0; i < kItemsPerPage; ++i)
        m_controls[n++] = MakeGameControl(
            kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstItem + i), 0, 90 + 96 * i, kItemWidths[i], 120);
    for (int p = 0; p < kPageCount; ++p)
        m_controls[n++] = MakeGameControl(kKindTextButton + 1, kCtlPushButton | kCtlGroupRadio,
            static_cast<DWORD>(kFirstPage + p), 400 + 80 * p, 631, 72, 40, kPageLabels[p]);
    m_controls[n++] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kBackButton, 856, 672, 104, 56, "返回");
    m_head.controls = m_controls;
    m_head.controlCount = static_cast<DWORD>(n);
}

CGalleryDlg::~CGalleryDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CGalleryDlg::ItemMovie(int item)
{
    return item == kItemsPerPage * kPageCount - 1 ? 3 : item + 4;
}

void CGalleryDlg::ResetPlace()
{
    s_page = 0;
    s_item = 0;
}

CDIB* CGalleryDlg::GetControlPicture(int id)
{
    if (id >= kFirstItem && id < kFirstItem + kItemsPerPage)
        return &m_items[id - kFirstItem];
    if (id >= kFirstPage && id < kFirstPage + kPageCount)
        return &m_pages[id - kFirstPage];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

int CGalleryDlg::CreateControls()
{
    m_caption = GetMessageText(kCaptionMessage);
    m_explanationId = kDefaultExplanation;
    CStartupDlg::CreateControls();
    // Follows the base call because it enables and disables the item controls; false keeps the
    // item from the last opening.
    FillPage(false);
    const struct {
        PictureId picture;
        POINT at;
        LONG depth;
        BlendMode blend;
    } stills[] = {{3912, {210, 0}, 0, 0}, {3911, {0, 618}, 2, 0}, {3930, {0, 0}, 2, 0}, {3620, {0, 640}, 2, kTranslucent}};
    for (int i = 0; i < 4; ++i)
        if (m_stills[i].SetPicture(stills[i].picture)) {
            m_stills[i].m_blendMode = stills[i].blend;
            AddVisualObject(&m_stills[i], stills[i].at.x, stills[i].at.y, stills[i].depth, 0);
        }
    for (int p = 0; p < kPageCount; ++p)
        SetStartupButtonLook(m_pages[p], kPagePicture, StartupButtonLook::kGalleryPage);
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    m_label.SetTextPlain(GetStartupText(37), 160, 24, kLabelColour, 1, kAlignTextLeft);
    AddVisualObject(&m_label, 18, 77, 4, 0);
    CheckControl(kFirstPage + s_page);
    return 1;
}

void CGalleryDlg::OnDialogShown()
{
    CStartupDlg::OnDialogShown();
    SetCurrentControl(IsControlEnabled(kFirstItem + s_item) ? kFirstItem + s_item : kFirstPage + s_page);
}

void CGalleryDlg::FillPage(bool reselect)
{
    int firstAvailable = -1;
    for (int i = 0; i < kItemsPerPage; ++i) {
        const int item = ItemOf(s_page, i);
        const bool available = IsAvailable(item);
        CVornTextBtn& button = m_items[i];
        button.SetTextSized(available ? GetMessageText(kFirstLabel + static_cast<DWORD>(item)) : "", kItemWidths[i], 120,
            -1, 1, 0);
        SetStartupButtonLook(button, kFirstItemPicture + static_cast<PictureId>(item), StartupButtonLook::kGalleryItem);
        EnableControl(kFirstItem + i, available);
        m_previews[i].SetPicture(kFirstPreview + static_cast<PictureId>(item));
        m_previews[i].m_blendMode = kTranslucent;
        if (available && firstAvailable < 0)
            firstAvailable = i;
    }
    // With buttons 1 and 3 available the current item becomes 1. With none it becomes 0, a
    // disabled button, for which ShowPreview shows nothing.
    if (reselect || s_item >= kItemsPerPage || s_item < 0)
        s_item = firstAvailable < 0 ? 0 : firstAvailable;
    ShowPreview();
}

// Takes the old object out before adding one, so at most one preview is on screen; a disabled
// current item leaves the place empty.
void CGalleryDlg::ShowPreview()
{
    LockUpdate();
    if (m_preview) {
        m_objectList.Remove(m_preview, TRUE);
        m_preview = nullptr;
    }
    if (IsControlEnabled(kFirstItem + s_item))
        m_preview = AddVisualObject(&m_previews[s_item], kPreviewAt.x, kPreviewAt.y, 1, 0);
    UnlockUpdate();
}

BOOL CGalleryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstItem && id < kFirstItem + kItemsPerPage) {
        PlayItemMovie(ItemMovie(ItemOf(s_page, id - kFirstItem)));
        return TRUE;
    }
    if (id >= kFirstPage && id < kFirstPage + kPageCount) {
        // Set before FillPage, which reads the page from s_page.
        s_page = id - kFirstPage;
        LockUpdate();
        FillPage(true);
        UnlockUpdate();
        return TRUE;
    }
    if (id == kBackButton) {
        Finish(kBackResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

void CGalleryDlg::PlayMovie(int movie)
{
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayMovie(movie, TRUE, kMovieDimLevel);
}

// The window comes back as soon as PlayMovie returns, so an override must not return before its
// movie is over. Without a sound manager nothing plays and the window is just hidden and shown.
void CGalleryDlg::PlayItemMovie(int movie)
{
    ShowWindow(SW_HIDE);
    PlayMovie(movie);
    ShowWindow(SW_SHOW);
    LockUpdate();
    Invalidate(FALSE);
    UnlockUpdate();
}

void CGalleryDlg::OnHover(int id)
{
    const bool item = id >= kFirstItem && id < kFirstItem + kItemsPerPage && IsControlEnabled(id);
    SetExplanation(item ? kItemExplanation : kDefaultExplanation, TRUE);
    // An unchanged item skips rebuilding the preview. Moving onto anything else keeps the last
    // item and its preview.
    if (item && id - kFirstItem != s_item) {
        s_item = id - kFirstItem;
        ShowPreview();
    }
}

int RunGalleryDlg()
{
    CGalleryDlg gallery;
    gallery.DoModal();
    return gallery.GetResult();
}
