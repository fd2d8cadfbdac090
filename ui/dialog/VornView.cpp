/*
 * Runs a scene view's frames on demand: the caller pumps, and each pump compares the clock with
 * the next due time and either ticks or yields. A tick goes to OnTick, which steps a running fade
 * or else updates the object list. SetFrameInterval starts the clock and an interval of 0 stops
 * it, so a view ticks between OnInitialUpdate and OnDestroy. RunScreenFade uses the same pump in a
 * loop of its own. The rest connects the main view and the movies to hooks that other code calls.
 */
#include "ui/dialog/VornView.h"

#include "framework/draw/PictureArchive.h"
#include "framework/draw/Sprite.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNCREATE(CVornView, CGameView)

CVornView::CVornView()
{
    m_objectList.m_pView = this;
}

CVornView::~CVornView()
{
    // This also empties the list of a view that is deleted without having gone through OnDestroy.
    m_objectList.RemoveAll(TRUE);
}

LRESULT CVornView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message the filter claims ends here with 1, and the base class does not see it.
    if (CSoundManager* sound = GetAppSoundManager())
        if (sound->FilterMovieMessage(message, wParam, lParam))
            return 1;
    return CGameView::WindowProc(message, wParam, lParam);
}

void CVornView::OnInitialUpdate()
{
    CGameView::OnInitialUpdate();
    SetFrameInterval(kFrameInterval);
}

void CVornView::OnDestroy()
{
    // The interval goes to 0 first, so that a pump from here on returns 0 and does not tick an
    // emptied list.
    m_frameInterval = 0;
    m_objectList.RemoveAll(TRUE);
    CGameView::OnDestroy();
}

void CVornView::SetFrameInterval(DWORD milliseconds)
{
    m_frameInterval = milliseconds;
    m_nextFrameTime = timeGetTime();
}

int CVornView::PumpFrames()
{
    // This test also keeps the division by the interval below from dividing by zero.
    if (m_frameInterval == 0)
        return 0;
    const DWORD now = timeGetTime();
    // The millisecond clock wraps after 49.7 days: the signed difference
    // tells on which side of the next frame time now lies across the wrap.
    if (static_cast<LONG>(now - m_nextFrameTime) < 0) {
        // Not due yet: yield, and sleep a whole millisecond now and then.
        const DWORD again = timeGetTime();
        if (again - m_lastYieldTime > kYieldPeriod) {
            m_lastYieldTime = again;
            SleepEx(1, TRUE);
        } else {
            SleepEx(0, TRUE);
        }
        return 1;
    }
    // A view that fell behind ticks once with the frames it missed and stays
    // on its own grid of whole intervals.
    const DWORD late = (now - m_nextFrameTime) / m_frameInterval;
    // With a frame due at 1000, an interval of 100 and now at 1250, late is 2 and the next frame
    // is due at 1300. The due time moves before the tick, so an interval set inside OnTick stands.
    m_nextFrameTime += (late + 1) * m_frameInterval;
    LockUpdate();
    OnTick(late);
    UnlockUpdate();
    SleepEx(0, TRUE);
    return 1;
}

DWORD CVornView::GetTimeToNextFrame() const
{
    if (m_frameInterval == 0)
        return INFINITE;
    const LONG left = static_cast<LONG>(m_nextFrameTime - timeGetTime());
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

BOOL CVornView::WaitForNextFrame()
{
    const DWORD left = GetTimeToNextFrame();
    // A view that does not tick would wait for INFINITE, so it gets one default interval instead.
    return sys::WaitMessageTimeout(left == INFINITE ? kFrameInterval : left);
}

// The missed frames are ignored here, so objects skip them and do not catch up. An override has to
// step a running fade too, since RunScreenFade relies on the ticks for it.
void CVornView::OnTick(DWORD)
{
    if (GetFadeState() != kFadeNone)
        StepFade();
    else
        m_objectList.Update(FALSE);
}

CVisualObject* CVornView::AddVisualObject(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags)
{
    auto* object = new CVisualObject;
    object->SetSprite(drawable);
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_dwFlags = flags;
    m_objectList.Add(object);
    return object;
}

// A result of 1 says that a fade started, not that it reached endState: the loop also leaves when
// the fade stops in another state.
int CVornView::RunScreenFade(int kind, int endState)
{
    if (!StartFade(kind))
        return 0;
    while (GetFadeState() != endState) {
        const int state = GetFadeState();
        // A fade that stopped short of the end state cannot reach it.
        if (state != kFadeOut && state != kFadeIn)
            break;
        // A view that does not tick steps the fade itself, so the loop ends.
        if (!PumpFrames())
            StepFade();
        else
            WaitForNextFrame();
    }
    return 1;
}

void CVornView::SetBlankBackground()
{
    auto* blank = new CDIB;
    if (!blank->SetBlank(1024, 768, kBlankColour)) {
        // The document has not been touched yet, so its background stays as it was.
        delete blank;
        return;
    }
    blank->AddRef(); // the document's reference
    // Without a document nobody takes over the counted reference, so it is released at once.
    if (CGameDoc* doc = GetGameDoc())
        doc->SetBackground(blank, CGameDoc::kMainViewId);
    else
        CSprite::Release(blank);
}

namespace {

CVornView* ShownMainView()
{
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
    return doc ? DynamicDowncast<CVornView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
}

// The view is looked up anew at each call, so no pointer is kept across a view switch.
class CMainViewPictures : public IMainViewPictures {
public:
    bool RegisterPictures() override
    {
        CVornView* view = ShownMainView();
        return view ? view->RegisterPictures() : true;
    }
    bool LoadArchives() override
    {
        CVornView* view = ShownMainView();
        return view ? view->LoadArchives() : true;
    }
};

class CMovieMusic : public IBaseViewMusic {
public:
    void PlayBaseViewMusic(int piece, BOOL replay) override { PlayMovieByIndex(piece, replay); }
};

} // namespace

void InstallMainViewPictures()
{
    // The object is static because its address is handed out and has to stay valid after this
    // function returns.
    static CMainViewPictures hooks;
    SetMainViewPictures(&hooks);
}

void InstallBaseViewMusic()
{
    static CMovieMusic music;
    SetBaseViewMusic(&music);
}

void PlayMovieByIndex(int movie, BOOL skippable)
{
    if (movie < 0 || movie >= CSoundManager::kMovieCount)
        return;
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayMovie(movie, skippable, 1);
}
