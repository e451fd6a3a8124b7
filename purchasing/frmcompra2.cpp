/*
 * Runs the shared receipt form under the simplified policy, tracking its latest instance.
 */
#include "purchasing/frmcompra2.h"

TFrmcompra2::TFrmcompra2(QWidget* parent) : TFrmcompra1(receiptVariant(ReceiptScreen::Simplified), parent) {
    Frmcompra2 = this;
}

TFrmcompra2::~TFrmcompra2() {
    if (Frmcompra2 == this) Frmcompra2 = nullptr;
}
