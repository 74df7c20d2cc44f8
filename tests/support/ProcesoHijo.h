#pragma once
// The end of a child process made with fork(), waited for as an event (no polling), with a
// deadline far beyond what a loaded machine takes: a child that hangs is killed and reported,
// so the test fails instead of reading a half-finished state as a success.
#include <chrono>
#include <cerrno>
#include <csignal>
#include <future>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// The child's wait status (as waitpid gives it), or nothing when it did not end within
// `plazoMs` and was killed.
inline std::optional<int> EsperarHijo(pid_t pid, int plazoMs = 60000)
{
    auto fin = std::async(std::launch::async, [pid] {
        int estado = 0;
        while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
        return estado;
    });
    if (fin.wait_for(std::chrono::milliseconds(plazoMs)) == std::future_status::ready)
        return fin.get();
    kill(pid, SIGKILL);
    fin.get(); // reaps the killed child
    return std::nullopt;
}

// The child's exit code, -signal when a signal ended it, or -1000 when it was killed for
// taking too long.
inline int FinDeHijo(pid_t pid, int plazoMs = 60000)
{
    const std::optional<int> estado = EsperarHijo(pid, plazoMs);
    if (!estado)
        return -1000;
    return WIFSIGNALED(*estado) ? -WTERMSIG(*estado) : WEXITSTATUS(*estado);
}
