#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

namespace qvx::model {

namespace {

namespace fs = std::filesystem;

// The longest file name most file systems take (bytes on Linux, UTF-16 units
// on Windows; a cut in bytes keeps both within it).
constexpr size_t kMaxNameBytes = 255;
constexpr std::string_view kTemporaryStart = ".~", kTemporaryEnd = ".tmp";
constexpr size_t kRandomDigits = 16;
constexpr size_t kTemporaryExtra = kTemporaryStart.size() + kRandomDigits + kTemporaryEnd.size();

fs::path PathFromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string Cause(int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
#ifdef EDQUOT
    case EDQUOT: return "the disk quota is used up";
#endif
    case EROFS: return "the disk is read-only";
    case ENAMETOOLONG: return "the name is too long";
    default: return std::strerror(error);
  }
}

// Windows keeps these names for devices in every folder, with any extension.
bool IsReservedDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
}

// The start of the target's temporary names: the whole name when room is
// left for the rest, else cut at a character boundary.
std::string TemporaryStem(const std::string& name) {
  if (name.size() + kTemporaryExtra <= kMaxNameBytes) return name;
  size_t cut = kMaxNameBytes - kTemporaryExtra;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
  return name.substr(0, cut);
}

bool IsTemporaryName(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kTemporaryExtra || !name.starts_with(stem)) return false;
  name.remove_prefix(stem.size());
  if (!name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd)) return false;
  const std::string_view digits = name.substr(kTemporaryStart.size(), kRandomDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

// A save holds its temporary file open, and so marked as in use, until it is
// complete: on Windows the open file cannot be deleted (the C library opens
// without delete sharing); elsewhere the save holds a lock on it.
void MarkInUse(int fd) {
#ifndef _WIN32
  ::flock(fd, LOCK_EX);
#else
  (void)fd;
#endif
}

// Removes a temporary file unless a running save has it open.
void RemoveIfStale(const fs::path& file) {
#ifdef _WIN32
  std::error_code ignored;
  fs::remove(file, ignored);  // refused while a save has it open
#else
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(file.c_str());
  ::close(fd);
#endif
}

void RemoveStaleTemporaries(const fs::path& folder, const std::string& stem) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (IsTemporaryName(Utf8(it->path().filename()), stem) && it->is_regular_file(error)) RemoveIfStale(it->path());
  }
}

// Creates the file only when no file has the name, so that an existing
// file, whoever made it, is never opened. With the old file's permissions,
// when there is one.
int CreateExclusive(const fs::path& file, std::optional<fs::perms> perms) {
#ifdef _WIN32
  (void)perms;  // the old file was not read-only, and the new one is not either
  return _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  // Created with no more than the old file's permissions and set to exactly
  // them at once, so that a private file's text is never readable by others.
  const mode_t mode = perms ? static_cast<mode_t>(*perms) & 0777 : 0666;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd >= 0 && perms) ::fchmod(fd, static_cast<mode_t>(*perms));
  return fd;
#endif
}

// 0 when the whole text was written and flushed to the disk, else errno.
int WriteAndFlush(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const size_t chunk = std::min<size_t>(text.size() - done, 1u << 20);
#ifdef _WIN32
    const int written = _write(fd, text.data() + done, static_cast<unsigned>(chunk));
#else
    const ssize_t written = ::write(fd, text.data() + done, chunk);
    if (written < 0 && errno == EINTR) continue;
#endif
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    done += static_cast<size_t>(written);
  }
#ifdef _WIN32
  if (_commit(fd) != 0) return errno;
#else
  if (::fsync(fd) != 0) return errno;
#endif
  return 0;
}

int CloseFile(int fd) {
#ifdef _WIN32
  return _close(fd) == 0 ? 0 : errno;
#else
  return ::close(fd) == 0 ? 0 : errno;
#endif
}

// Writes the text to a new temporary file beside the target; on failure
// nothing is left behind.
std::optional<std::string> WriteTemporary(const fs::path& folder, const std::string& stem,
                                          std::optional<fs::perms> perms,
                                          const std::string& text, fs::path* temporary) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    const fs::path candidate =
        folder / PathFromUtf8(stem + std::string(kTemporaryStart) + digits + std::string(kTemporaryEnd));
    const int fd = CreateExclusive(candidate, perms);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "cannot create a temporary file beside it: " + Cause(errno);
    MarkInUse(fd);
    int error = WriteAndFlush(fd, text);
    const int closeError = CloseFile(fd);
    if (error == 0) error = closeError;
    if (error != 0) {
      std::error_code ignored;
      fs::remove(candidate, ignored);
      return "cannot write the file: " + Cause(error);
    }
    *temporary = candidate;
    return std::nullopt;
  }
  return std::string("cannot find a free temporary name beside it");
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& text) {
  const fs::path target = PathFromUtf8(path);
  const std::string name = Utf8(target.filename());
  if (name.empty()) return std::string("no file name");
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::is_directory(status)) return std::string("a folder has this name");
  if (name != "." && name != ".." && IsReservedDeviceName(name))
    return "\"" + name + "\" is a reserved device name";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const fs::file_status folderStatus = fs::status(folder, error);
  // The folder as the user named it (a Windows path keeps its backslashes).
  const std::string named = "\"" + Utf8(folder) + "\"";
  if (!fs::exists(folderStatus)) return "the folder " + named + " does not exist";
  if (!fs::is_directory(folderStatus)) return named + " is not a folder";
  std::optional<fs::perms> perms;
  if (fs::exists(status)) {
    perms = status.permissions() & fs::perms::mask;
    if ((*perms & fs::perms::owner_write) == fs::perms::none) return std::string("the file is read-only");
  }
  const std::string stem = TemporaryStem(name);
  RemoveStaleTemporaries(folder, stem);
  fs::path temporary;
  if (auto reason = WriteTemporary(folder, stem, perms, text, &temporary)) return reason;
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot replace the file: " + error.message();
  }
  return std::nullopt;
}

}  // namespace qvx::model
