// A dialog for tests on the headless backend: its controls are button sprites
// of 40 x 20 that the dialog owns, its object list is a member, and its modal
// loop runs a script, one step per idle pass, so that input arrives while the
// dialog is up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/EditCtrl.h"
#include "framework/window/GameApp.h"
#include "tests/framework/WindowFixture.h"

constexpr int kControlWidth = 40;
constexpr int kControlHeight = 20;

inline DialogControl Control(DWORD flags, DWORD id, LONG x, LONG y)
{
    return DialogControl {flags, id, x, y, 0, 0, 0, -1, 0};
}

// A text field's edit control that records when the dialog starts and ends
// its input; it takes input in the real window, 16 bytes on one line.
class CRecordingField : public CEditCtrl {
public:
    CRecordingField() { SetInputLimits(16, -1, 1); }
    void BeginInput() override
    {
        calls.push_back("begin");
        m_hInputWnd = GetRealWindow();
        CEditCtrl::BeginInput();
    }
    void EndInput() override
    {
        calls.push_back("end");
        CEditCtrl::EndInput();
    }

    std::vector<std::string> calls;
};

class CTestDialog : public CDialog {
public:
    CTestDialog(DialogTemplate* dialogTemplate, CGameDoc* doc)
        : CDialog(dialogTemplate)
    {
        m_pDoc = doc;
    }
    ~CTestDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    CVisualObjectList* GetObjectList() override { return &m_list; }
    CDIB* GetControlPicture(int id) override
    {
        if (id == missingPictureId)
            return nullptr;
        if (const DialogControl* e = FindControlEntry(id); e && (e->flags & kCtlTextField)) {
            field.SetBlank(kControlWidth, kControlHeight, 0x00808080);
            return &field;
        }
        auto& sprite = m_pictures[id];
        if (!sprite) {
            sprite = std::make_unique<CButtonSprite>();
            sprite->SetBlank(kControlWidth, kControlHeight, 0x00808080);
        }
        return sprite.get();
    }
    BOOL PrepareControl(CDIB*, DialogControl* entry) override { return static_cast<int>(entry->id) != refusedId; }
    void OnModalIdle() override
    {
        ++idles;
        if (step < script.size()) {
            script[step++]();
        } else if (idles > 500) {
            EndModalLoop(99); // a script that did not end the dialog ends the test instead of hanging it
        }
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(static_cast<int>(wParam));
        return TRUE;
    }
    void OnControlPressed(DialogControl* entry) override { pressed.push_back(static_cast<int>(entry->id)); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == kSliderMessage)
            sliderReports.push_back({wParam, lParam});
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

    CRecordingField field; // the drawable of every text field
    std::vector<std::pair<WPARAM, LPARAM>> sliderReports;

    std::vector<std::function<void()>> script;
    size_t step = 0;
    int idles = 0;
    int refusedId = -100;
    int missingPictureId = -100;
    std::vector<int> commands;
    std::vector<int> pressed;

private:
    std::map<int, std::unique_ptr<CButtonSprite>> m_pictures;
    CVisualObjectList m_list;
};

class DialogFixture : public WindowLayerFixture {
protected:
    static constexpr RECT kDialogRect {100, 100, 500, 400};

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

    DialogTemplate MakeTemplate(std::vector<DialogControl>& controls, DWORD viewId = 0x7001)
    {
        return DialogTemplate {
            viewId, "", WS_POPUP, 0, 1, static_cast<DWORD>(controls.size()), controls.data(), kDialogRect};
    }

    // Real-client coordinates of a point within a control of the dialog.
    static POINT At(const DialogControl& c, int dx = 5, int dy = 5)
    {
        return {kDialogRect.left + c.x + dx, kDialogRect.top + c.y + dy};
    }
    void Click(const DialogControl& c)
    {
        const POINT p = At(c);
        m_backend.MouseMove(p.x, p.y);
        m_backend.MouseDown(0, p.x, p.y);
        m_backend.MouseUp(0, p.x, p.y);
    }
    void Key(UINT vk)
    {
        m_backend.KeyDown(vk);
        m_backend.KeyUp(vk);
    }
    // Delivers the scripted input to the windows.
    void Pump()
    {
        MSG msg;
        HookPumpMessages(&msg);
    }

    CGameApp m_app {"DialogTest"};
    CGameDoc m_doc;
    HWND m_main = nullptr;
};
