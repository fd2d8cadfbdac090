// What the task tree needs of the application around it. The application
// object installs its host at start; with none installed a task built with
// neither a parent nor a document works for no document.
#pragma once

class CGameDoc;

class ITaskHost {
public:
    virtual ~ITaskHost() = default;
    // The main window's active document when an application with a main
    // window is running and that document is a game document; else null.
    virtual CGameDoc* GetActiveGameDoc() = 0;
};

void SetTaskHost(ITaskHost* host);
ITaskHost* GetTaskHost();
