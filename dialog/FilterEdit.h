// FilterEdit.h: the dialog's filter box (control 1020), an edit control with
// the keys of a search box, and the dialog's buttons that take Ctrl+F to it.
//
// Escape clears a box that holds text (an empty box leaves Escape to the
// dialog, which closes); Down hands the focus to the tree; Ctrl+A and Ctrl+F
// select the box's text. The cue "Filter frames by name" shows while the box is empty:
// the edit control's own cue where it has one (EM_SETCUEBANNER, the common
// controls' edit), otherwise drawn by the box itself in the same place and
// colour, and the box answers EM_GETCUEBANNER either way.
#pragma once

#include "classlib/classlib.h"

#include <functional>

// A button of the dialog on which Ctrl+F, as everywhere in the dialog, puts
// the keyboard focus in the filter box.
class CFilterKeyButton : public CButton {
 public:
  void OnCtrlF(std::function<void()> focusFilter) { m_focusFilter = std::move(focusFilter); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> m_focusFilter;
};

class CFilterEdit : public CWnd {
 public:
  // The cue, once the control is bound.
  void ShowCue();
  // What Down does (the dialog's move into the tree).
  void OnDown(std::function<void()> down) { m_down = std::move(down); }

  static constexpr const wchar_t* kCue = L"Filter frames by name";

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool HoldsText() const;
  // The cue over an empty box, where the control draws none itself.
  void DrawCue();

  std::function<void()> m_down;
  bool m_drawsCue = false;  // the control has no cue of its own
};
