// DlgVarnel.h: the add-on's one window, the modeless "Varnel Dialog".
//
// It holds the frame tree (control 1000), the two radio buttons that choose
// the sort order (1018, 1019), the Close (8) and Help (9) buttons, and below
// the tree the filter box (1020) with the count of the frames it lists (1021,
// shown while a filter is set). The one
// CDlgVarnel object lives as long as the module; its window comes and goes.
// Across windows the object keeps the sort order, the filter, the window's place and size
// at the last close, the size of the first window (the minimum size) and the
// tree's saved view state, so a reopened dialog looks as it was left.
//
// The object is the tree's owner: the tree reads the sort order and keeps its
// view state here, because the tree window dies with each dialog window.
//
// The window's place and size, the sort order and the tree's grouping also
// outlive the host: they are written to the application's profile (the
// current user's registry key of the add-on) when the window closes or the
// module unloads with it open, and read back at the first opening after the
// module was loaded, the place moved onto a screen that still exists. The
// filter is not: each start of the host lists every frame.
#pragma once

#include "ControlPos.h"
#include "FilterEdit.h"
#include "FrameTreeOwner.h"
#include "QXTreeCtrl.h"
#include "classlib/classlib.h"

#include <memory>
#include <string>

class CDlgVarnel : public CDialog, public CFrameTreeOwner {
 public:
  CDlgVarnel();
  ~CDlgVarnel() override;

  // Keeps the tree (its window, or its view state), the sort order and the
  // window rectangle, and destroys the window. The object stays for the next
  // opening.
  virtual void CloseDialog();
  // Tells the user that there is no help.
  virtual void ShowHelp();

  // The window exists and is visible.
  bool IsShown() const;
  // Rebuilds the tree keeping its view; keepSaved applies the state saved at the
  // last close instead of recording the current one. Always true.
  bool RefreshTree(bool keepSaved);

  // CFrameTreeOwner.
  ExpansionList& ExpansionState() override { return m_expansionState; }
  SortMode GetSortMode() const override;
  void SyncSortButtons() override;
  std::string GetFilterText() const override { return m_filterText; }
  void ShowFilterCounts(int listed, int total) override;
  void FocusFilter() override;

  BOOL OnInitDialog() override;
  // Escape closes the dialog as its Close button does (saving its state), and
  // so does Enter, which presses the default button, Close. The OK command
  // itself names no button of the template and does nothing. A modeless
  // dialog is never ended through the base versions, which would skip the
  // saving.
  void OnOK() override;
  void OnCancel() override;

  CQXTreeCtrl& Tree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnSortButtonClicked();
  // The filter box's text changed: the tree lists what it now matches.
  afx_msg void OnFilterChanged();
  afx_msg void OnCloseButton();
  afx_msg void OnClose();
  afx_msg void OnHelpButton();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint screenPos);

 private:
  // Calls visit(entry, member) for every setting kept in the profile section
  // kSettingsSection, with the member that holds it while the module lives
  // (an integer or a CString). One more setting is one more line there.
  template <class Visit>
  void VisitSettings(Visit&& visit);
  // Reads the window's state into the members and writes the settings.
  void RecordWindowState();
  // At the first opening: the settings of the last run, where they are valid.
  void RestoreSettings();
  // The keyboard focus to the tree, its first listed frame selected when
  // nothing is.
  void FocusTree();

  CRect m_savedWindowRect;  // screen coordinates, at the last close
  bool m_hasSavedWindowRect = false;
  CRect m_initialWindowRect;  // at the first initialisation: the minimum size
  bool m_hasInitialWindowRect = false;
  std::unique_ptr<CControlPos> m_controlPos;  // only while the window exists
  CFilterKeyButton m_sortByNameButton;
  CFilterKeyButton m_sortByFrameOrderButton;
  CFilterKeyButton m_closeButton;
  CFilterKeyButton m_helpButton;
  CQXTreeCtrl m_tree;
  CFilterEdit m_filterBox;
  ExpansionList m_expansionState;
  std::string m_filterText;  // the filter, UTF-8; kept across windows, not stored
  int m_sortMode = SortByFrameOrder;  // exchanged with the radio group at 1018
  int m_groupingMode = 0;  // the tree's grouping as last written or read (a GroupingMode)
  bool m_restoredPlacement = false;  // m_savedWindowRect came from the profile

  DECLARE_MESSAGE_MAP()
};
