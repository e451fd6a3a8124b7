/*
 * Runs the shared receipt form under the plain policy, tracking its latest instance.
 */
#include "purchasing/frmcompra3.h"

TFrmcompra3::TFrmcompra3(QWidget* parent) : TFrmcompra1(receiptVariant(ReceiptScreen::Plain), parent) {
    Frmcompra3 = this;
}

TFrmcompra3::~TFrmcompra3() {
    if (Frmcompra3 == this) Frmcompra3 = nullptr;
}
