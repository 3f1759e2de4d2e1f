/*
 * Implements the atomic replace. mkostemp creates a uniquely named temporary beside the target,
 * which then takes the target's permissions, is filled and optionally synced, and is renamed over
 * the target. On any failure the temporary is removed.
 */
#include "system/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hearth {

namespace {

bool WriteAll(int fd, std::string_view contents) {
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

mode_t DefaultMode() {
  // umask can only be read by setting it, so it is set to 0 and immediately restored.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, bool durable) {
  std::string temp = path + std::string(kAtomicTempSuffix) + "XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultMode();
  const bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, contents) && (!durable || fsync(fd) == 0);
  if (close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace hearth
