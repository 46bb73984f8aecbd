#include "platform/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

namespace quorvi {
namespace {

// After the start routine a write past the file-size limit fails with EFBIG instead of ending the
// process; checked in a child, whose limit and signals are its own.
TEST(ProcessStart, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quorvi_process_start_" + std::to_string(::getpid()))).string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    prepare_process();
    struct sigaction now {};
    if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || now.sa_handler != SIG_IGN) ::_exit(2);
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) ::_exit(4);
    const char bytes[64] = {};
    (void)::write(fd, bytes, 16);  // up to the limit
    const ssize_t past = ::write(fd, bytes, sizeof bytes);
    const int error = errno;
    ::close(fd);
    ::_exit(past < 0 && error == EFBIG ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::unlink(path.c_str());
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the signal is not ignored; 5: the write did not fail with EFBIG";
}

}  // namespace
}  // namespace quorvi
