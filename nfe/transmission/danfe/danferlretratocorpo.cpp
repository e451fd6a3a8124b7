// Portrait DANFE: item columns, tax columns, duplicates grid and the code cell.

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

using namespace Qt::StringLiterals;

namespace {

ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

}  // namespace

// Fits the header and the item row to the configured code width l: the divider stands at l + 2 and
// the description starts at l + 4. With l = 54 that gives 56 and 58, and a caption 182 wide before
// the divider at 243.
void TfrlDANFeRLRetrato::LayoutItemColumns() {
    const double l = ComponenteDANFE->LarguraCodProd;
    ReportBand& h = rlbCabecalhoItens;
    ReportElement& codigo = el(h, u"lblCodigo"_s);
    codigo.rect = retangulo(1, 14, l, 22);
    codigo.text = LegendaCodigo(l);
    el(h, u"rliCabecalhoDivisorCodigo"_s).rect.moveLeft(mm(l + 2));
    ReportElement& descricao = el(h, u"lblDescricao"_s);
    const double largura = 243 - 3 - (l + 4);
    descricao.rect = retangulo(l + 4, 14, std::max(0.0, largura), 22);
    descricao.text = LegendaDescricao(largura);

    ReportBand& item = BandaItem();
    el(item, u"txtCodigo"_s).rect = retangulo(1, 0, l, 12);
    el(item, u"rliItemDivisorCodigo"_s).rect.moveLeft(mm(l + 2));
    // Stops 24 short of the divider at 243; a code column that is too wide gives a width of 0, not
    // a negative one.
    el(item, u"txtDescricao"_s).rect = retangulo(l + 4, 0, std::max(0.0, 243 - (l + 4) - 24), 12);
}

void TfrlDANFeRLRetrato::PreencherCelulasDoModelo(ReportBand& linha, int item) {
    const TProd& p = NFe->det.Items(item).prod;
    ElementoRL(linha, u"txtCodigo"_s).text = ComponenteDANFE->CodigoProdutoImpresso(p.cEAN, p.cProd);
}

// The numbers are column edges: seven of them bound six columns, six bound five.
QList<double> TfrlDANFeRLRetrato::DivisoresImposto(bool comTributos) const {
    return comTributos ? QList<double>{0, 112, 228, 344, 460, 573, 740} : QList<double>{0, 141, 285, 429, 573, 740};
}

void TfrlDANFeRLRetrato::DimensionarDuplicatas(int impressas) {
    ReportBand& b = rlbFatura;
    // Rounds up to rows of four and keeps at least one: 5 duplicates give 2 rows, a box of 27 + 13
    // = 40 and a band of 57; none gives 1 row.
    const int linhas = std::max(1, (impressas + 3) / 4);
    const double caixa = linhas == 1 ? 27 : 27 + 13.0 * (linhas - 1);
    el(b, u"rliFatura1"_s).rect.setHeight(mm(caixa));
    for (int c = 2; c <= 4; ++c) el(b, u"rliFatura%1"_s.arg(c)).rect.setHeight(mm(caixa));
    b.height = mm(caixa + 12 + 5);
}
