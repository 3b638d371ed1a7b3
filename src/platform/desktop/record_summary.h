#pragma once

#include <string>
#include <string_view>

#include "record/lab_record.h"

// Where this session's runs went, in Russian and in English: the folder
// and the runs' names, and which files to hand in; nothing when no run
// was filed. Without a record (`record` null), how to keep the runs next
// time.
std::string RecordSummary(const LabRecord* record, std::string_view folder,
                          std::string_view program);
