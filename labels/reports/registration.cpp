#include "labels/reports/registration.h"

#include "labels/reports/frmetqprd1.h"
#include "platform/ui/screens.h"

void registerLabelReports() { registerScreen<Tfrmetqprd1>(); }
