// call_trace.h: the record of the host operations that add-ons call.
//
// Cheap enough to stay on all the time: a call costs one counter increment and
// one fixed-size record in a ring, with its arguments kept raw; the argument
// text is formatted only when the trace is read. The ring keeps the last
// kCapacity calls; the per-operation counts and the total are never lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::model {

// One argument of a traced call, kept raw.
struct TraceArg {
  enum Kind : uint8_t { None, Int, Id, Double, Bool, Text, NullText, Pointer };
  Kind kind = None;
  union {
    long long i;
    unsigned long long u;
    double d;
  };
  TraceArg() : i(0) {}
  static TraceArg OfInt(long long v) { TraceArg a; a.kind = Int; a.i = v; return a; }
  static TraceArg OfId(unsigned long long v) { TraceArg a; a.kind = Id; a.u = v; return a; }
  static TraceArg OfDouble(double v) { TraceArg a; a.kind = Double; a.d = v; return a; }
  static TraceArg OfBool(bool v) { TraceArg a; a.kind = Bool; a.i = v; return a; }
  static TraceArg OfPointer(const void* p) {
    TraceArg a; a.kind = Pointer; a.u = reinterpret_cast<uintptr_t>(p); return a;
  }
};

class CallTrace {
 public:
  static constexpr size_t kCapacity = 16384;
  static constexpr size_t kMaxArgs = 5;
  static constexpr size_t kMaxTextArg = 80;  // longer texts are cut, marked "..."

  // opNames: the operation names by index; the table must outlive the trace.
  explicit CallTrace(const std::vector<std::string>* opNames);

  // Starts a record of operation op; add its arguments with Add*.
  void Begin(int op);
  void AddArg(TraceArg arg);
  void AddText(const char* text);  // null is traced as null

  void Clear();
  long long Total() const { return total_; }
  long long Count(int op) const;
  int OpIndex(std::string_view name) const;  // -1 when unknown

  struct Entry {
    std::string op;
    std::string args;  // "1, 2.5, \"text\", true"
  };
  // Oldest first: the last kCapacity calls since Clear.
  std::vector<Entry> Entries() const;

 private:
  struct Record {
    int op = -1;
    uint8_t argCount = 0;
    TraceArg args[kMaxArgs];
    std::string texts[2];  // text arguments, in order of their Text args
    uint8_t textCount = 0;
  };
  std::string Format(const Record& record) const;

  const std::vector<std::string>* names_;
  std::vector<long long> counts_;
  std::vector<Record> ring_;
  size_t next_ = 0;    // where the next record goes
  size_t stored_ = 0;  // records in the ring
  long long total_ = 0;
  Record* current_ = nullptr;
};

}  // namespace qvx::model
