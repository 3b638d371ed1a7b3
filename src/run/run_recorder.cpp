/*
 * Hands out one shared recorder whose every call does nothing.
 */
#include "run/run_recorder.h"

RunRecorder& NoRecord() {
  static RunRecorder nothing;
  return nothing;
}
