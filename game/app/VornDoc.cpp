/*
 * Passes every step, notification and command to the one root task, which lives exactly as long as
 * the document, so the forwarding methods use it unchecked. The same document decides whether the
 * program may close.
 */
#include "game/app/VornDoc.h"

#include "game/app/VornApp.h"
#include "game/display/DisplayRequests.h"
#include "game/task/GameFlowTask.h"
#include "game/task/GameScenes.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNCREATE(CVornDoc, CGameDoc)

namespace {

// Play modes in which the world is no game of the player's own.
constexpr int kPlayModeTutorial = 2;
constexpr int kPlayModeTrialStory = 9;

} // namespace

CVornDoc::CVornDoc()
    : m_pRootTask(new CGameFlowTask(this))
{
}

CVornDoc::~CVornDoc()
{
    // The root's destructor releases its running chain.
    delete m_pRootTask;
    m_pRootTask = nullptr;
}

BOOL CVornDoc::OnNewDocument()
{
    return CGameDoc::OnNewDocument() ? TRUE : FALSE;
}

void CVornDoc::StepTasks(LONG)
{
    m_pRootTask->RunStep();
}

int CVornDoc::NotifyTask(UINT code, DWORD point, UINT flags)
{
    return m_pRootTask->PostNotify(code, point, flags);
}

int CVornDoc::SendTaskCommand(UINT code)
{
    return m_pRootTask->PostCommand(code);
}

BOOL CVornDoc::ConfirmClose()
{
    CVornApp* app = GetGameApp();
    if (app && !app->m_bCloseAllowed)
        return FALSE;
    const int playMode = GetWorldHeader().scenarioKind;
    // A changed world of kind 2 or 9 still gets the plain question 8032; only a changed game of
    // another kind gets 8031.
    const bool ownGame = playMode != kPlayModeTutorial && playMode != kPlayModeTrialStory;
    const DWORD question = ownGame && IsModified() ? kQuitWithChangesMessage : kQuitMessage;
    const CString text = GetMessageText(question);
    if (!AskYesNo(text))
        return FALSE;
    if (app)
        app->SaveWindowPosition();
    // This task is run and deleted here, apart from the root's chain; a null one just skips the
    // logo.
    if (CTask* logo = GetGameScenes().CreateLogoTask(nullptr)) {
        logo->RunSteps();
        delete logo;
    }
    return TRUE;
}
