// classlib_api.h: the export macro of classlib.dll.
//
// CLASSLIB_BUILDING is defined only while classlib.dll itself is compiled, so
// every other module imports the same symbols.
#pragma once

#if defined(CLASSLIB_BUILDING)
#define CLASSLIB_API __declspec(dllexport)
#else
#define CLASSLIB_API __declspec(dllimport)
#endif

// Marks message handlers in class declarations, as the familiar maps do.
#define afx_msg
