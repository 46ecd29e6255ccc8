#pragma once
// Message numbers the program shows in boxes and lines, named once so that the desktop
// program, the command-line tool and the tests speak of the same messages. (Labels of
// one dialog stay with its layout.)
namespace qrt::msg {

inline constexpr int kCannotOpenPort = 10007002;
inline constexpr int kCommunication = 10007003;
inline constexpr int kModelMismatch = 10007004;
inline constexpr int kTestFreqMismatch = 10007005;
inline constexpr int kModelInfoMismatch = 10007006;
inline constexpr int kWrongPassword = 10007009;
inline constexpr int kAccessoryModel = 10007021;
inline constexpr int kTestActionFailed = 10007023;
inline constexpr int kBandLimitMismatch = 10007034;
inline constexpr int kSrgurnWriteIntro = 10007044;
inline constexpr int kSrgurnWriteQuestion = 10007045;
inline constexpr int kScanSettings = 10007054;
inline constexpr int kPasswordWriteIntro = 10007055;
inline constexpr int kPasswordWriteOverwrite = 10007056;
inline constexpr int kPasswordWriteClose = 10007057;
inline constexpr int kRestrictedChannels = 10007077;
inline constexpr int kRestrictedTestFreqs = 10007078;
inline constexpr int kScanPriorityItem = 10308102;
inline constexpr int kScanFixedItem = 10308104;
inline constexpr int kReadPasswordLabel = 10306702;
inline constexpr int kOverwritePasswordLabel = 10306703;
inline constexpr int kReadDone = 10401003;
inline constexpr int kReadDoneCaption = 10401005;
inline constexpr int kWriteDone = 10402003;
inline constexpr int kWriteDoneCaption = 10402005;
inline constexpr int kSrgurnCaption = 10406000;
inline constexpr int kSrgurnFileSerial = 10406005;
inline constexpr int kSrgurnRadioSerial = 10406006;
inline constexpr int kErrorCaption = 10006001;

// Texts this edition adds (built-in English defaults in lang/builtin_texts.cpp).
// The user stopped a transfer (Ctrl+C, closing the program): the connection was ended.
inline constexpr int kInterrupted = 10825001;
// Added to the failure of a write that had begun to send blocks.
inline constexpr int kPartlyWritten = 10825002;
// Verify after write: "%s" the first address whose byte read back differs; the write
// dialog's check box.
inline constexpr int kVerifyMismatch = 10852001;
inline constexpr int kVerifyAfterWrite = 10852002;
// The virtual radio would not open: "%s" is one of the two reasons below, each with the
// memory file's name or its fault.
inline constexpr int kDeviceCannotOpen = 10820005;
inline constexpr int kVirtualMemoryInUse = 10820006;
inline constexpr int kVirtualMemoryDamaged = 10820007;

// Captions of the message boxes.
inline constexpr int kWarningCaption = 10006002;

// Files.
inline constexpr int kCannotOpenFile = 10007001;
inline constexpr int kSaveChanges = 10007010;
inline constexpr int kFileExists = 10007011;
inline constexpr int kReplaceQuestion = 10007012;
inline constexpr int kNewDataSet = 10007013;
inline constexpr int kNotValid = 10007014;
inline constexpr int kOtherProduct = 10007025;
inline constexpr int kNotOurFile = 10007026;
inline constexpr int kDataFileType = 10100001;
inline constexpr int kTuningFileType = 10406101;
inline constexpr int kFileTruncated = 10850001;   // "%s" path
inline constexpr int kCannotSave = 10850002;      // "%s" path, "%s" system error text
inline constexpr int kNotRegularOpen = 10850003;  // "%s" path
inline constexpr int kNotRegularSave = 10850004;  // "%s" path

// Values and the model.
// A receive frequency outside the model's band was stored all the same.
inline constexpr int kRxFrequencyOutOfBand = 10007015;
// A change of model or band sets data back to the model's defaults: all of it, or the fixed
// channel table only.
inline constexpr int kModelChangeResetsData = 10007017;
inline constexpr int kModelChangeResetsFixedTable = 10007022;
inline constexpr int kChannelNotProgrammed = 10007049;

// What to do about a port that would not open.
inline constexpr int kPortNoPermission = 10820001;
inline constexpr int kPortInUse = 10820002;
inline constexpr int kPortMissing = 10820003;
inline constexpr int kPortNotSerial = 10820004;

// The command-line tool.
inline constexpr int kCheckOk = 10810001;
inline constexpr int kAddYes = 10810002;  // "%s (Add --yes to answer yes.)"
inline constexpr int kCreated = 10810003;
inline constexpr int kShowFile = 10810004;
inline constexpr int kCheckSize = 10810005;  // "%s" path, its size, the size of a data file
inline constexpr int kNoReadPassword = 10815001;
inline constexpr int kNoOverwritePassword = 10815002;
inline constexpr int kAnsweredByYes = 10815003;
inline constexpr int kPasswordPrompt = 10815004;
inline constexpr int kRestored = 10815005;
inline constexpr int kNoPorts = 10815006;
inline constexpr int kDigitsOnly = 10815007;
inline constexpr int kNoPasswordEntered = 10815008;
inline constexpr int kWriteLocked = 10815009;
// The file a command writes, and its standard output.
inline constexpr int kOutputIsInput = 10816001;        // "%s" output, "%s" the input it is
inline constexpr int kOutputIsFolder = 10816002;       // "%s" path
inline constexpr int kOutputLost = 10816003;           // "%s" system error text
inline constexpr int kCompareSideFailed = 10816004;    // "%s" the side ("B, missing.dat")
inline constexpr int kCsvTooLarge = 10816005;          // "%s" path, "%s" its size, "%s" the limit
inline constexpr int kSetFrequencyRefused = 10816006;  // "%s" value, "%s" band low, high, "%s" example
inline constexpr int kCsvNotRegular = 10816007;        // "%s" path

// The programming station.
inline constexpr int kStationNotALog = 10880001;      // "%s" path
inline constexpr int kStationNoFolder = 10880002;     // "%s" folder
inline constexpr int kStationNoUdev = 10880003;       // "%s" system error text
inline constexpr int kStationReady = 10880004;        // "%s" where the radios are plugged in
inline constexpr int kStationStopping = 10880005;     // "%s" radios in progress
inline constexpr int kStationNoBackupDir = 10880006;  // "%s" folder, "%s" system error text
inline constexpr int kStationLogFailed = 10880007;    // "%s" path, "%s" system error text
inline constexpr int kStationUsbPorts = 10880008;
inline constexpr int kPortUnplugged = 10880009;  // the port pane of a port pulled out
// The Programming Station window (its menu entry is 10880101).
inline constexpr int kStationTitle = 10880102;
inline constexpr int kStationData = 10880103;
inline constexpr int kStationVerify = 10880104;
inline constexpr int kStationBackup = 10880105;
inline constexpr int kStationStopAfter = 10880106;
inline constexpr int kStationLogLabel = 10880107;
inline constexpr int kStationChooseLog = 10880108;
inline constexpr int kStationChooseFolder = 10880109;
inline constexpr int kStationStart = 10880110;
inline constexpr int kStationStop = 10880111;
inline constexpr int kStationColumnPort = 10880112;
inline constexpr int kStationColumnSerial = 10880113;
inline constexpr int kStationColumnState = 10880114;
inline constexpr int kStationColumnProgress = 10880115;
inline constexpr int kStationColumnResult = 10880116;
inline constexpr int kStationWaiting = 10880117;
inline constexpr int kStationReading = 10880118;
inline constexpr int kStationWriting = 10880119;
inline constexpr int kStationVerifying = 10880120;
inline constexpr int kStationDone = 10880121;
inline constexpr int kStationFailed = 10880122;
inline constexpr int kStationWritten = 10880123;
inline constexpr int kStationVerified = 10880124;
inline constexpr int kStationRefused = 10880125;
inline constexpr int kStationCounters = 10880126;  // "%s" done, "%s" failed
inline constexpr int kStationIdle = 10880127;
inline constexpr int kStationWatching = 10880128;       // "%s" where the radios are plugged in
inline constexpr int kStationFinishing = 10880129;      // "%s" radios in progress
inline constexpr int kStationCloseQuestion = 10880130;  // "%s" radios in progress
inline constexpr int kStationLogDialog = 10880131;
inline constexpr int kStationBackupDialog = 10880132;
inline constexpr int kStationNoUdevWindow = 10880133;  // "%s" system error text
inline constexpr int kStationRadios = 10880134;
inline constexpr int kStationLogFilter = 10880135;

// The virtual radio program.
inline constexpr int kRadioUsage = 10829001;
inline constexpr int kRadioBadOption = 10829002;
inline constexpr int kRadioCannotStart = 10829003;
inline constexpr int kRadioBadFault = 10829004;
inline constexpr int kRadioReady = 10829005;
inline constexpr int kRadioNotSaved = 10829006;
inline constexpr int kRadioNoLink = 10829007;  // "%s" link, "%s" system error text

// The desktop program.
inline constexpr int kSavedTo = 10830020;  // "%s" path
inline constexpr int kPortPaneTip = 10830030;
inline constexpr int kValueRefused = 10840001;
inline constexpr int kPasteOutOfBand = 10840002;
inline constexpr int kFrequencyRefused = 10840003;
inline constexpr int kTransmitFrequencyRefused = 10840004;

// Values set by key (get and set of the command-line tool): "%s" the key, "%s" the value.
inline constexpr int kItemGreyed = 10845001;
inline constexpr int kItemBadValue = 10845002;
inline constexpr int kItemNotOffered = 10845003;
inline constexpr int kUnknownKey = 10845004;
inline constexpr int kToneNotInTable = 10845005;  // "%s" tone, "%s" key
inline constexpr int kProfileLine = 10845006;     // "%s" line number, "%s" reason
inline constexpr int kProfileBadLine = 10845007;

// The printed report, the channel list as CSV and the comparison of two data sets.
inline constexpr int kReportTitle = 10860001;
inline constexpr int kReportProgram = 10860002;
inline constexpr int kReportModel = 10860003;
inline constexpr int kReportDataFile = 10860004;
inline constexpr int kReportDate = 10860005;
inline constexpr int kReportPage = 10860006;  // "%s" page, "%s" pages
inline constexpr int kReportNotSaved = 10860007;
inline constexpr int kReportSaved = 10860008;        // "%s" path
inline constexpr int kCsvNotChannelList = 10861001;  // "%s" path
inline constexpr int kCsvRowRefused = 10861002;      // "%s" line number, "%s" reason
inline constexpr int kCsvBadLocation = 10861003;     // "%s" location
inline constexpr int kCsvLocationTwice = 10861004;   // "%s" location, "%s" line of its first row
inline constexpr int kCsvNoFrequency = 10861005;     // "%s" text
inline constexpr int kCsvOutOfBand = 10861006;       // "%s" frequency, "%s" band
inline constexpr int kCsvDuplex = 10861007;          // "%s" duplex, "%s" offset
inline constexpr int kCsvToneMode = 10861008;        // "%s" mode
inline constexpr int kCsvToneNotOffered = 10861009;  // "%s" tone
inline constexpr int kCsvToneTableFull = 10861010;   // "%s" tone
inline constexpr int kCsvMode = 10861011;            // "%s" mode
inline constexpr int kCsvSkip = 10861012;            // "%s" skip
inline constexpr int kCsvSetting = 10861013;         // "%s" key, "%s" reason
inline constexpr int kCsvPolarity = 10861014;        // "%s" polarity
inline constexpr int kCsvSummary = 10861015;         // "%s" channels taken, "%s" rows refused
inline constexpr int kCsvApplyQuestion = 10861016;
inline constexpr int kCsvImported = 10861017;  // "%s" channels
// Every row refused: importing would empty the channel list, so nothing is imported.
inline constexpr int kCsvNothingTaken = 10861020;  // "%s" path, "%s" rows refused
inline constexpr int kCsvExported = 10861018;      // "%s" channels, "%s" path
inline constexpr int kCsvCannotRead = 10861019;    // "%s" path, "%s" system error text
inline constexpr int kCsvStartsAtZero = 10861021;
inline constexpr int kCsvRenumber = 10861022;
inline constexpr int kCompareEqual = 10862001;
inline constexpr int kCompareDiffers = 10862002;  // "%s" count
inline constexpr int kCompareTitle = 10862003;
inline constexpr int kCompareWithFile = 10862004;
inline constexpr int kCompareWithRadio = 10862005;
inline constexpr int kCompareValue = 10862006;
inline constexpr int kCompareOpen = 10862007;
inline constexpr int kCompareOther = 10862008;  // the radio's column
inline constexpr int kMenuExportPdf = 10863001;
inline constexpr int kMenuExportChannels = 10863002;
inline constexpr int kMenuImportChannels = 10863003;
inline constexpr int kPdfFilter = 10863005;
inline constexpr int kCsvFilter = 10863006;

// Desktop program conventions.
inline constexpr int kCompareDiffersOne = 10884001;
inline constexpr int kCompareReadingTitle = 10884002;
inline constexpr int kVerifyingWord = 10884003;
inline constexpr int kVerifyingTitle = 10884004;
inline constexpr int kWriteVerifiedDone = 10884005;
inline constexpr int kPortCannotOpenNamed = 10884006;  // "%s" port
inline constexpr int kReportPrinted = 10884007;        // "%s" printer
inline constexpr int kUndoNamed = 10884008;            // "%s" what
inline constexpr int kRedoNamed = 10884009;            // "%s" what
inline constexpr int kHelpContents = 10884010;
inline constexpr int kHelpBack = 10884011;
inline constexpr int kHelpForward = 10884012;

}  // namespace qrt::msg
