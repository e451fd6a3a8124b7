#pragma once
// Which NF-e files go to the accountant: a note the authority authorised
// (or cancelled afterwards), by the protocol inside the file, and an event
// the authority registered. A note only signed, refused or never answered
// has no such protocol and stays out.

#include <QByteArray>
#include <QStringList>

bool XmlParaOContador(const QByteArray& conteudo);
// The files among `arquivos` that go to the accountant; unreadable ones stay out.
QStringList ArquivosParaOContador(const QStringList& arquivos);
