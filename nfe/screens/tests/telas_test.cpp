// Every window of the invoice screens fits a 1280 × 800 screen: as it opens,
// and at the least size its layout needs.

#include "nfe/screens/registration.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/ui/screens.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TelasDaNota : public EmissaoFixture {};

TEST_F(TelasDaNota, EveryWindowFitsA1280By800Screen) {
    registerNFeScreens();
    for (const QString& nome : {u"Tfrmorca"_s, u"Tfrmedorca"_s, u"Tfrmconfnfe"_s, u"Tfrmenviarcont"_s,
                                u"Tfrmenviarsat"_s, u"Tfrmconsnf"_s, u"Tfrmatualiza"_s, u"Tfrmselcupom"_s,
                                u"Tfrmcarta"_s}) {
        const std::unique_ptr<Form> tela(createScreen(nome));
        ASSERT_TRUE(tela) << nome.toStdString();
        const QSize tamanho = tela->size().expandedTo(tela->minimumSizeHint());
        EXPECT_LE(tamanho.width(), 1280) << nome.toStdString();
        EXPECT_LE(tamanho.height(), 800) << nome.toStdString();
    }
}

}  // namespace
