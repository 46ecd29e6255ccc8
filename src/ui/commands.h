#pragma once
// The main window's command numbers and the tables its menus, toolbar and tree are built
// from. Menu texts are message numbers looked up when the menus are rebuilt.
#include <array>
#include <span>

namespace qrt::cmd {

// File
inline constexpr int kNew = 200;
inline constexpr int kOpen = 201;
inline constexpr int kSave = 202;
inline constexpr int kSaveAs = 203;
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
inline constexpr int kKeyImage = 32917;
// Program
inline constexpr int kRead = 40060;
inline constexpr int kWrite = 40061;
inline constexpr int kStation = 40065;
inline constexpr int kRadioHistory = 40066;
inline constexpr int kTestMode = 40064;
inline constexpr int kSrgurn = 32882;
// Tool, Setup
inline constexpr int kRadioInfo = 32816;
inline constexpr int kCompareFile = 40204;
inline constexpr int kCompareRadio = 40205;
inline constexpr int kCommPort = 40011;
inline constexpr int kLanguage = 32815;
// View
inline constexpr int kTreeView = 40008;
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
inline constexpr int kChannelEdit = 32807;
inline constexpr int kMemoryMap = 32813;
inline constexpr int kShiftF12 = 32912;
// Keys of the accelerator table without a handler in the main window
inline constexpr int kCtrlM = 40006;
inline constexpr int kAlt0 = 32846;
inline constexpr int kCtrlShiftD = 32849;
inline constexpr int kCtrlAltL = 32814;

inline constexpr int kSeparator = 0;

struct MenuItem {
  int command;  // kSeparator for a line
  int text;     // message number
};

struct Menu {
  int title;  // message number
  std::span<const MenuItem> items;
  bool windowMenu;  // shown only while an editor is open
};

inline constexpr MenuItem kFileMenu[] = {
    {kNew, 10003101}, {kOpen, 10003102},           {kSave, 10003103},           {kSaveAs, 10003104},
    {kSeparator, 0},  {kPrint, 10003105},          {kPrintPreview, 10003106},   {kExportPdf, 10863001},
    {kSeparator, 0},  {kExportChannels, 10863002}, {kImportChannels, 10863003}, {kSeparator, 0},
    {kExit, 10003108}};
inline constexpr MenuItem kModelMenu[] = {{kModelInfo, 10003201}};
inline constexpr MenuItem kEditMenu[] = {{kUndo, 10853001},        {kRedo, 10853002},       {kSeparator, 0},
                                         {kChannelInfo, 10003303}, {kFeatures, 10003304},   {kKeyAssign, 10003305},
                                         {kScanInfo, 10003306},    {kQtDqtTable, 10003308}, {kSeparator, 0},
                                         {kTestFreq, 10003301},    {kEmbMessage, 10003302}};
inline constexpr MenuItem kProgramMenu[] = {{kRead, 10003401},         {kWrite, 10003402}, {kStation, 10880101},
                                            {kRadioHistory, 10833020}, {kSeparator, 0},    {kTestMode, 10003403},
                                            {kSrgurn, 10003404}};
inline constexpr MenuItem kToolMenu[] = {
    {kRadioInfo, 10003501}, {kSeparator, 0}, {kCompareFile, 10862004}, {kCompareRadio, 10862005}};
inline constexpr MenuItem kSetupMenu[] = {{kCommPort, 10003601}, {kLanguage, 10003602}};
inline constexpr MenuItem kViewMenu[] = {{kTreeView, 10003701}, {kToolBar, 10003702}, {kStatusBar, 10003703}};
inline constexpr MenuItem kWindowMenu[] = {{kCascade, 10003801}, {kTileHorz, 10003802}, {kTileVert, 10003803},
                                           {kArrange, 10003804}, {kSeparator, 0},       {kCloseAll, 10003805}};
inline constexpr MenuItem kHelpMenu[] = {
    {kHelpTopics, 10003901}, {kSupportReport, 10832033}, {kSeparator, 0}, {kAbout, 10003902}};

inline constexpr std::array<Menu, 9> kMenuBar{{
    {10003001, kFileMenu, false},
    {10003002, kModelMenu, false},
    {10003003, kEditMenu, false},
    {10003004, kProgramMenu, false},
    {10003005, kToolMenu, false},
    {10003006, kSetupMenu, false},
    {10003007, kViewMenu, false},
    {10003008, kWindowMenu, true},
    {10003009, kHelpMenu, false},
}};

// Toolbar: command and tooltip message (kSeparator for a gap).
inline constexpr MenuItem kToolBarButtons[] = {
    {kNew, 10005001}, {kOpen, 10005002}, {kSave, 10005003},  {kSeparator, 0}, {kPrint, 10005004},
    {kSeparator, 0},  {kRead, 10005005}, {kWrite, 10005006}, {kSeparator, 0}, {kAbout, 10001008}};

// The tree of editors under the model's name: text message and command.
inline constexpr MenuItem kTreeItems[] = {{kChannelInfo, 10305000}, {kFeatures, 10306000}, {kKeyAssign, 10307000},
                                          {kScanInfo, 10308000},    {kTestFreq, 10301000}, {kEmbMessage, 10403002},
                                          {kQtDqtTable, 10303200}};
inline constexpr int kTreeTitle = 10701001;

// Commands that open an editor window (each at most once).
inline constexpr int kEditorOpenCommands[] = {kChannelInfo, kFeatures,   kKeyAssign,  kScanInfo,
                                              kTestFreq,    kEmbMessage, kQtDqtTable, kKeyImage};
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
inline constexpr bool ReadsData(int command) {
  for (int c : kDataReadingCommands)
    if (c == command) return true;
  return false;
}

// Help topics the shell opens.
inline constexpr int kHelpIndexTopic = 0;
inline constexpr int kHelpPortTopic = 17000002;

}  // namespace qrt::cmd
