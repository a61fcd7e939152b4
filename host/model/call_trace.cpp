/*
 * Records calls in a ring and renders them on request. Begin claims a slot and leaves current_ on
 * it; AddArg and AddText append to that record until the next Begin or Clear. Entries walks the
 * ring and has Format turn each record into text. An operation index outside the name table still
 * gets a record and counts in the total, but its entry has an empty name.
 */
#include "call_trace.h"

#include <charconv>
#include <cstring>

namespace qvx::model {

CallTrace::CallTrace(const std::vector<std::string>* opNames)
    : names_(opNames), counts_(opNames->size(), 0), ring_(kCapacity) {}

void CallTrace::Begin(int op) {
  ++total_;
  if (op >= 0 && static_cast<size_t>(op) < counts_.size()) ++counts_[op];
  Record& record = ring_[next_];
  next_ = (next_ + 1) % kCapacity;
  if (stored_ < kCapacity) ++stored_;
  record.op = op;
  record.argCount = 0;
  record.textCount = 0;
  // Stays valid because ring_ gets its full size in the constructor and is never resized.
  current_ = &record;
}

void CallTrace::AddArg(TraceArg arg) {
  if (!current_ || current_->argCount == kMaxArgs) return;
  current_->args[current_->argCount++] = arg;
}

void CallTrace::AddText(const char* text) {
  if (!current_ || current_->argCount == kMaxArgs) return;
  TraceArg arg;
  // Null takes an argument place but no text slot. A third text finds both slots used and is kept
  // as None, which Format prints as a bare ...
  if (!text || current_->textCount == 2) {
    arg.kind = text ? TraceArg::None : TraceArg::NullText;
    current_->args[current_->argCount++] = arg;
    return;
  }
  // Looks at no more than 81 bytes, enough to tell that a text passes the limit of 80.
  size_t length = strnlen(text, kMaxTextArg + 1);
  std::string& slot = current_->texts[current_->textCount++];
  slot.assign(text, length > kMaxTextArg ? kMaxTextArg : length);
  if (length > kMaxTextArg) slot += "...";
  arg.kind = TraceArg::Text;
  current_->args[current_->argCount++] = arg;
}

void CallTrace::Clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
  next_ = stored_ = 0;
  total_ = 0;
  // Arguments added before the next Begin are dropped.
  current_ = nullptr;
}

long long CallTrace::Count(int op) const {
  if (op < 0 || static_cast<size_t>(op) >= counts_.size()) return 0;
  return counts_[op];
}

int CallTrace::OpIndex(std::string_view name) const {
  for (size_t i = 0; i < names_->size(); ++i)
    if ((*names_)[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<CallTrace::Entry> CallTrace::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(stored_);
  // After 3 calls this is slot 0; after 16385, next_ is 1 and the ring is full, so the oldest is
  // slot 1.
  size_t first = (next_ + kCapacity - stored_) % kCapacity;
  for (size_t k = 0; k < stored_; ++k) {
    const Record& record = ring_[(first + k) % kCapacity];
    Entry entry;
    if (record.op >= 0 && static_cast<size_t>(record.op) < names_->size())
      entry.op = (*names_)[record.op];
    entry.args = Format(record);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string CallTrace::Format(const Record& record) const {
  std::string out;
  int text = 0;
  char buffer[64];
  for (int k = 0; k < record.argCount; ++k) {
    if (k > 0) out += ", ";
    const TraceArg& arg = record.args[k];
    switch (arg.kind) {
      case TraceArg::Int: out += std::to_string(arg.i); break;
      case TraceArg::Id: out += std::to_string(arg.u); break;
      case TraceArg::Double: {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, arg.d);
        out.append(buffer, result.ptr);
        break;
      }
      case TraceArg::Bool: out += arg.i ? "true" : "false"; break;
      case TraceArg::Text: {
        out += '"';
        for (char c : record.texts[text]) {
          if (c == '"' || c == '\\') out += '\\';
          if (c == '\n') { out += "\\n"; continue; }
          out += c;
        }
        out += '"';
        // Only Text arguments advance this index, matching the order in which AddText filled the
        // slots.
        ++text;
        break;
      }
      case TraceArg::NullText: out += "null"; break;
      case TraceArg::Pointer:
        if (arg.u == 0) {
          out += "null";
        } else {
          out += "0x";
          auto result = std::to_chars(buffer, buffer + sizeof buffer, arg.u, 16);
          out.append(buffer, result.ptr);
        }
        break;
      case TraceArg::None: out += "..."; break;
    }
  }
  return out;
}

}  // namespace qvx::model
