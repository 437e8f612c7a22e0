/*
 * Gives the mail tests their peers and file helpers. Spawn starts a program with its output and
 * errors on one pipe; RunCommand reads that pipe to the end, while PeerProcess keeps the program
 * running and reads until it prints its ready line, noting any "port <name> <number>" lines.
 * NpmSmtpServers starts a single node SMTP server process on first use; it writes every accepted
 * message into a numbered folder, which MessageCount and MessageFolder read. ScriptedServer runs a
 * script on one loopback connection in a thread, and TraceCapture collects debug lines until it
 * restores the previous sink.
 */
#include "tests/net/mail/mail_test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/thread_state.h"
#include "tests/support/wait_until.h"

extern char** environ;

namespace kestrova {
namespace {

// The pointers point into `argv`'s strings, so `argv` must outlive the result; the final nullptr
// ends the list as posix_spawn requires.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Spawns `argv` with its standard output and error on a pipe whose read end goes to `out`.
pid_t Spawn(const std::vector<std::string>& argv, int& out) {
    int fds[2];
    // Both ends are close-on-exec; the dup2 into the child's output and error yields descriptors
    // without that flag, so the child keeps only those two.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = -1;
    std::vector<char*> args = ArgvOf(argv);
    // posix_spawnp searches PATH, so a bare name such as "node" works.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so reads see end of file once the child has closed its
    // copies.
    close(fds[1]);
    out = fds[0];
    return pid;
}

}  // namespace

std::string SmtpPeersFolder() {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    // Without KESTROVA_SOURCE_DIR the path is taken relative to the current directory.
    return std::string(source ? source : ".") + "/tests/peers/smtp/";
}

int ListenOnLoopback(int backlog, uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, backlog);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

uint16_t FreeLoopbackPort() {
    uint16_t port = 0;
    close(ListenOnLoopback(1, port));
    return port;
}

int RunCommand(const std::vector<std::string>& argv, std::string* output) {
    int out = -1;
    pid_t pid = Spawn(argv, out);
    if (pid < 0) return -1;
    char buffer[4096];
    ssize_t got;
    // Reads until end of file, which comes when the child has closed its output, and only then
    // waits for it to exit.
    while ((got = read(out, buffer, sizeof buffer)) > 0) {
        if (output) output->append(buffer, size_t(got));
    }
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 stands for a failed spawn or a child that did not exit normally, e.g. one killed by a
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void PeerProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Both fields are reset, so a second Stop does nothing.
    if (out_ >= 0) close(out_);
    pid_ = -1;
    out_ = -1;
}

bool PeerProcess::Start(const std::vector<std::string>& argv, const std::string& readyLine) {
    pid_ = Spawn(argv, out_);
    if (pid_ < 0) return false;
    std::string line;
    bool ready = false, ended = false;
    // Each look takes every character the peer has written so far, a line at a time.
    auto readyOrEnded = [&] {
        pollfd p{out_, POLLIN, 0};
        // poll with timeout 0 never blocks, so each look reads only what is already written;
        // reading byte by byte stops at the ready line.
        while (!ready && !ended && poll(&p, 1, 0) > 0) {
            char c;
            // A read of 0 means the peer closed its output, usually by exiting, so waiting longer
            // is pointless.
            if (read(out_, &c, 1) != 1) {
                ended = true;
                break;
            }
            output_ += c;
            if (c != '\n') {
                line += c;
                continue;
            }
            ready = line == readyLine;
            std::istringstream words(line);
            std::string word, name;
            unsigned port = 0;
            // A line such as "port tls-login 40123" records that server's port for Port().
            if (words >> word >> name >> port && word == "port") ports_[name] = uint16_t(port);
            line.clear();
        }
        return ready || ended;
    };
    // Ending without the ready line counts as failure, as does 20 seconds without it.
    return testing::WaitUntil(readyOrEnded, std::chrono::seconds(20)) && ready;
}

uint16_t PeerProcess::Port(const std::string& name) const {
    auto found = ports_.find(name);
    // 0 for a name the peer never announced.
    return found == ports_.end() ? 0 : found->second;
}

NpmSmtpServers& NpmSmtpServers::Get() {
    // A function-local static: the server process starts on the first Get and is stopped when the
    // test process exits.
    static NpmSmtpServers servers;
    return servers;
}

NpmSmtpServers::NpmSmtpServers() {
    // The process id in the folder name keeps test processes running side by side apart; leftovers
    // from an earlier run with the same id are removed.
    folder_ =
        (std::filesystem::temp_directory_path() / ("kestrova-smtp-" + std::to_string(getpid()))).string() +
        "/";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Each "name:options" argument asks for one server; the names are the ones the tests pass to
    // Port.
    started_ = process_.Start(
        {"node", SmtpPeersFolder() + "server.js", folder_, "starttls-login:login", "starttls-plain:plain",
         "starttls-cram:cram", "tls-login:tls,login", "tls-plain:tls,plain", "tls-cram:tls,cram",
         "nostarttls:nostarttls,login", "xoauth:xoauth", "refuse:refuse"},
        "ready");
}

NpmSmtpServers::~NpmSmtpServers() {
    process_.Stop();
    std::filesystem::remove_all(folder_);
}

bool NpmSmtpServers::Ready(std::string& why) const {
    if (!started_) {
        why = "the npm SMTP servers did not start (run tests/peers/smtp/install.sh): " + process_.Output();
    }
    return started_;
}

int NpmSmtpServers::MessageCount() const {
    int n = 0;
    while (std::filesystem::exists(MessageFolder(n + 1) + "auth.txt")) ++n;
    return n;
}

std::string NpmSmtpServers::MessageFolder(int n) const {
    return folder_ + std::to_string(n) + "/";
}

void ScriptedConnection::Send(const std::string& text) {
    // MSG_NOSIGNAL turns a write to a closed client into an error instead of a SIGPIPE that would
    // end the test process.
    if (!text.empty()) send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
}

void ScriptedConnection::Dribble(const std::string& text) {
    for (char c : text) {
        send(fd_, &c, 1, MSG_NOSIGNAL);
        // The next byte goes once the client took this one and waits again, so that each is a receive
        // of its own.
        if (!testing::WaitUntil(testing::OtherThreadsSleep)) ADD_FAILURE() << "the client never waited";
    }
}

std::optional<std::string> ScriptedConnection::ReadLine() {
    for (;;) {
        // Bytes after the first CRLF stay in pending_ for the next call.
        size_t end = pending_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            return line;
        }
        char buffer[4096];
        ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        // On close or error, a partial line without CRLF is not returned.
        if (got <= 0) return std::nullopt;
        pending_.append(buffer, size_t(got));
    }
}

std::vector<std::string> ScriptedConnection::ReadData() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine()) {
        lines.push_back(*line);
        // The lone "." that ends the data is kept as the last line.
        if (*line == ".") break;
    }
    return lines;
}

ScriptedServer::ScriptedServer(Script script) {
    listener_ = ListenOnLoopback(4, port_);
    if (!script) return;
    // The thread accepts a single connection and runs the script on it.
    thread_ = std::thread([this, script] {
        int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        ScriptedConnection connection(fd);
        script(connection);
        close(fd);
    });
}

ScriptedServer::~ScriptedServer() {
    Finish();
}

void ScriptedServer::Finish() {
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);  // wakes an accept that never got its client
    if (thread_.joinable()) thread_.join();
    // Closed only after the join, so the accept thread never uses a closed descriptor.
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
}

TraceCapture::TraceCapture() {
    // The previous sink is kept to be restored on destruction; the mutex guards text_ against
    // lines logged from other threads while All reads it.
    old_ = SetDebugSink([this](std::string_view line) {
        std::lock_guard<std::mutex> g(mutex_);
        text_.append(line);
        text_ += '\n';
    });
}

TraceCapture::~TraceCapture() {
    SetDebugSink(std::move(old_));
}

std::string TraceCapture::All() {
    std::lock_guard<std::mutex> g(mutex_);
    return text_;
}

}  // namespace kestrova
