// CommandMessages.h: what the tree's commands tell the user when the host
// refused part of their work. Each is shown in a message box owned by the tree
// control, with an OK button and the default caption; the details of a
// refused write are in the host's log.
#pragma once

namespace CommandMessage {
inline constexpr const char* LastFrame =
    "The last frame can't be deleted: a layout keeps at least one frame.";
inline constexpr const char* FrameNotDeleted = "The frame could not be deleted.";
inline constexpr const char* GroupNotDeleted = "Some frames of this group could not be deleted.";
inline constexpr const char* FrameNotHidden =
    "The frame could not be hidden: its position could not be saved.";
inline constexpr const char* FramesNotHidden =
    "Some frames could not be hidden: their positions could not be saved.";
inline constexpr const char* FrameNotMaximized =
    "The frame could not be maximized: its position could not be saved.";
inline constexpr const char* FrameNotRestored =
    "The frame could not be restored: its maximized state could not be saved.";
inline constexpr const char* FramesNotArranged =
    "Some frames could not be arranged: their maximized state could not be saved.";
inline constexpr const char* NoRoomToCascade = "The paper is too small to cascade these frames.";
inline constexpr const char* NoRoomToTile = "The paper is too small to tile these frames.";
// A drop, or Edit Category, whose category write the host refused.
inline constexpr const char* CategoryNotChanged = "Failed to change category.";
}  // namespace CommandMessage
