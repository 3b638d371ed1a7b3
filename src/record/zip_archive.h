#pragma once

#include <map>
#include <string>

#include "record/record_context.h"

// `files` (name to bytes) as one ZIP archive, all dated `when` (to two
// seconds, 1980..2107, as the format keeps it). Names are taken as UTF-8.
// Each file is stored as it is (the pictures are compressed already), or
// with `deflate` deflated where that makes it smaller.
std::string ZipArchive(const std::map<std::string, std::string>& files,
                       const LocalTime& when, bool deflate = false);
