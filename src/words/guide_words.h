#pragma once

#include "words/text.h"

// The guide beside the screen: its sentences, which are never on the
// screen itself (so any Unicode character will do). A sentence names the
// state's values by placeholders: {n} the reading, {of} the readings of a
// series, {t} the temperature due, {q} the quantity, {v} the nominal value,
// {tol} the tolerance, {lo} and {hi} the bounds, {w} the typed word or the
// value shown.
struct GuideWords {
  // What is asked, phase by phase.
  Text current;
  Text temperature;
  Text continueQuestion;
  Text seriesComplete;
  Text seriesCompleteLastKey;
  Text dimension;
  Text table;
  Text plot;
  Text evaluationQuestion;
  Text point;
  Text pointUnconfirmed;
  Text pointConfirmation;
  Text result;
  Text repeatQuestion;
  // Why the last entry was refused.
  Text outOfOrder;
  Text temperatureOutOfRange;
  Text pointOutOfRange;
  Text offTolerance;
  Text decimalComma;
  Text notANumber;
  Text notMeasurable;
  Text notYesOrNo;
  Text sameAsInvT1;
  // Follows the reason while its message waits for a key.
  Text anyKey;
};
