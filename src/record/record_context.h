#pragma once

#include <string>

// A moment in local time, to the second, as the record dates what it makes.
struct LocalTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// What the record tells of a run beyond its values: when it began, and
// whose it is where the frontend knows (a course platform's student).
// Frontends give theirs; tests give a fixed one.
class RecordContext {
 public:
  virtual ~RecordContext() = default;
  virtual LocalTime now() const = 0;
  // The student's name as the frontend knows it: empty for none.
  virtual std::string student() const { return {}; }
};

// The machine's clock in its local time zone, no student known.
const RecordContext& SystemContext();
