#pragma once
// The main window's menus: the menu bar's titles, the items under them, the toolbar's tips
// and the tree's title. Menu texts carry their mnemonic ("&") and, after a tab, the key
// the item answers to; the shell takes both off where it shows the text elsewhere.
namespace qrt::msg {

// The menu bar.
inline constexpr int kMenuFile = 10003001;
inline constexpr int kMenuModel = 10003002;
inline constexpr int kMenuEdit = 10003003;
inline constexpr int kMenuProgram = 10003004;
inline constexpr int kMenuTool = 10003005;
inline constexpr int kMenuSetup = 10003006;
inline constexpr int kMenuView = 10003007;
inline constexpr int kMenuWindow = 10003008;
inline constexpr int kMenuHelp = 10003009;

// File.
inline constexpr int kMenuNew = 10003101;
inline constexpr int kMenuOpen = 10003102;
inline constexpr int kMenuSave = 10003103;
inline constexpr int kMenuSaveAs = 10003104;
inline constexpr int kMenuPrint = 10003105;
inline constexpr int kMenuPrintPreview = 10003106;
inline constexpr int kMenuExit = 10003108;
// Model.
inline constexpr int kMenuModelInfo = 10003201;
// Edit: undo and redo without a name of what they take back (the named ones are
// kUndoNamed and kRedoNamed), then the editors.
inline constexpr int kMenuUndo = 10853001;
inline constexpr int kMenuRedo = 10853002;
inline constexpr int kMenuTestFrequency = 10003301;
inline constexpr int kMenuMessage = 10003302;
inline constexpr int kMenuChannels = 10003303;
inline constexpr int kMenuFeatures = 10003304;
inline constexpr int kMenuKeyAssignment = 10003305;
inline constexpr int kMenuScan = 10003306;
inline constexpr int kMenuToneTable = 10003308;
// Program.
inline constexpr int kMenuRead = 10003401;
inline constexpr int kMenuWrite = 10003402;
inline constexpr int kMenuTestMode = 10003403;
inline constexpr int kMenuSrgurn = 10003404;
inline constexpr int kMenuStation = 10880101;
// Tool, Setup.
inline constexpr int kMenuRadioInfo = 10003501;
inline constexpr int kMenuCommPort = 10003601;
inline constexpr int kMenuLanguage = 10003602;
// View: also the names a screen reader gives the toolbar and the status bar.
inline constexpr int kMenuTreeView = 10003701;
inline constexpr int kMenuToolBar = 10003702;
inline constexpr int kMenuStatusBar = 10003703;
// Window.
inline constexpr int kMenuCascade = 10003801;
inline constexpr int kMenuTileHorizontally = 10003802;
inline constexpr int kMenuTileVertically = 10003803;
inline constexpr int kMenuArrangeIcons = 10003804;
inline constexpr int kMenuCloseAll = 10003805;
// Help.
inline constexpr int kMenuHelpTopics = 10003901;
inline constexpr int kMenuAbout = 10003902;

// The toolbar's tips.
inline constexpr int kTipNew = 10005001;
inline constexpr int kTipOpen = 10005002;
inline constexpr int kTipSave = 10005003;
inline constexpr int kTipPrint = 10005004;
inline constexpr int kTipRead = 10005005;
inline constexpr int kTipWrite = 10005006;
inline constexpr int kTipAbout = 10001008;

// The tree of editors' title, and the menu bar's name as a screen reader announces it.
inline constexpr int kTreeTitle = 10701001;
inline constexpr int kMenuBarName = 10890001;

}  // namespace qrt::msg
