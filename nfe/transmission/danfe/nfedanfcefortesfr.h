#pragma once
// The report form of the roll receipt: the sale receipt `rlVenda` and the
// cancelled-document receipt `rlCancelamento`, both as long as their content.

#include "nfe/transmission/danfe/formulariorl.h"

#include <vector>

class TNFe;
class TZEDuNFeDANFCeFortes;
struct LinhaPilha;

class TZEDuNFeDANFCeFortesFr : public TFormularioRL {
public:
    TZEDuNFeDANFCeFortesFr(TZEDuNFeDANFCeFortes& impressora, const TNFe& nfe, bool cancelamento, bool resumido);

    Report rlVenda;
    Report rlCancelamento;

    std::vector<Report*> Relatorios() override { return {&rlVenda, &rlCancelamento}; }
    std::vector<Report*> RelatoriosImpressos() override { return {cancelamento_ ? &rlCancelamento : &rlVenda}; }
    void Preparar() override;

private:
    void configurarPagina(Report& relatorio);
    void prepararVenda();
    void prepararCancelamento();
    void prepararItem(ReportBand& item, int indice);
    std::vector<LinhaPilha> emitente(bool comLogo) const;
    std::vector<LinhaPilha> mensagemFiscal() const;
    QString linhaNumero() const;
    QString textoQRCode() const;
    double largura() const;

    TZEDuNFeDANFCeFortes& impressora_;
    const TNFe& nfe_;
    bool cancelamento_;
    bool resumido_;
};
