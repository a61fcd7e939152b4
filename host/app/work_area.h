// work_area.h: the host's work area, a child window of the main window.
//
// It draws the paper and every frame on it, back to front, through the host's
// view, into a back buffer that is rendered only from the host's redraw (so
// never while drawing is suspended, and always after the pre-draw callbacks);
// WM_PAINT only shows the buffer. Mouse: a click activates the frame under the
// pointer, dragging its body moves it, dragging its lower-right corner resizes
// it; the change is made once, at the release, as one state change.
#pragma once

#include <windows.h>

#include <qvx.h>

namespace qvxhost {

class WorkArea {
 public:
  static constexpr const wchar_t* kClassName = L"QuorvixWorkArea";
  static bool RegisterClass(HINSTANCE instance);

  WorkArea() = default;
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;
  ~WorkArea();

  HWND Create(HWND parent, int id);
  HWND hwnd() const { return hwnd_; }

  // Draws the layout into the back buffer and shows it.
  void Render();

 private:
  enum class DragMode { None, Move, Resize };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void OnSize(int width, int height);
  void OnPaint();
  void OnLButtonDown(POINT pt);
  void OnMouseMove(POINT pt);
  void OnLButtonUp(POINT pt);
  void DrawGhost();  // XOR outline of the frame being dragged (drawn twice to erase)
  RECT GhostRect() const;

  HWND hwnd_ = nullptr;
  HBITMAP buffer_ = nullptr;
  int bufferW_ = 0, bufferH_ = 0;

  DragMode drag_ = DragMode::None;
  QvxUniqueID dragFrame_ = 0;
  POINT dragStart_{}, dragNow_{};
  RECT dragFrameRect_{};  // the frame's pixels when the drag began
  bool ghostShown_ = false;
};

}  // namespace qvxhost
