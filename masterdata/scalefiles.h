#pragma once
// The item files of the shop scales' own programs, written from the products
// flagged as scale items: the Filizola cadtxt.txt and the Toledo ITENSMGV.TXT
// with its nutrition companion INFNUTRI.TXT. Fixed-width Windows-1252 lines
// ended by CR LF. A file is replaced only once every line of it is built: a
// product whose value does not fit its field stops the export, naming it.

#include "platform/text/currency.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class Connection;

// What differs between the register that writes the files and the others.
enum class ScaleRegister {
    Full,  // TFrmproduto: a null ATIVO counts as active, zeros at 91-102
    Simple,  // TFrmproduto2, Tfrmproduto1: spaces at 91-102
};

// Where the files go: section [PASTAS] of juxdados.ini, keys FILIZOLA and
// TOLEDO, relative to the program folder (default "filizola", "toledo").
// The folders are not created.
struct ScaleFolders {
    QString filizola;
    QString toledo;
};
ScaleFolders scaleFolders();

// A value rounded to a whole number (halves away from zero), zero-padded to
// `width` digits, "-" in front when negative; never cut.
QString scaleNumber(Currency value, int width);

// A refused export: the products whose values do not fit, or the file that
// could not be written.
class ScaleFileError : public std::runtime_error {
public:
    explicit ScaleFileError(const QString& message);
    QString message() const;
};

// Hears each product done out of the total selected.
using ScaleProgress = std::function<void(int done, int total)>;

QStringList filizolaLines(Connection& db, ScaleRegister reg, const ScaleProgress& progress = {});
QStringList toledoLines(Connection& db, ScaleRegister reg, const ScaleProgress& progress = {});
QStringList nutritionLines(Connection& db, ScaleRegister reg);

// Writes the lines as the whole file, replacing it; throws ScaleFileError.
void saveScaleFile(const QString& path, const QStringList& lines);

// The exports of the registers' keys: the file paths written.
QString ExportaFilizola(Connection& db, ScaleRegister reg, const ScaleFolders& folders,
                        const ScaleProgress& progress = {});
// With `nutrition`, INFNUTRI.TXT as well, unless no product has nutrition facts.
QStringList ExportaToledo(Connection& db, ScaleRegister reg, const ScaleFolders& folders, bool nutrition,
                          const ScaleProgress& progress = {});
