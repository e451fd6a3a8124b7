#pragma once
// Tfrmedorca, "Pesquisa Orçamentos": every sales document found by number,
// date, customer, invoice number or name, with its items, instalments,
// payment form, total and NF-e protocol; the chosen one goes back to the
// screen that opened it (NumeroOrcamento, EmpresaOrcamento). An error of its
// handlers is appended to LogPesqOrca.log and shown.

#include "nfe/screens/eventosnfe.h"
#include "platform/ui/form.h"

#include <QVariantMap>
#include <functional>
#include <memory>

class AcoesNFe;
class DataSource;
class Dataset;
class DBGrid;
class DBMemo;
class NFeEmissao;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class Tfrmedorca : public Form {
    Q_OBJECT
public:
    explicit Tfrmedorca(QWidget* parent = nullptr);
    ~Tfrmedorca() override;

    Dataset *Query1, *query2, *tblformas;
    DBGrid *DBGrid1, *DBGrid2, *DBGrid3;
    DBMemo* DBMemo1;
    QLabel *stforma, *sttotal, *stprotocolo, *sttipo;
    QStatusBar* StatusBar1;
    QLabel *stpainel0, *stpainel1;
    QPushButton *btnselecao, *btnaceitar, *btnexcluir, *btnimprimir, *btnimprimirA4, *BitBtn6, *btnduplicar,
        *btninutilizar, *btnacoesnfe, *btnsair;
    QMenu* PopupMenu1;
    // The selection panel.
    QGroupBox* Panel1;
    QLineEdit *edempresa, *edorcamento, *edcliente, *edpedido, *ednota, *ednome;
    QLineEdit *eddata1, *eddata2;  // dd/mm/yyyy; empty: no date
    QPushButton *btnconfirma, *btncancela;
    // The supervisor password panel.
    QGroupBox* Panel3;
    QLineEdit* Edit1;
    // The correction panel.
    QGroupBox* Panel2;
    QPlainTextEdit* Memo1;
    QPushButton *btnconfcarta, *btndesistir;

    // The supervisor check: a password of a user who may do it; the current
    // user stays logged in.
    std::function<bool(const QString&)> senhaDoSupervisor;

    // The NF-e service of the browser's actions, for the current row's company.
    NFeEmissao& emissao() const { return *emissao_; }
    AcoesNFe& acoesNFe() const { return *acoes_; }
    EventosNFe& eventosNFe() const { return *eventos_; }
    // The voiding boxes' answers, kept while the browser is open.
    RespostasInutilizacao inutilizacao;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Query1AfterScroll();
    void btnselecaoClick();
    void btnconfirmaClick();
    void btncancelaClick();
    void btnaceitarClick();
    void Edit1Exit();
    void btnsairClick();

    // The context menu of the list.
    void BuscarProtocolo1Click();
    void EnviarSefaz1Click();
    void Imprimir1Click();
    void Consultar1Click();
    void Reenviar1Click();
    void Enviaremail1Click();
    void EmitirCarta1Click();
    void ReemitirCarta1Click();
    void btnconfcartaClick();
    void btndesistirClick();
    // The document's actions.
    void BitBtn6Click();
    void btninutilizarClick();
    void btnexcluirClick();
    void ExcluiDocumento();
    void btnduplicarClick();
    void GeraOrcamentoParalelo();  // F4
    void MarcaCancelamento();  // F7
    void NumeroDaNota();  // F2
    void DevolveItem();  // Del on the items
    // The reprints: on the company's order layout, on A4, the full-price order (F9).
    void btnimprimirClick();
    void btnimprimirA4Click();
    void ImprimePedidoCheio();

    // Runs a handler: an error is appended to LogPesqOrca.log and shown.
    void executa(const std::function<void()>& handler);

private:
    void buildLayout();
    void buildPanels();
    void wire();
    void focusMoved(QWidget* from, QWidget* to);
    void abreLista(const QString& sql, const QVariantMap& params);
    // The list read again, on the document when it is still listed.
    void reabreLista(int empresa, int numero);
    void imprimeCarta();
    void devolveDocumento();
    bool temLinha() const;
    int empresa() const;
    QDateTime agoraDaEmpresa() const;
    void estornaEstoque(int emp, int orc);
    int numero() const;

    DataSource *DataSource1, *DataSource2, *dtspagamento;
    std::unique_ptr<NFeEmissao> emissao_;
    std::unique_ptr<AcoesNFe> acoes_;
    std::unique_ptr<EventosNFe> eventos_;
};
