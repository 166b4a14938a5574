#pragma once
// Ids of the module's resources: dialog templates, bitmaps, cursors, and
// the commands of the view's menus. Plain macros, because the resource
// script includes this file too.

// Dialog templates.
#define IDD_RZ_VIEW 19000       // the live view
#define IDD_RZ_SETUP 19003      // the camera setup dialog
#define IDD_RZ_PTZ_PANEL 19019  // the round PTZ panel
#define IDD_RZ_IO_LIST 19030    // the IO list dialog
#define IDD_RZ_IO_EDIT 19040    // the IO edit dialog

// Controls of the setup dialog.
#define IDC_RZ_SETUP_ENABLE 19002        // Camera Enable check box
#define IDC_RZ_SETUP_CAMERAS 19005       // camera list
#define IDC_RZ_SETUP_COLOR 19007         // Set Color
#define IDC_RZ_SETUP_DELETE_ALL 19009    // Delete All
#define IDC_RZ_SETUP_SAVE 19011          // Save (hidden)
#define IDC_RZ_SETUP_STYLE_GROUP 19013   // Show Style group (hidden)
#define IDC_RZ_SETUP_NORMAL 19015        // Normal set style (hidden)
#define IDC_RZ_SETUP_SPECIAL 19016       // Special set style (hidden)
#define IDC_RZ_SETUP_PREVIEW 19020       // hosts the preview view
#define IDC_RZ_SETUP_FRAME 19022         // the frame around the preview

// Controls of the IO list dialog.
#define IDC_RZ_IO_LIST_EDIT 19024  // Edit button (edit mode only)
#define IDC_RZ_IO_SET_LIST 19027   // the sets on the picked rectangle

// Controls of the IO edit dialog.
#define IDC_RZ_IO_NOTE_LABEL 19017  // "Note"
#define IDC_RZ_IO_MODULE_LIST 19070
#define IDC_RZ_IO_PIN_LIST 19071
#define IDC_RZ_IO_NOTE 19072

// Cursors.
#define IDC_RZ_GRID_ARROW 19018  // the setup view's drawing cursor
#define IDC_RZ_HAND 19029        // over a set or an active panel button

// Bitmaps of the PTZ panel occupy 19001 to 19028: the background and one
// strip of three frames (normal, highlighted, disabled) per button.
#define IDB_RZ_PANEL_FIRST 19001
#define IDB_PTZ_BACKGROUND 19001
#define IDB_PTZ_DOWN 19004
#define IDB_PTZ_FOCUS_NEAR 19006
#define IDB_PTZ_FOCUS_FAR 19008
#define IDB_PTZ_HOME 19010
#define IDB_PTZ_LEFT 19012
#define IDB_PTZ_DOWN_LEFT 19014
#define IDB_PTZ_UP_LEFT 19018
#define IDB_PTZ_RIGHT 19019
#define IDB_PTZ_DOWN_RIGHT 19021
#define IDB_PTZ_UP_RIGHT 19023
#define IDB_PTZ_UP 19025
#define IDB_PTZ_ZOOM_IN 19026
#define IDB_PTZ_ZOOM_OUT 19028
#define IDB_RZ_PANEL_LAST 19028

// Commands of the view (WM_COMMAND).
#define ID_SHOW_ALL 19073      // live view menu: the set overlay on or off
#define ID_SET_COLOR 19074     // the camera's frame colour from the colour chooser
#define ID_ADD_SET 19075       // setup view menu, and a new-set drag: the IO edit dialog
#define ID_EDIT_SETS 19076     // setup view menu: the IO list dialog, editing
#define ID_DELETE_SETS 19077   // setup view menu: the IO list dialog, deleting
#define ID_TOGGLE_STYLE 19078  // the set style between normal and special
// The PTZ mouse modes (the view's mode menu offers the last two).
#define ID_PTZ_MODE_NORMAL 19063
#define ID_PTZ_RANDOM_MOVE 19064
#define ID_PTZ_CENTER_MODE 19065

// Commands of the PTZ function menu, handled by the panel.
#define ID_PTZ_HOME 19060
#define ID_PTZ_AUTOFOCUS 19061
#define ID_PTZ_SEPARATOR 19062
#define ID_PTZ_PRESET_FIRST 21000  // + preset index, 0 to 255
#define ID_PTZ_AUTO_FIRST 22000    // + auto-run index, 0 to 63
