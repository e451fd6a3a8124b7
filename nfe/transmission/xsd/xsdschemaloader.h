#pragma once
// Reads a schema file, with what it includes and imports, into the model of
// the quick schema check.

#include <QString>
#include <memory>

namespace xsd {

struct SchemaModel;

// Null when the set uses what the quick check does not know at the level
// of the whole set (a schema that redefines, an include of another
// namespace, an unreadable file...): every document is then left to libxml2.
std::shared_ptr<const SchemaModel> loadSchemaModel(const QString& file);

}  // namespace xsd
