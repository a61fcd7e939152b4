// Every way in from the host runs with the module's own class-library state
// current: its entry point, the menu option, the macro command handler, and
// the state-change, idle and pre-draw callbacks.
//
// What that state gives is what the module's code sees through classlib: its
// own resources (the dialog template it creates its window from) and its own
// application object. The test sees it where the module's code runs: a few of
// the module's imports from the host library are redirected to probes that
// look at classlib's current state, then call the host as before. So each
// probed host call the module makes, from whichever entry, tells whether the
// module's dialog template and application object could be found there.
#include "AddOnFixture.h"

#include "resource.h"

#include <classlib/winapp.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What classlib gives the module's code at one of its host calls.
struct SeenState {
  std::string op;
  bool templateFound = false;  // the module's dialog 129 in the current resources
  std::string appName;         // of AfxGetApp(), "" without one
};

std::vector<SeenState> g_seen;

void See(const char* op) {
  SeenState seen;
  seen.op = op;
  seen.templateFound =
      ::FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_VARNEL_DIALOG), RT_DIALOG) != nullptr;
  if (CWinApp* app = AfxGetApp()) seen.appName = app->m_pszAppName;
  g_seen.push_back(seen);
}

// Points the module's import of `function` from `dll` at `replacement`;
// returns the address it had, or null when the module does not import it.
void* RedirectImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* from = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); from->Name;
       ++from) {
    if (::lstrcmpiA(reinterpret_cast<const char*>(base + from->Name), dll) != 0) continue;
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
    for (; name->u1.AddressOfData != 0; ++name, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD protection = 0;
      ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
      void* previous = reinterpret_cast<void*>(slot->u1.Function);
      slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
      return previous;
    }
  }
  return nullptr;
}

// One probe per redirected operation: it looks, then calls the host.
#define VARNEL_PROBE(name, result, params, args)           \
  decltype(&QvxUtil##name) g_host##name = nullptr;          \
  result Probe##name params {                               \
    See(#name);                                             \
    return g_host##name args;                               \
  }

VARNEL_PROBE(AddOnRegister, QvxAddOnID, (int level, const char* n, const char* v, const char* a),
             (level, n, v, a))
VARNEL_PROBE(EventAddPreDrawCallback, bool, (QvxPreDrawCallback callback, QvxArbParam data),
             (callback, data))
VARNEL_PROBE(OnIdleQueueAddCallback, bool, (QvxOnIdleCallback callback, QvxArbParam data),
             (callback, data))
VARNEL_PROBE(LockStart, void, (QvxAddOnID addOn), (addOn))
VARNEL_PROBE(LockFinish, void, (QvxAddOnID addOn), (addOn))
VARNEL_PROBE(FrameGetUniqueID, QvxUniqueID, (), ())
VARNEL_PROBE(FrameGetCount, int, (), ())
#undef VARNEL_PROBE

class HostEntryTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    Redirect("AddOnRegister", &ProbeAddOnRegister, g_hostAddOnRegister);
    Redirect("EventAddPreDrawCallback", &ProbeEventAddPreDrawCallback, g_hostEventAddPreDrawCallback);
    Redirect("OnIdleQueueAddCallback", &ProbeOnIdleQueueAddCallback, g_hostOnIdleQueueAddCallback);
    Redirect("LockStart", &ProbeLockStart, g_hostLockStart);
    Redirect("LockFinish", &ProbeLockFinish, g_hostLockFinish);
    Redirect("FrameGetUniqueID", &ProbeFrameGetUniqueID, g_hostFrameGetUniqueID);
    Redirect("FrameGetCount", &ProbeFrameGetCount, g_hostFrameGetCount);
    g_seen.clear();
  }

  // Points the module's import of QvxUtil<op> at the probe, keeping the host's.
  template <typename Function>
  void Redirect(const char* op, Function probe, Function& host) {
    const std::string name = std::string("QvxUtil") + op;
    host = reinterpret_cast<Function>(
        RedirectImport(module, "libqvx.dll", name.c_str(), reinterpret_cast<void*>(probe)));
    ASSERT_NE(host, nullptr) << "varnel.dll does not import " << name;
  }

  // The probed calls since the last look, each of which must have seen the
  // module's own state.
  static void ExpectModuleStateAtEveryCall(const std::vector<std::string>& mustSee) {
    for (const SeenState& seen : g_seen) {
      EXPECT_TRUE(seen.templateFound) << seen.op << ": the module's dialog template is not found";
      EXPECT_EQ(seen.appName, "varnel") << seen.op << ": not the module's application object";
    }
    for (const std::string& op : mustSee) {
      bool called = false;
      for (const SeenState& seen : g_seen) called = called || seen.op == op;
      EXPECT_TRUE(called) << op << " was not called, so the entry went unprobed";
    }
    g_seen.clear();
  }
};

}  // namespace

TEST_F(HostEntryTest, TheEntryPointRunsInTheModulesState) {
  AddFrame("A");
  CallEntry();
  // Both parts of the entry: the registration and the pre-draw upkeep.
  ExpectModuleStateAtEveryCall({"AddOnRegister", "EventAddPreDrawCallback"});
}

TEST_F(HostEntryTest, TheMenuOptionRunsInTheModulesState) {
  AddFrame("A");
  CallEntry();
  g_seen.clear();
  // Without the module's resources the window could not be made at all.
  ASSERT_TRUE(OpenDialog());
  ExpectModuleStateAtEveryCall({"FrameGetCount"});
}

TEST_F(HostEntryTest, TheMacroCommandRunsInTheModulesState) {
  CallEntry();
  g_seen.clear();
  EXPECT_TRUE(qvx::SendMacroCommand("Varnel", "SHOW"));
  ExpectModuleStateAtEveryCall({"LockStart", "LockFinish"});
}

TEST_F(HostEntryTest, TheStateChangeCallbackRunsInTheModulesState) {
  const QvxUniqueID a = AddFrame("A");
  CallEntry();
  g_seen.clear();
  qvx::MoveFrame(a, 2, 2);
  ExpectModuleStateAtEveryCall({"OnIdleQueueAddCallback"});
  RunIdle();
}

// The idle refresh, both ways: a rebuild of the tree, and the marks of the
// active frame alone.
TEST_F(HostEntryTest, TheIdleCallbackRunsInTheModulesState) {
  const QvxUniqueID a = AddFrame("A");
  AddFrame("B");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  RunIdle();
  g_seen.clear();

  qvx::RenameFrame(a, "Alpha");
  qvx::RunIdle();
  ExpectModuleStateAtEveryCall({"FrameGetCount"});
  EXPECT_NE(Item({"All Frames", "Alpha"}), nullptr) << "the refresh ran";

  qvx::ActivateFrame(a);
  qvx::RunIdle();
  ExpectModuleStateAtEveryCall({"FrameGetUniqueID"});
}

TEST_F(HostEntryTest, ThePreDrawCallbackRunsInTheModulesState) {
  AddFrame("Big", QvxPlotType_XY, {{"FramePos.IsMaximized", "TRUE"}});
  CallEntry();
  RunIdle();
  g_seen.clear();
  qvx::SetWorkAreaSize(1000, 700);
  ASSERT_TRUE(qvx::RedrawPending());
  qvx::RunIdle();
  ExpectModuleStateAtEveryCall({"LockStart", "LockFinish"});
}
