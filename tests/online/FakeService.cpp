/*
 * Starts the Python fake service as a child process and learns its port from the first integer the
 * child writes to standard output. It then drives the service over HTTP or HTTPS through two
 * control paths: /_setup takes the replies to serve, and /_requests returns the logged requests as
 * JSON. The child's standard input is a pipe whose write end this object holds, and the child is
 * started with --until-stdin-closes. The destructor stops the child and removes the temporary
 * folder that holds the TLS certificate.
 */
#include "FakeService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <curl/curl.h>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

const char* const FakeService::kKey =
    "QWxsIHRoZSBjb2xvdXJzIG9mIHRoZSByYWluYm93IGFyZSBzaWduZWQgd2l0aCB0aGlzIHRlc3Qga2V5IGZvcg";
const char* const FakeService::kGuestToken = "GuestTokenX";

namespace {

// libcurl write callback: it appends the chunk to the std::string given as CURLOPT_WRITEDATA and
// returns the full byte count, because any other return makes libcurl abort the transfer.
size_t appendText(void* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(static_cast<const char*>(data), size * count);
    return size * count;
}

bool closeOnExecPipe(int fds[2])
{
    if (pipe(fds) != 0)
        return false;
    // dup2 in the spawn actions makes descriptors without FD_CLOEXEC, so the child's standard
    // input and output survive exec while these originals close there.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
}

}  // namespace

FakeService::FakeService(Scheme scheme)
{
    char pattern[] = "/tmp/huemill-fake-service-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    folder = pattern;

    // The port comes back on out; the service's standard input is the read end of lifeline, which
    // ends when this process does, however it ends. Neither may leak into other programs.
    int out[2], lifeline[2];
    if (!closeOnExecPipe(out))
        throw std::runtime_error("no pipe");
    if (!closeOnExecPipe(lifeline)) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("no pipe");
    }
    lifelineFd = lifeline[1];
    std::vector<std::string> args = {HUEMILL_PYTHON, HUEMILL_FAKE_SERVICE, "--key", kKey, "--guest-token",
                                     kGuestToken, "--until-stdin-closes"};
    if (scheme == Scheme::Https) {
        args.push_back("--tls");
        args.push_back(folder);
        certificate = folder + "/cert.pem";
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end; otherwise fscanf below would never see end
    // of file if the child exited without printing a port.
    close(out[1]);
    close(lifeline[0]);
    if (spawned != 0) {
        close(out[0]);
        close(lifelineFd);
        throw std::runtime_error("cannot start the fake service");
    }

    FILE* reader = fdopen(out[0], "r");
    int port = 0;
    const bool read = reader && fscanf(reader, "%d", &port) == 1;
    if (reader)
        fclose(reader);
    if (!read) {
        // Kills and reaps the child here, because the destructor does not run when a constructor
        // throws.
        stop();
        throw std::runtime_error("the fake service did not start");
    }
    baseAddress = std::string(scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
}

FakeService::~FakeService()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void FakeService::stop()
{
    // waitpid reaps the terminated child so it does not linger as a zombie.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(lifelineFd);
}

void FakeService::setup(const nlohmann::json& replies)
{
    const std::string body = replies.dump();
    // Any reply other than exactly ok counts as a failure, including an empty reply.
    if (control("/_setup", &body) != "ok")
        throw std::runtime_error("fake service setup failed");
}

nlohmann::json FakeService::requests()
{
    return nlohmann::json::parse(control("/_requests", nullptr));
}

// The control channel trusts the service's own certificate, so it works where the client
// under test must refuse.
std::string FakeService::control(const std::string& path, const std::string* postBody)
{
    CURL* handle = curl_easy_init();
    std::string reply;
    const std::string address = baseAddress + path;
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    // CURLOPT_NOSIGNAL stops libcurl from using signals for its timeout, which several test
    // threads may otherwise share.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 10000L);
    if (!certificate.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificate.c_str());
    if (postBody) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postBody->c_str());
        // The explicit size lets a body that contains NUL bytes go out whole, instead of being cut
        // at the first one.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendText);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (result != CURLE_OK)
        throw std::runtime_error(std::string("fake service control: ") + curl_easy_strerror(result));
    return reply;
}

int unusedPort()
{
    // The zeroed sin_port asks for port 0, so the kernel picks a free loopback port. getsockname
    // reads that port back, and the socket is closed before returning.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    return ntohs(address.sin_port);
}
