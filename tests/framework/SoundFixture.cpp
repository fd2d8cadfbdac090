/*
 * Runs a real framework application around the sound manager, with audio and time under the test's
 * control. SetUp installs the window backend, manual rendering and settings before the application
 * starts, then connects the manager; TearDown undoes this with the manager first. Frame and view
 * offer each message to the manager's movie filter through one shared pointer and handle only what
 * it leaves. Message records live in function statics, so they outlast a test and are cleared in
 * SetUp. Sound advances only through RenderMilliseconds, and actions tied to time run inside the
 * clock's sleep.
 */
#include "tests/framework/SoundFixture.h"

#include <sys/stat.h>

#include <vector>

#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/audio/AudioMixer.h"
#include "platform/mfc/Document.h"
#include "platform/win32/WindowApi.h"

// The document template creates frame and view from their runtime classes, which needs dynamic
// creation.
IMPLEMENT_DYNCREATE(CSoundTestFrame, CGameFrame)
IMPLEMENT_DYNCREATE(CSoundTestView, CGameView)

CSoundManager*& FilteringSoundManager()
{
    // Null outside a running test, which makes frame and view skip the filter. Returning a
    // reference lets the fixture set it.
    static CSoundManager* manager = nullptr;
    return manager;
}

BOOL CSoundTestFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A message the filter takes ends here with result 0: it is neither recorded nor given to the
    // base class.
    if (CSoundManager* sound = FilteringSoundManager(); sound && sound->FilterMovieMessage(message, wParam, lParam)) {
        *result = 0;
        return TRUE;
    }
    Handled().push_back(message);
    return CGameFrame::OnWndMsg(message, wParam, lParam, result);
}

std::vector<UINT>& CSoundTestFrame::Handled()
{
    static std::vector<UINT> handled;
    return handled;
}

BOOL CSoundTestView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CSoundManager* sound = FilteringSoundManager(); sound && sound->FilterMovieMessage(message, wParam, lParam)) {
        *result = 0;
        return TRUE;
    }
    return CGameView::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSoundTestView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word carries the child's id. Other commands go unrecorded, and the base class gets
    // both kinds.
    if (LOWORD(wParam) == kMovieChildId)
        Commands().push_back({wParam, lParam});
    return CGameView::OnCommand(wParam, lParam);
}

std::vector<std::pair<WPARAM, LPARAM>>& CSoundTestView::Commands()
{
    static std::vector<std::pair<WPARAM, LPARAM>> commands;
    return commands;
}

void CSoundTestApp::CreateDocTemplate()
{
    AddDocTemplate(new CSingleDocTemplate(
        0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CSoundTestFrame), RUNTIME_CLASS(CSoundTestView)));
}

BOOL CSoundTestApp::InitDisplayAndDocument()
{
    SetDisplayMode(FALSE, 0, 0, 1024, 768, 16);
    return CGameApp::InitDisplayAndDocument();
}

BOOL CSoundTestApp::InitSystems()
{
    // Size and depth must be set before the buffers are created from them. They match the display
    // mode above.
    SetScreenRect(RECT {0, 0, 1024, 768});
    SetScreenColourDepth(16);
    return CreateScreenBuffers();
}

int CSoundTestApp::DoMessageBox(LPCSTR text, UINT type, UINT)
{
    // Answering IDOK at once keeps a report from blocking the test. Null text is recorded as an
    // empty string.
    m_messages.push_back({text ? text : "", type});
    return IDOK;
}

BOOL CSoundTestApp::EnableClose(BOOL flag)
{
    m_closeFlags.push_back(flag);
    return CGameApp::EnableClose(flag);
}

void CActingClock::SleepMilliseconds(DWORD ms)
{
    CManualClock::SleepMilliseconds(ms);
    // An action is due at the first sleep that ends at or after its time: with waits of 33 ms, one
    // set for 100 runs at 132. It is taken out of its slot before it runs, so a sleep inside the
    // action cannot start it again.
    for (auto& action : m_actions)
        if (action.second && m_now >= action.first) {
            auto run = std::move(action.second);
            action.second = nullptr;
            run();
        }
    // Called after the due actions, so the callback sees their effects.
    if (onSleep)
        onSleep(m_now);
}

void CActingClock::At(ULONGLONG time, std::function<void()> action)
{
    m_actions.push_back({time, std::move(action)});
}

bool FakeMainMapView::GetKeyPosition(POINT& point, int key)
{
    for (const auto& entry : keys)
        if (entry.first == key) {
            point = entry.second;
            return true;
        }
    return false;
}

void SoundFixture::SetUp()
{
    SetWindowBackend(&m_backend);
    GetAudioMixer().SetManualRender(true);
    SetSoundSettings(&m_settings);
    // Parents come before their subfolders, since mkdir makes one level only.
    for (const char* folder : {"data", "data/BGM", "data/SE", "data/MOVIE", "program", "program/SE"})
        ::mkdir(m_dir.File(folder).c_str(), 0755);
    CSoundTestFrame::Handled().clear();
    CSoundTestView::Commands().clear();
    m_app = new CSoundTestApp;
    ASSERT_TRUE(m_app->InitInstance());
    FilteringSoundManager() = &m_sound;
    ASSERT_TRUE(m_sound.Init(MainWindow()));
}

void SoundFixture::TearDown()
{
    // Cleared first, so that messages sent during the shutdown no longer reach the manager.
    FilteringSoundManager() = nullptr;
    m_sound.Shutdown();
    SetSoundSettings(nullptr);
    SetMainMapView(nullptr);
    // TearDown also runs after a failed SetUp, when there may be no application.
    if (m_app) {
        if (CSoundTestView* view = MainView())
            view->StopMovie();
        // The real window goes with the frame: the records of messages
        // still posted to it are freed first.
        FreeQueuedPostedRecords();
        m_app->ExitInstance();
        delete m_app;
    }
    ShutdownWndHook();
    SetWindowBackend(nullptr);
    EXPECT_FALSE(GetAudioMixer().IsOpen()) << "the manager closed the audio output";
}

std::string SoundFixture::DataFile(const std::string& relative) const
{
    std::string path = m_dir.File("data/" + relative);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void SoundFixture::MakeMusic(int track, double seconds)
{
    ASSERT_TRUE(WriteWmaFile(DataFile(GetMusicFileName(track)), seconds));
}

void SoundFixture::MakeEffect(int effect, int frames)
{
    // Unlike the music and movie names, this path is complete and needs no data folder in front.
    CString path;
    ASSERT_TRUE(GetEffectFileName(effect, path));
    std::string file(path.GetString());
    for (char& c : file)
        if (c == '\\')
            c = '/';
    ASSERT_TRUE(WriteWaveFile(file, frames));
}

void SoundFixture::MakeMovie(int movie, const MovieSpec& spec)
{
    ASSERT_TRUE(WriteMpegMovie(DataFile(GetMovieFileName(movie)), spec));
}

void SoundFixture::RenderMilliseconds(int ms)
{
    std::vector<float> out(2048);
    // Works in blocks of at most 1,024 frames, for which the buffer has two floats each. 2,500
    // frames go as 1,024, 1,024 and 452.
    for (int frames = kMixerRate * ms / 1000; frames > 0; frames -= 1024)
        GetAudioMixer().RenderFrames(out.data(), std::min(frames, 1024));
}

void SoundFixture::Pump()
{
    MSG msg;
    HookPumpMessages(&msg);
}

HWND SoundFixture::MainWindow() const
{
    return m_app && m_app->m_pMainWnd ? m_app->m_pMainWnd->m_hWnd : nullptr;
}

CSoundTestView* SoundFixture::MainView() const
{
    CGameDoc* doc = m_app ? m_app->GetGameDoc() : nullptr;
    return doc ? DynamicDowncast<CSoundTestView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
}
