// json_reader.h: reads JSON text into a document in time and memory linear in
// the text's length.
//
// Before the parser sees the text, one pass refuses what it would handle
// slowly or report badly: bytes that are not UTF-8 (a UTF-16 file included)
// and numbers longer than any double needs. The parser then builds the
// document through handlers of our own, which stop at the first duplicate key
// and at a nesting deeper than the limit, and know the field they stand in.
//
// Portable (no platform headers). nlohmann-json stays private to the model.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qvx::model {

// A layout file nests five levels deep (document, frames, frame, aux, item).
// Deeper text is refused before more than this many levels are built.
constexpr int kMaxJsonDepth = 16;
// The longest number accepted, in characters. The shortest text that gives a
// double back exactly has at most 24 characters; longer numbers are refused
// before the C library's conversion, which is slow on very long ones.
constexpr size_t kMaxJsonNumberLength = 100;

// The path of a member: at.key for a plain name, at["key"] for any other, so
// that a path read from a file stays one unambiguous field.
std::string FieldPath(const std::string& at, const std::string& key);

// On error, "WHERE: REASON": WHERE is the field being read (frames[2].x) or,
// for text that is no JSON at all, "line L, column C".
std::optional<std::string> ReadJson(const std::string& text, nlohmann::json* document);

}  // namespace qvx::model
