#include "resources/ModuleResources.h"

#include <iterator>

#include "platform/api/WinUser.h"
#include "resources/ResourceIds.h"

using namespace platform;

namespace {

// ---- dialog templates ------------------------------------------------------------
// The live view: a child without caption or controls that clips its
// siblings and children, in the shell dialog font.
const DialogTemplate kDialogs[] = {
    {IDD_RZ_VIEW, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_SHELLFONT, 0, 0, 0, 292, 176,
     "", "MS Shell Dlg", 8, nullptr, 0},
};

// ---- cursors (32 x 32; '.' transparent, '#' black, 'o' white) --------------------
const char* const kHandRows[] = {
    "..........#####.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#.................",
    "..........#ooo#####.............",
    "..........#ooo#ooo#####.........",
    "..........#ooo#ooo#ooo#####.....",
    "..........#ooo#ooo#ooo#ooo#.....",
    "..........#ooo#ooo#ooo#ooo#.....",
    "......####ooo##ooo#ooo#ooo#.....",
    "...####ooooooooooo#ooo#ooo#.....",
    "...#oooooooooooooooooooooo#.....",
    "...#oooooooooooooooooooooo#.....",
    "...#oooooooooooooooooooooo#.....",
    "...#oooooooooooooooooooooo#.....",
    "...#oooooooooooooooooooooo#.....",
    "...####ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#ooooooooooooooooooo#.....",
    "......#####################.....",
    "................................",
    "................................",
    "................................",
};

const char* const kGridArrowRows[] = {
    "#...............................",
    "##..............................",
    "#o#.............................",
    "#oo#............................",
    "#ooo#...........................",
    "#oooo#..........................",
    "#ooooo#.........................",
    "#oooooo#........................",
    "#ooooooo#.......................",
    "#oooooooo#......................",
    "#ooooo#####.....................",
    "#oo#oo#.........................",
    "#o#.#oo#........................",
    "##..#oo#........................",
    "#....#oo#.......................",
    ".....#oo#.......................",
    "......#oo#......................",
    "......#oo#......................",
    ".......##.......#############...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#############...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#############...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#...#...#...#...",
    "................#############...",
    "................................",
};

const CursorTemplate kCursors[] = {
    {IDC_RZ_HAND, 32, 32, 12, 1, kHandRows},
    {IDC_RZ_GRID_ARROW, 32, 32, 0, 0, kGridArrowRows},
};

const ResourceTable kTable = {kDialogs, std::size(kDialogs), kCursors, std::size(kCursors), nullptr, 0};

}  // namespace

const ResourceTable& ModuleResources::Table() { return kTable; }

HMODULE ModuleResources::Handle() {
  static const HMODULE module = RegisterResourceTable(&kTable);
  return module;
}
