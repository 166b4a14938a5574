#pragma once
// The answers of every RZ_DATA query over the data folder, as one block of
// bytes that two hosts on two systems can compare byte for byte. Uses the
// public header only and no library at all, so the freestanding Windows host
// and the Linux reference host share it.
//
// Layout, every number 4 bytes little-endian, every output buffer filled with
// 0xCD before the call so that bytes a query must leave alone are compared
// too:
//   GetCamSetStatus(130-byte buffer, 128)      130 bytes
//   GetCamEnableStatus(130-byte buffer, 128)   130 bytes
//   GetCamData for cameras -1, 0 to 127, 128:  result byte, colour, count, 32 sets
//   GetSaveData:                               result byte, the record
//   GetSaveDataEx(length, null):               result byte, length
//   GetSaveDataEx(length, buffer of length):   result byte, length, the text
// The JSON text alone goes to `json` (up to jsonCapacity bytes).

class QueryDump {
 public:
  QueryDump(unsigned char* out, unsigned long capacity) : out_(out), capacity_(capacity) {}

  unsigned long size() const { return size_; }
  bool overflowed() const { return overflowed_; }

  // Runs the queries; the JSON text's length is returned in jsonLength.
  void Run(RZ_SaveData& record, RZ_Set* sets32, char* json, unsigned long jsonCapacity, unsigned long& jsonLength) {
    RZ_DATA data;
    bool flags[130];
    Fill(flags, sizeof flags);
    data.GetCamSetStatus(flags, 128);
    Put(flags, sizeof flags);
    Fill(flags, sizeof flags);
    data.GetCamEnableStatus(flags, 128);
    Put(flags, sizeof flags);

    for (int camera = -1; camera <= 128; ++camera) {
      unsigned long color = 0xCDCDCDCDul;
      int count = static_cast<int>(0xCDCDCDCDu);
      Fill(sets32, 32 * sizeof(RZ_Set));
      const bool ok = data.GetCamData(camera, color, count, sets32);
      Byte(ok);
      Number(static_cast<unsigned long>(color));
      Number(static_cast<unsigned long>(count));
      Put(sets32, 32 * sizeof(RZ_Set));
    }

    Fill(&record, sizeof record);
    Byte(data.GetSaveData(record));
    Put(&record, sizeof record);

    int length = 0;
    Byte(data.GetSaveDataEx(length, nullptr));
    Number(static_cast<unsigned long>(length));
    jsonLength = 0;
    if (length <= 0 || static_cast<unsigned long>(length) > jsonCapacity) return;
    Fill(json, static_cast<unsigned long>(length));
    int size = length;
    const bool ok = data.GetSaveDataEx(size, json);
    Byte(ok);
    Number(static_cast<unsigned long>(size));
    if (!ok || size < 0 || size > length) return;
    Put(json, static_cast<unsigned long>(size));
    jsonLength = static_cast<unsigned long>(size);
  }

 private:
  static void Fill(void* p, unsigned long n) {
    auto* b = static_cast<unsigned char*>(p);
    for (unsigned long i = 0; i < n; ++i) b[i] = 0xCD;
  }
  void Put(const void* p, unsigned long n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (unsigned long i = 0; i < n; ++i) {
      if (size_ == capacity_) {
        overflowed_ = true;
        return;
      }
      out_[size_++] = b[i];
    }
  }
  void Byte(bool value) {
    const unsigned char b = value ? 1 : 0;
    Put(&b, 1);
  }
  void Number(unsigned long value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Put(b, 4);
  }

  unsigned char* out_;
  unsigned long capacity_;
  unsigned long size_ = 0;
  bool overflowed_ = false;
};
