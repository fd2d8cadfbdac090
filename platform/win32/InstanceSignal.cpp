/*
 * Carries a one-byte request from a later copy of a program to the first one over a Unix-domain
 * socket. Both sides build the same path from the program name and the user id, so they meet
 * without sharing anything else. The first copy listens once and then polls for requests; the
 * later copy connects, writes its byte and closes.
 */
#include "platform/win32/InstanceSignal.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kShowRequest = 'S';

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un {};
    address.sun_family = AF_UNIX;
    // The path must fit with its NUL. A longer one fails here, since a cut path would name a
    // different socket.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

// An empty variable counts as unset. The user id keeps users apart in the shared folder: "game"
// for user 1000 gives "/tmp/game-1000.sock".
std::string InstanceSocketPath(const char* name)
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    std::string path = folder && *folder ? folder : "/tmp";
    path += "/";
    path += name;
    path += "-";
    path += std::to_string(getuid());
    path += ".sock";
    return path;
}

CInstanceListener::~CInstanceListener()
{
    // The descriptor is stored once Listen has fully succeeded, so an object that did not get that
    // far leaves the socket file alone.
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

bool CInstanceListener::Listen(const char* name)
{
    m_path = InstanceSocketPath(name);
    sockaddr_un address;
    if (!FillAddress(m_path, address))
        return false;
    // Non-blocking, so that the accept loop ends when the queue is empty instead of waiting.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The caller holds the program's lock, so a socket left by a copy that
    // crashed is stale.
    unlink(m_path.c_str());
    // The mask leaves mode 0600, so group and others have no access from the moment bind makes the
    // file. It applies to the whole process and is put back at once.
    const mode_t old = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(old);
    if (!bound || chmod(m_path.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CInstanceListener::TakeShowRequests()
{
    bool asked = false;
    for (;;) {
        const int peer = m_fd >= 0 ? accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC) : -1;
        if (peer < 0)
            return asked;
        ucred cred {};
        socklen_t size = sizeof cred;
        char request = 0;
        // Only a copy of the same user is heard.
        if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid()
            && read(peer, &request, 1) == 1 && request == kShowRequest)
            asked = true;
        close(peer);
    }
}

bool AskFirstInstanceToShow(const char* name)
{
    sockaddr_un address;
    if (!FillAddress(InstanceSocketPath(name), address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // True means the byte was handed to the socket, not that the first copy has acted on it.
    const bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && write(fd, &kShowRequest, 1) == 1;
    close(fd);
    return sent;
}
