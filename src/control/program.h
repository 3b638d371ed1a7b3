#pragma once

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "plot/surface_presenter.h"

// Runs the whole program on the given frontend and returns its exit code.
// Every way the program ends unwinds to here.
int RunProgram(KeySource& keys, TextPresenter& text,
               SurfacePresenter& graphics);
