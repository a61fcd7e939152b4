// FrameList.h: a command's list of frames as it acts on it.
#pragma once

#include <qvx.h>

#include <span>
#include <unordered_set>
#include <vector>

namespace commands {

// The list with each identifier once, where it first stands.
inline std::vector<QvxUniqueID> UniqueFrames(std::span<const QvxUniqueID> ids) {
  std::vector<QvxUniqueID> unique;
  unique.reserve(ids.size());
  std::unordered_set<QvxUniqueID> seen;
  seen.reserve(ids.size());
  for (const QvxUniqueID id : ids) {
    if (seen.insert(id).second) unique.push_back(id);
  }
  return unique;
}

}  // namespace commands
