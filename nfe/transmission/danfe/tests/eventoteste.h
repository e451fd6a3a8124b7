#pragma once
// Preparing a print form alone and laying it out as the printer would.

#include "nfe/transmission/danfe/formulariorl.h"

#include "platform/report/reportlayout.h"

inline PageModel Montar(TFormularioRL& formulario) {
    formulario.Preparar();
    return layoutReports(formulario.RelatoriosImpressos());
}

// The texts of every page.
inline QStringList Textos(const PageModel& paginas) {
    QStringList textos;
    for (const Page& p : paginas.pages) textos << p.texts();
    return textos;
}

inline int Bandas(const PageModel& paginas, const QString& nome) {
    int n = 0;
    for (const Page& p : paginas.pages) n += int(p.bandsNamed(nome).size());
    return n;
}
