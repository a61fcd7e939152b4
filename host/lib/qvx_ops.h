// qvx_ops.h: the list of traced host operations (names as in the trace, that
// is without the "QvxUtil" prefix), and the index each is counted under.
#pragma once

#define QVX_OPERATIONS(X)                                                                   \
  X(AddOnRegister) X(GetQuorvixVersion)                                                     \
  X(LockOn) X(LockOff) X(LockStart) X(LockFinish)                                           \
  X(FrameGetUniqueID) X(FrameActivateByUniqueID) X(FrameActivateTop) X(FrameGetCount)       \
  X(FramePushTop) X(FrameLightweightPopStart) X(FrameLightweightPopNext)                    \
  X(FrameLightweightPopEnd)                                                                 \
  X(FramePop) X(FramePush) X(FramePopByUniqueID) X(FramePushByUniqueID) X(FrameDeleteActive) \
  X(FrameGetName) X(FrameGetPlotType) X(FrameSetPlotType) X(FrameGetPosAndSize)             \
  X(FrameSetPosAndSize) X(PaperGetDimensions) X(WorkAreaGetDimensions)                      \
  X(ConvertXPosition) X(ConvertYPosition) X(ConvertXDimension) X(ConvertYDimension)         \
  X(WorkViewFitPaper) X(WorkViewFitSelectFrames) X(PickDeselectAll) X(PickAddFrameByUniqueID) \
  X(DataSetIsAvailable) X(DataSetGetInfo) X(DataSetGetUniqueID)                             \
  X(LinkingGetValue) X(LinkingSetValue)                                                     \
  X(AuxDataFrameGetRef) X(AuxDataGetItemByName) X(AuxDataSetStrItem)                        \
  X(DrawGraphics) X(PleaseWait) X(StringAlloc) X(StringDealloc)                             \
  X(DialogMessageBox) X(DialogGetSimpleText)                                                \
  X(MenuGetStandard) X(MenuInsertOption) X(MacroAddCommandCallback) X(MacroIsBatchModeActive) \
  X(ArgListAlloc) X(ArgListAppendFunction) X(ArgListAppendInt) X(ArgListDealloc)            \
  X(StateChangeAddCallbackX) X(OnIdleQueueAddCallback) X(EventAddPreDrawCallback)           \
  X(LogError)

namespace qvx::lib {

enum class Op : int {
#define QVX_OP_ENUM(name) name,
  QVX_OPERATIONS(QVX_OP_ENUM)
#undef QVX_OP_ENUM
  Count
};

}  // namespace qvx::lib
