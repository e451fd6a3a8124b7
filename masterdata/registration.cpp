/*
 * Enters the master-data screens in the screen registry, one registerScreen call per form class.
 * The class is the only thing passed, as a template argument, so its header has to be included
 * above. A new screen therefore needs both its include and its line in registerMasterdata.
 */
#include "masterdata/registration.h"

#include "masterdata/frmcadcfo.h"
#include "masterdata/frmccli.h"
#include "masterdata/frmcfo.h"
#include "masterdata/frmcfopest.h"
#include "masterdata/frmclirapido.h"
#include "masterdata/frmcfor.h"
#include "masterdata/frmcliresu.h"
#include "masterdata/frmclientes.h"
#include "masterdata/frmcodbar.h"
#include "masterdata/frmcomposi.h"
#include "masterdata/frmconsulta.h"
#include "masterdata/frmcpro.h"
#include "masterdata/frmctra.h"
#include "masterdata/frmdadosprod.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmexpfrente.h"
#include "masterdata/frmfornec.h"
#include "masterdata/frmformas.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmlista.h"
#include "masterdata/frmmenucid.h"
#include "masterdata/frmncm.h"
#include "masterdata/frmprecos.h"
#include "masterdata/frmpropri.h"
#include "masterdata/frmrelcli.h"
#include "masterdata/frmrelcliniver.h"
#include "masterdata/frmrelfor.h"
#include "masterdata/frmtexto.h"
#include "masterdata/frmprodrap.h"
#include "masterdata/frmprodrap1.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmproduto1.h"
#include "masterdata/frmproduto2.h"
#include "masterdata/frmproduto3.h"
#include "masterdata/frmultimas.h"
#include "masterdata/frmvendedor.h"
#include "platform/ui/screens.h"

void registerMasterdata() {
    registerScreen<Tfrmcpro>();
    // Some classes have no header of their own among the includes: Tfrmcpro_m, Tfrmcpro1,
    // Tfrmcpro3, Tfrmultimas1 and TFrmClientes1 arrive through the other headers. Removing an
    // include can therefore take away more than one screen.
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
    registerScreen<TFrmClientes1>();
    registerScreen<TFrmClientes>();
    registerScreen<Tfrmprecos>();
    registerScreen<Tfrmpropri>();
    registerScreen<TFrmFornec>();
    registerScreen<Tfrmcfor>();
    registerScreen<Tfrmvendedor>();
    registerScreen<Tfrmmenucid>();
    // Capitals vary between the class names (TFRMCTRA, TFrmFornec, Tfrmcfor), and C++ tells them
    // apart, so each is written exactly as declared.
    registerScreen<TFRMCTRA>();
    registerScreen<Tfrmformas>();
    registerScreen<Tfrmcadcfo>();
    registerScreen<TFRMCFO>();
    registerScreen<Tfrmcfopest>();
    registerScreen<Tfrmtexto>();
    registerScreen<TFrmproduto>();
    registerScreen<TFrmproduto2>();
    // This is the simplified product register that registerlabels.cpp prints labels for;
    // Tfrmproduto3 and TFrmproduto2 are separate classes despite the close names.
    registerScreen<Tfrmproduto1>();
    registerScreen<Tfrmprodrap>();
    registerScreen<Tfrmprodrap1>();
    registerScreen<Tfrmempresas>();
    registerScreen<Tfrmproduto3>();
    registerScreen<Tfrmexpfrente>();
    registerScreen<Tfrmrelcli>();
    registerScreen<Tfrmrelcliniver>();
    registerScreen<Tfrmrelfor>();
    registerScreen<Tfrmlista>();
}
