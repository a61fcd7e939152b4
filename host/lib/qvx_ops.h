// qvx_ops.h: the list of traced host operations (names as in the trace, that
// is without the "QvxUtil" prefix), the index each is counted under, and the
// kind each is counted as in the call counts (qvx::CallKind): Read, Write or
// Other, as qvx_control.h defines them. A new operation is added here, with
// its kind, and nowhere else.
#pragma once

#define QVX_OPERATIONS(X) \
  X(AddOnRegister, Other) \
  X(GetQuorvixVersion, Read) \
  X(LockOn, Other) \
  X(LockOff, Other) \
  X(LockStart, Other) \
  X(LockFinish, Other) \
  X(FrameGetUniqueID, Read) \
  X(FrameActivateByUniqueID, Other) \
  X(FrameActivateTop, Other) \
  X(FrameGetCount, Read) \
  X(FramePushTop, Write) \
  X(FrameLightweightPopStart, Other) \
  X(FrameLightweightPopNext, Other) \
  X(FrameLightweightPopEnd, Other) \
  X(FramePop, Write) \
  X(FramePush, Write) \
  X(FramePopByUniqueID, Write) \
  X(FramePushByUniqueID, Write) \
  X(FrameDeleteActive, Write) \
  X(FrameGetName, Read) \
  X(FrameGetPlotType, Read) \
  X(FrameSetPlotType, Write) \
  X(FrameGetPosAndSize, Read) \
  X(FrameSetPosAndSize, Write) \
  X(PaperGetDimensions, Read) \
  X(WorkAreaGetDimensions, Read) \
  X(ConvertXPosition, Read) \
  X(ConvertYPosition, Read) \
  X(ConvertXDimension, Read) \
  X(ConvertYDimension, Read) \
  X(WorkViewFitPaper, Write) \
  X(WorkViewFitSelectFrames, Write) \
  X(PickDeselectAll, Write) \
  X(PickAddFrameByUniqueID, Write) \
  X(DataSetIsAvailable, Read) \
  X(DataSetGetInfo, Read) \
  X(DataSetGetUniqueID, Read) \
  X(LinkingGetValue, Read) \
  X(LinkingSetValue, Write) \
  X(AuxDataFrameGetRef, Read) \
  X(AuxDataGetItemByName, Read) \
  X(AuxDataSetStrItem, Write) \
  X(DrawGraphics, Other) \
  X(PleaseWait, Other) \
  X(StringAlloc, Other) \
  X(StringDealloc, Other) \
  X(DialogMessageBox, Other) \
  X(DialogGetSimpleText, Other) \
  X(MenuGetStandard, Read) \
  X(MenuInsertOption, Other) \
  X(MacroAddCommandCallback, Other) \
  X(MacroIsBatchModeActive, Read) \
  X(ArgListAlloc, Other) \
  X(ArgListAppendFunction, Other) \
  X(ArgListAppendInt, Other) \
  X(ArgListDealloc, Other) \
  X(StateChangeAddCallbackX, Other) \
  X(OnIdleQueueAddCallback, Other) \
  X(EventAddPreDrawCallback, Other) \
  X(LogError, Other)

namespace qvx::lib {

enum class Op : int {
#define QVX_OP_ENUM(name, kind) name,
  QVX_OPERATIONS(QVX_OP_ENUM)
#undef QVX_OP_ENUM
  Count
};

}  // namespace qvx::lib
