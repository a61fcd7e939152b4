// resource.h: identifiers of the add-on's resources, shared by varnel.rc and
// the code. Plain #defines so that the resource compiler reads it as well.
//
// The Close and Help buttons of the dialog use the system's IDCLOSE (8) and
// IDHELP (9), which <windows.h> already defines.
#pragma once

// Dialog template, menus and bitmap.
#define IDD_VARNEL_DIALOG 129
#define IDR_MENU_GROUP 131  // popup "Context Menu for Parent Nodes"
#define IDR_MENU_FRAME 132  // popup "Context Menu for Leaf Nodes"
#define IDB_CHECK_IMAGES 134

// Controls of the dialog.
#define IDC_FRAME_TREE 1000
#define IDC_SORT_BY_NAME 1018
#define IDC_SORT_BY_FRAME_ORDER 1019
#define IDC_FILTER 1020        // the filter box below the tree
#define IDC_FILTER_COUNT 1021  // "12 of 340 frames" beside it

// Group menu (131).
#define ID_GROUP_DELETE 32771
#define ID_GROUP_SHOW 32776
#define ID_GROUP_HIDE 32777
#define ID_GROUP_SHOWONLY 32794
#define ID_GROUP_FITSHOWN 32795
#define ID_GROUP_CASCADE 32796
#define ID_GROUP_TILEVERTICALLY 32797
#define ID_GROUP_TILEHORIZONTALLY 32798
#define ID_GROUP_EDITCATEGORY 32799
#define ID_GROUP_GROUPBY_NONE 32806
#define ID_GROUP_GROUPBY_DATASET 32808
#define ID_GROUP_GROUPBY_PLOTTYPE 32809
#define ID_GROUP_GROUPBY_LINKGROUP 32810
#define ID_GROUP_GROUPBY_CATEGORY 32812
#define ID_GROUP_PUSHTOBACK 32815
#define ID_GROUP_POPTOFRONT 32816

// Frame menu (132).
#define ID_FRAME_SHOW 32782
#define ID_FRAME_HIDE 32783
#define ID_FRAME_POPTOFRONT 32784
#define ID_FRAME_PUSHTOBACK 32785
#define ID_FRAME_MOVEUP 32786
#define ID_FRAME_MOVEBACK 32787
#define ID_FRAME_DELETE 32788
#define ID_FRAME_SHOWONLY 32791
#define ID_FRAME_FIT 32792
#define ID_FRAME_EDITCATEGORY 32793
#define ID_FRAME_GROUPBY_NONE 32801
#define ID_FRAME_GROUPBY_DATASET 32803
#define ID_FRAME_GROUPBY_PLOTTYPE 32804
#define ID_FRAME_GROUPBY_LINKGROUP 32805
#define ID_FRAME_GROUPBY_CATEGORY 32811
#define ID_FRAME_MAXIMIZE 32813
#define ID_FRAME_RESTORE 32814

// Undo and redo, appended to both menus at run time (TreeMenus.cpp).
#define ID_TREE_UNDO 32817
#define ID_TREE_REDO 32818
