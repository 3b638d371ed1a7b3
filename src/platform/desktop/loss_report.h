#pragma once

#include <string>
#include <string_view>

#include "record/lab_record.h"

// What the record could not write, file by file, in Russian and in English;
// empty when every file holds all it should.
std::string LossReport(const LabRecord& record, std::string_view program);
