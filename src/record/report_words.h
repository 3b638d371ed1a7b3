#pragma once

#include <string_view>

// Every word of the report a run leaves for the student (the spreadsheet,
// the plot to print and the page to hand in), in one language, UTF-8.
struct ReportWords {
  std::string_view languageCode;  // the page's lang: "ru", "en"
  std::string_view exercise;      // the exercise's title
  std::string_view run;           // "run" before its number
  std::string_view date;          // date and time of the run
  std::string_view student;
  std::string_view group;
  std::string_view current;  // what I is
  std::string_view table;    // the readings and the results table
  std::string_view number;   // the rows' numbers
  std::string_view tC;       // the columns' heads, with their units
  std::string_view U;
  std::string_view G;
  std::string_view TK;
  std::string_view invT;
  std::string_view lnG;
  std::string_view dimensions;  // the sample's a, b, l
  std::string_view plot;        // the plot's title
  std::string_view readings;    // the legend: the table's points
  std::string_view line;        // the legend: the line through two points
  std::string_view points;      // the two points read off the plot
  std::string_view result;      // the band gap
  std::string_view boltzmann;   // what k in the formula is
  std::string_view noResult;    // a run that ended before Eg
  std::string_view print;       // the page's button
  // Units.
  std::string_view mA;
  std::string_view mm;
  std::string_view perK;  // 1/K
  std::string_view eV;
};

const ReportWords& RussianReportWords();
const ReportWords& EnglishReportWords();
