/*
 * Registers the sheet screen and the formula label screen by type.
 */
#include "labels/reports/registration.h"

#include "labels/reports/frmetqprd1.h"
#include "labels/reports/frmrotulo.h"
#include "platform/ui/screens.h"

void registerLabelReports() {
    registerScreen<Tfrmetqprd1>();
    registerScreen<Tfrmrotulo>();
}
