// The dialog kit on the headless backend: the window layer with the main
// window and its real window, the back buffer, a document, a synthetic
// picture registry, and a game dialog whose control drawables follow the
// kinds of its template and whose modal loop runs a script, one step per
// pass, so that input arrives while the dialog is up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/draw/Sprite.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "tests/framework/WindowFixture.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/StaticLink.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

// A manual clock that calls a hook after every sleep with the new time: the
// way to give input to a modal loop the test does not own (a dialog that a
// dialog opens). Install it with CScopedClock.
class CHookedClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override
    {
        CManualClock::SleepMilliseconds(ms);
        if (onSleep)
            onSleep(m_now);
    }
    std::function<void(ULONGLONG)> onSleep;
};

class CKitDialog : public CVornDlg {
public:
    CKitDialog(DialogTemplate* dialogTemplate, CGameDoc* doc, BOOL translucent = FALSE)
        : CVornDlg(dialogTemplate, translucent)
    {
        m_pDoc = doc;
    }
    // The drawables go after the window that shows them.
    ~CKitDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    CDIB* GetControlPicture(int id) override
    {
        const DialogControl* entry = FindControlEntry(id);
        if (!entry)
            return nullptr;
        auto& drawable = m_drawables[id];
        if (!drawable) {
            switch (GetControlKind(*entry)) {
            case kKindScrollBar:
                drawable = std::make_unique<CVornScrollBarCtrl>();
                break;
            case kKindSystemButton:
                drawable = std::make_unique<CVornSysBtn>();
                break;
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case kKindTextButtonPlain:
                drawable = std::make_unique<CVornTextBtn>();
                break;
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
                drawable = std::make_unique<CVornText>();
                break;
            case 16:
            case 17:
            case 18:
                drawable = std::make_unique<CVornEditCtrl>();
                break;
            case 26:
            case 27:
            case 28:
            case 29:
            case 44:
            case 45:
                drawable = std::make_unique<CVornTextPartsBtn>();
                break;
            case 40:
            case 41:
            case 42:
                drawable = std::make_unique<CVornStaticLink>();
                break;
            case kKindBlank:
                drawable = std::make_unique<CDIB>();
                break;
            default: {
                auto sprite = std::make_unique<CButtonSprite>();
                sprite->SetBlank(GetControlWidth(*entry), GetControlHeight(*entry), 0x00808080);
                drawable = std::move(sprite);
                break;
            }
            }
        }
        return drawable.get();
    }
    void OnModalIdle() override
    {
        ++passes;
        if (step < script.size())
            script[step++]();
        else if (passes > 2000)
            EndModalLoop(99); // a script that did not end the dialog ends the test instead of hanging it
        CVornDlg::OnModalIdle();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(static_cast<int>(wParam));
        return TRUE;
    }
    void OnScrollChanged() override { ++scrollChanges; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_RBUTTONUP)
            rightClicks.push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    }
    void Refresh() override
    {
        ++refreshes;
        CVornDlg::Refresh();
    }
    CVornScrollBarCtrl* Bar(int id) { return DynamicDowncast<CVornScrollBarCtrl>(GetControlPicture(id)); }
    CVornSysBtn* SysButton(int id) { return DynamicDowncast<CVornSysBtn>(GetControlPicture(id)); }
    template <class T> T* Drawable(int id) { return DynamicDowncast<T>(GetControlPicture(id)); }

    std::vector<std::function<void()>> script;
    size_t step = 0;
    int passes = 0;
    int refreshes = 0;
    int scrollChanges = 0;
    std::vector<int> commands;
    std::vector<POINT> rightClicks;

private:
    std::map<int, std::unique_ptr<CDIB>> m_drawables;
};

class DialogKitFixture : public WindowLayerFixture {
protected:
    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        m_main = MakeMainWindow();
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
    }
    void TearDown() override
    {
        FreeScreenBuffers();
        WindowLayerFixture::TearDown();
    }

    DialogTemplate MakeTemplate(
        std::vector<DialogControl>& controls, RECT rect, DWORD id = 0x7001, DWORD style = WS_POPUP)
    {
        return DialogTemplate {id, "", style, 1, 0, static_cast<DWORD>(controls.size()), controls.data(), rect};
    }

    // Real-client coordinates of a point of a control's object.
    static POINT At(CVornDlg& dialog, int id, int dx = 2, int dy = 2)
    {
        RECT r {};
        if (CVisualObject* o = dialog.GetControlObject(id))
            o->GetRect(&r);
        return {r.left + dx, r.top + dy};
    }
    void Pump()
    {
        MSG msg;
        HookPumpMessages(&msg);
    }
    WORD Shown(int x, int y) const
    {
        return m_backend.m_frame.empty() ? 0xFFFF : m_backend.m_frame[static_cast<size_t>(y) * 1024 + x];
    }

    CGameApp m_app {"DialogKitTest"};
    CGameDoc m_doc;
    CSyntheticPictures m_pictures;
    HWND m_main = nullptr;
};
