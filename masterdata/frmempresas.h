#pragma once
// Tfrmempresas: the companies of the installation (EMPRESA) on the data
// module's tblempresa, with the NF-e certificate settings. A company is
// opened, or created, by leaving its code for "Descrição"; TfrSelecionarCertificado
// picks a certificate of the installation's store.

#include "nfe/transmission/frmseletorcertificado.h"
#include "platform/ui/form.h"

#include <memory>

class DataSource;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDFeSSL;
class TListaCertificados;

// The store's certificates that carry a CNPJ; OK gives the chosen serial
// number, or an empty one when none is listed.
class TfrSelecionarCertificado : public TfrmSeletorCertificado {
    Q_OBJECT
public:
    TfrSelecionarCertificado(const TListaCertificados& certificados, QWidget* parent = nullptr);
};

class Tfrmempresas : public Form {
    Q_OBJECT
public:
    explicit Tfrmempresas(QWidget* parent = nullptr);
    ~Tfrmempresas() override;

    QLineEdit* edtempresa;
    DBEdit *edtdescricao, *edtuf, *edtcep, *edtcgc, *edtie, *edtendereco, *edtnumero, *edtbairro, *edttelefone, *edtfax,
        *edtemail, *edthp, *edtramo, *edtfantasia, *edtcfop, *edtmodelonota, *edtserienf, *edtmulta, *edtjuros,
        *edtcarencia, *edtpis, *edtcofins, *edtbaseir, *edtaliir, *edtbasecsl, *edtalicsl, *edtalsimples, *edtmensbol1,
        *edtmensbol2, *edtmensagem, *edtmensagem1, *edtpos1, *edtpos2, *edtpos3, *edtcaminhossl, *edtseriecert;
    QLineEdit* edtsenhassl;  // shown as asterisks; stored protected
    DBLookupComboBox* cmbcidade;
    DBMemo* memmsgnota;
    DBRadioGroup *rgjurlocal, *rgsimples, *rgtipoorca, *rgtipopedido, *rgvendezero, *rgcarne, *rglotes, *rgnfe, *rgsonota;
    QComboBox *cbSSLLib, *cbCryptLib, *cbHttpLib, *cbXmlSignLib, *cbSSLType;
    QPushButton *btnarquivo, *btnseriecert, *btngravar, *btnexcluir, *btnsair;
    // The NF-e component's security object; only its store is read here.
    std::unique_ptr<TDFeSSL> DFeSSL;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void edtempresaEnter();
    // `next`: the control the focus went on to.
    void edtempresaExit(QWidget* next);
    void btngravarClick();
    void btnexcluirClick();
    void btnarquivoClick();
    void btnseriecertClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QComboBox*> libraryBoxes() const;
    void setIdle();
    bool chargesAndRatesAccepted();
    void openCompany(int code);

    DataSource* source_;
};
