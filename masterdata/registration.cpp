#include "masterdata/registration.h"

#include "masterdata/frmccli.h"
#include "masterdata/frmclirapido.h"
#include "masterdata/frmcliresu.h"
#include "masterdata/frmcodbar.h"
#include "masterdata/frmcomposi.h"
#include "masterdata/frmconsulta.h"
#include "masterdata/frmcpro.h"
#include "masterdata/frmdadosprod.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmncm.h"
#include "masterdata/frmprodrap.h"
#include "masterdata/frmprodrap1.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmproduto1.h"
#include "masterdata/frmproduto2.h"
#include "masterdata/frmultimas.h"
#include "platform/ui/screens.h"

void registerMasterdata() {
    registerScreen<Tfrmcpro>();
    registerScreen<Tfrmcpro_m>();
    registerScreen<Tfrmcpro1>();
    registerScreen<Tfrmcpro3>();
    registerScreen<Tfrmultimas>();
    registerScreen<Tfrmultimas1>();
    registerScreen<Tfrmconsulta>();
    registerScreen<Tfrmncm>();
    registerScreen<Tfrmccli>();
    registerScreen<Tfrmcliresu>();
    registerScreen<Tfrmclirapido>();
    registerScreen<Tfrmcomposi>();
    registerScreen<Tfrmcodbar>();
    registerScreen<Tfrmdadosprod>();
    registerScreen<Tfrmgrupo>();
    registerScreen<TFrmproduto>();
    registerScreen<TFrmproduto2>();
    registerScreen<Tfrmproduto1>();
    registerScreen<Tfrmprodrap>();
    registerScreen<Tfrmprodrap1>();
}
