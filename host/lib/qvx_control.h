// qvx_control.h: the sandbox host's control interface.
//
// The host application (host/app) and the tests drive the simulated host
// through these functions: they build and change layouts as the host's user
// would, run idle processing, answer the modal dialogs, and read the audit and
// the call trace. Add-ons never include this header; they see only qvx.h.
//
// Everything here runs on the host's user-interface thread. Exported from
// libqvx (libqvx.dll / libqvx.so), next to the operations of qvx.h.
#pragma once

#include <layout_data.h>  // Frame, AuxItem, Dataset, View: the layout's own types
#include <qvx.h>

#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvx {

// ---- Layout as the user sees it ----------------------------------------------

// Forgets everything: layout, add-on registrations, callbacks, menus added by
// add-ons, idle queue, audit, trace, faults and responder. Paper 11 x 8.5, work
// area 800 x 600, no frames, view fitted to the paper, host version 1200000, not
// batch mode. Tests call it first.
// Also cleared: open locks, walks, drawing and busy counters, outstanding host
// strings and argument lists (released), the redraw and busy handlers and the
// state-change observer (the application sets them again after a reset), the
// log and the current layout path. Identifiers keep counting up: a frame or
// dataset identifier is never reused within the process.
QVX_API void ResetHost();
// For tests of the identifier sequence and for the fuzzers, which load files
// with identifiers at the end of the range: the sequence starts again at
// 2^32 + 1. Identifiers handed out before may then be handed out again, so
// call it only while the layout is empty (after ResetHost or NewLayout).
QVX_API void RestartIdentifiersForTesting();
// For tests of the size limit of layout files and for the fuzzers, which
// reach it with small files: files above `bytes` are refused as they are read,
// and saves past it are written on one line or refused. 0 gives back the
// real limit, 64 MiB.
QVX_API void SetLayoutFileLimitForTesting(std::uintmax_t bytes);

QVX_API void SetHostVersion(int version);
QVX_API void SetBatchMode(bool on);

// Changes as the host's user makes them. Each reports its state change (see
// DESIGN.md) and leaves the active frame as it was, except AddFrame and
// ActivateFrame. Unknown identifiers change nothing and return false.
// The codes each reports are given beside it; a change to the value a thing
// already has reports nothing (and still returns true). Like every change,
// they are held back while an add-on holds a lock.
// Invalid values are refused (false, or 0 for AddFrame) and change nothing:
// non-finite positions, non-finite or non-positive sizes, plot types outside
// 1..5, link groups below 1, datasets that do not exist, auxiliary items with
// an empty name, a negative type, or a non-integer value for a type other than
// text, and text (names, titles, item names and texts) that is not valid UTF-8
// or holds a NUL character. Once the identifier sequence is spent (it ends at
// 2^63 - 1 and never wraps), AddFrame and AddDataset refuse too (0). Both log
// the reason (LogLines).
QVX_API QvxUniqueID AddDataset(std::optional<std::string> title);  // nothing
// The new frame stands in front and becomes active: 5, and 6. Its identifier
// is the host's to give: frame.id is ignored, and the result is the new one.
// Its items may come in any order (they are kept sorted by name); two with
// one name are refused ("duplicate auxiliary item").
QVX_API QvxUniqueID AddFrame(const Frame& frame);
// The only frame is kept (false). Deleting the active frame makes the front
// frame active; deleting another leaves the active frame as it was. 5, and 6
// when the active frame changed. The deleted frame leaves the picked set.
QVX_API bool DeleteFrame(QvxUniqueID id);
QVX_API bool ActivateFrame(QvxUniqueID id);                            // 6
QVX_API bool MoveFrame(QvxUniqueID id, double x, double y);            // 41
QVX_API bool ResizeFrame(QvxUniqueID id, double width, double height); // 41
QVX_API bool RenameFrame(QvxUniqueID id, const std::string& name);     // 42
QVX_API bool SetFramePlotType(QvxUniqueID id, int plotType);           // 42
QVX_API bool SetFrameLinkGroup(QvxUniqueID id, int linkGroup);         // 42
QVX_API bool SetFrameDataset(QvxUniqueID id, QvxUniqueID dataset);     // 42; 0 detaches
QVX_API bool SetFrameAux(QvxUniqueID id, const AuxItem& item);         // 43; adds or replaces
QVX_API bool RemoveFrameAux(QvxUniqueID id, const std::string& name);  // 43; false when absent
// Each side of a paper from 1e-6 to 1e6 paper units; anything else is refused.
QVX_API bool SetPaperSize(double width, double height);                // 41; the view stays
QVX_API bool SetWorkAreaSize(int width, int height);                   // 9; the view stays

// Reading the layout.
QVX_API std::vector<Frame> Frames();                  // front to back
QVX_API std::vector<QvxUniqueID> DrawingOrder();      // back (position 1) to front
QVX_API std::optional<Frame> FindFrame(QvxUniqueID id);
QVX_API std::optional<Frame> FindFrameByName(const std::string& name);  // front-most with that name
QVX_API std::vector<Dataset> Datasets();
QVX_API QvxUniqueID ActiveFrame();                   // 0: none
QVX_API std::vector<QvxUniqueID> PickedFrames();
QVX_API void PaperSize(double* width, double* height);
QVX_API void WorkAreaSize(int* width, int* height);
QVX_API View CurrentView();

// The view as the host's user changes it (View > Zoom In, Zoom Out). Like the
// fits they report 8 (held back while a lock is held), and the conversions
// between paper units (3) and work-area pixels (4) follow the new view at
// once. Unlike the fits, the view it already has reports nothing (true).
// Refused (false, nothing changes, nothing reported): a zoom that is not a
// positive normal number (zero, negative, subnormal, infinite, NaN), a
// non-finite offset, a factor that is not finite and positive, or a factor
// whose resulting zoom would be refused.
QVX_API bool SetView(const View& view);
// Multiplies the zoom by factor about the centre of the work area: the paper
// point under the centre stays under it.
QVX_API bool ZoomView(double factor);

// Layout files (JSON, see docs/layout-format.md). On failure the layout in
// memory is unchanged and the result is the message "FILE: FIELD: REASON".
// A load replaces everything but the work area, fits the view to the new
// paper and reports 5, 6, 7, 8, 41, 42 and 43. Identifiers in the file are
// kept; new ones are made above them. Non-retained auxiliary items are not
// saved. A save writes a temporary file beside the target, flushed to the
// disk, and renames it over the target (docs/layout-format.md says what else
// it sees to: read-only and private files, stale temporary files, reasons).
QVX_API std::optional<std::string> LoadLayout(const std::string& path);
QVX_API std::optional<std::string> SaveLayout(const std::string& path);
QVX_API std::string CurrentLayoutPath();  // empty before any load or save

// An empty untitled layout, as File > New makes it: that paper, no frames, no
// datasets, no active frame, none picked, the view fitted to the paper and the
// current layout path cleared; the work area stays. Reported as a load
// reports (5, 6, 7, 8, 41, 42 and 43). Everything else stays as it is: the
// add-ons' registrations, callbacks and menu options, the idle queue, the
// responder, the handlers and the observer. A paper size SetPaperSize would
// refuse is refused (false) and changes nothing.
QVX_API bool NewLayout(double paperWidth = 11, double paperHeight = 8.5);

// ---- Idle processing and drawing ----------------------------------------------

// When something visible changed while drawing was on: the pre-draw callbacks,
// then the redraw handler. Then the idle callbacks queued so far, each once.
// Visible: every delivered state change but 43 (auxiliary data). A change
// marks the work area for redrawing; the redraw happens at the first RunIdle
// with drawing on (DrawGraphics counter at 0), so changes made while drawing
// was suspended are drawn once it is back on. What the pre-draw callbacks
// change is part of that redraw. Each queued idle entry runs once (the same
// callback queued twice runs twice); entries queued while the queue runs wait
// for the next RunIdle. A pre-draw callback's result is not used. Exceptions
// that add-on callbacks let out are caught and logged (LogLines). RunIdle
// called from inside a callback returns at once.
QVX_API void RunIdle();
QVX_API bool IdleWorkPending();
QVX_API bool RedrawPending();
QVX_API bool DrawingSuspended();
QVX_API bool BusyShown();
// The host application paints in its handler; tests leave it empty.
QVX_API void SetRedrawHandler(std::function<void()> handler);
// Called when the busy indicator is shown (true) or hidden (false).
QVX_API void SetBusyHandler(std::function<void(bool)> handler);
// Called after every state change the host delivers (code), for the application.
QVX_API void SetStateChangeObserver(std::function<void(int)> observer);

// ---- Modal dialogs ---------------------------------------------------------------

class Responder {
 public:
  virtual ~Responder() = default;
  // kind as in qvx.h; for QvxMessageBox_YesNo the result is true for yes.
  virtual bool MessageBox(const std::string& text, int kind) = 0;
  // true with the answer when confirmed, false when cancelled.
  virtual bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                             std::string* answer) = 0;
};

// A responder that answers from a queue and records every request. A question or
// prompt with no armed answer is recorded as unexpected and answered no/cancel,
// so nothing ever waits for a person.
class QVX_API ScriptedResponder : public Responder {
 public:
  struct Request {
    std::string kind;  // "message" or "prompt"
    std::string text;
    std::string defaultText;  // prompts only
    std::string answer;       // "yes", "no", "ok", "cancel" or the text given
    bool unexpected = false;
  };
  // Answers are used in the order armed. A yes/no question takes "yes" or
  // "no"; a prompt takes a text or "cancel"; any other next answer leaves the
  // request unexpected (answered no/cancel) and stays armed. Messages that
  // are not questions are acknowledged ("ok") and use up an armed AnswerOk
  // only when it is next.
  void AnswerYes();
  void AnswerNo();
  void AnswerOk();
  void AnswerText(const std::string& text);
  void AnswerCancel();
  bool MessageBox(const std::string& text, int kind) override;
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                     std::string* answer) override;
  const std::vector<Request>& Requests() const { return requests_; }
  bool HadUnexpected() const;
  size_t PendingAnswers() const { return answers_.size(); }

 private:
  std::vector<std::string> answers_;  // "yes", "no", "cancel" or "text:..."
  std::vector<Request> requests_;
};

// Installs the responder (not owned) and returns the previous one. Null restores
// the default, which answers no/cancel and logs the request.
// QvxUtilDialogMessageBox returns the responder's answer (kinds other than 4
// are acknowledged: true). QvxUtilDialogGetSimpleText hands out the answer as
// a host string when confirmed and leaves *answer untouched when cancelled.
QVX_API Responder* SetResponder(Responder* responder);

// ---- Menus and macros ---------------------------------------------------------------

// Standard menus 1 (File), 2 (Frame), 3 (View), 8 (Tools) and 9 (Help) start
// empty. QvxUtilMenuInsertOption's position counts from 1; -1, or any place
// past the end, appends. Its result names the option and cannot hold options.
struct MenuOption {
  std::string text;
  QvxMenuActivateCallback callback = nullptr;
  QvxArbParam clientData = 0;
};
QVX_API std::vector<MenuOption> MenuOptions(int standardMenu);
// Runs the callback of the option with that text; false when there is none.
QVX_API bool ChooseMenuOption(int standardMenu, const std::string& text);
// Sends a macro command to the add-on registered under that name; the handler's
// result, or false when no add-on of that name has a handler. An error message
// the handler hands back must be a host string (QvxUtilStringAlloc); the host
// logs and releases it.
QVX_API bool SendMacroCommand(const std::string& addOnName, const std::string& command);

struct AddOnRegistration {
  std::string name, versionText, author;
  int level = 0;
};
QVX_API std::vector<AddOnRegistration> RegisteredAddOns();
QVX_API int StateChangeCallbackCount();
QVX_API int PreDrawCallbackCount();

// ---- Audit, trace and log ------------------------------------------------------------

struct Audit {
  int locks = 0;             // open LockStart (all add-ons) plus LockOn
  int drawingSuspended = 0;  // open DrawGraphics(false)
  int busy = 0;              // open PleaseWait(show)
  int strings = 0;           // host strings not yet released
  int argLists = 0;          // argument lists not yet released
  int walks = 0;             // lightweight walks started and not yet ended
  // e.g. "LockFinish without LockStart", "LockOff without LockOn",
  // "DrawGraphics(true) without DrawGraphics(false)",
  // "PleaseWait(hide) without PleaseWait(show)",
  // "StringDealloc of a string the host never handed out",
  // "ArgListDealloc of a list the host never handed out",
  // "FrameLightweightPopNext without FrameLightweightPopStart". A finish
  // without a start is recorded and ignored: no count goes below 0.
  std::vector<std::string> errors;
};
QVX_API Audit GetAudit();
QVX_API void ClearAuditErrors();

// Every call of a qvx.h operation is traced by name without its "QvxUtil"
// prefix, e.g. "FrameSetPosAndSize", with its arguments in a short text form.
// The arguments are the inputs only, joined by ", ": integers and identifiers
// in decimal, doubles in their shortest exact form ("0.25", "-100"), booleans
// as true/false, texts in double quotes (cut after 80 bytes, marked "..."),
// null texts as null, handles and callbacks as 0x... or null; e.g.
// FrameSetPosAndSize "0.25, 0.25, 8.25, 5.75".
// Cost: the counts and the total are always kept exactly; the entries are kept
// in a ring of the last 16384 calls with their arguments raw, formatted only
// when Trace() is read. Trace() returns the retained entries, oldest first.
struct TraceEntry {
  std::string op;
  std::string args;
};
QVX_API void ClearTrace();
QVX_API std::vector<TraceEntry> Trace();
QVX_API int TraceCount(const std::string& op);  // calls of op since ClearTrace
QVX_API long long TotalCalls();                 // all calls since ClearTrace

// What an operation does, for counting a cost. Reads ask and change nothing
// (the getters, the conversions, the dataset and link-group queries,
// AuxDataFrameGetRef, AuxDataGetItemByName, MacroIsBatchModeActive,
// MenuGetStandard). Writes ask the host to change the layout or its view:
// FrameSetPosAndSize, FrameSetPlotType, LinkingSetValue, AuxDataSetStrItem,
// FrameDeleteActive, every pop and push (FramePop, FramePush, FramePushTop
// and the ByUniqueID forms, the walks' steps included), the two fits and the
// two picking calls. Everything else is neither: activations and the
// lightweight walk (which never reorder), locks, drawing, the busy indicator,
// strings, argument lists, dialogs, menus, macros, callbacks, registration
// and the log.
enum class CallKind { Read, Write, Other };
struct CallCount {
  std::string op;  // as in the trace
  long long count = 0;
  CallKind kind = CallKind::Other;
};
// Every operation called since ClearTrace, with its count, by name (bytes).
QVX_API std::vector<CallCount> CallCounts();

QVX_API std::vector<std::string> LogLines();  // QvxUtilLogError and host errors

// ---- Fault injection -------------------------------------------------------------------

enum class Fault {
  AuxWriteRefused,        // QvxUtilAuxDataSetStrItem returns false, writes nothing
  LinkGroupChangeRefused, // QvxUtilLinkingSetValue returns non-zero, changes nothing
  PlotTypeChangeRefused,  // QvxUtilFrameSetPlotType returns false, changes nothing
  DeleteRefused,          // QvxUtilFrameDeleteActive returns false, deletes nothing
  StringAllocFails,       // QvxUtilStringAlloc returns null
  ThrowFromCall,          // the named operation throws qvx::InjectedFault
  IdleQueueRefused,       // QvxUtilOnIdleQueueAddCallback returns false, queues nothing
};

struct InjectedFault : std::exception {
  const char* what() const noexcept override { return "injected host fault"; }
};

// A ThrowFromCall strikes after the call is traced and before it changes
// anything. Unknown operation names are refused (logged, nothing armed,
// false).
// Faults armed together are asked in the order armed.
// Arms a fault for the next `times` matching calls (-1: until cleared). For
// ThrowFromCall, `op` names the operation (as in the trace); the other faults
// ignore it. `after` matching calls pass before the fault strikes.
QVX_API bool InjectFault(Fault fault, int times = -1, const std::string& op = {}, int after = 0);
QVX_API void ClearFaults();

}  // namespace qvx
