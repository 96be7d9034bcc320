// Parts of a test that run in a child process: as another user than root
// (the superuser passes every access check, so a test of the system's own
// rules needs an ordinary user), or under a deadline (a call that would wait
// for ever must fail the test, not hang it).
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace child_process {

// An ordinary user and group without rights of their own ("nobody",
// "nogroup" on Debian); the ids need not be named in /etc/passwd.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Only the superuser can take another user's ids.
inline bool canRunAsOtherUser() {
    return ::geteuid() == 0;
}

// What `work` returned in a child process, or "<child failed>" when the
// child did not end normally (killed, out of time, ids not taken). With
// `uid`/`gid` other than -1 the child takes those ids first; after
// `seconds` the child is killed.
inline std::string runInChild(const std::function<std::string()>& work, uid_t uid = uid_t(-1),
                              gid_t gid = gid_t(-1), int seconds = 20) {
    const std::string failed = "<child failed>";
    int pipe[2];
    if (::pipe(pipe) != 0)
        return failed;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (uid != uid_t(-1) &&
            (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(2);
        // Keeps /proc/self readable for the sanitizers after the change of ids.
        ::prctl(PR_SET_DUMPABLE, 1);
        const std::string result = work();
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipe[1], result.data() + done, result.size() - done);
            if (n <= 0)
                ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return failed;
    }
    // The pipe is read only once the child has ended; results are short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string result;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : failed;
}

// As runInChild, as the other user.
inline std::string runAsOtherUser(const std::function<std::string()>& work) {
    return runInChild(work, kOtherUser, kOtherGroup);
}

} // namespace child_process
