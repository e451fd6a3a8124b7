#pragma once
// The documents browser's three reprints of a document: "&Imprimir" on the
// company's order layout, "Imprimir &A4", and F9's full-price order. The
// document is loaded into the data module's datasets as the order print
// forms read them; the forms are opened by class name.

class Dataset;
class Form;
class QString;
class TextReport;
struct ReprintCustomer;

enum class Reprint { OrderLayout, A4, FullPrice };

// Loads document `numero` of company `empresa` (the layout and A4 reprints
// only a live order), asks "Deseja reemitir este pedido?" and prints it on
// Yes. NumeroOrcamento and EmpresaOrcamento are 0 afterwards. `formas`: the
// browser's payment forms.
void reprintDocument(Reprint kind, int empresa, int numero, Dataset& formas, Form* caller);

// ImprimePedido: the loaded document on the layout of the company's
// EMP_TIPOPEDIDO: 2 an A4 form, 3 the receipt roll, else the 132-column order.
void ImprimePedido(Dataset& formas, Form* caller);

// The customer lines of the 132-column order, from the loaded customer, its
// group and the document's payment form among `formas`.
ReprintCustomer reprintCustomer(Dataset& formas);

// The printer of the 132-column order: unless `impPedido` is "1", the print
// manager's printer whose name holds it and the command set `modelo` names.
void selectOrderPrinter(TextReport& report, const QString& impPedido, const QString& modelo);

// Opens the data module's instalments on a document, unfiltered.
void openDocumentInstalments(int empresa, int numero);
