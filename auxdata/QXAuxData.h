// QXAuxData.h: typed access to the auxiliary data items of the active frame.
//
// Made on a reached frame (an ActiveFrame, so the lock is held and the frame
// active); it asks the host for that frame's items once. Every item is stored
// as text with the retain flag set, so the host saves it with the layout.
// Numbers are written as "%f" writes them (six decimals) and read back as one
// whole decimal number, both with a point whatever locale the process has set;
// a text that is no number reads as absent. Booleans are written "TRUE" or
// "FALSE" and read false only for "FALSE", "NO", "OFF" and "0" in any letter
// case.
//
// A read fails, and leaves its output as it was, when the item is missing, is
// not of the text type, or (for a number) does not hold one. Strings handed
// out are host strings in a HostString.
#pragma once

#include <qvx.h>

#include <optional>
#include <string>

#include "HostGuards.h"

class CQXAuxData {
 public:
  explicit CQXAuxData(const ActiveFrame& /*frame*/) : m_ref(QvxUtilAuxDataFrameGetRef()) {}

  bool SetString(const char* name, const char* text);
  bool SetDouble(const char* name, double value);
  bool SetBool(const char* name, bool value);
  bool GetString(const char* name, HostString& text) const;
  bool GetDouble(const char* name, double& value) const;
  bool GetBool(const char* name, bool& value) const;

  // The text a number is stored as: "%f", six digits after the point.
  static std::string NumberText(double value);
  // The number GetDouble reads from an item SetDouble wrote with value:
  // value to six decimals; nothing when it would read as absent.
  static std::optional<double> NumberAsStored(double value);

 private:
  QvxAuxDataRef m_ref;
};
