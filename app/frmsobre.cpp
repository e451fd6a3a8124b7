/*
 * Builds a fixed-size window of centred text lines with one closing button, and moves it to the
 * middle of its surroundings whenever FormShow() runs.
 */
#include "app/frmsobre.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* line(const QString& text, int pointSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

Tfrmsobre::Tfrmsobre(QWidget* parent) : Form(parent), FECHAR(new QPushButton(u"FECHAR"_s, this)) {
    setWindowTitle(u"Sobre"_s);
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(line(u"MIRDAX"_s, 22, true, this));
    layout->addWidget(line(u"Controle Comercial e Serviços"_s, 12, true, this));
    layout->addWidget(line(u"Versão 4.0"_s, 10, false, this));
    layout->addSpacing(12);
    layout->addWidget(line(u"Vask Sistemas"_s, 10, false, this));
    layout->addSpacing(12);
    layout->addWidget(FECHAR, 0, Qt::AlignCenter);
    connect(FECHAR, &QPushButton::clicked, this, &QWidget::close);
    // Takes the larger value per dimension, so long text is not cut: a hint of 300x260 gives
    // 340x260.
    setFixedSize(sizeHint().expandedTo(QSize(340, 240)));
}

void Tfrmsobre::FormShow() {
    // Centred on the screen, or on the main window's work area when it lives there.
    QWidget* window = mdiSubWindow() ? static_cast<QWidget*>(mdiSubWindow()) : this;
    QRect area;
    // A sub-window is positioned relative to the viewport, hence rect() and not a screen geometry.
    if (QMdiSubWindow* sub = mdiSubWindow()) area = sub->mdiArea()->viewport()->rect();
    else if (QScreen* display = screen()) area = display->availableGeometry();
    // With neither sub-window nor screen, area stays invalid and nothing moves. For an area of
    // 1920x1080 at 0,0 and a 340x240 window: (959,539) - (169,119) = (790,420).
    if (area.isValid()) window->move(area.center() - window->rect().center());
}
