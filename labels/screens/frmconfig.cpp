/*
 * Edits the label printer settings in one small fixed window. The constructor builds the fields,
 * the banner and the tab order; FormShow centres the window and load fills the fields from the
 * stored settings. Button2Click writes them all back together and closes. Model and resolution are
 * stored as combo box indexes, so the order of those lists is part of the stored format.
 */
#include "labels/screens/frmconfig.h"

#include "labels/screens/labelsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// The banner under the fields: the printer's name on a band of colour.
QPixmap banner(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    band.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
    // A new QPixmap has undefined contents, so the gradient has to cover the whole rectangle
    // before the text is drawn.
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, u"Impressora de Etiquetas"_s);
    return picture;
}

}  // namespace

Tfrmconfig::Tfrmconfig(QWidget* parent)
    : Form(parent), cbporta(make<QLineEdit>(this, u"cbporta"_s)), cbModelo(make<QComboBox>(this, u"cbModelo"_s)),
      cbDPI(make<QComboBox>(this, u"cbDPI"_s)), Edit2(make<QLineEdit>(this, u"Edit2"_s, u"2"_s)),
      eAvanco(make<QLineEdit>(this, u"eAvanco"_s, u"600"_s)), Edit1(make<QLineEdit>(this, u"Edit1"_s, u"6"_s)),
      Button2(make<QPushButton>(this, u"Button2"_s, u"Gravar"_s)) {
    setWindowTitle(u"Impressão de Etiquetas"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    setEnterAsTab(true);
    setCloseOnEscape(*this);  // like the window's X: the edits are not saved

    cbporta->setFixedWidth(225);
    // The position in this list is the number load reads and Button2Click writes: etqZPLII is 3.
    // Inserting or reordering entries would change the meaning of settings already stored.
    cbModelo->addItems({u"etqNenhuma"_s, u"etqPpla"_s, u"etqPPlb"_s, u"etqZPLII"_s, u"etqEpl2"_s});
    cbModelo->setCurrentIndex(-1);
    // Stored by position as well: dpi203 is 0, dpi300 is 1 and dpi600 is 2.
    cbDPI->addItems({u"dpi203"_s, u"dpi300"_s, u"dpi600"_s});
    for (QLineEdit* number : {Edit2, eAvanco, Edit1}) number->setFixedWidth(60);

    auto* fields = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> row{{u"Porta:"_s, cbporta},       {u"Modelo"_s, cbModelo},
                                                  {u"DPI Impressora"_s, cbDPI}, {u"Fonte"_s, Edit2},
                                                  {u"Avanço"_s, eAvanco},       {u"Temp."_s, Edit1}};
    // Each pair takes one column, with the caption in row 0 and its field in row 1. The six pairs
    // fill columns 0 to 5, which leaves column 6 for Button2.
    for (int column = 0; column < row.size(); ++column) {
        auto* caption = new QLabel(row[column].first, this);
        caption->setBuddy(row[column].second);
        fields->addWidget(caption, 0, column);
        fields->addWidget(row[column].second, 1, column);
    }
    fields->addWidget(Button2, 1, int(row.size()));

    auto* Image1 = make<QLabel>(this, u"Image1"_s);
    Image1->setFixedSize(657, 153);
    Image1->setPixmap(banner(Image1->size()));

    auto* StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    for (int panel = 0; panel < 2; ++panel) {
        auto* text = new QLabel(StatusBar1);
        text->setMinimumWidth(50);
        StatusBar1->addWidget(text);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 0);
    layout->addLayout(fields);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(StatusBar1);
    // The width is the banner's 657 plus the left and right margins of 14 each: 685. A change to
    // one of these has to be carried to the others.
    setFixedSize(685, 257);

    const QList<QWidget*> tabs{cbporta, cbModelo, cbDPI, Edit2, eAvanco, Edit1, Button2};
    // setTabOrder links two widgets at a time, so the seven widgets are chained by six calls.
    for (qsizetype i = 1; i < tabs.size(); ++i) setTabOrder(tabs[i - 1], tabs[i]);
    connectHandler(Button2, &QPushButton::clicked, this, &Tfrmconfig::Button2Click);
}

void Tfrmconfig::FormShow() {
    // Centres the window in the screen area left free by task bars. With 1920 x 1040 available
    // from 0,0 the centres are 959,519 and 342,128, which puts the window at 617,391.
    if (QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
    dispatchReportingErrors([this] {
        load();
        return true;
    });
}

void Tfrmconfig::load() {
    // Runs before the read, so that the defaults are already written when readLabelSettings looks
    // for them.
    writeDefaultLabelSettings();
    const LabelSettings settings = readLabelSettings(LabelSettingsDefaults::settingsScreen());
    cbporta->setText(settings.porta);
    // An index that labelResolution does not accept leaves the box without a selection instead of
    // selecting a wrong entry; the model below is handled the same way.
    cbDPI->setCurrentIndex(labelResolution(settings.dpi) ? settings.dpi : -1);
    Edit2->setText(settings.fonte);
    eAvanco->setText(settings.avanco);
    Edit1->setText(settings.temperatura);
    cbModelo->setCurrentIndex(labelModel(settings.modelo) ? settings.modelo : -1);
}

void Tfrmconfig::Button2Click() {
    // The braces fill LabelSettings by position: port, model, resolution, font, advance,
    // temperature. A member added or moved in that type has to be matched here.
    writeLabelSettings({cbporta->text(), cbModelo->currentIndex(), cbDPI->currentIndex(), Edit2->text(),
                        eAvanco->text(), Edit1->text()});
    dialogs().message(u"Gravado com sucesso!"_s);
    close();
}
