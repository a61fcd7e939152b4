// test_ids.h: resource ids of the test executable and the test module.
#pragma once

#define IDD_TEST_DIALOG 100
#define IDC_RADIO_FIRST 201
#define IDC_RADIO_SECOND 202
#define IDC_RADIO_THIRD 203
#define IDC_RADIO_OTHER 204
#define IDC_OPTION 206
#define IDC_TREE 220
#define IDC_CLOSE 8

#define IDM_TEST_MENU 300
#define ID_GROUP_NONE 401
#define ID_GROUP_DATASET 402
#define ID_HIDE_FRAME 410
#define ID_SHOW_FRAME 411
#define ID_EDIT_CATEGORY 412

// Only in the test module (clmodule.dll).
#define IDD_MODULE_DIALOG 500
#define IDM_MODULE_MENU 600
#define ID_MODULE_ITEM 601
#define IDB_MODULE_IMAGES 700
