#pragma once
// Points the module instance at a fresh data folder for one test and back at
// the old one afterwards. Header only: it reaches into the module, which only
// the programs linked with the module's static archive can do.
#include <string>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "tests/support/TempFolder.h"

namespace rztest {

class DataFolder {
 public:
  DataFolder() : saved_(theApp.dataFolder) { theApp.dataFolder = folder_.path(); }
  ~DataFolder() { theApp.dataFolder = saved_; }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  void WriteSettings(const std::string& bytes) const { folder_.Write("RZSetting.ini", bytes); }
  std::string ReadSettings() const { return folder_.Read("RZSetting.ini"); }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::string saved_;
};

}  // namespace rztest
