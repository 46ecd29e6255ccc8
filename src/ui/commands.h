/*
 * Defines the command numbers the main window handles and the constexpr tables that tie them to
 * message numbers for the menu bar, toolbar and editor tree. Each table is an array of MenuItem
 * pairs, and kMenuBar bundles the menu arrays as spans with a title and a window-only flag.
 * Further lists mark the commands that open an editor, those the active editor takes, and those
 * that need open edits committed first; IsEditorOpenCommand and ReadsData look a command up in two
 * of them. One number can sit in several tables, e.g. kRead in the Program menu, the toolbar and
 * the data-reading list.
 */
#pragma once
// The main window's command numbers and the tables its menus, toolbar and tree are built
// from. Menu texts are message numbers looked up when the menus are rebuilt.
#include <array>
#include <span>

#include "lang/messages.h"
#include "lang/msg_doctor.h"
#include "lang/msg_help.h"
#include "lang/msg_history.h"
#include "lang/msg_labels.h"
#include "lang/msg_menus.h"

namespace qrt::cmd {

// File
inline constexpr int kNew = 200;
inline constexpr int kOpen = 201;
inline constexpr int kSave = 202;
inline constexpr int kSaveAs = 203;
// kPrint and kPrintPreview are both in the File menu and in kDataReadingCommands; only kPrint is
// on the toolbar.
inline constexpr int kPrint = 32794;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kExportPdf = 40201;
inline constexpr int kExportChannels = 40202;
inline constexpr int kImportChannels = 40203;
inline constexpr int kExit = 207;
// Model
inline constexpr int kModelInfo = 32771;
// Edit: undo and redo over the whole data set, then the editors
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kChannelInfo = 32904;
inline constexpr int kFeatures = 32896;
inline constexpr int kKeyAssign = 32897;
inline constexpr int kScanInfo = 32898;
inline constexpr int kTestFreq = 32787;
inline constexpr int kEmbMessage = 32788;
inline constexpr int kQtDqtTable = 32918;
// kKeyImage opens an editor (kEditorOpenCommands) but is listed in no menu, toolbar or tree table
// in this file.
inline constexpr int kKeyImage = 32917;
// Program
inline constexpr int kRead = 40060;
// kRead and kWrite are also toolbar buttons and data-reading commands, so an open edit is
// committed before they run.
inline constexpr int kWrite = 40061;
inline constexpr int kStation = 40065;
inline constexpr int kRadioHistory = 40066;
// kTestMode and kSrgurn are not in kDataReadingCommands, so no open edit is committed before them.
inline constexpr int kTestMode = 40064;
inline constexpr int kSrgurn = 32882;
// Tool, Setup
inline constexpr int kRadioInfo = 32816;
// Both compare commands read the data set and have open edits committed first.
inline constexpr int kCompareFile = 40204;
inline constexpr int kCompareRadio = 40205;
inline constexpr int kCommPort = 40011;
inline constexpr int kLanguage = 32815;
// View
inline constexpr int kTreeView = 40008;
// kToolBar and kStatusBar appear only in the View menu here.
inline constexpr int kToolBar = 59392;
inline constexpr int kStatusBar = 59393;
// Window
inline constexpr int kCascade = 57650;
inline constexpr int kTileHorz = 57651;
inline constexpr int kTileVert = 57652;
inline constexpr int kArrange = 57649;
inline constexpr int kCloseAll = 40012;
// Help
inline constexpr int kHelpTopics = 40069;
// kAbout is both the Help menu's last item and the toolbar's last button.
inline constexpr int kAbout = 40096;
inline constexpr int kSupportReport = 40097;
// Editing commands taken by the active editor (CommandTarget)
inline constexpr int kCopy = 32741;
inline constexpr int kPaste = 32742;
inline constexpr int kDelete = 32740;
inline constexpr int kToClip = 32797;
inline constexpr int kToClipTitle = 32811;
inline constexpr int kZoneUp = 32837;
inline constexpr int kZoneDown = 32838;
// kChannelEdit, kMemoryMap and kShiftF12 are editor commands: the active CommandTarget decides
// whether they are enabled.
inline constexpr int kChannelEdit = 32807;
inline constexpr int kMemoryMap = 32813;
inline constexpr int kShiftF12 = 32912;
// Keys of the accelerator table without a handler in the main window
inline constexpr int kCtrlM = 40006;
inline constexpr int kAlt0 = 32846;
inline constexpr int kCtrlShiftD = 32849;
inline constexpr int kCtrlAltL = 32814;

// Zero marks a separator in the menu and toolbar tables; no command here has that number.
inline constexpr int kSeparator = 0;

// One row of any command table: for menus text is the menu text, for the toolbar the tooltip, for
// the tree the page text.
struct MenuItem {
  int command;  // kSeparator for a line
  int text;     // message number
};

// items is a non-owning span over one of the constexpr arrays below, which have static storage, so
// the view stays valid.
struct Menu {
  int title;  // message number
  std::span<const MenuItem> items;
  bool windowMenu;  // shown only while an editor is open
};

// Separators are written {kSeparator, 0}, with a zero message number.
inline constexpr MenuItem kFileMenu[] = {{kNew, msg::kMenuNew},
                                         {kOpen, msg::kMenuOpen},
                                         {kSave, msg::kMenuSave},
                                         {kSaveAs, msg::kMenuSaveAs},
                                         {kSeparator, 0},
                                         {kPrint, msg::kMenuPrint},
                                         {kPrintPreview, msg::kMenuPrintPreview},
                                         {kExportPdf, msg::kMenuExportPdf},
                                         {kSeparator, 0},
                                         {kExportChannels, msg::kMenuExportChannels},
                                         {kImportChannels, msg::kMenuImportChannels},
                                         {kSeparator, 0},
                                         {kExit, msg::kMenuExit}};
inline constexpr MenuItem kModelMenu[] = {{kModelInfo, msg::kMenuModelInfo}};
// Undo and Redo come first, then the editor-opening commands; kTestFreq and kEmbMessage follow a
// separator.
inline constexpr MenuItem kEditMenu[] = {{kUndo, msg::kMenuUndo},
                                         {kRedo, msg::kMenuRedo},
                                         {kSeparator, 0},
                                         {kChannelInfo, msg::kMenuChannels},
                                         {kFeatures, msg::kMenuFeatures},
                                         {kKeyAssign, msg::kMenuKeyAssignment},
                                         {kScanInfo, msg::kMenuScan},
                                         {kQtDqtTable, msg::kMenuToneTable},
                                         {kSeparator, 0},
                                         {kTestFreq, msg::kMenuTestFrequency},
                                         {kEmbMessage, msg::kMenuMessage}};
// kRead and kWrite lead the Program menu; test mode and kSrgurn come after a separator.
inline constexpr MenuItem kProgramMenu[] = {{kRead, msg::kMenuRead},
                                            {kWrite, msg::kMenuWrite},
                                            {kStation, msg::kMenuStation},
                                            {kRadioHistory, msg::kMenuRadioHistory},
                                            {kSeparator, 0},
                                            {kTestMode, msg::kMenuTestMode},
                                            {kSrgurn, msg::kMenuSrgurn}};
inline constexpr MenuItem kToolMenu[] = {{kRadioInfo, msg::kMenuRadioInfo},
                                         {kSeparator, 0},
                                         {kCompareFile, msg::kCompareWithFile},
                                         {kCompareRadio, msg::kCompareWithRadio}};
inline constexpr MenuItem kSetupMenu[] = {{kCommPort, msg::kMenuCommPort}, {kLanguage, msg::kMenuLanguage}};
inline constexpr MenuItem kViewMenu[] = {
    {kTreeView, msg::kMenuTreeView}, {kToolBar, msg::kMenuToolBar}, {kStatusBar, msg::kMenuStatusBar}};
inline constexpr MenuItem kWindowMenu[] = {{kCascade, msg::kMenuCascade},
                                           {kTileHorz, msg::kMenuTileHorizontally},
                                           {kTileVert, msg::kMenuTileVertically},
                                           {kArrange, msg::kMenuArrangeIcons},
                                           {kSeparator, 0},
                                           {kCloseAll, msg::kMenuCloseAll}};
// kSupportReport's text comes from kSaveSupportReportMenu, not from a kMenu message.
inline constexpr MenuItem kHelpMenu[] = {{kHelpTopics, msg::kMenuHelpTopics},
                                         {kSupportReport, msg::kSaveSupportReportMenu},
                                         {kSeparator, 0},
                                         {kAbout, msg::kMenuAbout}};

// The menu bar in display order: nine menus, of which only Window has windowMenu set. The size
// must match the list: with fewer initializers the rest would be value-initialized menus with an
// empty item span, and with more it would not compile.
inline constexpr std::array<Menu, 9> kMenuBar{{
    {msg::kMenuFile, kFileMenu, false},
    {msg::kMenuModel, kModelMenu, false},
    {msg::kMenuEdit, kEditMenu, false},
    {msg::kMenuProgram, kProgramMenu, false},
    {msg::kMenuTool, kToolMenu, false},
    {msg::kMenuSetup, kSetupMenu, false},
    {msg::kMenuView, kViewMenu, false},
    {msg::kMenuWindow, kWindowMenu, true},
    {msg::kMenuHelp, kHelpMenu, false},
}};

// Toolbar: command and tooltip message (kSeparator for a gap).
inline constexpr MenuItem kToolBarButtons[] = {
    {kNew, msg::kTipNew}, {kOpen, msg::kTipOpen}, {kSave, msg::kTipSave},   {kSeparator, 0}, {kPrint, msg::kTipPrint},
    {kSeparator, 0},      {kRead, msg::kTipRead}, {kWrite, msg::kTipWrite}, {kSeparator, 0}, {kAbout, msg::kTipAbout}};

// The tree of editors under the model's name: text message and command.
inline constexpr MenuItem kTreeItems[] = {{kChannelInfo, msg::kPageChannels},    {kFeatures, msg::kPageFeatures},
                                          {kKeyAssign, msg::kPageKeyAssignment}, {kScanInfo, msg::kPageScan},
                                          {kTestFreq, msg::kPageTestFrequency},  {kEmbMessage, msg::kPageMessage},
                                          {kQtDqtTable, msg::kPageToneTable}};
// A message number, like the texts of kTreeItems.
inline constexpr int kTreeTitle = msg::kTreeTitle;

// Commands that open an editor window (each at most once).
inline constexpr int kEditorOpenCommands[] = {kChannelInfo, kFeatures,   kKeyAssign,  kScanInfo,
                                              kTestFreq,    kEmbMessage, kQtDqtTable, kKeyImage};
// Linear scan over the eight commands; being constexpr it also works in constant expressions, e.g.
// kKeyImage gives true and kCopy false.
inline constexpr bool IsEditorOpenCommand(int command) {
  for (int c : kEditorOpenCommands)
    if (c == command) return true;
  return false;
}

// Commands the active editor takes.
inline constexpr int kEditorCommands[] = {kCopy,   kPaste,    kDelete,      kToClip,    kToClipTitle,
                                          kZoneUp, kZoneDown, kChannelEdit, kMemoryMap, kShiftF12};

// Commands that read the data set (to save, write, print it or to ask whether to save it):
// an edit still open in an editor is committed before they run.
inline constexpr int kDataReadingCommands[] = {
    kNew,       kOpen,           kSave,           kSaveAs,      kPrint,        kPrintPreview, kRead,        kWrite,
    kExportPdf, kExportChannels, kImportChannels, kCompareFile, kCompareRadio, kStation,      kRadioHistory};
// The same scan over kDataReadingCommands: e.g. kWrite gives true, kUndo and kTestMode false.
inline constexpr bool ReadsData(int command) {
  for (int c : kDataReadingCommands)
    if (c == command) return true;
  return false;
}

// Help topics the shell opens.
inline constexpr int kHelpIndexTopic = 0;
// Unlike the index topic 0, the port topic is taken from the message constants.
inline constexpr int kHelpPortTopic = msg::kHelpPortTopic;

}  // namespace qrt::cmd
