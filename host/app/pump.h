// pump.h: the host's message pumping outside its interactive loop.
//
// DeliverPosted hands every queued message (posted messages, paints, due
// timers) to its window, without the host's idle processing; RunUntilIdle
// then does what the host does whenever its queue is empty (redraw with the
// pre-draw callbacks, then the idle callbacks) until nothing is pending.
#pragma once

#include <string>

#include <windows.h>

namespace qvxhost {

void DeliverPosted();
// False when the host never became idle (something keeps queueing work).
bool RunUntilIdle();
// Pumps for that many milliseconds, timers firing as they fall due.
void PumpFor(int milliseconds);
// Hands a message meant for a modeless dialog (an add-on's) or one of its
// controls to IsDialogMessage, which gives it the keyboard interface it has on
// Windows: Tab and the arrows between controls, Enter for the default button,
// Escape for Cancel. True when the dialog took the message.
bool TranslateDialogMessage(MSG& msg);
// WM_QUIT was seen: the main window is gone.
bool QuitSeen();

}  // namespace qvxhost
