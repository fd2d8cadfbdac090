/*
 * Finds or makes a folder private to the user and opens, accepts, probes and connects Unix-domain
 * stream sockets in it. Listener and connecting end build the path with the same function, so they
 * meet as long as they run with the same user id and XDG_RUNTIME_DIR. An accepted or connected
 * descriptor is handed to a CLinkConnection, which owns and closes it from then on. Send pushes a
 * whole encoded frame out, while Receive only feeds raw bytes to the reader, where the caller
 * picks up the frames.
 */
#include "platform/gamelink/LinkSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace gamelink {

namespace {

constexpr int kSendWaitMs = 1000; // a frame is small; a peer that reads nothing for this long is gone

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero: with a 108-byte sun_path, 107 characters
    // fit and 108 do not. An empty path, which means there is no usable folder, fails here too.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The folder exists (made 0700 if missing), is a real folder owned by the
// user and open to nobody else.
bool UsableFolder(const std::string& folder)
{
    // A folder left from an earlier run is fine; the checks below decide whether it can be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // Any group or other bit asks for a chmod: 0755 & 077 is 055, so the mode is cut to 0700, and
    // the folder is refused if that fails.
    return (st.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

} // namespace

std::string LinkFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string folder = std::string(runtime) + "/vornvx";
        if (UsableFolder(folder))
            return folder;
    }
    const std::string folder = "/tmp/vornvx-" + std::to_string(getuid());
    return UsableFolder(folder) ? folder : std::string();
}

std::string GameSocketPath()
{
    const std::string folder = LinkFolder();
    return folder.empty() ? folder : folder + "/game.sock";
}

void CLinkConnection::Adopt(int fd)
{
    // The old descriptor is closed before it is overwritten, and the reader emptied so that half a
    // frame from the former peer is not joined to the new peer's bytes.
    Close();
    m_reader.Clear();
    m_fd = fd;
}

void CLinkConnection::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    // Marks the connection closed, so a second Close or the destructor does not close a number the
    // system has since given to another file.
    m_fd = -1;
}

bool CLinkConnection::Send(uint16_t kind, const std::vector<uint8_t>& body)
{
    const std::vector<uint8_t> bytes = EncodeFrame(kind, body);
    size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process. A short count is normal; the loop goes on from the first
        // unsent byte.
        const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd p { m_fd, POLLOUT, 0 };
        // A full socket buffer is waited on for up to kSendWaitMs at a time. Once poll reports the
        // socket, the send is tried again and shows whether there is room or an error.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&p, 1, kSendWaitMs) == 1)
            continue;
        // Part of the frame may already be out, and a new frame after it would be misread, so the
        // connection is given up. This also ends the loop.
        Close();
    }
    return m_fd >= 0;
}

bool CLinkConnection::Receive()
{
    // The chunk size does not limit a frame: the loop drains the socket piece by piece until it
    // would block. On false the descriptor stays open, unlike after a failed Send, and closing it
    // is left to the caller.
    uint8_t chunk[4096];
    while (m_fd >= 0) {
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_reader.Feed(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false; // the peer closed its end, or the connection failed
    }
    return false;
}

CLinkListener::CLinkListener()
    : m_peerUser(getuid())
{
}

bool CLinkListener::Open()
{
    Close();
    const std::string path = GameSocketPath();
    sockaddr_un address;
    if (!FillAddress(path, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // bind fails with EADDRINUSE when the name exists, even if no process listens on it any more.
    unlink(path.c_str());
    // With this mask the socket file is created 0600 at most, so it is never open to others
    // between bind and chmod. The mask belongs to the whole process and is put back at once.
    const mode_t old = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(old);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, 2) != 0) {
        close(fd);
        // The file is removed only if this call made it.
        if (bound)
            unlink(path.c_str());
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void CLinkListener::Close()
{
    // A listener that is not open must not unlink: m_path keeps its last value, and another
    // listener may own that name by now.
    if (m_fd < 0)
        return;
    close(m_fd);
    unlink(m_path.c_str());
    m_fd = -1;
}

CLinkListener::AcceptResult CLinkListener::Accept(CLinkConnection& out)
{
    // Returns None both when the listener is closed and when no peer is waiting, so it can be
    // called regularly without blocking.
    const int fd = m_fd >= 0 ? accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC) : -1;
    if (fd < 0)
        return AcceptResult::None;
    ucred cred {};
    socklen_t size = sizeof cred;
    // The kernel supplies these credentials, not the peer, so the user id cannot be made up in a
    // message.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != m_peerUser) {
        // The local connection owns the descriptor and closes it on return, after the refusal is
        // sent; `out` is left as it was.
        CLinkConnection foreign(fd);
        foreign.Send(kRefusalFrame, EncodeRefusal({ 0, kRefusedForeignUser, 0 }));
        return AcceptResult::ForeignUser;
    }
    out.Adopt(fd);
    return AcceptResult::Accepted;
}

bool GameSocketExists()
{
    struct stat st {};
    const std::string path = GameSocketPath();
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool GameListens()
{
    sockaddr_un address;
    if (!GameSocketExists() || !FillAddress(GameSocketPath(), address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Refused, or the path gone meanwhile: nobody listens. Any other answer
    // (a full backlog included) is a game that is there.
    const bool refused = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        && (errno == ECONNREFUSED || errno == ENOENT);
    close(fd);
    return !refused;
}

bool ConnectToGame(CLinkConnection& out)
{
    sockaddr_un address;
    if (!FillAddress(GameSocketPath(), address))
        return false;
    // The socket still blocks during connect, so a full backlog makes the call wait instead of
    // failing with EAGAIN. It becomes non-blocking before it is handed over.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    out.Adopt(fd);
    return true;
}

} // namespace gamelink
