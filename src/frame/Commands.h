#pragma once
// Command numbers of the menus, accelerators and speed bar, and the groups of
// commands that are enabled or disabled together.

#include <vector>

namespace vanto::frame::command {

inline constexpr int NewRecord = 99;
inline constexpr int NewRecordOpen = 100;
inline constexpr int HeaderOpen = 101;
inline constexpr int Open = 102;
inline constexpr int Save = 103;
inline constexpr int SaveAs = 104;
inline constexpr int Print = 105;
inline constexpr int PrinterSetup = 106;
inline constexpr int PrintPreview = 107;
inline constexpr int Exit = 108;
inline constexpr int QuickFileFind = 109;  // speed bar only
inline constexpr int FilesReport = 111;
inline constexpr int RenameFiles = 112;
inline constexpr int SystemSetup = 115;
inline constexpr int DayPrintSetup = 120;
inline constexpr int MmmPrintSetup = 121;
inline constexpr int CopyPlot = 150;  // speed bar only
inline constexpr int PlotByDay = 201;
inline constexpr int InterpretedMaxMinMean = 202;
inline constexpr int EditDayInterpretation = 203;  // no menu item
inline constexpr int SolarMaxMinMean = 205;
inline constexpr int EditAnyRecord = 209;  // no menu item
inline constexpr int EditRecord = 210;
inline constexpr int OverlayInformation = 211;
// Display toggles 300-322, kept by the plot windows; the frame passes them on.
inline constexpr int FirstDisplayToggle = 300;
inline constexpr int ZeroYAxis = 301;
inline constexpr int FixedXAxis = 302;
inline constexpr int Key = 303;
inline constexpr int NameOfDay = 304;
inline constexpr int Date = 305;
inline constexpr int Comments = 306;
inline constexpr int Readings = 307;
inline constexpr int Significance = 308;
inline constexpr int PrintFullColour = 309;
inline constexpr int PrintDetails = 310;
inline constexpr int PredictedPef = 311;
inline constexpr int Splicing = 312;     // wake and bed markers in the Intra-Day view
inline constexpr int WorkMarkers = 313;  // 313-315: no menu item
inline constexpr int InterpretedDayMarkers = 314;
inline constexpr int InhalerMarkers = 315;
inline constexpr int DvOfDayMean = 316;
inline constexpr int DvOfRecordMean = 317;
inline constexpr int DvOfPredictedPef = 318;
inline constexpr int DeleteInterpretedDay = 319;  // the day editor's "I-"
inline constexpr int InsertInterpretedDay = 320;  // the day editor's "I+"
// A toggle without a menu item or a meaning of its own: sent on as code 22.
inline constexpr int SpareToggle = 322;
inline constexpr int LastDisplayToggle = 322;
// A confounding factor over days the user picks, in a max/min/mean view.
inline constexpr int MarkConfoundingFactor = 330;
inline constexpr int About = 350;
inline constexpr int AnalysisReport = 402;
inline constexpr int ShortReport = 403;
inline constexpr int ReportingOn = 410;
inline constexpr int ExcludeBlankDays = 411;
inline constexpr int ExcludeConfoundingFactors = 412;
inline constexpr int UseSynchronizedDays = 413;
inline constexpr int ApplyQualityControl = 414;
inline constexpr int Discriminant = 420;
inline constexpr int IncrementalHour = 500;
inline constexpr int DataExport = 501;  // no menu item
inline constexpr int SolarMmmExport = 502;
inline constexpr int InterpretedMmmExport = 503;
inline constexpr int AdjustedPef = 504;
inline constexpr int PrologExport = 505;  // no menu item
inline constexpr int AnalyseViaBroadcast = 506;
inline constexpr int ShortReportViaBroadcast = 507;
inline constexpr int HelpContents = 600;
inline constexpr int HelpOnHelp = 601;
inline constexpr int Notepad = 602;
inline constexpr int ConvertFrom = 702;
inline constexpr int IconizeAll = 951;
inline constexpr int RestoreAll = 952;
inline constexpr int ArrangeIcons = 24335;
inline constexpr int Tile = 24336;
inline constexpr int Cascade = 24337;
inline constexpr int CloseAll = 24338;
// Evaluation menu.
inline constexpr int EvaluationOpen = 50;
inline constexpr int MakeMeasurements = 63;
inline constexpr int ConfigureMeasurements = 64;
inline constexpr int SelectiveSearch = 66;
inline constexpr int ConfigureNeuralNetData = 67;
// The window list of the Window popup is numbered from here on.
inline constexpr int FirstWindowListEntry = 3841;

const std::vector<int>& windowCommands();
const std::vector<int>& recordCommands();
const std::vector<int>& conversionCommands();
const std::vector<int>& viewCommands();
// Speed-bar buttons a plot window enables; greyed when the last one closes.
const std::vector<int>& plotSpeedButtons();

}  // namespace vanto::frame::command
