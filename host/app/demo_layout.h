// demo_layout.h: the layout the sandbox shows when no layout is named.
//
// Nine frames on an 11 x 8.5 paper: every plot type, three datasets (one
// without a title), link groups 1 to 3, categories, one frame with only a
// "ChartID", one hidden frame with its saved rectangle, one maximized frame.
#pragma once

namespace qvxhost {

// Builds the demo into the host's current layout, which must hold no frames.
// The maximized frame is fitted to the work area as it is now.
void BuildDemoLayout();

}  // namespace qvxhost
