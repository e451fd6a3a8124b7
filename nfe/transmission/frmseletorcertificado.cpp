/*
 * Shows a modal grid of certificates and hands back the serial number of the chosen row. Column 0
 * carries that number and is what both the search and the result read. The OK button, a double
 * click and the choice by serial number all end in the same handler, which closes the dialog only
 * when a row is current.
 */
#include "nfe/transmission/frmseletorcertificado.h"

#include "nfe/transmission/dadoscertificado.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmSeletorCertificado::TfrmSeletorCertificado(const QString& titulo, const QString& texto,
                                               const TListaCertificados& certificados, QWidget* parent)
    : Form(parent), texto_(new QLabel(texto, this)), grade_(new QTableWidget(this)) {
    setWindowTitle(titulo);
    grade_->setColumnCount(6);
    grade_->setHorizontalHeaderLabels(
        {u"Num.Série"_s, u"Razão Social"_s, u"CNPJ"_s, u"Validade"_s, u"Certificadora"_s, u"Observação"_s});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 is read back as the result, so the user must not be able to edit it.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->setRowCount(certificados.Count());
    for (int i = 0; i < certificados.Count(); ++i) {
        const TDadosCertificado& c = certificados.GetItem(i);
        // The order of the cells must follow the header labels, with the serial number first.
        const QStringList celulas{c.NumeroSerie, c.RazaoSocial, c.CNPJ, c.DataVenc.toString(u"dd/MM/yyyy"_s),
                                  c.Certificadora, c.Observacao};
        for (int coluna = 0; coluna < celulas.size(); ++coluna)
            grade_->setItem(i, coluna, new QTableWidgetItem(celulas[coluna]));
    }
    // Also makes the first row the current one, so OK works at once without a click.
    if (certificados.Count() > 0) grade_->selectRow(0);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &TfrmSeletorCertificado::btnOKClick);
    connect(botoes, &QDialogButtonBox::rejected, this, [this] { setModalResult(mrCancel); });
    // The signal's row and column are dropped; the handler relies on the grid's current row
    // instead.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, &TfrmSeletorCertificado::btnOKClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto_);
    layout->addWidget(grade_);
    layout->addWidget(botoes);
    resize(760, 320);
}

QString TfrmSeletorCertificado::Escolher(const QString& titulo, const QString& texto,
                                         const TListaCertificados& certificados) {
    TfrmSeletorCertificado seletor(titulo, texto, certificados);
    // The serial number is read while the dialog still exists; it is destroyed when this function
    // returns.
    return seletor.showModal() == mrOk ? seletor.NumeroSerieEscolhido() : QString();
}

// Compares the exact text and takes the first matching row; without a match the selection stays as
// it was.
bool TfrmSeletorCertificado::EscolherNumeroSerie(const QString& numeroSerie) {
    for (int linha = 0; linha < grade_->rowCount(); ++linha) {
        if (grade_->item(linha, 0)->text() == numeroSerie) {
            grade_->selectRow(linha);
            btnOKClick();
            return true;
        }
    }
    return false;
}

QString TfrmSeletorCertificado::NumeroSerieEscolhido() const {
    const int linha = grade_->currentRow();
    // The current row is -1 when there is none, as in an empty grid, where item() would give a
    // null pointer.
    return linha < 0 ? QString() : grade_->item(linha, 0)->text();
}

void TfrmSeletorCertificado::btnOKClick() {
    // With an empty grid OK does nothing, and the user leaves by cancelling.
    if (grade_->currentRow() >= 0) setModalResult(mrOk);
}
