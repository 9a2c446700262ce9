// Ids of the resources in res/ and of the controls of their dialog templates.
#pragma once

// Dialog templates.
inline constexpr unsigned IDD_SETTINGS = 102;

// Icons.
inline constexpr unsigned IDR_MAINFRAME = 128;  // the program: a monitor showing a landscape
inline constexpr unsigned IDI_FOLDER = 133;     // a small yellow folder
inline constexpr unsigned IDI_COLOR = 141;      // a colour chooser

// Controls of the settings dialog.
inline constexpr int IDC_IMAGE_PATH = 1000;
inline constexpr int IDC_BG_COLOR = 1002;
inline constexpr int IDC_CHOOSE_COLOR = 1003;
inline constexpr int IDC_DISP_CENTER = 1004;
inline constexpr int IDC_BROWSE_FOLDER = 1005;
inline constexpr int IDC_DISP_RANDOM = 1006;
inline constexpr int IDC_WAIT_SEC = 1007;
inline constexpr int IDC_SUPPORT_PAGE = 1008;
inline constexpr int IDC_SAVE_SETTINGS = 1009;
inline constexpr int IDC_WAIT_SPIN = 1011;
inline constexpr int IDC_TURN_ASCENDING = 1012;
inline constexpr int IDC_TURN_RANDOM = 1013;
inline constexpr int IDC_TAB = 1014;
// The second page: the photo switches, the motion of the show, the caption and the resumed show,
// the monitors a full-screen show uses, and their five frames.
inline constexpr int IDC_FIT = 1015;
inline constexpr int IDC_FULL_COLOR = 1016;
inline constexpr int IDC_ROTATE = 1017;
inline constexpr int IDC_SUB_FOLDERS = 1018;
inline constexpr int IDC_WEBP = 1019;
inline constexpr int IDC_HEIF = 1020;
inline constexpr int IDC_PHOTO_FRAME = 1021;
inline constexpr int IDC_FILES_FRAME = 1022;
inline constexpr int IDC_INFO = 1023;
inline constexpr int IDC_GIF = 1024;
inline constexpr int IDC_PAN = 1025;
inline constexpr int IDC_FADE = 1026;  // milliseconds, with its spin and label
inline constexpr int IDC_FADE_SPIN = 1027;
inline constexpr int IDC_FADE_LABEL = 1028;
inline constexpr int IDC_MOTION_FRAME = 1029;
inline constexpr int IDC_CAPTION = 1030;
inline constexpr int IDC_RESUME = 1031;
inline constexpr int IDC_OTHER_FRAME = 1032;
inline constexpr int IDC_LIBRARY_BANNER = 1035;
inline constexpr int IDC_MONITORS_PRIMARY = 1036;  // the first of three radio buttons
inline constexpr int IDC_MONITORS_EACH = 1037;
inline constexpr int IDC_MONITORS_SAME = 1038;
inline constexpr int IDC_MONITORS_FRAME = 1039;
