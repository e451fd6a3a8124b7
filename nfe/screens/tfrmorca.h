#pragma once
// Tfrmorca: "Emissão de Notas Fiscais". A sales document entered with its
// invoice data: the header created when the company is chosen, the recipient,
// the items with their taxes, the totals and the apportioning of discount,
// freight and other expenses, the transport, the referenced documents and
// the instalments. Errors of its handlers go to LogNota.log and are shown.

#include "nfe/model/totaisnota.h"
#include "nfe/screens/cuponsnota.h"
#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "sales/counter/recalledorder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <QSet>

class AmountEdit;
struct CondicaoParcelas;
class Connection;
struct Cupom;
class DataSource;
class Dataset;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class NFeEmissao;
struct Parcela;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
struct InvoiceNFeSettings;

class Tfrmorca : public Form {
    Q_OBJECT
public:
    explicit Tfrmorca(QWidget* parent = nullptr);
    ~Tfrmorca() override;

    // Header.
    DBLookupComboBox *dblempresa, *dblfin, *dblvendedor;
    DBEdit *DBEdit19, *dbecliente, *dbenome;
    QPushButton *BitBtn5, *BitBtn2;
    QLabel* Label6;
    DBRadioGroup *DBRadioGroup3, *DBRadioGroup2;
    QCheckBox* CheckBox3;
    // Item row and items.
    QLineEdit* editbar;
    QPushButton* BitBtn1;
    DBEdit *dbedescr, *dbeqtd, *dbeunit, *dbetot, *DBEdit37, *DBEdit33, *DBEdit31, *DBEdit21, *DBEdit25, *DBEdit15,
        *DBEdit29, *DBEdit30, *DBEdit38, *DBEdit34, *DBEdit35, *DBEdit39, *DBEdit36, *DBEdit26, *DBEdit4;
    QLabel* Label57;
    DBGrid* dbgitens;
    // Totals.
    QLineEdit* stitem;
    DBEdit *DBEdit32, *DBEdit17, *DBEdit18, *DBEdit22, *DBEdit23, *DBEdit27, *DBEdit28, *dbedesconto;
    QCheckBox* nabase;
    AmountEdit *CurrencyEdit3, *CurrencyEdit1;
    QLabel* Label40;
    // Transport, dates and information.
    DBRadioGroup* DBRadioGroup1;
    DBEdit *DBEdit3, *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit7, *DBEdit8, *DBEdit5, *DBEdit6, *DBEdit12, *DBEdit13,
        *DBEdit14, *DBEdit1, *DBEdit2, *DBEdit16, *DBEdit24;
    QPushButton* BitBtn6;
    DBMemo* DBMemo2;
    // Instalments.
    QGroupBox* GroupBox3;
    QLineEdit *Edit1, *Edit2, *Edit3, *editpar;
    DBGrid* DBGrid3;
    DBEdit *DBEVENCIMENTO, *DBEVALOR, *DBEdit20;
    QPushButton *BTNINCLUIR, *btnalterar, *btnexcluir;
    QCheckBox* CheckBox2;
    // Buttons.
    QPushButton *btnprocurar, *btnpedido, *BitBtn7, *BitBtn3, *btnsair;
    // Panels shown on demand.
    QWidget *Panel2, *Panel4, *Panel7, *Panel8;
    DBMemo* DBRichEdit1;
    DBGrid* PriceGrid;
    QPlainTextEdit* Memo5;
    QLineEdit *Edit5, *Edit7, *Edit6, *Edit10, *Edit8, *Edit9, *Edit11, *MaskEdit1;
    QComboBox *ComboBox2, *ComboBox1;
    QPushButton *btnsalvarref, *btndesistirref;
    DBGrid* DBGridRef;
    QStatusBar* StatusBar1;

    // Working values of the document in entry.
    int ItemAtual = 0;
    QString ProcessaCodigo = QStringLiteral("N"), PrecoDigitado = QStringLiteral("N");
    Currency TotalDigitado, TotalParcelas;
    int DocumentoNovo = 0, CabecalhoNovo = 0;
    QString Interestadual = QStringLiteral("N");
    Currency MvaEstado, AliqInternaEstado, AliqSubstEstado;
    bool EntradaEstoque = false;

    // The NF-e service (ZEDuNFe1, danfe).
    NFeEmissao& emissao() const { return *emissao_; }

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    // Life cycle.
    void dblempresaEnter();
    void dblempresaExit(QWidget* destino);
    void BitBtn3Click();
    void btnsairClick();
    void btnprocurarClick();
    void btnpedidoClick();
    void BitBtn7Click();
    void NotaDeCupons();
    void GeraCarne();
    void ImprimeBoletos();
    void AtualizaCupons();
    void LimpaCampos();
    void LimpaEmissao();
    void BuscaProdutoNota();
    // Header.
    void DBEdit19Enter();
    void DBEdit19Exit();
    void BitBtn5Click();
    void DBRadioGroup3Click();
    void dbeclienteEnter();
    void dbeclienteExit();
    void BitBtn2Click();
    void dbenomeF5();
    void dblfinEnter();
    void dblfinExit();
    // Items.
    void editbarEnter();
    void editbarExit(QWidget* destino);
    void BitBtn1Click();
    void complementoF8();
    void finalizaItens();
    void dbeqtdExit(QWidget* destino);
    void dbeunitEnter();
    void dbeunitExit();
    void dbetotExit();
    void DBEdit21Enter();
    void DBEdit21Exit();
    void DBEdit31Exit(QWidget* destino);
    void DBEdit4Exit();
    // Leaving a field of the item's values or rates computes its taxes again.
    void calculaItem();
    void dbgitensReabre();
    void dbgitensExclui();
    void dbgitensF5();
    QString BuscaCest();
    // Totals.
    void totalDaNotaExit();
    void DBEdit23Exit();
    void nabaseExit();
    // Transport and references.
    void DBRadioGroup1Exit(QWidget* destino);
    void DBEdit3Exit();
    void BitBtn6Click();
    void DBEdit5Exit();
    void Edit5Exit();
    void btnsalvarrefClick();
    void btndesistirrefClick();
    void referenciaExclui();
    // Dates, instalments and information.
    void DBEdit16Enter();
    void DBEdit24Enter();
    void DBEdit2Exit();
    void GroupBox3Enter();
    void refazParcelas();
    void acompanhaParcelas();
    void planejaResto();
    void BTNINCLUIRClick();
    void btnalterarClick();
    void btnexcluirClick();
    void DBMemo2F5();

    // Runs a handler: an error is appended to LogNota.log and shown.
    void executa(const std::function<void()>& handler);

private:
    // What the documents browsers set up while the screen is open (app/invoicenfe.h).
    void configuraComponentes(const InvoiceNFeSettings& settings);
    void buildLayout();
    void buildHeader(QWidget* parent);
    void buildItems(QWidget* parent);
    void buildTotals(QWidget* parent);
    void buildBottom(QWidget* parent);
    void buildPanels();
    void focusMoved(QWidget* from, QWidget* to);
    bool campoDoImposto(QWidget* campo) const;
    bool handleKey(QKeyEvent& event);
    void wire();

    // Whether the NF-e settings hold `EmpresaOrcamento`; if not, says so and
    // puts the focus back on the company.
    bool empresaConfigurada();
    Dataset& orca() const;
    Dataset& itens() const;
    Dataset& pagamento() const;
    bool cabecalhoEmEdicao() const;
    void editaCabecalho();
    void gravaCabecalho();
    void editaItem();
    bool semItem() const;
    void cancelaEdicoes();
    int empresa() const;
    int documento() const;
    void abreItens();
    void abreParcelas();
    void localizaCfop(const QString& codigo);
    bool cfopImposto() const;
    bool cfopCliente() const;
    void estadoDoCfop(const QString& cfop, bool copiaItem);
    void produtoAtual();
    void aliquotasDoProduto(bool todas);
    QVariant produtoDoItem(const char* coluna) const;
    void atualizaTotais();
    GrupoIcms grupoDoItem() const;
    void mostraTotalDaNota();
    void aplica(Dataset& dataset, const QVariantMap& colunas);
    CondicaoParcelas condicaoDaTela();
    void gravaParcelas(const std::vector<Parcela>& parcelas);
    void mostraParcelas();
    // The order held as it was closed, with money received (none: null).
    const RecalledOrder* retido() const { return retido_.number() > 0 ? &retido_ : nullptr; }
    bool parcelaMantida();
    // The held order given up goes back to its rows as it was brought back.
    void largaRetido();
    void largaDocumento();
    void mostraSaida(const QString& texto);
    void mostraErros(const QString& texto);
    void falhaDaEmissao(const QString& texto);
    // A line of LogNota.log in the current folder: the date and time, the message.
    void registraErro(const QString& mensagem);
    void selecionaPreenchido(QLineEdit* campo);
    // An empty CFOP takes the company's.
    void propoeCfop();
    // Now on the clock of the company's state, which the note's times follow
    // (the document's own date, as every sale's, is the computer's).
    QDateTime agoraNoEstado() const;
    void condicoesDaForma();
    void mostraCondicao(bool comIntervalo);
    void impostosDoDestinatario();
    // Save, emission and recall.
    Connection& db() const;
    QString texto(const char* coluna) const;
    QStringList problemasDaNota();
    bool copiaDestinatario();
    void salva(bool estoqueConfirmado, const std::optional<TurnoCaixa>& turno);
    void mostraComoGravado();
    // The days of grace "Carência" shows for the current payment form.
    QString carenciaDaForma(const QString& dias) const;
    // This terminal's last cash-register shift, read afresh.
    std::optional<TurnoCaixa> turnoDoCaixa() const;
    // The header stamped with the shift that takes the document's money.
    void carimbaTurno(const std::optional<TurnoCaixa>& turno);
    std::optional<int> numeroDaNotaDigitado(int empresa, const QString& serie);
    void recupera();
    void notaNormalSemTipo();
    void completaItens();
    QList<Cupom> cuponsListados() const;

    DataSource *dtsorca, *dtsitensorca, *dtspagamento, *dtsempresa, *dtsformas, *dtsvendedor, *dtsnfref;
    Dataset* tblformas;
    std::unique_ptr<NFeEmissao> emissao_;
    // Columns of the item in entry whose computed value the operator typed over.
    QSet<QString> digitados_;
    Currency totalParcelado_;  // the note's total its instalments were made for
    bool notaEnviada_ = false;  // the last emission came back authorised
    // A document is on the screen to be entered and saved: a header made by
    // choosing the company, or a document recalled. Given up, saved or left
    // for the company, there is none: nothing then adds to it or closes it.
    bool emEntrada_ = false;
    // An order recalled with money received on it, its own closing's cash or
    // down payment included: nothing of it is reopened, it is saved keeping
    // what it was closed with, and given up it goes back as it was.
    RecalledOrder retido_;
};

inline Tfrmorca* frmorca = nullptr;
