// The Windows versions of the platform's services and the class layer's
// Windows branches, run on the real system (or Wine): files, code pages,
// a document's file name, the mutex, run-time loading, the default window
// class and the tooltip.
// Prints one line per check and ends with exit code 0 when all hold. Run in
// an empty folder, with the folder of QelDDrawV2.dll as its argument.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/base/Files.h"
#include "platform/base/Library.h"
#include "platform/sync/Mutex.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/ui/CWnd.h"
#include "platform/xml/XmlDocument.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) ++failures;
  std::printf("%s  %s\n", ok ? "ok    " : "FAILED", what);
}

int Temporaries(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + ".tmp*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n; while (FindNextFileA(search, &found));
  FindClose(search);
  return n;
}

void CheckFiles() {
  const std::string path = "smoke.ini";
  std::string bytes;
  DeleteFileA(path.c_str());
  Check(platform::ReadWholeFile(path, bytes) == platform::FileRead::kMissing, "a missing file reads as missing");
  Check(platform::ReadWholeFile("no-such-folder\\x.ini", bytes) == platform::FileRead::kMissing,
        "a file in a missing folder reads as missing");
  Check(platform::ReadWholeFile(".", bytes) == platform::FileRead::kFailed, "a folder is no file: the read fails");
  const std::string first(100000, 'a');
  const std::string second = "[Camera0]\r\nEnable=1\r\n";
  Check(platform::ReplaceFileAtomically(path, first) && platform::ReadFileBytes(path, bytes) && bytes == first,
        "a new file is written whole");
  Check(platform::ReplaceFileAtomically(path, second) && platform::ReadFileBytes(path, bytes) && bytes == second,
        "an existing file is replaced whole");
  Check(Temporaries(path) == 0, "no temporary left beside the file");
  // A temporary nobody writes any more (a writer that died) goes with the next replacement.
  HANDLE stale = CreateFileA((path + ".tmpAbCdEf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(stale);
  Check(platform::ReplaceFileAtomically(path, second) && Temporaries(path) == 0,
        "a stale temporary is removed by the next replacement");
  Check(!platform::ReplaceFileAtomically("no-such-folder\\x.ini", second), "a file in a missing folder is refused");

  // A reader of the file (a host's query, a view reloading its camera) at
  // the moment of a save does not make the save fail.
  {
    std::atomic<bool> stop{false};
    std::thread reader([&] {
      std::string seen;
      while (!stop) platform::ReadFileBytes(path, seen);
    });
    int failed = 0;
    for (int i = 0; i < 300; ++i)
      if (!platform::ReplaceFileAtomically(path, i % 2 ? first : second)) ++failed;
    stop = true;
    reader.join();
    std::printf("        replacements refused while a reader runs: %d of 300\n", failed);
    Check(failed == 0, "a replacement goes through while the file is being read");
  }

  // Two writers of one file (two hosts saving their setup at once): each
  // replacement goes through whole; neither takes the other's temporary,
  // which it is about to rename, for a stale one.
  int refused[2] = {0, 0};
  auto writer = [&](int w) {
    const std::string mine = w == 0 ? first : second;
    for (int i = 0; i < 300; ++i)
      if (!platform::ReplaceFileAtomically(path, mine)) ++refused[w];
  };
  std::thread a(writer, 0), b(writer, 1);
  a.join();
  b.join();
  std::printf("        concurrent replacements refused: %d and %d of 300\n", refused[0], refused[1]);
  Check(refused[0] == 0 && refused[1] == 0 && platform::ReadFileBytes(path, bytes) && (bytes == first || bytes == second),
        "two writers of one file both get their replacements through");
}

void CheckCodePages() {
  Check(platform::AnsiToWide("Front gate") == u"Front gate", "ASCII to wide");
  Check(platform::WideToAnsi(u"Garage door") == "Garage door", "wide to ASCII");
  Check(platform::Utf8ToWide("\xC3\xA9\xE4\xB8\xAD") == u"\u00E9\u4E2D", "UTF-8 to wide");
  Check(platform::WideToUtf8(u"\u00E9\u4E2D") == "\xC3\xA9\xE4\xB8\xAD", "wide to UTF-8");
  std::string out;
  std::size_t at = 0;
  Check(platform::ConvertCharset("UTF-16LE", "UTF-8", std::string("<\0a\0\xE9\0", 6), out, &at) && out == "<a\xC3\xA9",
        "UTF-16LE to UTF-8");
  Check(platform::ConvertCharset("UTF-16BE", "UTF-8", std::string("\0<\0a", 4), out, &at) && out == "<a",
        "UTF-16BE to UTF-8");
  Check(platform::ConvertCharset("windows-1252", "UTF-8", "\xE9", out, &at) && out == "\xC3\xA9", "cp1252 to UTF-8");
  // GB18030 is the whole of Unicode, beyond the GBK of code page 936: a
  // letter of four bytes, one outside the basic plane, the euro sign. A
  // system without its code page (Wine) reads only the GBK part.
  if (!IsValidCodePage(54936)) {
    std::printf("        (no code page 54936 here: the GB18030 check is skipped)\n");
  } else {
    Check(platform::ConvertCharset("GB18030", "UTF-8", "\x81\x30\x86\x38\x95\x32\x82\x36\xA2\xE3", out, &at) &&
              out == "\xC3\x80\xF0\xA0\x80\x80\xE2\x82\xAC",
          "GB18030 to UTF-8");
  }
  Check(platform::ConvertCharset("GB18030", "UTF-8", "\xD6\xD0", out, &at) && out == "\xE4\xB8\xAD",
        "GB18030 of two bytes to UTF-8");
  // An unpaired surrogate is no UTF-16 text: refused at its offset, as
  // invalid bytes of any other set are.
  at = 0;
  Check(!platform::ConvertCharset("UTF-16LE", "UTF-8", std::string("a\0\0\xD8" "b\0", 6), out, &at) && at != SIZE_MAX,
        "UTF-16LE with an unpaired surrogate is refused");
  for (const char* unknown : {"no-such-charset", "cp99999999999999999999", "cp"}) {
    at = 0;
    Check(!platform::ConvertCharset(unknown, "UTF-8", "x", out, &at) && at == SIZE_MAX,
          "an unknown charset is reported as unsupported");
  }
}

// A document's path is Unicode, and the folder it names may hold letters
// beyond ASCII (a host installed under "Caméras"): the file is opened by that
// name, as the ANSI file calls name it.
void CheckXmlPath() {
  const std::string folder = platform::WideToAnsi(u"Cam\u00E9ras");
  if (folder.find('?') != std::string::npos) {
    std::printf("        (the ANSI code page %u has no \\u00E9: the folder name check is skipped)\n", GetACP());
    return;
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\lang.xml";
  const std::string text = "<?xml version=\"1.0\"?><Language><IDS_OK><EN>OK</EN></IDS_OK></Language>";
  Check(platform::ReplaceFileAtomically(path, text), "a language file in a folder of a non-ASCII name");
  auto document = platform::XmlDocument::Create();
  const bool loaded = document && document->Load(platform::AnsiToWide(path));
  if (!loaded && document) std::printf("        %s\n", platform::WideToAnsi(document->ParseError().reason).c_str());
  Check(loaded && document->DocumentElement().Name() == u"Language",
        "an XML file in a folder of a non-ASCII name loads by its Unicode path");
}

void CheckMutex() {
  platform::Mutex mutex;
  Check(mutex.Wait(0) == platform::WaitResult::Signaled && mutex.Wait(0) == platform::WaitResult::Signaled,
        "the owner takes the mutex again");
  platform::WaitResult other = platform::WaitResult::Signaled;
  std::thread([&] { other = mutex.Wait(10); }).join();
  Check(other == platform::WaitResult::Timeout, "another thread times out while it is held");
  Check(mutex.Release() && mutex.Release() && !mutex.Release(), "released as often as taken, no more");
  std::thread([&] { mutex.Wait(0); }).join();  // ends holding it
  Check(mutex.Wait(100) == platform::WaitResult::Abandoned, "a mutex whose owner ended is abandoned");
  mutex.Release();
}

void CheckLibrary(const char* folder) {
  HMODULE library = platform::LoadLibraryInFolderA(folder, "QelDDrawV2.dll");
  Check(library != nullptr && GetProcAddress(library, "QelDDraw_Create") != nullptr,
        "a library found in the given folder");
  Check(platform::LoadLibraryInFolderA(folder, "QelDDrawV2") == library, "the name without extension is the same");
  if (library) FreeLibrary(library), FreeLibrary(library);
  Check(platform::LoadLibraryInFolderA(folder, "NoSuchLibrary.dll") == nullptr, "a missing library is null");
  // A bare name that is not in the given folder is not looked for in the
  // working folder, which whoever starts the host chooses: a library left
  // there would run inside the host.
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  const std::string planted = std::string(cwd) + "\\RzPlanted.dll";
  CreateDirectoryA("empty", nullptr);
  if (CopyFileA((std::string(folder) + "\\QelDDrawV2.dll").c_str(), planted.c_str(), FALSE)) {
    char emptyFolder[MAX_PATH] = {};
    GetFullPathNameA("empty", MAX_PATH, emptyFolder, nullptr);
    HMODULE taken = platform::LoadLibraryInFolderA(emptyFolder, "RzPlanted.dll");
    char from[MAX_PATH] = {};
    if (taken) GetModuleFileNameA(taken, from, MAX_PATH);
    std::printf("        RzPlanted.dll loaded from: %s\n", taken ? from : "(nowhere)");
    Check(taken == nullptr, "a library in the working folder is not taken for a bare name");
    if (taken) FreeLibrary(taken);
    DeleteFileA(planted.c_str());
  } else {
    Check(false, "the planted library could be made");
  }
}

void CheckWindows() {
  platform::CWnd window;
  Check(window.CreateEx(0, nullptr, "smoke", WS_POPUP, RECT{0, 0, 100, 80}, nullptr, 0) != FALSE,
        "a window of the default class");
  Check(window.GetClassName() == "Window" &&
            (GetClassLongA(window.m_hWnd, GCL_STYLE) & CS_DBLCLKS) != 0,
        "the default class is Window, with double clicks");
  platform::CWnd named;
  Check(named.CreateEx(0, "Window", "named", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0) != FALSE,
        "the default class by its name");
  platform::CToolTipCtrl tip;
  Check(tip.Create(&window, TTS_ALWAYSTIP) != FALSE, "a tooltip control");
  tip.DestroyWindow();
  named.DestroyWindow();
  window.DestroyWindow();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: rzplatformsmoke FOLDER_OF_QELDDRAWV2\n");
    return 2;
  }
  CheckFiles();
  CheckCodePages();
  CheckXmlPath();
  CheckMutex();
  CheckLibrary(argv[1]);
  CheckWindows();
  std::printf(failures == 0 ? "all platform checks passed\n" : "platform checks FAILED: %d\n", failures);
  return failures == 0 ? 0 : 1;
}
