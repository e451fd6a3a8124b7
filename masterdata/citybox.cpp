/*
 * Builds a lookup box over the data module's shared tblcidade, bound to a column of the caller's
 * data source.
 */
#include "masterdata/citybox.h"

#include "app/datamodule.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/make.h"

using namespace Qt::StringLiterals;

DBLookupComboBox* makeCityBox(QWidget* parent, const QString& name, DataSource* source, const QString& column) {
    auto* box = make<DBLookupComboBox>(parent, name);
    box->setDataSource(source);
    box->setDataField(column);
    // The box is the parent of this data source, so both are deleted together.
    box->setListSource(new DataSource(dmvend->tblcidade, box));
    box->setKeyField(u"CID_CODIGO"_s);
    box->setListField(u"CID_NOME;CID_ESTADO"_s);
    return box;
}
