#pragma once
// What each item of a note carries in its ICMS group, and the totals of the
// note summed from its items as the tax authority sums them: a total that
// is not the sum of the items' groups, or a vNF that is not the sum of its
// parts, gets the note refused.

#include "nfe/model/generalcodes.h"
#include "nfe/model/taxcodes.h"
#include "platform/text/currency.h"

#include <QString>

class TNFe;
struct TICMS;
struct TIPI;

// The ICMS values a tax situation carries into its group, by the issuer's
// regime (a Simples Nacional issuer writes the CSOSN groups, any other the
// CST groups): its own ICMS (vBC, vICMS), substitution charged on this sale
// (vBCST, vICMSST), or substitution charged before (vBCSTRet, vICMSSTRet).
struct GrupoIcms {
    bool proprio = false;
    bool substituicao = false;
    bool retido = false;
};
GrupoIcms GrupoDoIcms(TdfCRT crt, TdfCSTIcms cst, TdfCSOSNIcms csosn);

// The CST of a three-character tax situation: the origin digit followed by
// the two-digit CST ("000", "010", "041", ...); none for anything else.
TdfCSTIcms CstDaSituacao(const QString& situacao);
// A CSOSN code ("101" ... "900"); none for anything else.
TdfCSOSNIcms CsosnDoCodigo(const QString& codigo);

// The item's ICMS with only what its group carries, none of its values or
// rates below zero, every value rounded to the two decimals the note is written
// with.
void AjustarIcmsAoGrupo(TICMS& icms, TdfCRT crt);

// The IPI an item charges on its goods `vProd`: vIPI `valor`, vBC the goods
// when it charges any, pIPI `aliquota`; a line that kept its value but no
// rate (the sales screens wrote none before) takes the rate its value was
// computed with on those goods, so that vIPI = vBC × pIPI. None below zero.
void AjustarIpiAoValor(TIPI& ipi, Currency vProd, Currency valor, Currency aliquota);

// Each value total/ICMSTot holds of the items (vBC, vICMS, vBCST, vST,
// vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro,
// vICMSDeson, vFCP, vFCPST, vFCPSTRet) as the sum of what they carry, with
// the items' values rounded to two decimals first; vNF = vProd − vDesc −
// vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI +
// vIPIDevol + vServ. The interstate-sharing and approximate-tax totals are
// the caller's.
void SomarTotais(TNFe& nfe);
