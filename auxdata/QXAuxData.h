// QXAuxData.h: typed access to a frame's auxiliary data items.
//
// Every item is stored as text with the retain flag set, so the host saves it
// with the layout. Numbers are written as "%f" writes them (six decimals) and
// read back as one whole decimal number, both with a point whatever locale the
// process has set; a text that is no number reads as absent. Booleans are
// written "TRUE" or "FALSE" and read false only for "FALSE", "NO", "OFF" and
// "0" in any letter case. Each operation comes twice: on a given
// auxiliary-data reference, and on the active frame's. None takes the host
// lock: the callers hold it.
//
// A read fails, and leaves its output as it was, when the item is missing, is
// not of the text type, or (for a number) does not hold one. Strings handed
// out are host strings in a HostString.
#pragma once

#include <qvx.h>

#include "HostGuards.h"

class CQXAuxData {
 public:
  CQXAuxData() = default;
  virtual ~CQXAuxData() = default;

  bool SetString(QvxAuxDataRef ref, const char* name, const char* text);
  bool SetDouble(QvxAuxDataRef ref, const char* name, double value);
  bool SetBool(QvxAuxDataRef ref, const char* name, bool value);
  bool GetString(QvxAuxDataRef ref, const char* name, HostString& text);
  bool GetDouble(QvxAuxDataRef ref, const char* name, double& value);
  bool GetBool(QvxAuxDataRef ref, const char* name, bool& value);

  // The same on the active frame; all fail when no frame is active.
  bool SetString(const char* name, const char* text);
  bool SetDouble(const char* name, double value);
  bool SetBool(const char* name, bool value);
  bool GetString(const char* name, HostString& text);
  bool GetDouble(const char* name, double& value);
  bool GetBool(const char* name, bool& value);
};
