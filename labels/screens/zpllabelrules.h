#pragma once
// The rules of the ZPL II three-across label screen: the product a typed code
// names, the quantity on its way to printing, and the installation's command
// that may run when the screen opens.

#include <QString>

class Dataset;

// Opens `products` on the product of `typed` (blanks around it do not count):
// more than six characters is a bar code (PRO_CODBARRAS), else a product code
// (PRO_CODIGO), passed as a parameter. False when there is none, a short code
// that is no whole number included; the dataset is then empty or closed.
bool findProductByLength(Dataset& products, const QString& typed);

// The quantity field on its way to "&Imprimir": the whole number typed, 0
// when it is none.
int checkedQuantity(const QString& text);

// The copies printed: the whole number typed, 1 when it is none.
int copiesFromQuantity(const QString& text);

// The command an administrator names in juxdados.ini ([CONFIG] COPYIMG) to
// run as the screen opens: only an absolute path to an executable file, run
// without a shell; nothing from the current folder. Empty: nothing runs.
QString imageCopyCommand(const QString& configured);
// The command of this installation's juxdados.ini, when it names a valid one.
QString configuredImageCopy();
void startImageCopy();
