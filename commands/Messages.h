// Messages.h: every text the add-on shows the user in a box or asks with one.
//
// Refusals and notices (Message) are shown in a message box owned by the tree
// control, with an OK button and the default caption, once the command's
// guards have ended; the details of a refused write are in the host's log.
// Questions and prompts go through the host's own boxes.
#pragma once

namespace Question {
inline constexpr const char* DeleteFrame = "Are you sure you want to delete this frame?";
inline constexpr const char* DeleteGroup =
    "Are you sure you want to delete all frames of this group?";
inline constexpr const char* DeleteSelection = "Are you sure you want to delete the selected frames?";
}  // namespace Question

namespace Prompt {
inline constexpr const char* Category = "Enter the new Category name for this frame.";
}  // namespace Prompt

namespace Message {
inline constexpr const char* LastFrame =
    "The last frame can't be deleted: a layout keeps at least one frame.";
inline constexpr const char* FrameNotDeleted = "The frame could not be deleted.";
inline constexpr const char* GroupNotDeleted = "Some frames of this group could not be deleted.";
inline constexpr const char* SelectionNotDeleted = "Some of the selected frames could not be deleted.";
inline constexpr const char* FrameNotHidden =
    "The frame could not be hidden: its position could not be saved.";
inline constexpr const char* FramesNotHidden =
    "Some frames could not be hidden: their positions could not be saved.";
inline constexpr const char* FrameNotMaximized =
    "The frame could not be maximized: its position could not be saved.";
inline constexpr const char* NoRoomToMaximize =
    "The frame could not be maximized: the work area has no room to show it.";
inline constexpr const char* FrameNotRestored =
    "The frame could not be restored: its maximized state could not be saved.";
inline constexpr const char* FramesNotArranged =
    "Some frames could not be arranged: their maximized state could not be saved.";
inline constexpr const char* NoRoomToCascade = "The paper is too small to cascade these frames.";
inline constexpr const char* NoRoomToTile = "The paper is too small to tile these frames.";
inline constexpr const char* NoneShownToCascade =
    "No frames from this group are shown. Cascading only operates on shown frames.";
inline constexpr const char* NoneShownToTile =
    "No frames from this group are shown. Tiling only operates on shown frames.";
// A drop, or Edit Category, whose category write the host refused.
inline constexpr const char* CategoryNotChanged = "Failed to change category.";

// A command the host threw in the middle of: nothing of it is kept.
inline constexpr const char* FrameNotShown = "The frame could not be shown.";
inline constexpr const char* FramesNotShown = "The frames could not be shown.";
inline constexpr const char* FrameNotHiddenError = "The frame could not be hidden.";
inline constexpr const char* FramesNotHiddenError = "The frames could not be hidden.";
inline constexpr const char* NotShownOnly = "Show Only could not be carried out.";
inline constexpr const char* FrameNotMaximizedError = "The frame could not be maximized.";
inline constexpr const char* FrameNotRestoredError = "The frame could not be restored.";
inline constexpr const char* FramesNotArrangedError = "The frames could not be arranged.";
inline constexpr const char* ViewNotFitted = "The view could not be fitted to the frames.";
inline constexpr const char* FrameNotMoved = "The frame could not be moved.";
inline constexpr const char* FramesNotMoved = "The frames could not be moved.";
// Undo and redo.
inline constexpr const char* NotUndone = "The command could not be undone.";
inline constexpr const char* NotRedone = "The command could not be redone.";
inline constexpr const char* SomeFramesGone =
    "Some frames could not be restored: they no longer exist.";
// Added to the message of a command not done when what it wrote could not all
// be put back.
inline constexpr const char* LayoutPartlyChanged =
    "The layout may be partly changed: Quorvix did not let every frame be put back as it was. "
    "The Quorvix log names the frames.";

// The drop's refusals and cancellations.
inline constexpr const char* DraggedFrameGone =
    "The dragged frame no longer exists; the drop was cancelled.";
inline constexpr const char* TargetFrameGone =
    "The frame it was dropped on no longer exists; the drop was cancelled.";
inline constexpr const char* DropOntoItself = "An item can't be dropped onto itself";
inline constexpr const char* DropOntoChild = "An item can't be dropped onto one of its children";
inline constexpr const char* DropAcrossDatasets =
    "Cannot drop item onto a different parent while arranging by dataset.";
inline constexpr const char* DropOnRootByPlotType =
    "Cannot drop item onto the root item while arranging by plot type.";
inline constexpr const char* DropOnRootByLinkGroup =
    "Cannot drop item onto the root item while arranging by link group.";
inline constexpr const char* PlotTypeNeedsDataset =
    "The frame you are attempting to move has no dataset, cannot switch plot type.";
inline constexpr const char* PlotTypeNotChanged = "Failed to change plot type.";
inline constexpr const char* LinkGroupNotChanged = "Failed to change link group.";

// A resource the host did not take back after a failure (a lock, the drawing
// suspension): the add-on keeps asking it to.
inline constexpr const char* HostKeepsAResource =
    "Quorvix did not take back a resource of the add-on after a failure, so the layout may not "
    "be redrawn and the frame tree may not follow it. Saving the layout and restarting Quorvix "
    "mends it.";

// The dialog's Help button.
inline constexpr const char* NoHelp = "No help is available.";
}  // namespace Message

namespace Message {
// The entry's refusal on a host older than it needs: the add-on's name and the
// lowest host version, as printf arguments.
inline constexpr const char* HostTooOldFormat =
    "%s requires Quorvix version %s or greater.\n"
    "Please contact Quorvix, Inc. for an updated version of Quorvix.";
}  // namespace Message
