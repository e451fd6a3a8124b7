#pragma once
// The registers' city box: the data module's cities by name, each with its
// state ("FORMOSO / GO"), since towns of different states share names.

class DataSource;
class DBLookupComboBox;
class QString;
class QWidget;

// A box on `parent` that writes the chosen city's CID_CODIGO into `column` of `source`.
DBLookupComboBox* makeCityBox(QWidget* parent, const QString& name, DataSource* source, const QString& column);
