/*
 * Snapshots the global variables and the settings by value on construction and assigns them back
 * on destruction, both through the one list in globals(), so what is saved is also what is
 * restored.
 */
#include "app/testing/savedglobals.h"

#include "app/globals.h"
#include "app/settings.h"

#include <tuple>

namespace {

// Every value of globals.h in its order, then the settings. A value added to
// globals.h is added here too (a test of app_tests reminds).
auto globals() {
    // std::tie gives a tuple of references, so the same list serves for reading the values and for
    // writing them back.
    return std::tie(gContinuar, gPastaSistema, gLiberado, gNaoAtualizaSaldo, gSatReferen, gVersaoIBPT, DocumentoAberto,
                    ClienteBalcao, DataLancamento, gProCodigo, gProPreco, gProUnidade, gProDescricao, CodigoSelecionado,
                    TextoSelecionado, ProdutoSelecionado, NumeroOrcamento, EmpresaOrcamento, OrigemChamada,
                    ModoConsulta, ModoCadastro, CodigoCliFor, DescricaoCliFor, EmpresaReceber, EmpresaPagar,
                    NumeroOrdem, VencimentoSelecionado, ProdutoComposicao, ItemFormula, ValorFormula, GrupoFormula,
                    FormaPagamentoAtual, QuantidadeItem, LancamentoSelecionado, ParcelaSelecionada, SelecaoConfirmada,
                    FornecedorPagamento, CodigoFornecedorExtrato, ModoRenegociacao, FlagItemNota, FimItensNota,
                    DataInicialRelatorio, DataFinalRelatorio, EmpresaRelatorio, NomeEmpresaRelatorio,
                    PesquisaPorVencimento, TituloFaturamento, NotaCompra, SerieCompra, TotalNotaCompra,
                    ParcelasLancadas, AssuntoEmail, TextoEmail, MensagemEmail, SaudacaoEmail, AnexoPlanilha,
                    ArquivoAnexo, gSettings);
}

// T is deduced without its reference, so the result owns its values. A plain copy of globals()
// would copy references, and the restore would then assign each variable to itself.
template <class... T>
std::tuple<T...> copyOf(const std::tuple<T&...>& values) {
    return values;
}

}  // namespace

struct SavedGlobals::Values {
    decltype(copyOf(globals())) values;
};

SavedGlobals::SavedGlobals() : saved_(new Values{copyOf(globals())}) {}

// Assigning to the temporary tuple writes through its references into the variables, element by
// element.
SavedGlobals::~SavedGlobals() { globals() = saved_->values; }
