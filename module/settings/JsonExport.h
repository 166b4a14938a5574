#pragma once
// The saved sets of all cameras as one compact JSON document:
//   {"camList":[{"color":..,"enable":..,"index":..,"setCount":..,"setList":[
//     {"module":..,"msg":"..","pin":..,"rect":"l,t,r,b","type":..},...]},...]}
// followed by one line feed. Only cameras with 1 to 31 sets appear. Message
// bytes are written as stored (they are in the ANSI code page, not UTF-8).
#include <json/json.h>

#include <cstddef>
#include <string>

class SettingStore;

class JsonExport {
 public:
  static std::string Document(const SettingStore& store);
  // Any tree in that compact form, with its final line feed; sizeHint is the
  // room to reserve for the text.
  static std::string Compact(const Json::Value& root, size_t sizeHint = 4096);
};
