#pragma once

#include "Pairs.h"

// The entry pages' reloads as the user triggers them; a registration ends
// with one, so they are its baselines too.
void cashBookReset(benchmark::State& state, const Case& c);
void ledgerAccountLoad(benchmark::State& state, const Case& c);
