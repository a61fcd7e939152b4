/*
 * qvx.h: the host operations an add-on of the Quorvix plotting host may call.
 *
 * Every operation acts on the host's current layout, on its user-interface
 * thread. Operations named "Frame..." without an identifier act on the active
 * frame. Strings are UTF-8. Every string the host hands out (char* outputs and
 * results of QvxUtilStringAlloc) belongs to the receiver, who releases it with
 * QvxUtilStringDealloc.
 *
 * Conventions of this host:
 *  - Frames stand in one drawing order, stacking position 1 (back) to N (front).
 *  - Frame and dataset identifiers are 64-bit, never reused in a session, and
 *    start above 2^32.
 *  - Activating a frame never reorders. FramePop(n) brings frame n to the front
 *    and makes it active; FramePush(n) sends it to the back; after any push the
 *    front frame is active. An unknown identifier or position changes nothing
 *    and returns false.
 *  - LockStart/LockFinish and LockOn/LockOff nest as counters; so do
 *    DrawGraphics(false/true) and PleaseWait(show/hide).
 */
#ifndef QVX_H
#define QVX_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(QVX_BUILDING_LIBRARY)
#define QVX_API __declspec(dllexport)
#else
#define QVX_API __declspec(dllimport)
#endif
#else
#if defined(QVX_BUILDING_LIBRARY)
#define QVX_API __attribute__((visibility("default")))
#else
#define QVX_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Types ------------------------------------------------------------- */

typedef uint64_t QvxUniqueID;             /* frame or dataset identifier; 0 means none */
typedef struct QvxAddOn_s* QvxAddOnID;    /* what QvxUtilAddOnRegister returns */
typedef struct QvxArgList_s* QvxArgList;  /* keyed argument list */
typedef struct QvxMenu_s* QvxMenuHandle;  /* a host menu */
typedef struct QvxAuxData_s* QvxAuxDataRef; /* the auxiliary data of one frame */
typedef intptr_t QvxArbParam;             /* client data passed back to callbacks */

/* Plot types, as QvxUtilFrameGetPlotType reports them. */
enum {
  QvxPlotType_3D = 1,
  QvxPlotType_2D = 2,
  QvxPlotType_XY = 3,
  QvxPlotType_Sketch = 4,
  QvxPlotType_Polar = 5
};

/* Coordinate systems of the conversions. */
enum {
  QvxCoordSys_Paper = 3,    /* paper units, Y downwards */
  QvxCoordSys_WorkArea = 4  /* pixels of the work area */
};

/* Kinds of QvxUtilDialogMessageBox. */
enum {
  QvxMessageBox_Information = 1,
  QvxMessageBox_Error = 2,
  QvxMessageBox_Warning = 3,
  QvxMessageBox_YesNo = 4   /* a question: the result is true for yes */
};

/* Standard menus of QvxUtilMenuGetStandard. */
enum {
  QvxStandardMenu_File = 1,
  QvxStandardMenu_Frame = 2,
  QvxStandardMenu_View = 3,
  QvxStandardMenu_Tools = 8,
  QvxStandardMenu_Help = 9
};

/* Auxiliary data item types. */
enum { QvxAuxDataType_Text = 0 };

/* State-change codes, passed alone to a callback registered with mode 2. */
enum {
  QvxStateChange_FrameCreatedOrDeleted = 5,
  QvxStateChange_ActiveFrame = 6,
  QvxStateChange_DrawingOrder = 7,
  QvxStateChange_View = 8,
  QvxStateChange_WorkAreaResized = 9,
  QvxStateChange_FrameGeometry = 41,   /* a frame's position or size, or the paper size */
  QvxStateChange_FrameAttributes = 42, /* name, plot type, dataset or link group */
  QvxStateChange_FrameAuxData = 43
};

/* Argument-list keys of QvxUtilStateChangeAddCallbackX. */
#define QVX_KEY_CALLBACKFUNCTION "CALLBACKFUNCTION"
#define QVX_KEY_STATECHANGEMODE "STATECHANGEMODE"

/* Callbacks. All run on the host's user-interface thread. */
typedef void (*QvxFunction)(void);                        /* generic, for argument lists */
typedef void (*QvxStateChangeCallback)(int code);         /* state-change mode 2 */
typedef void (*QvxOnIdleCallback)(QvxArbParam clientData);
typedef bool (*QvxPreDrawCallback)(QvxArbParam clientData);
typedef void (*QvxMenuActivateCallback)(QvxArbParam clientData);
typedef bool (*QvxMacroCommandCallback)(const char* command, char** errorMessage);

/* ---- Registration -------------------------------------------------------- */

QVX_API QvxAddOnID QvxUtilAddOnRegister(int level, const char* name, const char* versionText,
                                        const char* author);
QVX_API int QvxUtilGetQuorvixVersion(void);

/* ---- Locks ------------------------------------------------------------------ */

QVX_API void QvxUtilLockOn(void);
QVX_API void QvxUtilLockOff(void);
QVX_API void QvxUtilLockStart(QvxAddOnID addOn);
QVX_API void QvxUtilLockFinish(QvxAddOnID addOn);

/* ---- Active frame and walks ------------------------------------------------ */

QVX_API QvxUniqueID QvxUtilFrameGetUniqueID(void);  /* 0 when no frame is active */
QVX_API bool QvxUtilFrameActivateByUniqueID(QvxUniqueID id);
QVX_API bool QvxUtilFrameActivateTop(void);
QVX_API int QvxUtilFrameGetCount(void);
QVX_API bool QvxUtilFramePushTop(void);  /* front frame to the back; the new front frame is active */

/* Lightweight walk: after Start the active frame stays the front frame; each
 * Next activates stacking positions 1, 2, ... N - 1 and returns false after the
 * last. The drawing order never changes. Walks may nest. */
QVX_API void QvxUtilFrameLightweightPopStart(void);
QVX_API bool QvxUtilFrameLightweightPopNext(void);
QVX_API void QvxUtilFrameLightweightPopEnd(void);

/* ---- Drawing order ------------------------------------------------------------- */

QVX_API bool QvxUtilFramePop(int frameNumber);   /* 1 = back, N = front */
QVX_API bool QvxUtilFramePush(int frameNumber);
QVX_API bool QvxUtilFramePopByUniqueID(QvxUniqueID id);
QVX_API bool QvxUtilFramePushByUniqueID(QvxUniqueID id);
QVX_API bool QvxUtilFrameDeleteActive(void);     /* false for the only frame */

/* ---- Frame data (active frame) ---------------------------------------------- */

QVX_API bool QvxUtilFrameGetName(char** name);   /* hands out a host string */
QVX_API int QvxUtilFrameGetPlotType(void);       /* 0 when no frame is active */
QVX_API bool QvxUtilFrameSetPlotType(int plotType);
QVX_API void QvxUtilFrameGetPosAndSize(double* x, double* y, double* width, double* height);
QVX_API bool QvxUtilFrameSetPosAndSize(double x, double y, double width, double height);

QVX_API void QvxUtilPaperGetDimensions(double* width, double* height);
QVX_API void QvxUtilWorkAreaGetDimensions(int* width, int* height);
QVX_API double QvxUtilConvertXPosition(int oldCoordSys, int newCoordSys, double value);
QVX_API double QvxUtilConvertYPosition(int oldCoordSys, int newCoordSys, double value);
QVX_API double QvxUtilConvertXDimension(int oldCoordSys, int newCoordSys, double value);
QVX_API double QvxUtilConvertYDimension(int oldCoordSys, int newCoordSys, double value);

/* ---- View and picking ------------------------------------------------------------ */

QVX_API bool QvxUtilWorkViewFitPaper(void);
QVX_API bool QvxUtilWorkViewFitSelectFrames(void);  /* fits the picked frames, or the paper when none */
QVX_API void QvxUtilPickDeselectAll(void);
QVX_API bool QvxUtilPickAddFrameByUniqueID(bool collectingObjects, QvxUniqueID id);

/* ---- Datasets and linking (active frame) -------------------------------------- */

QVX_API bool QvxUtilDataSetIsAvailable(void);
/* Any output may be null. *title is a host string, or null when the dataset has no title. */
QVX_API bool QvxUtilDataSetGetInfo(char** title, int* numZones, int* numVars);
QVX_API QvxUniqueID QvxUtilDataSetGetUniqueID(void);   /* 0 without a dataset */
/* Keys "BETWEENFRAMES", "LINKGROUP": the active frame's link group. */
QVX_API int QvxUtilLinkingGetValue(const char* attribute, const char* subAttribute);
QVX_API int QvxUtilLinkingSetValue(const char* attribute, const char* subAttribute, int value); /* 0: success */

/* ---- Auxiliary data ----------------------------------------------------------------- */

QVX_API QvxAuxDataRef QvxUtilAuxDataFrameGetRef(void);  /* null when no frame is active */
/* For an item of the text type, *value is a host string (char*) the caller
 * releases; for other types it is the item's number. */
QVX_API bool QvxUtilAuxDataGetItemByName(QvxAuxDataRef ref, const char* name, QvxArbParam* value,
                                         int* type, bool* retain);
QVX_API bool QvxUtilAuxDataSetStrItem(QvxAuxDataRef ref, const char* name, const char* value,
                                      bool retain);

/* ---- Drawing and busy indicator ------------------------------------------------ */

QVX_API void QvxUtilDrawGraphics(bool on);
QVX_API void QvxUtilPleaseWait(const char* text, bool show);

/* ---- Strings -------------------------------------------------------------------------- */

QVX_API char* QvxUtilStringAlloc(int length, const char* tag);  /* room for length chars and a terminator */
QVX_API void QvxUtilStringDealloc(char** string);                 /* sets *string to null */

/* ---- Dialogs ---------------------------------------------------------------------------- */

QVX_API bool QvxUtilDialogMessageBox(const char* text, int kind);
QVX_API bool QvxUtilDialogGetSimpleText(const char* prompt, const char* defaultText, char** answer);

/* ---- Menus and macros --------------------------------------------------------------- */

QVX_API QvxMenuHandle QvxUtilMenuGetStandard(int menu);
QVX_API QvxMenuHandle QvxUtilMenuInsertOption(QvxMenuHandle parent, int position, const char* text,
                                              QvxMenuActivateCallback callback, QvxArbParam clientData);
QVX_API bool QvxUtilMacroAddCommandCallback(const char* addOnName, QvxMacroCommandCallback callback);
QVX_API bool QvxUtilMacroIsBatchModeActive(void);

/* ---- Callbacks ---------------------------------------------------------------------------- */

QVX_API QvxArgList QvxUtilArgListAlloc(void);
QVX_API bool QvxUtilArgListAppendFunction(QvxArgList list, const char* key, QvxFunction function);
QVX_API bool QvxUtilArgListAppendInt(QvxArgList list, const char* key, int64_t value);
QVX_API void QvxUtilArgListDealloc(QvxArgList* list);  /* sets *list to null */
QVX_API bool QvxUtilStateChangeAddCallbackX(QvxArgList list);
QVX_API bool QvxUtilOnIdleQueueAddCallback(QvxOnIdleCallback callback, QvxArbParam clientData);
QVX_API bool QvxUtilEventAddPreDrawCallback(QvxPreDrawCallback callback, QvxArbParam clientData);

/* ---- Log ---------------------------------------------------------------------------------- */

/* An add-on reports a failure it caught (it never lets one cross a callback). */
QVX_API void QvxUtilLogError(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* QVX_H */
