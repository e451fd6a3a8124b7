#pragma once
// The weighing counter's settings, read as it shows: the shared ones of
// juxdados.ini [BANCO] and the terminal's parecf.ini [PARAM] and [SAT], each
// key with its default.

#include "sales/counter/countersettings.h"

struct WeighingSettings : CounterSettings {};

// EMPRESA is 1 when it is not a number.
WeighingSettings readWeighingSettings(const QString& programFolder);
