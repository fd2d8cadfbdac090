// A second start of a program that runs once per user asks the first one to
// show itself: over a Unix-domain socket of the user's own in the runtime
// folder ($XDG_RUNTIME_DIR, else the temporary folder), mode 0600.
#pragma once

#include <string>

// The socket's path for a program name.
std::string InstanceSocketPath(const char* name);

// The first copy's side: listens while it lives.
class CInstanceListener {
public:
    CInstanceListener() = default;
    ~CInstanceListener();
    CInstanceListener(const CInstanceListener&) = delete;
    CInstanceListener& operator=(const CInstanceListener&) = delete;

    // false when the socket cannot be made (the program runs on without it).
    bool Listen(const char* name);
    // Takes the requests that arrived, without waiting; true when at least
    // one copy asked to be shown.
    bool TakeShowRequests();

private:
    int m_fd = -1;
    std::string m_path;
};

// The second copy's side: true when the first copy was reached and asked.
bool AskFirstInstanceToShow(const char* name);
