/*
 * Runs a private Xvfb and the programs tests aim at it, each through posix_spawnp with this
 * process's environment minus DISPLAY, and reads X state over short-lived Xlib connections. Start
 * must succeed first: it fills display_, which every other method uses to reach the server. Launch
 * keeps each long-running child in launched_, and the destructor stops those before the server.
 * Screenshot captures the root window with import into a binary PPM file and keeps its pixels as
 * packed RGB bytes.
 */
#include "tests/platform/ui/x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <string_view>

extern char** environ;

namespace kestrova::uitest {
namespace {

// The child gets the pipe's write end on this descriptor, and Start reads digits from the other
// end up to the newline.
constexpr int kDisplayFd = 3;  // where Xvfb writes the number of the display it took

// Returns the child's pid, or -1 when posix_spawnp fails, for example when args[0] is not on PATH.
// Any inherited DISPLAY is dropped before extraEnv is appended, so a child sees a display only
// when extraEnv names one. argv and envp point into the caller's strings, which must outlive the
// call.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 8) != "DISPLAY=") envp.push_back(*e);
    for (const std::string& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// -1 when waitpid fails or the child was ended by a signal, otherwise its exit code.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Launched programs go first, while their server is still up; pid_ is not positive when Start
// never spawned the server.
XvfbServer::~XvfbServer() {
    for (pid_t pid : launched_) {
        kill(pid, SIGTERM);
        Wait(pid);
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    Wait(pid_);
}

bool XvfbServer::Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    // The server's chatter would only clutter the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Without -noreset the server starts over whenever its last client leaves, which happens between tests,
    // and drops new connections while it does.
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", "-br", "-noreset"},
                 {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must close, or the read loop would never see end of file
    // if Xvfb died without writing.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

bool XvfbServer::Launch(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = Spawn(args, {"DISPLAY=" + display_}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) launched_.push_back(pid);
    return pid > 0;
}

int XvfbServer::Run(const std::vector<std::string>& args) const {
    pid_t pid = Spawn(args, {"DISPLAY=" + display_}, nullptr);
    return pid < 0 ? -1 : Wait(pid);
}

int XvfbServer::Read(const std::vector<std::string>& args, std::string* output) const {
    output->clear();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = Spawn(args, {"DISPLAY=" + display_}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n; pid > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        output->append(buffer, size_t(n));
    close(fds[0]);
    return pid < 0 ? -1 : Wait(pid);
}

bool XvfbServer::PointerAt(int* x, int* y) const {
    ::Display* display = XOpenDisplay(display_.c_str());
    if (!display) return false;
    ::Window root, child;
    int windowX, windowY;
    unsigned buttons;
    bool found =
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, x, y, &windowX, &windowY, &buttons);
    XCloseDisplay(display);
    return found;
}

bool XvfbServer::FocusAnotherProgram(int x, int y, int width, int height) const {
    ::Display* display = XOpenDisplay(display_.c_str());
    if (!display) return false;
    XSetCloseDownMode(display, RetainPermanent);  // the window outlives this connection
    XSetWindowAttributes a{};
    // override_redirect keeps a running window manager from reparenting or holding back the map,
    // so the window appears at x, y at once.
    a.override_redirect = True;
    ::Window w = XCreateWindow(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height),
                               0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
    XMapRaised(display, w);
    // The map must reach the server before the focus request, since X refuses focus to a window
    // that is not viewable.
    XSync(display, False);
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool Screenshot::Take(const XvfbServer& server, const std::string& folder) {
    // folder is joined without a separator, so it must end in one.
    std::string path = folder + "screen.ppm";
    if (server.Run({"import", "-window", "root", "-depth", "8", path}) != 0) return false;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width_ >> height_ >> maxValue;
    // Skips the single whitespace byte that ends the header, so the pixel data starts at the next
    // byte.
    in.get();
    // A maximum of 255 means one byte per sample, which the three-bytes-per-pixel layout of rgb_
    // relies on.
    if (magic != "P6" || maxValue != 255 || width_ <= 0 || height_ <= 0) return false;
    rgb_.resize(size_t(width_) * size_t(height_) * 3);
    in.read(reinterpret_cast<char*>(rgb_.data()), std::streamsize(rgb_.size()));
    return bool(in);
}

uint32_t Screenshot::At(int x, int y) const {
    // 0xFFFFFFFF is no 0x00RRGGBB value, so a point off the screen never matches a colour.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    // Rows are width_ pixels of three bytes: at width 1024, point (2, 1) starts at byte (1 * 1024
    // + 2) * 3 = 3078.
    const uint8_t* p = rgb_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace kestrova::uitest
