#pragma once
// The files a purchase document's text import (orders, receipts) is tried with, each made from
// the window's own export with its field lists (the two lists, one header row, one line row)
// renumbered: the encodings, the line ends, an empty file, and the supplier,
// currency and article the window would refuse when typed.

#include "platform/base/MessageSink.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

struct TCasoImportacionTexto {
    const char* Nombre;
    const char* Campo; // the value replaced ("" for none)
    bool EnLinea;      // in the line row, else in the header row
    QByteArray Valor;
    QByteArray FinLinea; // empty: the file is empty
    QStringList Respuestas; // after "¿Realmente desea importar…?"
    bool Graba;
    QString Motivo; // in a message shown ("" for none looked for)
};

inline QList<TCasoImportacionTexto> CasosImportacionTexto()
{
    return {
        {"valid UTF-8", "Descripcion", true, "Caño ñandú", "\r\n", {}, true, ""},
        {"UTF-8 with one stray byte, NO", "Descripcion", true, "Ca\xF1o ñandú", "\r\n", {"NO"}, false,
         "campo Descripcion: el texto no es UTF-8"},
        {"Latin-1, SI", "Descripcion", true, "Ca\xF1o", "\r\n", {"SI"}, true, ""},
        {"empty", "", false, "", "", {}, false, "El archivo está vacío"},
        {"CR only", "", false, "", "\r", {}, true, ""},
        {"unknown supplier", "CodigoProveedor", false, "99999", "\r\n", {}, false,
         "Línea 3, campo CodigoProveedor: no existe el proveedor '99999'"},
        {"unknown currency", "CodigoMoneda", false, "77", "\r\n", {}, false,
         "Línea 3, campo CodigoMoneda: no existe la moneda '77'"},
        {"unknown article", "CodigoArticulo", true, "NOEXISTE", "\r\n", {}, false,
         "Línea 4, campo CodigoArticulo: no existe el artículo 'NOEXISTE'"},
    };
}

// The bytes of a case's file from the four exported lines, the document under Numero; false
// when the field is not there.
inline bool FicheroImportacionTexto(const QStringList& Exportadas, const QString& Separador, int Numero,
                                    const TCasoImportacionTexto& Caso, QByteArray& Fichero)
{
    Fichero.clear();
    if (Caso.FinLinea.isEmpty())
        return true;
    const QStringList campos =
        QString(Exportadas.value(Caso.EnLinea ? 1 : 0)).section(QLatin1Char('='), 1).split(Separador);
    const int n = QString(Caso.Campo).isEmpty() ? -1 : int(campos.indexOf(QString::fromLatin1(Caso.Campo)));
    if (n < 0 && !QString(Caso.Campo).isEmpty())
        return false;
    for (int i = 0; i < Exportadas.size(); ++i) {
        QList<QByteArray> valores = Exportadas[i].toUtf8().split(Separador.toUtf8().at(0));
        if (i >= 2)
            valores[0] = QByteArray::number(Numero);
        if (n >= 0 && i == (Caso.EnLinea ? 3 : 2))
            valores[n] = Caso.Valor;
        Fichero += valores.join(Separador.toUtf8().at(0)) + Caso.FinLinea;
    }
    return true;
}

// One case tried through a window's import: its file written, "SI" to the import's question and
// the case's answers scripted, then Importar run. A case with a reason must show it among its
// messages; one that writes must show no "not imported".
inline void ImportarCasoTexto(const TCasoImportacionTexto& Caso, const QByteArray& Bytes, const QString& Fichero,
                              THeadlessMessageSink& Sink, const std::function<void()>& Importar)
{
    {
        QFile f(Fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    }
    Sink.Clear();
    Sink.Script(QStringList{"SI"} + Caso.Respuestas);
    Importar();
    bool dicho = Caso.Motivo.isEmpty();
    for (const auto& e : Sink.Shown()) {
        dicho = dicho || e.text.contains(Caso.Motivo);
        EXPECT_FALSE(Caso.Graba && e.text.startsWith("¡No se ha importado")) << qPrintable(e.text);
    }
    EXPECT_TRUE(dicho) << qPrintable(Sink.Shown().isEmpty() ? QString() : Sink.Shown().last().text);
}
