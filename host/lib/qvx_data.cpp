// qvx_data.cpp: the C operations on the active frame's dataset, link group and
// auxiliary data.
#include "host_state.h"

#include <charconv>
#include <cstring>

using qvx::lib::Call;
using qvx::lib::Host;
using qvx::lib::Op;

namespace {

// Results of QvxUtilLinkingSetValue other than 0 (success).
enum LinkingResult {
  // Each code names the check in QvxUtilLinkingSetValue that stopped the call. The attribute is
  // tested before the active frame, so an unknown attribute with no frame active gives 2, not 1.
  kLinkingNoActiveFrame = 1,
  kLinkingUnknownAttribute = 2,
  kLinkingInvalidValue = 3,
  kLinkingRefused = 4,
};

// The match is exact and case-sensitive. A null name counts as unknown, and the null tests come
// first because strcmp must not receive a null pointer.
bool IsLinkGroupKey(const char* attribute, const char* subAttribute) {
  return attribute && subAttribute && std::strcmp(attribute, "BETWEENFRAMES") == 0 &&
         std::strcmp(subAttribute, "LINKGROUP") == 0;
}

// A reference names the frame by identifier, so a reference kept past the
// frame's deletion finds nothing instead of pointing into freed memory.
QvxAuxDataRef RefOf(QvxUniqueID id) {
  // The pointer only carries the number and must never be dereferenced. FrameOf undoes the
  // conversion, so the two have to change together.
  return reinterpret_cast<QvxAuxDataRef>(static_cast<uintptr_t>(id));
}
QvxUniqueID FrameOf(QvxAuxDataRef ref) {
  return static_cast<QvxUniqueID>(reinterpret_cast<uintptr_t>(ref));
}

}  // namespace

extern "C" {

bool QvxUtilDataSetIsAvailable(void) {
  Call(Op::DataSetIsAvailable).Go();
  const auto* frame = Host().layout.ActiveFrame();
  // A dataset identifier of 0 marks a frame with no dataset attached.
  return frame && frame->dataset != 0;
}

bool QvxUtilDataSetGetInfo(char** title, int* numZones, int* numVars) {
  Call(Op::DataSetGetInfo).Go();
  auto& host = Host();
  const auto* frame = host.layout.ActiveFrame();
  // A null dataset covers two cases, no active frame and a frame whose dataset is not found. Both
  // return before any output is written.
  const auto* dataset = frame ? host.layout.FindDataset(frame->dataset) : nullptr;
  if (!dataset) return false;
  // An untitled dataset gives a null title and the call still succeeds. Otherwise the caller
  // receives a host string, to be given back through QvxUtilStringDealloc.
  if (title) *title = dataset->title ? host.HandOut(*dataset->title) : nullptr;
  // The simulated datasets hold no data; they report one zone of two variables.
  if (numZones) *numZones = 1;
  if (numVars) *numVars = 2;
  return true;
}

QvxUniqueID QvxUtilDataSetGetUniqueID(void) {
  Call(Op::DataSetGetUniqueID).Go();
  const auto* frame = Host().layout.ActiveFrame();
  return frame ? frame->dataset : 0;
}

int QvxUtilLinkingGetValue(const char* attribute, const char* subAttribute) {
  Call(Op::LinkingGetValue).Text(attribute).Text(subAttribute).Go();
  auto& host = Host();
  if (!IsLinkGroupKey(attribute, subAttribute)) {
    host.Log("LinkingGetValue: unknown attribute; 0 returned");
    return 0;
  }
  const auto* frame = host.layout.ActiveFrame();
  return frame ? frame->linkGroup : 0;
}

int QvxUtilLinkingSetValue(const char* attribute, const char* subAttribute, int value) {
  Call(Op::LinkingSetValue).Text(attribute).Text(subAttribute).Int(value).Go();
  auto& host = Host();
  if (!IsLinkGroupKey(attribute, subAttribute)) {
    host.Log("LinkingSetValue: unknown attribute; nothing changed");
    return kLinkingUnknownAttribute;
  }
  if (!host.layout.ActiveFrame()) return kLinkingNoActiveFrame;
  if (!qvx::model::IsValidLinkGroup(value)) return kLinkingInvalidValue;
  // The armed fault is consulted last, so a call already rejected for its arguments does not reach
  // it.
  if (host.faults.Strike(static_cast<int>(qvx::Fault::LinkGroupChangeRefused))) return kLinkingRefused;
  host.layout.SetLinkGroup(host.layout.ActiveId(), value);
  return 0;
}

QvxAuxDataRef QvxUtilAuxDataFrameGetRef(void) {
  Call(Op::AuxDataFrameGetRef).Go();
  return RefOf(Host().layout.ActiveId());
}

bool QvxUtilAuxDataGetItemByName(QvxAuxDataRef ref, const char* name, QvxArbParam* value,
                                 int* type, bool* retain) {
  Call(Op::AuxDataGetItemByName).Ptr(ref).Text(name).Go();
  auto& host = Host();
  // The reference is turned back into an identifier and looked up on each call, which is how a
  // reference to a deleted frame ends as a plain false.
  const qvx::AuxItem* item = name ? host.layout.FindAux(FrameOf(ref), name) : nullptr;
  if (!item) return false;
  if (type) *type = item->type;
  if (retain) *retain = item->retain;
  if (value) {
    // For text, the value is the address of a host string the caller must release. Passing a null
    // value reads type and retain without creating that string.
    if (item->type == QvxAuxDataType_Text) {
      *value = reinterpret_cast<QvxArbParam>(host.HandOut(item->value));
    } else {
      long long number = 0;
      // from_chars stops at the first character that does not fit: "12ab" gives 12. Text with no
      // leading number, or one too large, leaves 0.
      std::from_chars(item->value.data(), item->value.data() + item->value.size(), number);
      *value = static_cast<QvxArbParam>(number);
    }
  }
  return true;
}

bool QvxUtilAuxDataSetStrItem(QvxAuxDataRef ref, const char* name, const char* value, bool retain) {
  Call(Op::AuxDataSetStrItem).Ptr(ref).Text(name).Text(value).Bool(retain).Go();
  auto& host = Host();
  QvxUniqueID id = FrameOf(ref);
  // An empty name is refused, but an empty value is stored like other text.
  if (!host.layout.Find(id) || !name || !value || !*name) return false;
  if (host.faults.Strike(static_cast<int>(qvx::Fault::AuxWriteRefused))) return false;
  return host.layout.SetAux(id, {name, value, QvxAuxDataType_Text, retain});
}

}  // extern "C"
