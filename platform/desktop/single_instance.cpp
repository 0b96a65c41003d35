/*
 * Decides by a lock file in the data folder whether this program is the first on it, and lets a
 * later one ask the first to raise its window over a Unix stream socket. The constructor settles
 * the role; listen() then starts a thread in serve(), which waits on the socket and on a pipe that
 * exists to end the wait. askFirstToRaise() is the other end: it connects to the same name and
 * writes one word. The destructor wakes and joins the thread before closing the descriptors it
 * polls.
 */
#include "platform/desktop/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/desktop/folder_key.hpp"

namespace pm::platform::desktop {

namespace {

namespace fs = std::filesystem;

constexpr char kRaise[] = "raise\n";

// An abstract socket address (a leading NUL): nothing on disk to go stale or to be damaged.
sockaddr_un addressOf(const std::string& name, socklen_t& length) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // A name too long for sun_path is cut, with one byte kept back for the leading NUL. Both ends
    // cut alike, so they still meet.
    const std::size_t n = std::min(name.size(), sizeof(a.sun_path) - 1);
    std::memcpy(a.sun_path + 1, name.data(), n);
    // The length must stop at the end of the name: in an abstract address trailing zero bytes
    // count as part of the name.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

}  // namespace

std::string SingleInstance::socketName(const fs::path& dataRoot) {
    return "org.pressmark.Pressmark/" + std::to_string(::getuid()) + "/" + folderKey(dataRoot);
}

SingleInstance::SingleInstance(const fs::path& dataRoot) : socketName_(socketName(dataRoot)) {
    try {
        lock_ = std::make_unique<FileLock>(dataRoot / "pressmark.lock");
        role_ = lock_->lock(FileLock::Wait::No) ? Role::First : Role::AlreadyRunning;
    } catch (const std::exception& e) {
        problem_ = e.what();
        role_ = Role::Unguarded;
    }
}

SingleInstance::~SingleInstance() {
    if (server_.joinable()) {
        const char stop = 'q';
        (void)!::write(stopPipe_[1], &stop, 1);
        server_.join();
    }
    for (const int fd : {listener_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0) ::close(fd);
}

void SingleInstance::listen(std::function<void()> onRaise) {
    if (role_ != Role::First || server_.joinable()) return;
    onRaise_ = std::move(onRaise);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return;
    socklen_t length = 0;
    const sockaddr_un a = addressOf(socketName_, length);
    // The pipe is made last, so a failure anywhere in this chain leaves the listener as the one
    // descriptor to close.
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&a), length) != 0 ||
        ::listen(listener_, 4) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    server_ = std::thread([this] { serve(); });
}

void SingleInstance::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        // Only the same user can reach an abstract socket of ours by name, but anyone may
        // connect: the request must be the exact word, and a silent peer is given up on.
        char buffer[sizeof kRaise] = {};
        pollfd in{peer, POLLIN, 0};
        // One peer is served at a time, so without the 1000 ms limit a silent one would hold up
        // later requests and the destructor's join.
        const bool ready = ::poll(&in, 1, 1000) == 1;
        const ssize_t got = ready ? ::read(peer, buffer, sizeof kRaise - 1) : -1;
        ::close(peer);
        if (got == static_cast<ssize_t>(sizeof kRaise - 1) &&
            std::memcmp(buffer, kRaise, sizeof kRaise - 1) == 0 && onRaise_)
            onRaise_();
    }
}

bool SingleInstance::askFirstToRaise() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    socklen_t length = 0;
    const sockaddr_un a = addressOf(socketName_, length);
    // True means the word was handed to the socket, not that the window has come up.
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&a), length) == 0 &&
        ::write(fd, kRaise, sizeof kRaise - 1) == static_cast<ssize_t>(sizeof kRaise - 1);
    ::close(fd);
    return ok;
}

}  // namespace pm::platform::desktop
