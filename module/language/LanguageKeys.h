/*
 * Compile-time table of text keys and its length; a key names the element that CLanguage::GetText
 * selects under the language file's root.
 */
#pragma once
// Every text key the module looks up, in the order translators see them.
#include <cstddef>

// The PTZ panel spells its keys as separate literals, so renaming one here does not change what it
// looks up.
inline constexpr const char* kLanguageKeys[] = {
    "IDS_ZEPHA_TITLE",     "IDS_ZEPHA_OK",         "IDS_ZEPHA_CANCEL",     "IDS_ZEPHA_SAVESET",
    "IDS_ZEPHA_ENABLE",    "IDS_ZEPHA_SETCOLOR",   "IDS_ZEPHA_DELETEALL",  "IDS_ZEPHA_CLICKSTYLE",
    "IDS_ZEPHA_NORMAL",    "IDS_ZEPHA_FLOAT",      "IDS_ZEPHA_EDIT",       "IDS_ZEPHA_MODULE",
    "IDS_ZEPHA_OUTPUT",    "IDS_ZEPHA_NOTE",       "IDS_ZEPHA_VIDEOLOST",  "IDS_ZEPHA_ADD",
    "IDS_ZEPHA_DELETE",    "IDS_ZEPHA_SHOW_ALL",   "IDS_ZEPHA_POS_ALREADY_SET",
    "IDS_PTZ_CENTER_MODE", "IDS_PTZ_RANDOM_MOVE",  "IDS_ZEPHA_HOME",       "IDS_ZEPHA_AUTOFOCUS",
    "IDS_ZEPHA_PRESET",    "IDS_ZEPHA_AUTO",       "IDS_ZEPHA_ZOOMIN",     "IDS_ZEPHA_ZOOMOUT",
    "IDS_ZEPHA_FOCUSFAR",  "IDS_ZEPHA_FOCUSNEAR",
};
// Array bytes divided by the size of one pointer, so the count follows the list when a key is
// added.
inline constexpr std::size_t kLanguageKeyCount = sizeof kLanguageKeys / sizeof kLanguageKeys[0];
