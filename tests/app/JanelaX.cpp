/*
 * Finds Xvfb on the PATH, spawns it with the write end of a pipe and reads back the display number
 * it chose. A failure on the way leaves the display empty and a reason in its place. The child's
 * pid is kept so that the destructor can end it, and the close request goes over a short X
 * connection of its own.
 */
#include "JanelaX.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#ifdef COLETOR_TEM_X11
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace testsupport {

namespace {

std::string xvfbNoPath()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
        // An empty PATH entry is skipped, since it would give the relative path "Xvfb".
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0)
            return p.string();
    }
    return {};
}

}  // namespace

TelaX::TelaX()
{
#ifndef COLETOR_TEM_X11
    motivo_ = "built without X11";
#else
    const std::string xvfb = xvfbNoPath();
    if (xvfb.empty()) {
        motivo_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        motivo_ = "no pipe";
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Xvfb writes the number of the free display it took on the pipe (-displayfd).
    std::vector<std::string> args = {xvfb,        "-displayfd", std::to_string(fds[1]), "-screen", "0", "480x800x24",
                                     "-nolisten", "tcp"};
    // These pointers reach into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, xvfb.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(fds[1]);
    if (rc != 0) {
        // The destructor signals only a positive pid, so a failed spawn must leave none.
        pid_ = -1;
        ::close(fds[0]);
        motivo_ = "Xvfb did not start";
        return;
    }
    std::string numero;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limite) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // The parent's write end is already closed, so an Xvfb that dies gives end of file here
        // instead of using up the 30 seconds.
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        numero += c;
    }
    ::close(fds[0]);
    if (numero.empty()) {
        // pid_ stays set, so the destructor still ends this Xvfb.
        motivo_ = "Xvfb gave no display";
        return;
    }
    // A reply of "99" becomes ":99".
    display_ = ":" + numero;
#endif
}

TelaX::~TelaX()
{
    // kill with -1 would signal every process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool TelaX::fechaJanela([[maybe_unused]] unsigned long janela) const
{
#ifdef COLETOR_TEM_X11
    Display* d = XOpenDisplay(display_.c_str());
    if (!d)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = janela;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    const bool enviado = XSendEvent(d, janela, False, NoEventMask, &e) != 0;
    XFlush(d);
    XCloseDisplay(d);
    return enviado;
#else
    return false;
#endif
}

}  // namespace testsupport
