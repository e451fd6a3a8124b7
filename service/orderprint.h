#pragma once
// The three prints of a service order on the report engine: the client's A4
// copy (`Tfrmordem`), the A4 copy valued at cost (`Tfrmoscusto`) and the
// 80 mm roll (`Tfrmordembob`).

#include <QString>

class QWidget;
struct PageModel;

// The pages of order `order` in the layout named by its class; an unknown
// name prints the A4 copy.
PageModel serviceOrderPages(const QString& layout, int order);
// Previews them; the preview's send mails them with the order's subject.
void previewServiceOrder(const QString& layout, int order, QWidget* parent = nullptr);
// "logoos.jpg" in the current folder, else "logo.jpg"; empty when neither.
QString serviceOrderLogo();
