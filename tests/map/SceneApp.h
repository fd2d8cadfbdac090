// The application and its document that a scene dialog on the headless
// screen takes, for as long as this lives.
#pragma once

#include "framework/window/GameApp.h"
#include "tests/support/HeadlessScreen.h"

class ScopedSceneApp {
public:
    explicit ScopedSceneApp(CDocument& doc)
        : m_document(m_app, doc)
    {
    }

private:
    class App : public CGameApp {
    public:
        App()
            : CGameApp("VornVX")
        {
        }
    };
    App m_app;
    ScopedAppDocument m_document;
};
