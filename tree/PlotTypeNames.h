// PlotTypeNames.h: the names the tree gives the host's plot types.
#pragma once

// "3D", "2D", "XY", "Sketch" or "Polar" for plot types 1 to 5; null for any
// other value, which each caller names in its own way.
inline const char* PlotTypeName(int plotType) {
  switch (plotType) {
    case 1: return "3D";
    case 2: return "2D";
    case 3: return "XY";
    case 4: return "Sketch";
    case 5: return "Polar";
    default: return nullptr;
  }
}
