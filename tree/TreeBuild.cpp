// TreeBuild.cpp: the frame tree read from the host and built anew: one frame
// walk gathers names, group labels, order and whether each frame is shown; the
// model (TreeModel.h) sorts and groups them; the control receives one
// insertion per item, in the order cheapest for it. A build costs one walk and
// one insertion per item, whatever the number of frames.
//
// Choices of ours where the host can give odd values:
//   - a plot type outside 1..5 gets the label "Plot Type N";
//   - a frame without a name shows "(unnamed frame)";
//   - a dataset label longer than the 4,096-byte label buffer is cut inside
//     the title, at a UTF-8 character boundary, so the ": <id>" part stays;
//   - the dataset identifier is printed with all its 64 bits.
#include "QXTreeCtrl.h"

#include "HostGuards.h"
#include "PlotTypeNames.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLabelBuffer = 4096;  // bytes, with the terminator
constexpr const char* kUnnamedFrame = "(unnamed frame)";

// The longest prefix of text, at most limit bytes, that does not end inside a
// UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string DatasetLabel() {
  if (!QvxUtilDataSetIsAvailable()) return "No Dataset";
  HostString title;
  QvxUtilDataSetGetInfo(title.Receive(), nullptr, nullptr);
  const std::string id = std::to_string(QvxUtilDataSetGetUniqueID());
  if (!title) return "Id: " + id;
  const std::string suffix = ": " + id;
  return CutUtf8(title.CStr(), kLabelBuffer - 1 - suffix.size()) + suffix;
}

std::string PlotTypeLabel(int plotType) {
  const char* name = PlotTypeName(plotType);
  return name != nullptr ? name : "Plot Type " + std::to_string(plotType);
}

// A host string holding text; none when the host cannot allocate one.
HostString ToHostString(const std::string& text) {
  HostString result(QvxUtilStringAlloc(static_cast<int>(text.size()), "DataSet ID"));
  if (result) std::memcpy(result.Get(), text.c_str(), text.size() + 1);
  return result;
}

}  // namespace

HostString CQXTreeCtrl::GetGroupLabel() {
  if (m_groupingMode == GroupingMode::None) return HostString();
  HostString category;
  const std::string label = ActiveFrameGroupLabel(&category);
  // Under Category the host string of the read itself is handed on.
  if (category) return category;
  return ToHostString(label);
}

std::string CQXTreeCtrl::ActiveFrameGroupLabel(HostString* category) {
  switch (m_groupingMode) {
    case GroupingMode::Dataset:
      return DatasetLabel();
    case GroupingMode::PlotType:
      return PlotTypeLabel(QvxUtilFrameGetPlotType());
    case GroupingMode::LinkGroup:
      return "Link Group " + std::to_string(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"));
    case GroupingMode::Category: {
      // GetCategory's reads, on one reference and without its own lock
      // start: every caller holds the lock already.
      CQXAuxData aux;
      const QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
      HostString text;
      const bool found = aux.GetString(ref, VarnelAuxItem::Category, text) ||
                         aux.GetString(ref, VarnelAuxItem::ChartID, text);
      if (!found || !text) return "Uncategorized";
      std::string label = text.CStr();
      if (category != nullptr) *category = std::move(text);
      return label;
    }
    case GroupingMode::None:
    default:
      return std::string();
  }
}

HostString CQXTreeCtrl::GetFrameGroupLabel(QvxUniqueID id) {
  HostString result;
  ActOnFrame(id, [&] { result = GetGroupLabel(); });
  return result;
}

CQXTreeCtrl::LayoutRead CQXTreeCtrl::ReadLayout() {
  LayoutRead read;
  try {
    LockGuard lock;
    const int count = std::max(QvxUtilFrameGetCount(), 0);
    read.frames.reserve(static_cast<size_t>(count));
    // One walk reads everything, the shown test included: every frame is
    // active once, so its rectangle is read there against the paper's size.
    GuardedWalk([&] {
      double paperWidth = 0, paperHeight = 0;
      QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
      LightweightWalk([&](QvxUniqueID id, int visit) {
        if (visit >= count) return;
        FrameEntry entry;
        HostString name;
        QvxUtilFrameGetName(name.Receive());
        entry.name = (name && *name.CStr() != '\0') ? name.CStr() : kUnnamedFrame;
        name.Reset(nullptr);
        entry.groupLabel = ActiveFrameGroupLabel(nullptr);
        entry.id = id;
        // The walk visits the front frame, then the back frame forwards.
        entry.order = visit == 0 ? 0 : count - visit;
        double x = 0, y = 0, width = 0, height = 0;
        QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
        entry.shown = CQXFrameMgmt::OverlapsPaper(x, y, width, height, paperWidth, paperHeight);
        read.frames.push_back(std::move(entry));
      });
    });
  } catch (...) {
    // The guards have given the host everything back; what was read stays.
    read.failure = std::current_exception();
  }
  read.grouping = m_groupingMode;
  read.sort = m_owner != nullptr ? m_owner->GetSortMode() : SortByFrameOrder;
  return read;
}

TreeModel CQXTreeCtrl::ModelOf(LayoutRead& read) {
  TreeModel model = TreeModel::Build(std::move(read.frames), read.sort == SortByName);
  if (read.failure) model.SetRootText(std::string(kNotUpToDateRootText));
  return model;
}

bool CQXTreeCtrl::BuildTree() {
  LayoutRead read = ReadLayout();
  {
    RedrawOffScope redraw(*this);
    ShowNewTree(ModelOf(read), read, 0);
  }
  AfterRead(read);
  return true;
}

void CQXTreeCtrl::AfterRead(const LayoutRead& read) {
  m_upToDate = !read.failure;
  if (!read.failure) {
    m_retryDelay = kFirstRetryDelay;
    return;
  }
  // The tree stays usable, says that it may not be up to date, and is read
  // again later; the failure goes on to the caller, who reports it.
  RefreshLater();
  std::rethrow_exception(read.failure);
}

void CQXTreeCtrl::ShowNewTree(TreeModel model, const LayoutRead& read, QvxUniqueID active) {
  DeleteItem(TVI_ROOT);
  m_boldItems.clear();
  std::vector<HTREEITEM> handles(static_cast<size_t>(model.Size()), nullptr);
  const std::vector<int32_t> bold = ActiveChain(model, active);
  auto insert = [&](int32_t index, HTREEITEM parent, HTREEITEM after) {
    const TreeModel::Item& item = model[index];
    const UINT state = std::find(bold.begin(), bold.end(), index) != bold.end() ? TVIS_BOLD : 0;
    const HTREEITEM handle = InsertItem(
        TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, item.text.c_str(),
        kCheckFromState, kCheckFromState, state, TVIS_BOLD, static_cast<LPARAM>(item.frame), parent,
        after);
    handles[static_cast<size_t>(index)] = handle;
    if (state != 0) m_boldItems.push_back(handle);
  };
  // The cheapest order for the tree-view, which finds each item it is given
  // by a search of its items in the order they were made: the root and the
  // groups first, so that naming them is cheap; then each group's leaves,
  // appended; then the leaves directly under the root, each put first, from
  // the last to the first.
  insert(0, TVI_ROOT, TVI_LAST);
  const HTREEITEM root = handles.front();
  std::vector<int32_t> rootLeaves;
  for (int32_t child = 1; child < model.Size(); child = model[child].end) {
    if (model[child].kind == ItemKind::Group) {
      insert(child, root, TVI_LAST);
    } else {
      rootLeaves.push_back(child);
    }
  }
  for (int32_t i = 1; i < model.Size(); ++i) {
    const int32_t parent = model[i].parent;
    if (model[i].kind == ItemKind::Leaf && parent != 0) {
      insert(i, handles[static_cast<size_t>(parent)], TVI_LAST);
    }
  }
  for (auto leaf = rootLeaves.rbegin(); leaf != rootLeaves.rend(); ++leaf) insert(*leaf, root, TVI_FIRST);
  if (!model.HasNoFrames()) Expand(root, TVE_EXPAND);
  Adopt(std::move(model), std::move(handles), read);
}

void CQXTreeCtrl::Adopt(TreeModel model, std::vector<HTREEITEM> handles, const LayoutRead& read) {
  m_model = std::move(model);
  m_handles = std::move(handles);
  m_indexOf.clear();
  m_indexOf.reserve(m_handles.size());
  for (size_t i = 0; i < m_handles.size(); ++i) m_indexOf.emplace(m_handles[i], static_cast<int32_t>(i));
  m_modelWindow = GetSafeHwnd();
  m_modelGrouping = read.grouping;
  m_modelSort = read.sort;
}

std::vector<int32_t> CQXTreeCtrl::ActiveChain(const TreeModel& model, QvxUniqueID active) {
  std::vector<int32_t> chain;
  // No active frame (0) marks nothing: the root and groups carry 0 as their
  // item data and must not be taken for it.
  const int32_t leaf = active == 0 ? -1 : model.LeafOf(active);
  for (int32_t i = leaf; i >= 0; i = model[i].parent) chain.push_back(i);
  return chain;
}
