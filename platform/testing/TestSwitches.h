#pragma once
// The platform's test switches: what a test or a driver may change about the
// system under the module, and nothing a shipping program calls. They live in
// the platform library (the services read them); only tests, benchmarks, fuzz
// targets and hosts include this header.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/text/SystemLanguage.h"

namespace platform {

// ---- clock ------------------------------------------------------------------------
// A manual clock: GetTickCount answers `startTick` and moves only by
// AdvanceManualClock and Sleep, so code that sleeps stays fast and
// deterministic.
PLATFORM_API void UseManualClock(DWORD startTick);
PLATFORM_API void AdvanceManualClock(DWORD ms);
PLATFORM_API void UseSystemClock();
PLATFORM_API bool IsManualClock();

// ---- debugger output ------------------------------------------------------------
// Start collecting (clears what was collected), read, stop.
PLATFORM_API void BeginDebugCapture();
PLATFORM_API std::vector<std::string> DebugCaptured();
PLATFORM_API void EndDebugCapture();

// ---- files -------------------------------------------------------------------------
// Makes every later whole-file read of `path` (spelled as the reader spells
// it) fail as for a file that is there but cannot be read, as without read
// permission; `unreadable` false lifts it. The file itself is not touched.
PLATFORM_API void SetFileUnreadable(const std::string& path, bool unreadable);
// Makes every later replacement of `path` (ReplaceFileAtomically, spelled as
// the writer spells it) fail as on a full disk: part of the temporary is
// written, then the write fails and the temporary is discarded. `fails`
// false lifts it.
PLATFORM_API void SetFileWriteFails(const std::string& path, bool fails);
// Files are replaced through temporaries named from the start, as on a
// system without unnamed files, so that a process killed while writing
// leaves its temporary behind (true); false returns to unnamed ones.
PLATFORM_API void SetNamedTemporaryFiles(bool named);

// ---- libraries -------------------------------------------------------------------
// Makes every later load of `fileName` (compared by file name, without
// folder, case-insensitive, after the ".dll" mapping) fail as if the library
// were missing; `blocked` false lifts it again. A null name stands for every
// library, and lifting it lifts every block. Modules already loaded stay
// loaded.
PLATFORM_API void SetLibraryLoadBlocked(const char* fileName, bool blocked);

// ---- language and code page -------------------------------------------------------
// Pretend the system language is id; 0 returns to the locale's.
PLATFORM_API void SetSystemLanguageOverride(LANGID id);
// Pretend the system runs with another ANSI code page (936, 950, 1252,
// 1256, ...); 0 returns to the locale's.
PLATFORM_API void SetAnsiCodePageOverride(UINT codePage);

// ---- XML ---------------------------------------------------------------------------
// Make XmlDocument::Create fail (true) or work again (false).
PLATFORM_API void SetXmlDocumentCreationFails(bool fail);

}  // namespace platform
