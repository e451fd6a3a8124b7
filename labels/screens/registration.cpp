/*
 * Makes the eight label screens known to the screen registry, with one registerScreen call for
 * each class. A screen added to this folder needs both its include and its call here to be
 * registered.
 */
#include "labels/screens/registration.h"

#include "labels/screens/frmarqox.h"
#include "labels/screens/frmarqox1.h"
#include "labels/screens/frmarqox3.h"
#include "labels/screens/frmarqox2.h"
#include "labels/screens/frmargox4.h"
#include "labels/screens/frmetq.h"
#include "labels/screens/frmconfig.h"
#include "labels/screens/frmetqentr.h"
#include "platform/ui/screens.h"

void registerLabelScreens() {
    registerScreen<Tfrmconfig>();
    registerScreen<Tfrmarqox>();
    registerScreen<Tfrmarqox1>();
    registerScreen<Tfrmarqox3>();
    registerScreen<Tfrmarqox2>();
    registerScreen<Tfrmargox4>();
    registerScreen<Tfrmetq>();
    registerScreen<Tfrmetqentr>();
}
