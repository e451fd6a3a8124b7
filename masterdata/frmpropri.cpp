/*
 * Edits the properties of the customer on which the shared customer dataset currently stands. The
 * base form brings the buttons, the pages and dts; this class points dts at tblpropri, adds the
 * editors and adapts the insert, change and save clicks. A new row is tied to its customer at
 * once, and its ORDEM counts from 1 within that customer.
 */
#include "masterdata/frmpropri.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "masterdata/citybox.h"
#include "masterdata/registersave.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

int currentCustomer() { return dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger(); }

}  // namespace

Tfrmpropri::Tfrmpropri(QWidget* parent) : Tfrmpai(parent) {
    setWindowTitle(u"Propriedades"_s);
    setCloseOnEscape(*this);
    Dataset& properties = *dmvend->tblpropri;
    // The masks are set on the fields of the shared dataset, not on the editors, and before dts is
    // bound to it. A CEP takes the form 12345-678.
    properties.defineField(u"CEP"_s).setEditMask(u"99999-999;1;_"_s);
    properties.defineField(u"TELEFONE"_s).setEditMask(u"(99)9999-9999;1;_"_s);
    properties.defineField(u"CNPJ"_s).setEditMask(u"99.999.999/9999-99;1;_"_s);
    dts->setDataset(&properties);
    DBText1->setDataSource(new DataSource(dmvend->tblcliente, this));
    DBText1->setDataField(u"CLI_NOME"_s);
    PageControl1->setTabText(0, u"Ficha"_s);
    btnprocurar->hide();

    auto* form = new QFormLayout(Ficha);
    const auto edit = [this, form](const QString& name, const QString& caption, const QString& column) {
        auto* box = make<DBEdit>(Ficha, name, dts, column);
        form->addRow(caption, box);
        return box;
    };
    edtendereco = edit(u"edtendereco"_s, u"Endereço"_s, u"ENDERECO"_s);
    edtcep = edit(u"edtcep"_s, u"CEP"_s, u"CEP"_s);
    edtbairro = edit(u"edtbairro"_s, u"Bairro"_s, u"BAIRRO"_s);
    cmbcidade = makeCityBox(Ficha, u"cmbcidade"_s, dts, u"CIDADE"_s);
    form->addRow(u"Cidade"_s, cmbcidade);
    edtestado = edit(u"edtestado"_s, u"Estado"_s, u"ESTADO"_s);
    edttelefone = edit(u"edttelefone"_s, u"Telefone"_s, u"TELEFONE"_s);
    edtcnpj = edit(u"edtcnpj"_s, u"CNPJ"_s, u"CNPJ"_s);
    edtinscricao = edit(u"edtinscricao"_s, u"Inscr. Estadual"_s, u"INSCRICAO"_s);
    resize(640, 420);
}

void Tfrmpropri::btnincluirClick() {
    // The base click comes first, as the values below have to go into the new row it starts.
    Tfrmpai::btnincluirClick();
    Dataset& properties = *dts->dataset();
    // Read once, so that the row and the number query use the same customer. Existing orders 1, 2
    // and 5 give 6; a customer without properties gets 1 through the coalesce.
    const int customer = currentCustomer();
    properties.fieldByName(u"CLI_CODIGO"_s).setValue(customer);
    // Shown now; saved under the next free number of the customer.
    properties.fieldByName(u"ORDEM"_s)
        .setValue(properties.connection()
                      ->value(u"select coalesce(max(ordem), 0) + 1 from propriedade where cli_codigo = :cli"_s,
                              {{u"cli"_s, customer}})
                      .toInt());
    edtendereco->setFocus();
}

void Tfrmpropri::btnalterarClick() {
    Tfrmpai::btnalterarClick();
    edtendereco->setFocus();
}

void Tfrmpropri::btngravarClick() {
    Dataset& properties = *dts->dataset();
    // Trimmed before the test, so an address made only of blanks is refused as well.
    if (properties.fieldByName(u"ENDERECO"_s).asString().trimmed().isEmpty()) {
        dialogs().message(u"O endereço é obrigatório!"_s);
        edtendereco->setFocus();
        return;
    }
    // The condition confines the numbering to one customer, taken from the row itself and not from
    // tblcliente, whose current record may be another by now.
    saveWithNextCode(*this, {u"PROPRIEDADE"_s,
                             u"ORDEM"_s,
                             u"cli_codigo = :cli"_s,
                             {{u"cli"_s, properties.fieldByName(u"CLI_CODIGO"_s).value()}}});
}
