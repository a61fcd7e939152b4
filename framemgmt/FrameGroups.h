// FrameGroups.h: the groups the tree gathers frames into, and the frame
// attributes that decide them.
//
// Under each grouping mode every frame has a group label, the text of the
// group item its leaf stands under: the dataset ("TITLE: ID", "Id: ID" for one
// without a title, "No Dataset"), the plot type ("XY", or "Plot Type N" for a
// value outside 1 to 5), the link group ("Link Group N") or the category
// (kUncategorized for a frame without one). Under None, and for a category
// that is an empty text, the label is empty: the leaf stands directly under
// the root.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <string>

#include "HostGuards.h"

enum class GroupingMode : int32_t {
  None = 0,
  Dataset = 1,
  PlotType = 2,
  LinkGroup = 3,
  Category = 4,
};

// The label of the active frame's group under the mode.
std::string GroupLabel(const ActiveFrame& frame, GroupingMode mode);

// "3D", "2D", "XY", "Sketch" or "Polar" for plot types 1 to 5; null for any
// other value, which each caller names in its own way.
const char* PlotTypeName(int plotType);

// The attributes a drop gives a frame to move it into another group. The
// setters return false when the host refused.
int GetPlotType(const ActiveFrame& frame);
bool SetPlotType(const ActiveFrame& frame, int plotType);
bool HasDataset(const ActiveFrame& frame);
int32_t GetLinkGroup(const ActiveFrame& frame);
bool SetLinkGroup(const ActiveFrame& frame, int32_t linkGroup);
