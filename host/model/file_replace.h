// file_replace.h: replacing a file's contents so that no failure, kill or
// power loss can leave it empty, partial or lost.
//
// The text goes to a new temporary file beside the target, is flushed to the
// disk, and only then renamed over the target; on any failure the old file
// stays as it was and the temporary file is removed. Besides:
//   - a read-only target is refused, as Windows programs refuse it;
//   - the new file keeps the old one's permissions (a private file stays
//     private);
//   - the temporary name is STEM.~XXXXXXXXXXXXXXXX.tmp, 16 random hexadecimal
//     digits, STEM the target's name cut where the whole would pass 255 bytes:
//     it fits wherever the target's name fits. It is created only when no
//     file has it, so no file of the user's is ever overwritten;
//   - temporary files of the same target that a killed save left behind are
//     removed; one that a running save still has open is left alone;
//   - the reasons name the cause ("the disk is full", "no file name",
//     "\"con.json\" is a reserved device name").
//
// Portable: the few platform calls are behind _WIN32 in the source.
#pragma once

#include <optional>
#include <string>

namespace qvx::model {

// Empty on success, else the reason, without the file's name.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& text);

}  // namespace qvx::model
