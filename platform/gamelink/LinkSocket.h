// The socket of the game's channel: a Unix-domain stream socket in a folder
// of the user's own ($XDG_RUNTIME_DIR/vornvx, else /tmp/vornvx-<uid>), the
// folder 0700 and the socket 0600. The game listens; the tool connects.
// Every socket is non-blocking: a program waits on the other only where it
// chooses to (an answer it needs), and then for a bounded time.
#pragma once

#include <string>

#include "platform/gamelink/LinkFrame.h"

namespace gamelink {

// The channel's folder, made if missing; empty when no folder of the user's
// own can be had (one owned by another user, a link, or open to others).
std::string LinkFolder();
// The game's socket in that folder; empty when there is no folder.
std::string GameSocketPath();

// One end of a connection: frames out, frames in.
class CLinkConnection {
public:
    CLinkConnection() = default;
    explicit CLinkConnection(int fd)
        : m_fd(fd)
    {
    }
    ~CLinkConnection() { Close(); }
    CLinkConnection(const CLinkConnection&) = delete;
    CLinkConnection& operator=(const CLinkConnection&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Takes a connected socket in place of the one held, with an empty reader.
    void Adopt(int fd);
    // Gives up the socket without closing it.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Close();
    // Sends a whole frame; false (and the connection closed) when the peer is gone.
    bool Send(uint16_t kind, const std::vector<uint8_t>& body = {});
    // Reads what has arrived, without waiting. false when the peer has
    // closed its end or the connection failed; frames read before stay in
    // the reader.
    bool Receive();
    CFrameReader& Reader() { return m_reader; }

private:
    int m_fd = -1;
    CFrameReader m_reader;
};

// The game's listening end.
class CLinkListener {
public:
    enum class AcceptResult { None, Accepted, ForeignUser };

    CLinkListener();
    ~CLinkListener() { Close(); }
    CLinkListener(const CLinkListener&) = delete;
    CLinkListener& operator=(const CLinkListener&) = delete;

    // Opens the socket; a socket left by a game that died is replaced (the
    // caller holds the program's single-copy lock). false when it cannot.
    bool Open();
    // Removes the socket.
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // The user id a peer must run under: the program's own unless told otherwise.
    void SetPeerUser(unsigned uid) { m_peerUser = uid; }
    // Takes one waiting peer into `out`. A peer of another user id is
    // answered with a refusal and closed (ForeignUser).
    AcceptResult Accept(CLinkConnection& out);

private:
    int m_fd = -1;
    std::string m_path;
    unsigned m_peerUser;
};

// True when the game's socket exists, whether or not a game listens on it.
bool GameSocketExists();
// The tool's end: true when a game listens on the channel's socket. A socket
// nobody listens on (left by a game that was killed) is no game. The probe
// connects and closes at once; the game drops a peer that said nothing.
bool GameListens();
// Connects to the game's socket; false when no game listens.
bool ConnectToGame(CLinkConnection& out);

} // namespace gamelink
