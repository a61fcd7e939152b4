// PriorView.h: what the tree showed before it changes, as the view state is
// carried over to the tree that replaces it.
//
// A refresh or a new dialog window brings back the expansion, the selection
// and the top of the view (TreeViewState.cpp). What it brings them back from
// is a prior view: the records the owner saved when the last dialog window
// closed (SavedView), or the tree as the control shows it just before a
// refresh changes it (LiveView, in TreeViewState.cpp), which reads the control
// only for what the carry-over asks. Prior items are numbered in pre-order.
#pragma once

#include "ExpansionRecord.h"

#include <qvx.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>

class PriorView {
 public:
  virtual ~PriorView() = default;

  virtual int32_t Size() const = 0;
  virtual ItemKind Kind(int32_t prior) const = 0;
  virtual std::string_view Text(int32_t prior) const = 0;
  virtual QvxUniqueID Frame(int32_t prior) const = 0;  // a leaf's frame; 0 otherwise
  // The first prior item of that kind, text and frame (the root by its kind
  // alone), or -1.
  virtual int32_t Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const = 0;

  // The root or a group was expanded.
  virtual bool Expanded(int32_t prior) = 0;
  // Every ancestor of the item was expanded: it stood on a line of the tree,
  // scrolled into the view or not.
  virtual bool OnLine(int32_t prior) = 0;
  // The selected item, and the item at the top of the view; -1 for none.
  virtual int32_t Selected() const = 0;
  virtual int32_t Top() const = 0;
  // The selected item lay (at least partly) inside the view.
  virtual bool SelectionInView() const = 0;
};

// The records the owner keeps (FrameTreeOwner.h).
class SavedView : public PriorView {
 public:
  explicit SavedView(const ExpansionList& list);

  int32_t Size() const override { return static_cast<int32_t>(m_list.size()); }
  ItemKind Kind(int32_t prior) const override { return Record(prior).kind; }
  std::string_view Text(int32_t prior) const override { return Record(prior).text; }
  QvxUniqueID Frame(int32_t prior) const override { return Record(prior).frame; }
  int32_t Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const override;
  bool Expanded(int32_t prior) override { return (Record(prior).state & TVIS_EXPANDED) != 0; }
  bool OnLine(int32_t prior) override { return Record(prior).shown; }
  int32_t Selected() const override { return m_selected; }
  int32_t Top() const override { return m_top; }
  bool SelectionInView() const override { return m_selected >= 0 && Record(m_selected).inView; }

 private:
  const ExpansionRecord& Record(int32_t prior) const { return m_list[static_cast<size_t>(prior)]; }

  // What a record is found by: kind, text and, for a leaf, the frame; the text
  // is viewed in the record.
  struct Key {
    ItemKind kind;
    std::string_view text;
    QvxUniqueID frame;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const noexcept;
  };

  const ExpansionList& m_list;
  std::unordered_map<Key, int32_t, KeyHash> m_first;  // the first record of each key
  int32_t m_selected = -1;
  int32_t m_top = -1;
};
