#include "demo_layout.h"

#include <qvx_control.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qvxhost {

namespace {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

std::vector<qvx::AuxItem> SavedRect(double x, double y, double w, double h, bool maximized) {
  return {
      {"FramePos.Height", Num(h)},
      {"FramePos.IsMaximized", maximized ? "TRUE" : "FALSE"},
      {"FramePos.Width", Num(w)},
      {"FramePos.X", Num(x)},
      {"FramePos.Y", Num(y)},
  };
}

}  // namespace

void BuildDemoLayout() {
  qvx::SetPaperSize(11.0, 8.5);
  const QvxUniqueID wing = qvx::AddDataset(std::string("Wing"));
  const QvxUniqueID engine = qvx::AddDataset(std::string("Engine run"));
  const QvxUniqueID untitled = qvx::AddDataset(std::nullopt);

  // The maximized frame fills the work area (one pixel in from each side), as
  // the add-on's maximize leaves it; it stands at the back so the others show.
  int areaW = 0, areaH = 0;
  qvx::WorkAreaSize(&areaW, &areaH);
  const qvx::View view = qvx::CurrentView();
  const double zoom = view.zoom > 0 ? view.zoom : 1.0;
  qvx::Frame overview;
  overview.name = "Overview";
  overview.plotType = QvxPlotType_3D;
  overview.x = (1.0 - view.offsetX) / zoom;
  overview.y = (1.0 - view.offsetY) / zoom;
  overview.width = (areaW - 2) / zoom;
  overview.height = (areaH - 2) / zoom;
  overview.linkGroup = 1;
  overview.dataset = untitled;
  overview.aux = SavedRect(7.0, 5.5, 3.5, 2.5, true);
  qvx::AddFrame(overview);

  struct Plain {
    const char* name;
    int type;
    double x, y, w, h;
    int link;
    QvxUniqueID dataset;
    const char* category;  // null: none
    const char* chartId;   // null: none
  };
  const Plain frames[] = {
      {"Wing surface", QvxPlotType_3D, 0.5, 0.5, 3.2, 2.4, 1, wing, "Aero", nullptr},
      {"Pressure", QvxPlotType_XY, 4.0, 0.5, 3.2, 2.4, 1, wing, "Aero", nullptr},
      {"Velocity field", QvxPlotType_2D, 7.5, 0.5, 3.0, 2.4, 1, wing, nullptr, nullptr},
      {"Temperature history", QvxPlotType_XY, 0.5, 3.2, 3.2, 2.2, 2, engine, "Thermal", nullptr},
      {"Combustor", QvxPlotType_2D, 4.0, 3.2, 3.2, 2.2, 2, engine, "Thermal", "C-12"},
      {"Rotor map", QvxPlotType_Polar, 7.5, 3.2, 3.0, 2.2, 3, untitled, nullptr, "Rotor charts"},
      {"Sketch notes", QvxPlotType_Sketch, 0.5, 5.8, 4.5, 2.2, 3, 0, "Notes", nullptr},
  };
  for (const Plain& p : frames) {
    qvx::Frame f;
    f.name = p.name;
    f.plotType = p.type;
    f.x = p.x;
    f.y = p.y;
    f.width = p.w;
    f.height = p.h;
    f.linkGroup = p.link;
    f.dataset = p.dataset;
    if (p.category) f.aux.push_back({"Category", p.category});
    if (p.chartId) f.aux.push_back({"ChartID", p.chartId});
    qvx::AddFrame(f);
  }

  // Hidden the way the add-on hides: off the paper at (-100, -100), with the
  // rectangle it stood at kept in its auxiliary data.
  qvx::Frame hidden;
  hidden.name = "Hidden spectrum";
  hidden.plotType = QvxPlotType_XY;
  hidden.x = -100.0;
  hidden.y = -100.0;
  hidden.width = 3.0;
  hidden.height = 2.2;
  hidden.linkGroup = 2;
  hidden.dataset = engine;
  hidden.aux = SavedRect(5.5, 5.8, 3.0, 2.2, false);
  hidden.aux.insert(hidden.aux.begin(), {"Category", "Thermal"});
  qvx::AddFrame(hidden);

  // The user was last working in "Pressure".
  if (auto p = qvx::FindFrameByName("Pressure")) qvx::ActivateFrame(p->id);
}

}  // namespace qvxhost
