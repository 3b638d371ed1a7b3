#pragma once

#include <map>
#include <string>

// A moment as the ZIP format keeps it: local time to two seconds.
struct ZipTime {
  int year = 1980;  // 1980..2107
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// `files` (name to bytes) as one ZIP archive, each file stored as it is
// (the pictures are compressed already, the tables are small), all dated
// `when`. Names are taken as UTF-8.
std::string ZipArchive(const std::map<std::string, std::string>& files,
                       const ZipTime& when);
