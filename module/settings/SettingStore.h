#pragma once
// The settings of all 128 cameras. The module keeps one store for its views;
// every query and the setup dialog build a private one.
#include <cstdint>
#include <string>

#include "settings/CameraSetting.h"

class SettingStore {
 public:
  static constexpr int kCameras = 128;

  SettingStore() = default;
  SettingStore(const SettingStore&) = delete;
  SettingStore& operator=(const SettingStore&) = delete;

  // Set lists of 32 cleared slots for cameras 0 to count - 1. False when a
  // list could not be had (that camera is left without one).
  bool AttachSetLists(int count);

  // Fills the store from the settings file in dataFolder (SettingsFile::Load).
  bool Load(const std::string& dataFolder);

  // The record of a camera number, or null outside 0 to 127.
  CameraSetting* Camera(int number) { return number >= 0 && number < kCameras ? &cameras[number] : nullptr; }
  const CameraSetting* Camera(int number) const {
    return number >= 0 && number < kCameras ? &cameras[number] : nullptr;
  }

  std::int32_t camCount = 0;
  CameraSetting cameras[kCameras];
  // The last load found a settings file it could not read: the records hold
  // defaults, not the file's, and must never be saved over it.
  bool readFailed = false;
};
