#pragma once
// Tfrmtermo: the warranty terms of a service order's client, a report form
// whose opening previews them. Its opener sets the client, the order's
// company and the two warranty dates; the terms are the text of TERMO.RTF in
// the program folder.

#include "platform/ui/reportform.h"

struct PageModel;

class Tfrmtermo : public ReportForm {
    Q_OBJECT
    Q_PROPERTY(int cliente MEMBER cliente)
    Q_PROPERTY(int empresa MEMBER empresa)
    Q_PROPERTY(QString inicio MEMBER inicio)
    Q_PROPERTY(QString fim MEMBER fim)
public:
    explicit Tfrmtermo(QWidget* parent = nullptr);

    int cliente = 0;  // CLI_CODIGO
    int empresa = 1;  // EMP_CODIGO of the order: its company heads the terms
    QString inicio, fim;  // the warranty dates as typed

    // Reopens the data module's client dataset on the client; the pages of the terms.
    PageModel pages();

protected:
    void output() override;
};
