#pragma once

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "plot/surface_presenter.h"
#include "run/run_recorder.h"
#include "run/state_presenter.h"
#include "words/words.h"

// Runs the whole program on the given frontend and returns its exit code.
// Every way the program ends unwinds to here. Each run's values go to
// `recorder` as the run takes them. Every screen speaks `words`. Where the
// program stands goes to `state` before each key wait.
int RunProgram(KeySource& keys, TextPresenter& text, SurfacePresenter& graphics,
               RunRecorder& recorder = NoRecord(),
               const Words& words = WordsFor(kDefaultLanguage),
               StatePresenter& state = NoStatePresenter());
