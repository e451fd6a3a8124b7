/*
 * Hands the purchasing screen classes to the screen registry, with one registerScreen call per
 * class. The template argument must name a declared type, so a new screen needs both its include
 * above and its line in the function; without the line, nothing here makes it known to the
 * registry.
 */
#include "purchasing/registration.h"

#include "platform/ui/screens.h"
#include "purchasing/frmaccusto.h"
#include "purchasing/frmajuste.h"
#include "purchasing/frmaltprecos.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmcompra2.h"
#include "purchasing/frmcompra3.h"
#include "purchasing/frmconfest.h"
#include "purchasing/frmcontagem.h"
#include "purchasing/frmexpro.h"
#include "purchasing/frminvent.h"
#include "purchasing/frminvgru.h"
#include "purchasing/frmorcares2.h"
#include "purchasing/frmparpag.h"
#include "purchasing/frmpedcompra.h"
#include "purchasing/frmpedcom.h"
#include "purchasing/frmpesqped.h"
#include "purchasing/frmregprod.h"
#include "purchasing/frmrelcom.h"
#include "purchasing/frmsemmov.h"
#include "purchasing/frmretro.h"
#include "purchasing/frmretro1.h"
#include "purchasing/frmsugestao.h"

void registerPurchasing() {
    registerScreen<TFrmcompra1>();
    registerScreen<TFrmcompra2>();
    registerScreen<TFrmcompra3>();
    registerScreen<Tfrmaltprecos>();
    registerScreen<Tfrmparpag>();
    registerScreen<Tfrmorcares2>();
    registerScreen<Tfrmajuste>();
    registerScreen<Tfrmcontagem>();
    registerScreen<Tfrmaccusto>();
    registerScreen<Tfrmpedcompra>();
    registerScreen<Tfrmpesqped>();
    registerScreen<Tfrmsugestao>();
    registerScreen<Tfrmpedcom>();
    registerScreen<Tfrmrelcom>();
    registerScreen<Tfrmconfest>();
    registerScreen<Tfrmsemmov>();
    registerScreen<Tfrmexpro>();
    registerScreen<Tfrmregprod>();
    registerScreen<Tfrminvgru>();
    // A separate class from Tfrminvgru, so it needs a registration of its own although no header
    // is included under its name.
    registerScreen<Tfrminvgru1>();
    registerScreen<Tfrmretro>();
    registerScreen<Tfrmretro1>();
    // No header here bears this name either; the declaration arrives through one of the includes.
    registerScreen<Tfrminvent1>();
}
